import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { settingsOf } from './frameSettings';
import { inkReachCss, recordsReaching } from './inkReach';
import { INK_MARGIN_CSS, RecordIndex } from './recordIndex';
import type { ViewSnapshot } from './view';

const settings = settingsOf({ sysvars: {}, layerLineweights: {} });
const rec = (id: string, type: string, fields: Record<string, unknown>): DisplayRecord => ({ id, type, layer: '0', color: '#ffffff', ...fields }) as DisplayRecord;
const line = (id: string, y: number, fields: Record<string, unknown> = {}) => rec(id, 'Line', { x1: 2, y1: y, x2: 8, y2: y, ...fields });

describe('how far ink reaches beyond a record box', () => {
  it.each<[string, DisplayRecord, number]>([
    ['a line of the default lineweight: half of the 2 px it is drawn selected, and the edge', line('l', 0), 3],
    ['a circle of the widest lineweight', rec('c', 'Circle', { cx: 0, cy: 0, r: 1, lineweight: 2.11 }), (3.78 * 2.11) / 2 + 2],
    ['a polyline, whose mitred corners may reach far', rec('p', 'Polyline', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }] }), INK_MARGIN_CSS],
    ['a point, drawn as a square of pixels', rec('o', 'Point', { x: 0, y: 0 }), INK_MARGIN_CSS],
  ])('%s', (_name, record, reach) => {
    expect(inkReachCss(record, settings)).toBeCloseTo(reach, 9);
  });

  it('finds the records near a rectangle whose ink can reach it, not every one within the margin that holds the widest', () => {
    // One device pixel a world unit, y up: the world square from 0 to 10 is the device rectangle below.
    const view: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 100, dpr: 1, widthCss: 100, heightCss: 100 };
    const index = new RecordIndex([
      line('inside', 5),
      line('two above', 12),
      line('ten above', 20),
      line('wide, five above', 15, { lineweight: 2.11 }),
      rec('point, fifteen above', 'Point', { x: 5, y: 25 }),
      rec('polyline, twenty above', 'Polyline', { vertices: [{ x: 0, y: 30 }, { x: 5, y: 30 }] }),
      line('forty above', 50),
    ]);
    const found = recordsReaching(index, view, [{ minX: 0, minY: 90, maxX: 10, maxY: 100 }], settings);
    expect([...found].map((p) => index.sequence[p]!.id)).toEqual(['inside', 'two above', 'wide, five above', 'point, fifteen above', 'polyline, twenty above']);
  });
});
