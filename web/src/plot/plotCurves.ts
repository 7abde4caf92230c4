// Curved records on a plot as the curves the screen draws, not as chords:
// a polyline's bulged segments, an ellipse or elliptical arc and a spline,
// each as one path of straight and cubic Bézier segments. Béziers keep
// their shape under the plot's transforms (both affine), so the points are
// mapped to the sheet one by one; both writers take the same path.
import type { PlotPoint } from './pageSetup';

export type CurveSegment = { to: PlotPoint } | { c1: PlotPoint; c2: PlotPoint; to: PlotPoint };

export interface CurvePath {
  from: PlotPoint;
  segments: CurveSegment[];
  closed: boolean;
}

const TWO_PI = 2 * Math.PI;
/** Bulges smaller than this are straight segments, as on screen. */
const STRAIGHT_BULGE = 1e-10;

const finite = (...values: number[]): boolean => values.every(Number.isFinite);

/**
 * Cubic segments of at most 90° along the curve c + u·cos t + v·sin t from
 * `start` through `sweep` (either sign): a circle for perpendicular u and v
 * of one length, an ellipse otherwise.
 */
export function ellipticBeziers(c: PlotPoint, u: PlotPoint, v: PlotPoint, start: number, sweep: number): CurveSegment[] {
  const count = Math.max(1, Math.ceil(Math.abs(sweep) / (Math.PI / 2) - 1e-9));
  const step = sweep / count;
  const k = (4 / 3) * Math.tan(step / 4);
  const at = (t: number): PlotPoint => ({ x: c.x + u.x * Math.cos(t) + v.x * Math.sin(t), y: c.y + u.y * Math.cos(t) + v.y * Math.sin(t) });
  const tangent = (t: number): PlotPoint => ({ x: -u.x * Math.sin(t) + v.x * Math.cos(t), y: -u.y * Math.sin(t) + v.y * Math.cos(t) });
  const segments: CurveSegment[] = [];
  for (let i = 0; i < count; i++) {
    const a = start + i * step;
    const b = a + step;
    const p0 = at(a);
    const p3 = at(b);
    const d0 = tangent(a);
    const d3 = tangent(b);
    segments.push({ c1: { x: p0.x + k * d0.x, y: p0.y + k * d0.y }, c2: { x: p3.x - k * d3.x, y: p3.y - k * d3.y }, to: p3 });
  }
  return segments;
}

/** The segment from p1 to p2 of a polyline vertex with this bulge: its arc, or a straight line. */
export function bulgeSegments(p1: PlotPoint, p2: PlotPoint, bulge: number): CurveSegment[] {
  const chord = Math.hypot(p2.x - p1.x, p2.y - p1.y);
  if (!(Math.abs(bulge) > STRAIGHT_BULGE) || !(chord >= 1e-10) || !finite(bulge, chord)) return [{ to: p2 }];
  const sweep = 4 * Math.atan(bulge);
  // The centre lies off the chord's midpoint along its left normal.
  const along = ((chord / 2) * (1 - bulge * bulge)) / (2 * bulge);
  const center = { x: (p1.x + p2.x) / 2 - ((p2.y - p1.y) / chord) * along, y: (p1.y + p2.y) / 2 + ((p2.x - p1.x) / chord) * along };
  const r = Math.hypot(p1.x - center.x, p1.y - center.y);
  const segments = ellipticBeziers(center, { x: r, y: 0 }, { x: 0, y: r }, Math.atan2(p1.y - center.y, p1.x - center.x), sweep);
  // Ends exactly on the vertex, so the next segment starts where this one stops.
  segments[segments.length - 1]!.to = { ...p2 };
  return segments;
}

export interface BulgeVertex {
  x: number;
  y: number;
  bulge: number;
}

/** A polyline as the screen draws it; null when none of its segments is bulged (it is then a plain path). */
export function polylineCurve(vertices: readonly BulgeVertex[], closed: boolean): CurvePath | null {
  if (vertices.length < 2 || !vertices.some((v) => Math.abs(v.bulge) > STRAIGHT_BULGE)) return null;
  // The screen closes a polyline of three or more vertices; it draws the last bulge of any closed one.
  const spans = closed ? vertices.length : vertices.length - 1;
  const segments: CurveSegment[] = [];
  for (let i = 0; i < spans; i++) {
    const a = vertices[i]!;
    const b = vertices[(i + 1) % vertices.length]!;
    if (i === vertices.length - 1 && vertices.length < 3 && !(Math.abs(a.bulge) > STRAIGHT_BULGE)) break;
    segments.push(...bulgeSegments(a, b, a.bulge));
  }
  return { from: { x: vertices[0]!.x, y: vertices[0]!.y }, segments, closed: closed && vertices.length > 2 };
}

/** An ellipse record's curve (centre, major axis end, ratio, parameters), with the screen's sweep; null for values that are not finite. */
export function ellipseCurve(cx: number, cy: number, mx: number, my: number, ratio: number, startParam: number, endParam: number): CurvePath | null {
  if (!finite(cx, cy, mx, my, ratio, startParam, endParam)) return null;
  const r = Math.min(1, Math.max(1e-6, ratio));
  let sweep = (endParam - startParam) % TWO_PI;
  if (sweep <= 1e-9) sweep += TWO_PI;
  if (sweep <= 1e-9) sweep = TWO_PI;
  const c = { x: cx, y: cy };
  const u = { x: mx, y: my };
  const v = { x: -my * r, y: mx * r };
  const from = { x: cx + mx * Math.cos(startParam) - my * r * Math.sin(startParam), y: cy + my * Math.cos(startParam) + mx * r * Math.sin(startParam) };
  return { from, segments: ellipticBeziers(c, u, v, startParam, sweep), closed: false };
}

/**
 * The screen's spline: the uniform Catmull-Rom curve through the points, as
 * Béziers (a span from p1 to p2 has the handles p1 + (p2 − p0)/6 and
 * p2 − (p3 − p1)/6, the ends repeated); two points are a straight line.
 */
export function splineCurve(points: readonly PlotPoint[]): CurvePath | null {
  const n = points.length;
  if (n < 2) return null;
  if (n === 2) return { from: { ...points[0]! }, segments: [{ to: { ...points[1]! } }], closed: false };
  const pick = (i: number): PlotPoint => points[Math.min(n - 1, Math.max(0, i))]!;
  const segments: CurveSegment[] = [];
  for (let i = 0; i < n - 1; i++) {
    const [p0, p1, p2, p3] = [pick(i - 1), pick(i), pick(i + 1), pick(i + 2)];
    segments.push({
      c1: { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 },
      c2: { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 },
      to: { ...p2 },
    });
  }
  return { from: { ...points[0]! }, segments, closed: false };
}

/** The curve with every point mapped (to the sheet). */
export function mapCurve(curve: CurvePath, at: (p: PlotPoint) => PlotPoint): CurvePath {
  return {
    from: at(curve.from),
    closed: curve.closed,
    segments: curve.segments.map((s) => ('c1' in s ? { c1: at(s.c1), c2: at(s.c2), to: at(s.to) } : { to: at(s.to) })),
  };
}
