import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import type { SlotChange } from '../../display/displaySlots';
import { changedWorldBox, deviceRectOf } from './editDamage';
import type { ViewSnapshot } from './view';

const line = (x1: number, y1: number, x2: number, y2: number): DisplayRecord => ({ id: `l${x1}`, type: 'Line', layer: '0', color: '#ffffff', x1, y1, x2, y2 }) as DisplayRecord;
const change = (before: DisplayRecord | null, record: DisplayRecord | null): SlotChange => ({ slot: 0, before, record });

describe('where an edit changed the picture', () => {
  it.each<[string, SlotChange[], ReturnType<typeof changedWorldBox>]>([
    ['a line moved: its old and new places', [change(line(0, 0, 10, 0), line(0, 20, 10, 20))], { minX: 0, minY: 0, maxX: 10, maxY: 20 }],
    ['a line erased: its old place', [change(line(5, 5, 6, 7), null)], { minX: 5, minY: 5, maxX: 6, maxY: 7 }],
    ['a line added: its new place', [change(null, line(-3, 1, 2, 2))], { minX: -3, minY: 1, maxX: 2, maxY: 2 }],
    ['no records', [change(null, null)], null],
    ['an xline reaches everywhere', [change(null, { id: 'x', type: 'XLine', layer: '0', color: '#ffffff', ox: 0, oy: 0, dx: 1, dy: 0 } as DisplayRecord)], 'unbounded'],
    ['a record of unreadable coordinates counts as everywhere', [change(line(0, 0, Infinity, 0), null)], 'unbounded'],
  ])('%s', (_name, changes, expected) => {
    expect(changedWorldBox(changes)).toEqual(expected);
  });

  const view: ViewSnapshot = { scale: 2, offsetX: 100, offsetY: 300, dpr: 2, widthCss: 400, heightCss: 300 };
  it('the device pixels a box reaches, grown by a margin and rounded out, cut to the canvas', () => {
    // x → (2x + 100) / 2 CSS, y → (300 − 2y) / 2 CSS; then × 2 device pixels.
    expect(deviceRectOf(view, { minX: 0, minY: 0, maxX: 10.2, maxY: 10 }, 1)).toEqual({ minX: 98, minY: 278, maxX: 123, maxY: 302 });
    expect(deviceRectOf(view, { minX: -1000, minY: -1000, maxX: 1000, maxY: 1000 }, 0)).toEqual({ minX: 0, minY: 0, maxX: 800, maxY: 600 });
    expect(deviceRectOf(view, { minX: 1000, minY: 0, maxX: 1010, maxY: 10 }, 32)).toBeNull();
  });
});
