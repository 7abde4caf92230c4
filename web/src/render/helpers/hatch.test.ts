import { describe, expect, it } from 'vitest';
import { pointInPolygon } from './index';

const square = [
  { x: 0, y: 0 },
  { x: 10, y: 0 },
  { x: 10, y: 10 },
  { x: 0, y: 10 },
];

describe('pointInPolygon', () => {
  it.each([
    [{ x: 5, y: 5 }, true],
    [{ x: 15, y: 5 }, false],
    [{ x: -1, y: 5 }, false],
    [{ x: 5, y: 11 }, false],
  ])('%o inside the square: %s', (point, inside) => {
    expect(pointInPolygon(point, square)).toBe(inside);
  });
});
