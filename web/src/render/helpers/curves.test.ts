import { describe, expect, it } from 'vitest';
import { bulgeArcPoints, ellipsePoints, splinePoints, splineRecordPoints } from './index';

const p = (x: number, y: number) => ({ x, y });

describe('bulgeArcPoints', () => {
  it('a bulge of 1 gives a half circle of radius 1 about the chord midpoint, turning anticlockwise', () => {
    const points = bulgeArcPoints(p(0, 0), p(2, 0), 1);
    expect(points).toHaveLength(11);
    for (const q of points) expect(Math.hypot(q.x - 1, q.y)).toBeCloseTo(1, 9);
    // Anticlockwise from (0, 0) to (2, 0) about (1, 0) passes under the chord.
    expect(points[5]?.x).toBeCloseTo(1, 9);
    expect(points[5]?.y).toBeCloseTo(-1, 9);
  });

  it('a bulge of 2 sweeps about 253.7° with its centre on the right of the chord', () => {
    const points = bulgeArcPoints(p(0, 0), p(2, 0), 2, 360);
    const theta = 4 * Math.atan(2);
    expect((theta * 180) / Math.PI).toBeCloseTo(253.74, 1);
    const r = 2 / (2 * Math.sin(theta / 2));
    const centreY = ((1 * (1 - 4)) / 4) * 1;
    expect(centreY).toBeLessThan(0);
    for (const q of points) expect(Math.hypot(q.x - 1, q.y - centreY)).toBeCloseTo(r, 9);
  });

  it.each([0, 1e-12, Number.NaN])('a bulge of %d gives no points', (bulge) => {
    expect(bulgeArcPoints(p(0, 0), p(2, 0), bulge)).toEqual([]);
  });

  it('a zero-length chord gives no points', () => {
    expect(bulgeArcPoints(p(1, 1), p(1, 1), 1)).toEqual([]);
  });
});

describe('ellipsePoints', () => {
  it('from 0 to 0 sweeps a full turn with 72 segments', () => {
    const points = ellipsePoints(0, 0, 2, 0, 0.5, 0, 0);
    expect(points).toHaveLength(73);
    expect(points[0]).toEqual({ x: 2, y: 0 });
    expect(points[18]?.x).toBeCloseTo(0, 9);
    expect(points[18]?.y).toBeCloseTo(1, 9);
  });

  it('a quarter arc uses at least 8 segments', () => {
    expect(ellipsePoints(0, 0, 1, 0, 1, 0, Math.PI / 2)).toHaveLength(19);
    expect(ellipsePoints(0, 0, 1, 0, 1, 0, 0.01)).toHaveLength(9);
  });

  it.each([
    ['NaN centre', [Number.NaN, 0, 1, 0, 1, 0, 1]],
    ['infinite end', [0, 0, 1, 0, 1, 0, Number.POSITIVE_INFINITY]],
    ['infinite start', [0, 0, 1, 0, 1, Number.NEGATIVE_INFINITY, 0]],
  ])('terminates with nothing on %s', (_name, args) => {
    const [cx, cy, mx, my, ratio, start, end] = args as number[];
    expect(ellipsePoints(cx!, cy!, mx!, my!, ratio!, start!, end!)).toEqual([]);
  });

  it('terminates on huge angles', () => {
    const points = ellipsePoints(0, 0, 1, 0, 1, -1e300, 1e300);
    expect(points.length).toBeGreaterThan(8);
    expect(points.length).toBeLessThanOrEqual(73);
  });

  it('gives nothing for an ellipse wholly outside the visible box', () => {
    const visible = { minX: 0, minY: 0, maxX: 100, maxY: 100 };
    expect(ellipsePoints(1e6, 1e6, 10, 0, 1, 0, 0, visible)).toEqual([]);
    expect(ellipsePoints(50, 50, 10, 0, 1, 0, 0, visible)).toHaveLength(73);
  });
});

describe('splinePoints', () => {
  it('returns two points unchanged', () => {
    const points = [p(0, 0), p(1, 1)];
    expect(splinePoints(points)).toEqual(points);
  });

  it('passes through every point of an open curve and ends on the last', () => {
    const points = [p(0, 0), p(1, 2), p(3, 1), p(4, 4)];
    const out = splinePoints(points, false, 4);
    expect(out).toHaveLength(3 * 4 + 1);
    expect(out[0]).toEqual(p(0, 0));
    expect(out[4]).toEqual(p(1, 2));
    expect(out[8]).toEqual(p(3, 1));
    expect(out[12]).toEqual(p(4, 4));
  });

  it('a closed curve has one span per point and wraps', () => {
    const out = splinePoints([p(0, 0), p(1, 0), p(1, 1), p(0, 1)], true, 4);
    expect(out).toHaveLength(16);
    expect(out[12]).toEqual(p(0, 1));
  });
});

describe('splineRecordPoints', () => {
  const control = [{ x: 0, y: 0 }, { x: 2, y: 2 }, { x: 4, y: 0 }];
  it('takes the curve the engine sent when it has two points or more', () => {
    const curve = [{ x: 0, y: 0 }, { x: 2, y: 1 }, { x: 4, y: 0 }];
    expect(splineRecordPoints(curve, control, [])).toEqual(curve);
  });
  it('without one, draws through the fit points, else the control points', () => {
    const fit = [{ x: 0, y: 0 }, { x: 1, y: 1 }, { x: 2, y: 0 }];
    expect(splineRecordPoints([], control, fit)).toEqual(splinePoints(control));
    expect(splineRecordPoints([], [], fit)).toEqual(splinePoints(fit));
    expect(splineRecordPoints([], [], [])).toEqual([]);
  });
});
