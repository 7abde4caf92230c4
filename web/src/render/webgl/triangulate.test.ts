import { describe, expect, it } from 'vitest';
import type { XY } from '../../geometry/spaces';
import { pointInPolygon } from '../helpers';
import { nestLoops, TriangleCache, triangulateLoops } from './triangulate';

const square = (cx: number, cy: number, h: number): XY[] => [
  { x: cx - h, y: cy - h },
  { x: cx + h, y: cy - h },
  { x: cx + h, y: cy + h },
  { x: cx - h, y: cy + h },
];

function areaOf(t: number[]): number {
  let a = 0;
  for (let i = 0; i + 5 < t.length; i += 6) a += Math.abs((t[i + 2]! - t[i]!) * (t[i + 5]! - t[i + 1]!) - (t[i + 3]! - t[i + 1]!) * (t[i + 4]! - t[i]!)) / 2;
  return a;
}

/** Whether a point lies in any triangle. */
function covered(t: number[], p: XY): boolean {
  for (let i = 0; i + 5 < t.length; i += 6) {
    const tri = [
      { x: t[i]!, y: t[i + 1]! },
      { x: t[i + 2]!, y: t[i + 3]! },
      { x: t[i + 4]!, y: t[i + 5]! },
    ];
    if (pointInPolygon(p, tri)) return true;
  }
  return false;
}

function starRing(n: number, seed: number): XY[] {
  let s = seed;
  const random = () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648;
  return Array.from({ length: n }, (_, i) => {
    const a = (2 * Math.PI * i) / n;
    const r = 50 + 30 * random();
    return { x: r * Math.cos(a), y: r * Math.sin(a) };
  });
}

function shoelace(ring: XY[]): number {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) a += (ring[j]!.x - ring[i]!.x) * (ring[j]!.y + ring[i]!.y);
  return Math.abs(a / 2);
}

describe('triangulation', () => {
  it.each<[string, XY[][], number, number]>([
    ['a square', [square(0, 0, 10)], 400, 2],
    ['a square given clockwise', [[...square(0, 0, 10)].reverse()], 400, 2],
    ['a square with a hole', [square(0, 0, 10), square(0, 0, 5)], 300, 8],
    ['outer square, hole and island', [square(0, 0, 10), square(0, 0, 5), square(0, 0, 2)], 316, 10],
    ['island given before the hole', [square(0, 0, 2), square(0, 0, 10), square(0, 0, 5)], 316, 10],
    ['two holes side by side', [square(0, 0, 10), square(-6, -6, 2), square(6, 6, 2)], 400 - 32, 14],
    ['two separate squares', [square(0, 0, 1), square(10, 0, 1)], 8, 4],
    ['a repeated closing point and duplicates', [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 0 }]], 50, 1],
    ['a loop of two points', [[{ x: 0, y: 0 }, { x: 10, y: 0 }]], 0, 0],
    ['an empty loop beside a square', [[], square(0, 0, 1)], 4, 2],
  ])('%s: area %d in %i triangles', (_name, loops, area, count) => {
    const t = triangulateLoops(loops);
    expect(areaOf(t)).toBeCloseTo(area, 6);
    expect(t.length / 6).toBe(count);
  });

  // One loop is cut without the nesting pass; with a second, small loop far
  // away the nesting pass runs and must give the same triangles for it
  // (before the small loop's, or after them for a loop of smaller area).
  const far = square(1e6, 1e6, 0.5);
  it.each<[string, XY[], number]>([
    ['a square', square(0, 0, 10), 2],
    ['a clockwise star', [...starRing(40, 7)].reverse(), 38],
    ['a closing point repeating the first', [...square(0, 0, 10), { x: -10, y: -10 }], 2],
    ['a repeat within 1e-12 and one just beyond', [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10 + 5e-13, y: 0 }, { x: 10, y: 10 }, { x: 10, y: 10 + 2e-12 }, { x: 0, y: 10 }], 3],
    ['points that are not numbers', [{ x: 0, y: 0 }, { x: Number.NaN, y: 3 }, { x: 10, y: 0 }, { x: 10, y: Number.POSITIVE_INFINITY }, { x: 10, y: 10 }], 1],
    ['a straight run along a side', [{ x: 0, y: 0 }, { x: 5, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }], 3],
    ['a notch touching itself', [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 5, y: 5 }, { x: 5, y: 10 }, { x: 0, y: 10 }], 4],
    ['a bow tie crossing itself', [{ x: 0, y: 0 }, { x: 10, y: 10 }, { x: 10, y: 0 }, { x: 0, y: 10 }], 1],
    ['three points on a line', [{ x: 0, y: 0 }, { x: 5, y: 0 }, { x: 10, y: 0 }], 0],
    ['two points after cleaning', [{ x: 0, y: 0 }, { x: 0, y: 1e-13 }, { x: 4, y: 4 }], 0],
  ])('one loop, %s: the triangles the nesting pass gives', (_name, loop, count) => {
    const alone = triangulateLoops([loop]);
    const besideAnother = triangulateLoops([loop, far]);
    expect(alone.length / 6).toBe(count);
    expect(besideAnother.length - alone.length).toBe(12);
    expect([besideAnother.slice(0, alone.length), besideAnother.slice(12)]).toContainEqual(alone);
  });

  it('an island inside a hole is filled again, as the even-odd rule fills it', () => {
    const t = triangulateLoops([square(0, 0, 10), square(0, 0, 5), square(0, 0, 2)]);
    expect(covered(t, { x: 0.3, y: 0.1 })).toBe(true); // island
    expect(covered(t, { x: 3.5, y: 0.1 })).toBe(false); // hole
    expect(covered(t, { x: 7.5, y: 0.1 })).toBe(true); // outer ring
  });

  it('nesting: the island is an outer loop of its own, not a second hole of the outer one', () => {
    const nested = nestLoops([square(0, 0, 10), square(0, 0, 5), square(0, 0, 2)]);
    expect(nested.map((p) => [p.outer.length, p.holes.length])).toEqual([
      [4, 1],
      [4, 0],
    ]);
  });

  it.each([1_000, 10_000])('a ring of %i points is cut whole', (n) => {
    const ring = starRing(n, n);
    const t = triangulateLoops([ring]);
    expect(t.length / 6).toBe(n - 2);
    expect(areaOf(t)).toBeCloseTo(shoelace(ring), 4);
  });

  it('a ring with many holes keeps their area open', () => {
    const holes = Array.from({ length: 25 }, (_, i) => square(-40 + (i % 5) * 20, -40 + Math.floor(i / 5) * 20, 4));
    const t = triangulateLoops([square(0, 0, 50), ...holes]);
    expect(areaOf(t)).toBeCloseTo(100 * 100 - 25 * 64, 6);
  });

  it('the cache answers the same triangles while the 6-decimal signature holds', () => {
    const cache = new TriangleCache();
    const first = cache.triangles('h', [square(0, 0, 10)]);
    expect(cache.triangles('h', [square(0, 0, 10 + 1e-8)])).toBe(first);
    const moved = cache.triangles('h', [square(1, 0, 10)]);
    expect(moved).not.toBe(first);
    expect(moved[0]).not.toBe(first[0]);
  });

  it('the same loop object is answered without a new signature; a changed one is read again', () => {
    const cache = new TriangleCache();
    const loops = [square(0, 0, 10)];
    const first = cache.triangles('h', loops, loops);
    expect(cache.triangles('h', loops, loops)).toBe(first);
    const moved = [square(5, 0, 10)];
    expect(cache.triangles('h', moved, moved)[0]).toBe(first[0]! + 5);
  });
});
