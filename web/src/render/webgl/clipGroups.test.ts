import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { clipRectangle, scissorOf, splitClipped } from './clipGroups';

const square = [
  { x: 0, y: 0 },
  { x: 10, y: 0 },
  { x: 10, y: 5 },
  { x: 0, y: 5 },
];

describe('clip groups on the GPU', () => {
  it.each([
    ['an upright rectangle', { polygon: square, inverted: false }, { minX: 0, minY: 0, maxX: 10, maxY: 5 }],
    ['the same, inverted', { polygon: square, inverted: true }, null],
    ['a turned square', { polygon: [{ x: 0, y: 0 }, { x: 5, y: 5 }, { x: 0, y: 10 }, { x: -5, y: 5 }], inverted: false }, null],
    ['a triangle', { polygon: square.slice(0, 3), inverted: false }, null],
    ['a flat rectangle', { polygon: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 0 }, { x: 0, y: 0 }], inverted: false }, null],
  ])('takes %s as a scissor box or leaves it to the canvas', (_name, clip, box) => {
    expect(clipRectangle(clip)).toEqual(box);
  });

  it('places the scissor in buffer pixels counted from the bottom row under the view', () => {
    // 2 px per unit, world origin at buffer (100, 300) on a buffer 400 px high.
    expect(scissorOf({ minX: 0, minY: 0, maxX: 10, maxY: 5 }, { scale: 2, offsetX: 100, offsetY: 300 }, 400)).toEqual([100, 100, 20, 10]);
  });

  it('keeps a group with a selected record, or past the room, for the canvas', () => {
    const clip = { type: 'polygonal', vertices: square, inverted: false };
    const record = (id: string, insert: string): DisplayRecord => ({ id, type: 'Line', insert_id: insert, clip_boundary: clip }) as unknown as DisplayRecord;
    const records = [record('a1', 'A'), record('b1', 'B'), record('a2', 'A'), record('c1', 'C')];
    const split = splitClipped(records, new Set(['b1']), 1);
    expect(split.gpu.map((g) => g.records.map((r) => r.id))).toEqual([['a1', 'a2']]);
    expect(split.canvas.map((r) => r.id)).toEqual(['b1', 'c1']);
  });
});
