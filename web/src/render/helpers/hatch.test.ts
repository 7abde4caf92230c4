import { describe, expect, it } from 'vitest';
import { hatchLines, hatchPatternFamilies, pointInPolygon } from './index';
import { MAX_HATCH_LINES } from './hatch';

const square = [
  { x: 0, y: 0 },
  { x: 10, y: 0 },
  { x: 10, y: 10 },
  { x: 0, y: 10 },
];

describe('hatchLines', () => {
  it('horizontal lines across a 10 × 10 box at spacing 2', () => {
    const lines = hatchLines([square], 2, 0);
    expect(lines).toHaveLength(6);
    expect(lines.map((l) => l.a.y)).toEqual([0, 2, 4, 6, 8, 10].map((y) => expect.closeTo(y, 9)));
    const reach = Math.hypot(10, 10);
    expect(lines[0]?.a.x).toBeCloseTo(5 - reach, 9);
    expect(lines[0]?.b.x).toBeCloseTo(5 + reach, 9);
  });

  it.each([
    ['no loops', [], 1],
    ['zero spacing', [square], 0],
    ['NaN spacing', [square], Number.NaN],
    ['only broken points', [[{ x: Number.NaN, y: 1 }, { x: Number.POSITIVE_INFINITY, y: 2 }]], 1],
  ])('gives nothing for %s', (_name, loops, spacing) => {
    expect(hatchLines(loops as { x: number; y: number }[][], spacing as number)).toEqual([]);
  });

  it('skips points that are not finite', () => {
    const lines = hatchLines([[...square, { x: Number.NaN, y: 1e300 }]], 5, 0);
    expect(lines).toHaveLength(3);
  });

  it('stays bounded on a huge box with a tiny spacing', () => {
    const huge = [{ x: -1e12, y: -1e12 }, { x: 1e12, y: 1e12 }];
    expect(hatchLines([huge], 1e-6, 45).length).toBeLessThanOrEqual(MAX_HATCH_LINES + 1);
  });

  it('generates only across the visible part of the box', () => {
    const huge = [{ x: -1e9, y: -1e9 }, { x: 1e9, y: 1e9 }];
    const lines = hatchLines([huge], 1, 0, { minX: 0, minY: 0, maxX: 100, maxY: 20 });
    expect(lines).toHaveLength(21);
    expect(hatchLines([square], 1, 0, { minX: 50, minY: 50, maxX: 60, maxY: 60 })).toEqual([]);
  });
});

describe('hatchPatternFamilies', () => {
  it.each([
    ['', []],
    ['solid', []],
    ['ANGLE', [{ angle: 45, spacing: 3.175 }]],
    ['brass', [{ angle: 90, spacing: 3.175 }, { angle: 0, spacing: 3.175 }]],
    ['ANSI37', [{ angle: 45, spacing: 3.175 }, { angle: 135, spacing: 3.175 }]],
    ['HOUND', [{ angle: 60, spacing: 3.175 }]],
    ['AR-CONC2', [{ angle: 45, spacing: 2 }, { angle: 135, spacing: 5 }]],
    ['ANSI31', [{ angle: 45, spacing: 3.175 }]],
  ])('%s', (name, families) => {
    expect(hatchPatternFamilies(name)).toEqual(families);
  });
});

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
