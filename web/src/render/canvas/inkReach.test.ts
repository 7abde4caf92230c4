import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { settingsOf } from './frameSettings';
import { inkReachCss, reachingInk } from './inkReach';
import { INK_MARGIN_CSS, RecordIndex } from './recordIndex';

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

  it('keeps, of what the index found by its margin, the records whose own reach meets the rectangle', () => {
    // One world unit a CSS pixel; the rectangle is the square from 0 to 10.
    const index = new RecordIndex([
      line('inside', 5),
      line('two above', 12),
      line('ten above', 20),
      line('wide, five above', 15, { lineweight: 2.11 }),
      rec('point, fifteen above', 'Point', { x: 5, y: 25 }),
    ]);
    const rect = { minX: 0, minY: 0, maxX: 10, maxY: 10 };
    const m = INK_MARGIN_CSS;
    const found = index.query([{ minX: -m, minY: -m, maxX: 10 + m, maxY: 10 + m }]);
    expect(found.length).toBe(5);
    const kept = reachingInk(index, found, [rect], 1, settings);
    expect([...kept].map((p) => index.sequence[p]!.id).sort()).toEqual(['inside', 'point, fifteen above', 'two above', 'wide, five above']);
  });
});
