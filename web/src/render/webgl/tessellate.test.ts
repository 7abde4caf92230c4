import { describe, expect, it } from 'vitest';
import { circleSegments } from './tessellate';

const view = (scale: number) => ({ scale, dpr: 1, cover: { minX: -1e9, minY: -1e9, maxX: 1e9, maxY: 1e9 } });

/** How far the polygon's chords lie inside the circle, in device pixels. */
const sagitta = (radiusPx: number, segments: number) => radiusPx * (1 - Math.cos(Math.PI / segments));

describe('circleSegments', () => {
  it.each([0.5, 2, 8, 32, 100, 400, 2000])('a circle of radius %s device pixels strays at most a quarter pixel, in a multiple of 4 segments within 8 to 256', (radiusPx) => {
    const n = circleSegments(radiusPx, view(1));
    expect(n % 4).toBe(0);
    expect(n).toBeGreaterThanOrEqual(8);
    expect(n).toBeLessThanOrEqual(256);
    if (n < 256) expect(sagitta(radiusPx, n)).toBeLessThanOrEqual(0.25 + 1e-9);
  });

  it('a circle a few pixels across takes the fewest segments; a huge one the most', () => {
    expect(circleSegments(1, view(2))).toBe(8);
    expect(circleSegments(1e6, view(1))).toBe(256);
  });

  it('a zero, negative or unknown size still gives a drawable polygon', () => {
    for (const scale of [0, -1, Number.NaN]) expect(circleSegments(5, view(scale))).toBe(8);
  });
});
