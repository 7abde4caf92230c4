import { describe, expect, it } from 'vitest';
import { dimensionGeometry, labelWidth } from './dimensionPainter';
import type { DimensionSettings } from './frameSettings';

const settings: DimensionSettings = { arrowSize: 2.5, textHeight: 2.5, precision: 2, colorLine: null, colorExtension: null, colorText: null, tickSize: 0 };
const near = (a: { x: number; y: number }, x: number, y: number) => Math.hypot(a.x - x, a.y - y) < 1e-9;

describe('dimension pieces', () => {
  it('an angular dimension draws its arc through the definition point, two lines from the vertex and two arrowheads', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Angular { … }', center: { x: 0, y: 0 }, startAngle: 0, endAngle: Math.PI / 2, defPoint: { x: 10, y: 0 }, textPoint: { x: 8, y: 8 }, measurement: 90 },
      settings,
      '#ffffff',
      false,
      null,
    );
    const onArc = pieces.lines.filter((l) => Math.abs(Math.hypot(l.a.x, l.a.y) - 10) < 1e-9 && Math.abs(Math.hypot(l.b.x, l.b.y) - 10) < 1e-9);
    expect(onArc).toHaveLength(24);
    expect(pieces.lines.some((l) => near(l.a, 0, 0) && near(l.b, 10, 0))).toBe(true);
    expect(pieces.lines.some((l) => near(l.a, 0, 0) && near(l.b, 0, 10))).toBe(true);
    expect(pieces.arrows.map((a) => a.triangle[0])).toEqual([
      expect.objectContaining({ x: 10 }),
      expect.objectContaining({ x: expect.closeTo(0, 9), y: 10 }),
    ]);
    // The arrowheads lie along the arc, inside the sweep.
    expect(pieces.arrows[0]!.triangle[1].y).toBeGreaterThan(0);
    expect(pieces.arrows[1]!.triangle[1].x).toBeGreaterThan(0);
    expect(pieces.labels[0]!.at).toEqual({ x: 8, y: 8 });
  });

  it('a reflex angle is drawn over the smaller sweep, as its value gives it', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Angular', center: { x: 0, y: 0 }, startAngle: Math.PI / 2, endAngle: 0, defPoint: { x: 0, y: 5 }, measurement: 90 },
      settings,
      '#ffffff',
      false,
      null,
    );
    // No chord strays into the lower half plane or left of the vertex.
    expect(pieces.lines.every((l) => l.a.x >= -1e-9 && l.a.y >= -1e-9 && l.b.x >= -1e-9 && l.b.y >= -1e-9)).toBe(true);
  });

  it('the dimension line breaks around a value standing on it', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 100, y: 0 }, defPoint: { x: 0, y: 10 }, textPoint: { x: 50, y: 10 }, measurement: 100, rotation: 0 },
      settings,
      '#ffffff',
      false,
      null,
    );
    const onLine = pieces.lines.filter((l) => l.a.y === 10 && l.b.y === 10);
    expect(onLine).toHaveLength(2);
    const half = labelWidth('100.00', 2.5) / 2;
    expect(onLine[0]!.b.x).toBeLessThan(50 - half);
    expect(onLine[1]!.a.x).toBeGreaterThan(50 + half);
    expect(onLine[0]!.a.x).toBe(0);
    expect(onLine[1]!.b.x).toBe(100);
  });

  it('a value standing off the line leaves it whole', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 100, y: 0 }, defPoint: { x: 0, y: 10 }, textPoint: { x: 50, y: 14 }, measurement: 100, rotation: 0 },
      settings,
      '#ffffff',
      false,
      null,
    );
    expect(pieces.lines.filter((l) => l.a.y === 10 && l.b.y === 10)).toHaveLength(1);
  });

  it('a radius leader runs on to its text beyond the circle', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Radial', center: { x: 0, y: 0 }, radius: 8, textPoint: { x: 20, y: 0 }, measurement: 8, shownValue: 8, valuePrefix: 'R' },
      settings,
      '#ffffff',
      false,
      null,
    );
    const reach = Math.max(...pieces.lines.map((l) => Math.max(l.a.x, l.b.x)));
    expect(reach).toBeCloseTo(20 - labelWidth('R8.00', 2.5) / 2, 9);
  });

  it('a diameter runs through its centre from one side of the circle to the other, with both arrowheads', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Diametric', center: { x: 0, y: 0 }, radius: 5, textPoint: { x: 0, y: 3 }, shownValue: 10, valuePrefix: '⌀' },
      settings,
      '#ffffff',
      false,
      null,
    );
    expect(pieces.lines.some((l) => near(l.a, 0, -5) && near(l.b, 0, 5))).toBe(true);
    expect(pieces.labels[0]!.text).toBe('⌀10.00');
  });

  it('an arc length draws the arc it measures with an arrowhead at each end and the arc sign', () => {
    const pieces = dimensionGeometry(
      { dimType: 'ArcLength', center: { x: 0, y: 0 }, radius: 10, startAngle: 0, endAngle: Math.PI / 2, shownValue: 15.708, valuePrefix: '⌒' },
      settings,
      '#ffffff',
      false,
      null,
    );
    expect(pieces.lines.every((l) => Math.abs(Math.hypot(l.a.x, l.a.y) - 10) < 1e-9)).toBe(true);
    expect(pieces.arrows.map((a) => a.triangle[0])).toEqual([
      expect.objectContaining({ x: 10, y: 0 }),
      expect.objectContaining({ x: expect.closeTo(0, 9), y: 10 }),
    ]);
    // Both arrowheads lie along the arc, inside its sweep.
    expect(pieces.arrows[0]!.triangle[1].y).toBeGreaterThan(0);
    expect(pieces.arrows[1]!.triangle[1].x).toBeGreaterThan(0);
    expect(pieces.labels[0]!.text).toBe('⌒15.71');
  });

  it('a dimension drawn by its file block draws nothing of its own', () => {
    const pieces = dimensionGeometry(
      { dimType: 'Angular', center: { x: 0, y: 0 }, startAngle: 0, endAngle: 1, defPoint: { x: 10, y: 0 }, blockDrawn: true },
      settings,
      '#ffffff',
      false,
      null,
    );
    expect(pieces).toEqual({ lines: [], arrows: [], labels: [] });
  });
});
