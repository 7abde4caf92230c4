// Hatches as the engine lays them out: a fill of the loops that bound the
// hatched area by the even-odd rule (islands stay open), or the pattern
// segments the engine clipped to that area. The GPU path and the plots read
// the same keys, so every view leaves the same islands open.
import type { DisplayRecord } from '../../display/displayRecord';
import type { XY } from '../../geometry/spaces';
import type { FrameContext } from './frameContext';
import { loops, type Geometry } from './recordValues';
import { worldToCss } from './view';

export type HatchSegment = [XY, XY];

/** The decoded pattern segments of each hatch, kept until the data version changes. */
export class HatchCache {
  private readonly entries = new Map<string, HatchSegment[]>();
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

  /** The record's segments, decoded once per data version. */
  segments(id: string, g: Geometry): HatchSegment[] {
    let kept = this.entries.get(id);
    if (!kept) {
      kept = hatchPatternSegments(g);
      this.entries.set(id, kept);
    }
    return kept;
  }
}

/** The raw loops of `boundaries` that bound the hatched area (`areaLoops`; every loop when a record lacks it). */
export function hatchAreaRaw(g: Geometry): unknown[] {
  const all = Array.isArray(g.boundaries) ? g.boundaries : [];
  if (!Array.isArray(g.areaLoops)) return all;
  return g.areaLoops.filter((i): i is number => Number.isInteger(i) && i >= 0 && i < all.length).map((i) => all[i]);
}

/** The loops (2 or more points) whose even-odd area the hatch covers. */
export function hatchLoops(g: Geometry): XY[][] {
  return loops(hatchAreaRaw(g)).filter((loop) => loop.length >= 2);
}

/** Whether the hatch is drawn as a fill: a solid hatch, or a pattern too dense for lines. */
export function hatchIsFilled(g: Geometry): boolean {
  if (typeof g.solidFill === 'boolean') return g.solidFill;
  return typeof g.pattern !== 'string' || g.pattern === '' || g.pattern.toUpperCase() === 'SOLID';
}

/** The clipped pattern lines of `patternSegments` (x1, y1, x2, y2 per segment); broken entries are left out. */
export function hatchPatternSegments(g: Geometry): HatchSegment[] {
  const flat = Array.isArray(g.patternSegments) ? g.patternSegments : [];
  const out: HatchSegment[] = [];
  for (let i = 0; i + 3 < flat.length; i += 4) {
    const [x1, y1, x2, y2] = flat.slice(i, i + 4);
    if ([x1, y1, x2, y2].every((v) => typeof v === 'number' && Number.isFinite(v))) {
      out.push([
        { x: x1 as number, y: y1 as number },
        { x: x2 as number, y: y2 as number },
      ]);
    }
  }
  return out;
}

export function paintHatch(frame: FrameContext, record: DisplayRecord, g: Geometry): void {
  const { ctx, view } = frame;
  if (hatchIsFilled(g)) {
    const boundary = hatchLoops(g);
    if (boundary.length === 0) return;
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
  const segments = frame.hatch.segments(record.id, g);
  if (segments.length === 0) return;
  ctx.beginPath();
  for (const [a, b] of segments) {
    const sa = worldToCss(view, a.x, a.y);
    const sb = worldToCss(view, b.x, b.y);
    ctx.moveTo(sa.x, sa.y);
    ctx.lineTo(sb.x, sb.y);
  }
  ctx.stroke();
}
