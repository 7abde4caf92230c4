import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import type { SlotChange } from '../../display/displaySlots';
import { changedWorldBox, deviceRectOf } from './editDamage';
import { settingsOf } from './frameSettings';
import { INK_MARGIN_CSS } from './recordIndex';
import type { ViewSnapshot } from './view';

const line = (x1: number, y1: number, x2: number, y2: number): DisplayRecord => ({ id: `l${x1}`, type: 'Line', layer: '0', color: '#ffffff', x1, y1, x2, y2 }) as DisplayRecord;
const change = (before: DisplayRecord | null, record: DisplayRecord | null): SlotChange => ({ slot: 0, before, record });

const settings = settingsOf({ sysvars: {}, layerLineweights: {} });
// A line of the default lineweight: 0.95 px, drawn at least 2 px wide when selected; its reach is half that and the antialiased edge.
const THIN = 3;

describe('where an edit changed the picture', () => {
  it.each<[string, SlotChange[], ReturnType<typeof changedWorldBox>]>([
    ['a line moved: its old and new places', [change(line(0, 0, 10, 0), line(0, 20, 10, 20))], { box: { minX: 0, minY: 0, maxX: 10, maxY: 20 }, reachCss: THIN }],
    ['a line erased: its old place', [change(line(5, 5, 6, 7), null)], { box: { minX: 5, minY: 5, maxX: 6, maxY: 7 }, reachCss: THIN }],
    ['a line added: its new place', [change(null, line(-3, 1, 2, 2))], { box: { minX: -3, minY: 1, maxX: 2, maxY: 2 }, reachCss: THIN }],
    [
      'a line of the widest lineweight reaches half its 8 px',
      [change(null, { ...line(0, 0, 1, 1), lineweight: 2.11 })],
      { box: { minX: 0, minY: 0, maxX: 1, maxY: 1 }, reachCss: (3.78 * 2.11) / 2 + 2 },
    ],
    [
      'a solid beside a line: the margin that holds every kind',
      [change(null, line(0, 0, 1, 1)), change(null, { id: 's', type: 'Solid', layer: '0', color: '#ffffff', vertices: [{ x: 2, y: 0 }, { x: 3, y: 0 }, { x: 3, y: 1 }] } as DisplayRecord)],
      { box: { minX: 0, minY: 0, maxX: 3, maxY: 1 }, reachCss: INK_MARGIN_CSS },
    ],
    ['no records', [change(null, null)], null],
    ['an xline reaches everywhere', [change(null, { id: 'x', type: 'XLine', layer: '0', color: '#ffffff', ox: 0, oy: 0, dx: 1, dy: 0 } as DisplayRecord)], 'unbounded'],
    ['a record of unreadable coordinates counts as everywhere', [change(line(0, 0, Infinity, 0), null)], 'unbounded'],
  ])('%s', (_name, changes, expected) => {
    expect(changedWorldBox(changes, settings)).toEqual(expected);
  });

  const view: ViewSnapshot = { scale: 2, offsetX: 100, offsetY: 300, dpr: 2, widthCss: 400, heightCss: 300 };
  it('the device pixels a box reaches, grown by a margin and rounded out, cut to the canvas', () => {
    // x → (2x + 100) / 2 CSS, y → (300 − 2y) / 2 CSS; then × 2 device pixels.
    expect(deviceRectOf(view, { minX: 0, minY: 0, maxX: 10.2, maxY: 10 }, 1)).toEqual({ minX: 98, minY: 278, maxX: 123, maxY: 302 });
    expect(deviceRectOf(view, { minX: -1000, minY: -1000, maxX: 1000, maxY: 1000 }, 0)).toEqual({ minX: 0, minY: 0, maxX: 800, maxY: 600 });
    expect(deviceRectOf(view, { minX: 1000, minY: 0, maxX: 1010, maxY: 10 }, 32)).toBeNull();
  });
});
