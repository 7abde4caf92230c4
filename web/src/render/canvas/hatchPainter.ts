// Hatches: solid fills, and pattern lines clipped to the boundary loops,
// cached per record, pattern, scale, angle and zoom bucket.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box, XY } from '../../geometry/spaces';
import { hatchLines, hatchPatternFamilies, pointInPolygon } from '../helpers';
import type { FrameContext } from './frameContext';
import { loops, num, type Geometry } from './recordValues';
import { worldLenToCss, worldToCss } from './view';

const SAMPLES = 65;

interface CachedHatch {
  version: number;
  bucket: number;
  /** The world box the segments were made for; a view inside it reuses them. */
  region: Box;
  segments: [XY, XY][];
}

export class HatchCache {
  private readonly entries = new Map<string, CachedHatch>();
  private version = -1;

  /** Forgets everything when the data version changes. */
  syncVersion(version: number): void {
    if (version !== this.version) {
      this.entries.clear();
      this.version = version;
    }
  }

  get size(): number {
    return this.entries.size;
  }

  get(key: string, bucket: number, needed: Box): [XY, XY][] | null {
    const entry = this.entries.get(key);
    if (!entry || entry.version !== this.version || entry.bucket !== bucket) return null;
    const r = entry.region;
    const inside = needed.minX >= r.minX && needed.maxX <= r.maxX && needed.minY >= r.minY && needed.maxY <= r.maxY;
    return inside ? entry.segments : null;
  }

  set(key: string, bucket: number, region: Box, segments: [XY, XY][]): void {
    this.entries.set(key, { version: this.version, bucket, region, segments });
  }
}

function loopBox(all: XY[][]): Box {
  const xs = all.flat();
  return {
    minX: Math.min(...xs.map((p) => p.x)),
    minY: Math.min(...xs.map((p) => p.y)),
    maxX: Math.max(...xs.map((p) => p.x)),
    maxY: Math.max(...xs.map((p) => p.y)),
  };
}

function intersect(a: Box, b: Box): Box {
  return { minX: Math.max(a.minX, b.minX), minY: Math.max(a.minY, b.minY), maxX: Math.min(a.maxX, b.maxX), maxY: Math.min(a.maxY, b.maxY) };
}

/** Runs of consecutive samples inside any loop, each as one segment. */
function clipToLoops(a: XY, b: XY, boundary: XY[][]): [XY, XY][] {
  const out: [XY, XY][] = [];
  let runStart: XY | null = null;
  let last: XY | null = null;
  for (let i = 0; i < SAMPLES; i++) {
    const t = i / (SAMPLES - 1);
    const p = { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t };
    if (boundary.some((loop) => pointInPolygon(p, loop))) {
      runStart ??= p;
      last = p;
    } else {
      if (runStart && last && last !== runStart) out.push([runStart, last]);
      runStart = null;
      last = null;
    }
  }
  if (runStart && last && last !== runStart) out.push([runStart, last]);
  return out;
}

/** A hatch's boundary loops of 2 or more points. */
export function hatchLoops(g: Geometry): XY[][] {
  return loops(g.boundaries).filter((loop) => loop.length >= 2);
}

/**
 * The pattern lines of a hatch clipped to its loops, in world units, for a
 * view of `perUnit` CSS pixels per unit showing `visible`; cached per record,
 * pattern, scale, angle and zoom bucket. Null when nothing of it shows.
 */
export function hatchPatternSegments(
  cache: HatchCache,
  id: string,
  g: Geometry,
  boundary: XY[][],
  perUnit: number,
  visible: Box,
): [XY, XY][] | null {
  const families = hatchPatternFamilies(typeof g.pattern === 'string' ? g.pattern : '');
  if (!(perUnit > 0) || !Number.isFinite(perUnit) || boundary.length === 0) return null;
  const bucket = Math.round(4 * Math.log2(perUnit));
  const scale = Math.max(1e-6, num(g.patternScale, 1));
  const angle = num(g.patternAngleDeg);
  const key = [id, String(g.pattern), String(g.patternScale), String(g.patternAngleDeg), bucket].join('|');
  const bounds = loopBox(boundary);
  const needed = intersect(bounds, visible);
  if (!(needed.minX <= needed.maxX && needed.minY <= needed.maxY)) return null;
  let segments = cache.get(key, bucket, needed);
  if (!segments) {
    // Made for the view grown by its own size each way, so panning reuses them.
    const w = visible.maxX - visible.minX;
    const h = visible.maxY - visible.minY;
    const region = intersect(bounds, { minX: visible.minX - w, minY: visible.minY - h, maxX: visible.maxX + w, maxY: visible.maxY + h });
    segments = [];
    for (const family of families) {
      const spacing = Math.max(family.spacing * scale, 4 / perUnit);
      for (const line of hatchLines(boundary, spacing, family.angle + angle, region)) {
        segments.push(...clipToLoops(line.a, line.b, boundary));
      }
    }
    cache.set(key, bucket, region, segments);
  }
  return segments;
}

export function paintHatch(frame: FrameContext, record: DisplayRecord, g: Geometry): void {
  const { ctx, view } = frame;
  const boundary = hatchLoops(g);
  if (boundary.length === 0) return;
  if (hatchPatternFamilies(typeof g.pattern === 'string' ? g.pattern : '').length === 0) {
    ctx.beginPath();
    for (const loop of boundary) {
      loop.forEach((p, i) => {
        const s = worldToCss(view, p.x, p.y);
        if (i === 0) ctx.moveTo(s.x, s.y);
        else ctx.lineTo(s.x, s.y);
      });
      ctx.closePath();
    }
    ctx.fill('evenodd');
    return;
  }
  const segments = hatchPatternSegments(frame.hatch, record.id, g, boundary, worldLenToCss(view, 1), frame.visibleWorld);
  if (!segments) return;
  ctx.beginPath();
  for (const [a, b] of segments) {
    const sa = worldToCss(view, a.x, a.y);
    const sb = worldToCss(view, b.x, b.y);
    ctx.moveTo(sa.x, sa.y);
    ctx.lineTo(sb.x, sb.y);
  }
  ctx.stroke();
}
