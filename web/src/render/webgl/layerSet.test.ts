import { describe, expect, it } from 'vitest';
import { mergedRects } from './layerSet';

type Rect = [number, number, number, number];

describe('the rectangles an update draws', () => {
  it.each<[string, Rect[], Rect[]]>([
    ['apart: each its own, the empty one left out', [[0, 0, 10, 10], [5, 5, 0, 3], [50, 50, 10, 10]], [[0, 0, 10, 10], [50, 50, 10, 10]]],
    ['meeting: one that holds both', [[0, 0, 10, 10], [5, 5, 10, 10]], [[0, 0, 15, 15]]],
    ['touching edges share no pixel and stay apart', [[0, 0, 10, 10], [10, 0, 5, 5]], [[0, 0, 10, 10], [10, 0, 5, 5]]],
    // The union of the last two reaches the first, passed over before.
    ['a union that reaches one passed over', [[0, 18, 4, 4], [0, 0, 10, 10], [15, 15, 10, 10], [9, 9, 7, 7]], [[0, 0, 25, 25]]],
    ['none', [], []],
  ])('%s', (_name, rects, merged) => {
    expect(mergedRects(rects)).toEqual(merged);
  });
});
