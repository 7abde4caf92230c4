// Points along bulge arcs, ellipses and splines, in the points' own space.
import type { Box, XY } from '../../geometry/spaces';

const TWO_PI = 2 * Math.PI;

function at<P extends XY>(x: number, y: number): P {
  return { x, y } as P;
}

/** The points strictly between p1 and p2 on the arc a polyline bulge describes. */
export function bulgeArcPoints<P extends XY>(p1: P, p2: P, bulge: number, segments = 12): P[] {
  const dx = p2.x - p1.x;
  const dy = p2.y - p1.y;
  const chord = Math.hypot(dx, dy);
  if (!(Math.abs(bulge) >= 1e-10) || !(chord >= 1e-10) || !Number.isFinite(bulge) || !Number.isFinite(chord)) {
    return [];
  }
  const theta = 4 * Math.atan(bulge);
  const radius = chord / (2 * Math.sin(Math.abs(theta) / 2));
  const nx = -dy / chord;
  const ny = dx / chord;
  const along = ((chord / 2) * (1 - bulge * bulge)) / (2 * bulge);
  const cx = (p1.x + p2.x) / 2 + nx * along;
  const cy = (p1.y + p2.y) / 2 + ny * along;
  const a0 = Math.atan2(p1.y - cy, p1.x - cx);
  let sweep = Math.atan2(p2.y - cy, p2.x - cx) - a0;
  if (bulge > 0 && sweep < 0) sweep += TWO_PI;
  if (bulge < 0 && sweep > 0) sweep -= TWO_PI;
  const count = Math.max(1, Math.floor(segments));
  const points: P[] = [];
  for (let i = 1; i < count; i++) {
    const a = a0 + (sweep * i) / count;
    points.push(at<P>(cx + radius * Math.cos(a), cy + radius * Math.sin(a)));
  }
  return points;
}

/**
 * Points of an elliptical arc, both ends included. Input that is not finite
 * gives no points, and an ellipse wholly outside `visible` (when given) gives
 * none either, so a broken or far-away record costs nothing.
 */
export function ellipsePoints<P extends XY>(
  cx: number,
  cy: number,
  mx: number,
  my: number,
  ratio: number,
  start: number,
  end: number,
  visible?: Box,
): P[] {
  if (![cx, cy, mx, my, ratio, start, end].every(Number.isFinite)) return [];
  const r = Math.min(1, Math.max(1e-6, ratio));
  if (visible) {
    const reach = Math.hypot(mx, my);
    if (cx + reach < visible.minX || cx - reach > visible.maxX || cy + reach < visible.minY || cy - reach > visible.maxY) {
      return [];
    }
  }
  // Folding by remainder instead of stepping by 2π keeps huge angles from looping forever.
  let sweep = (end - start) % TWO_PI;
  if (sweep <= 1e-9) sweep += TWO_PI;
  if (sweep <= 1e-9) sweep = TWO_PI;
  const segments = Math.max(8, Math.ceil((sweep / TWO_PI) * 72));
  const points: P[] = [];
  for (let i = 0; i <= segments; i++) {
    const t = start + (sweep * i) / segments;
    const c = Math.cos(t);
    const s = Math.sin(t);
    points.push(at<P>(cx + mx * c - my * r * s, cy + my * c + mx * r * s));
  }
  return points;
}

/**
 * The points a spline record is drawn through: the curve the engine sent (a
 * spline with control points, evaluated from its knots and weights), else the
 * Catmull-Rom curve through its fit points, or through its control points
 * when a record carries no curve; none when neither list has two points.
 */
export function splineRecordPoints<P extends XY>(curve: readonly P[], control: readonly P[], fit: readonly P[]): P[] {
  if (curve.length >= 2) return curve.slice();
  const through = control.length >= 2 ? control : fit.length >= 2 ? fit : [];
  return splinePoints(through);
}

/** A uniform Catmull-Rom curve through the points; fewer than 3 come back unchanged. */
export function splinePoints<P extends XY>(points: readonly P[], closed = false, samplesPerSpan = 16): P[] {
  const n = points.length;
  if (n < 3) return points.slice();
  const samples = Math.max(1, Math.floor(samplesPerSpan));
  const pick = (i: number): P => {
    const index = closed ? ((i % n) + n) % n : Math.min(n - 1, Math.max(0, i));
    return points[index] as P;
  };
  const spans = closed ? n : n - 1;
  const out: P[] = [];
  for (let i = 0; i < spans; i++) {
    const p0 = pick(i - 1);
    const p1 = pick(i);
    const p2 = pick(i + 1);
    const p3 = pick(i + 2);
    for (let k = 0; k < samples; k++) {
      const t = k / samples;
      const t2 = t * t;
      const t3 = t2 * t;
      const f = (a: number, b: number, c: number, d: number) =>
        0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      out.push(at<P>(f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)));
    }
  }
  if (!closed) out.push({ ...(points[n - 1] as P) });
  return out;
}
