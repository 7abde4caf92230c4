import { describe, expect, it } from 'vitest';
import { placeInside } from './menuPlacement';

describe('menu placement', () => {
  it.each([
    [100, 100, { x: 100, y: 100 }],
    [1200, 100, { x: 1280 - 160 - 8, y: 100 }],
    [100, 700, { x: 100, y: 800 - 260 - 8 }],
    [1279, 799, { x: 1112, y: 532 }],
    [1120, 540, { x: 1120, y: 540 }],
    [1121, 541, { x: 1112, y: 532 }],
  ])('a 160 × 260 box at (%i, %i) in a 1280 × 800 window goes to %j', (x, y, placed) => {
    expect(placeInside(x, y, 160, 260, 1280, 800)).toEqual(placed);
  });

  it('keeps a box larger than the window at its left and top edges', () => {
    expect(placeInside(50, 50, 400, 400, 300, 300)).toEqual({ x: 0, y: 0 });
  });
});
