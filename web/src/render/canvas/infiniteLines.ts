// Construction lines and rays reach to infinity: they are cut to the visible
// box, however far away their origin lies.
import type { Box, XY } from '../../geometry/spaces';

/** The part of the line origin + t·direction (t ≥ 0 for a ray) inside the box, or null. */
export function clipInfiniteLine(origin: XY, direction: XY, box: Box, bothWays: boolean): [XY, XY] | null {
  const length = Math.hypot(direction.x, direction.y);
  const d = length > 1e-12 && Number.isFinite(length) ? { x: direction.x / length, y: direction.y / length } : { x: 1, y: 0 };
  if (!Number.isFinite(origin.x) || !Number.isFinite(origin.y)) return null;
  let t0 = bothWays ? -Infinity : 0;
  let t1 = Infinity;
  const slab = (o: number, dir: number, min: number, max: number): boolean => {
    if (Math.abs(dir) < 1e-15) return o >= min && o <= max;
    let a = (min - o) / dir;
    let b = (max - o) / dir;
    if (a > b) [a, b] = [b, a];
    t0 = Math.max(t0, a);
    t1 = Math.min(t1, b);
    return t0 <= t1;
  };
  if (!slab(origin.x, d.x, box.minX, box.maxX) || !slab(origin.y, d.y, box.minY, box.maxY)) return null;
  if (!Number.isFinite(t0) || !Number.isFinite(t1)) return null;
  return [
    { x: origin.x + d.x * t0, y: origin.y + d.y * t0 },
    { x: origin.x + d.x * t1, y: origin.y + d.y * t1 },
  ];
}
