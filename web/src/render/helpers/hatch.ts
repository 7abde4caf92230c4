// Hatch line families, the pattern table and the inside test renderers clip with.
import type { Box, XY } from '../../geometry/spaces';

export interface HatchFamily {
  /** Degrees. */
  angle: number;
  /** Drawing units. */
  spacing: number;
}

export interface Segment<P extends XY = XY> {
  a: P;
  b: P;
}

/** Beyond this many lines the spacing is widened: a bound on work, never reached on screen. */
export const MAX_HATCH_LINES = 20000;

/**
 * Parallel lines at `spacing` and `angleDeg` across the loops' bounding box
 * (narrowed to `visible` when given), unclipped. Points that are not finite
 * are ignored; no lines come from an empty box or a spacing that is not positive.
 */
export function hatchLines<P extends XY = XY>(
  loops: readonly (readonly XY[])[],
  spacing: number,
  angleDeg = 45,
  visible?: Box,
): Segment<P>[] {
  if (!(spacing > 0) || !Number.isFinite(spacing) || !Number.isFinite(angleDeg)) return [];
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const loop of loops) {
    for (const p of loop) {
      if (!Number.isFinite(p.x) || !Number.isFinite(p.y)) continue;
      minX = Math.min(minX, p.x);
      minY = Math.min(minY, p.y);
      maxX = Math.max(maxX, p.x);
      maxY = Math.max(maxY, p.y);
    }
  }
  if (visible) {
    minX = Math.max(minX, visible.minX);
    minY = Math.max(minY, visible.minY);
    maxX = Math.min(maxX, visible.maxX);
    maxY = Math.min(maxY, visible.maxY);
  }
  if (!(minX <= maxX && minY <= maxY)) return [];
  const a = (angleDeg * Math.PI) / 180;
  const dx = Math.cos(a);
  const dy = Math.sin(a);
  const width = maxX - minX;
  const height = maxY - minY;
  const half = Math.abs(-dy * width) / 2 + Math.abs(dx * height) / 2;
  const reach = Math.hypot(width, height);
  const cx = (minX + maxX) / 2;
  const cy = (minY + maxY) / 2;
  let step = spacing;
  if ((2 * half) / step > MAX_HATCH_LINES) step = (2 * half) / MAX_HATCH_LINES;
  const count = Math.floor((2 * half) / step + 1e-9);
  const segments: Segment<P>[] = [];
  for (let i = 0; i <= count; i++) {
    const v = -half + i * step;
    const ox = cx - dy * v;
    const oy = cy + dx * v;
    segments.push({
      a: { x: ox - dx * reach, y: oy - dy * reach } as P,
      b: { x: ox + dx * reach, y: oy + dy * reach } as P,
    });
  }
  return segments;
}

const DEFAULT_FAMILY: HatchFamily[] = [{ angle: 45, spacing: 3.175 }];

/** The line families of a named pattern; none means a solid fill. */
export function hatchPatternFamilies(name: string | null | undefined): HatchFamily[] {
  const upper = (name ?? '').toUpperCase();
  if (upper === '' || upper === 'SOLID') return [];
  if (upper === 'ANGLE') return [{ angle: 45, spacing: 3.175 }];
  if (upper === 'BRASS') return [{ angle: 90, spacing: 3.175 }, { angle: 0, spacing: 3.175 }];
  if (upper === 'ANSI35' || upper === 'ANSI37') return [{ angle: 45, spacing: 3.175 }, { angle: 135, spacing: 3.175 }];
  if (upper === 'HOUND') return [{ angle: 60, spacing: 3.175 }];
  if (upper.startsWith('AR-CONC')) return [{ angle: 45, spacing: 2 }, { angle: 135, spacing: 5 }];
  return DEFAULT_FAMILY.map((f) => ({ ...f }));
}

/** Even-odd ray casting along +x. */
export function pointInPolygon(point: XY, polygon: readonly XY[]): boolean {
  let inside = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const pi = polygon[i] as XY;
    const pj = polygon[j] as XY;
    if (pi.y > point.y !== pj.y > point.y) {
      const crossX = ((pj.x - pi.x) * (point.y - pi.y)) / (pj.y - pi.y + 1e-12) + pi.x;
      if (point.x < crossX) inside = !inside;
    }
  }
  return inside;
}
