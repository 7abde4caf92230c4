// Line-like display records as segments and joins for the GPU line layer.
// Every segment carries the distance already travelled along its record, so
// the layer's world-space dashes run on across vertices as the 2D canvas's do.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box, XY } from '../../geometry/spaces';
import { polylinePoints } from '../canvas/entityPainter';
import { clipInfiniteLine } from '../canvas/infiniteLines';
import { edgeList, geometryOf, isFaceRecord, isNumber, num, points, type Geometry } from '../canvas/recordValues';
import { ellipsePoints, splineRecordPoints, type WorldDash } from '../helpers';

/** What tessellation calls on the GPU line layer. */
export interface SegmentSink {
  add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number): void;
  add_join(x: number, y: number, inDx: number, inDy: number, outDx: number, outDy: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number, miter: boolean): void;
  /** False when the sink draws no joins for lines of this width (device pixels); the layer draws them above 1.5. */
  drawsJoins?(width: number): boolean;
}

/** Colour (0-1), dash and gap in world units (0 for solid), width in device pixels. */
export interface LineStyle {
  r: number;
  g: number;
  b: number;
  dash: number;
  gap: number;
  width: number;
  miter: boolean;
  /** A pattern longer than one dash and gap (world units), cut into undashed pieces here. */
  pattern?: WorldDash;
}

/** What a record's shape depends on besides the record. */
export interface TessellationView {
  /** Device pixels per unit. */
  scale: number;
  dpr: number;
  /** The world box the built geometry must cover (the view, grown for pans). */
  cover: Box;
}

/** Kinds the GPU line layer draws; the rest go elsewhere. */
export const GPU_LINE_TYPES: ReadonlySet<string> = new Set(['Line', 'Circle', 'Arc', 'Polyline', 'Ellipse', 'Spline', 'XLine', 'Ray', 'Point', 'Viewport']);

/** Whether the GPU line layer draws the record: a line-like kind, or a 3D face's edges. */
export function drawsAsLines(record: DisplayRecord): boolean {
  return GPU_LINE_TYPES.has(record.type) || isFaceRecord(record);
}

/** Joins only matter for lines the layer draws as quads, made for the scale of their frame. */
export const THICK_WIDTH = 1.5;

const finite = (...values: number[]) => values.every(Number.isFinite);

/**
 * Sends a path's segments (and, for thick lines, its joins) from `dist` on;
 * answers the distance at its end. Repeated points are skipped.
 */
export function strokePath(sink: SegmentSink, raw: readonly XY[], closed: boolean, s: LineStyle, dist = 0): number {
  const pts: XY[] = [];
  for (const p of raw) {
    const last = pts[pts.length - 1];
    if (!last || Math.hypot(p.x - last.x, p.y - last.y) >= 1e-12) pts.push(p);
  }
  if (closed && pts.length > 1) {
    const first = pts[0]!;
    const last = pts[pts.length - 1]!;
    if (Math.hypot(first.x - last.x, first.y - last.y) < 1e-12) pts.pop();
  }
  if (pts.length < 2) return dist;
  const close = closed && pts.length > 2;
  const thick = s.width > THICK_WIDTH;
  const n = pts.length;
  const join = (at: XY, from: XY, to: XY, d: number) =>
    sink.add_join(at.x, at.y, at.x - from.x, at.y - from.y, to.x - at.x, to.y - at.y, s.r, s.g, s.b, s.dash, s.gap, s.width, d, s.miter);
  let d = dist;
  const segmentCount = close ? n : n - 1;
  for (let i = 0; i < segmentCount; i++) {
    const a = pts[i]!;
    const b = pts[(i + 1) % n]!;
    if (thick && (i > 0 || close)) join(a, pts[(i - 1 + n) % n]!, b, d);
    sink.add_segment(a.x, a.y, b.x, b.y, s.r, s.g, s.b, s.dash, s.gap, s.width, d);
    d += Math.hypot(b.x - a.x, b.y - a.y);
  }
  return d;
}

/** How far, in device pixels, a circle's polygon may lie inside the true circle. */
const CIRCLE_TOLERANCE_PX = 0.25;

/**
 * Segments of a circle: enough that no chord lies more than a quarter of a
 * device pixel inside the arc, a multiple of four (the circle's leftmost,
 * rightmost, top and bottom points are vertices, so its extents are exact),
 * kept within 4 to 256. A zoomed-out drawing of many small circles then sends
 * the GPU a few segments for each, not a fixed sixteen that no one can see
 * (which a software GPU pays for in every frame): a circle up to about 0.85
 * device pixels in radius, a dot on screen, is the square of its four
 * extreme points. One no more than a quarter pixel in radius lies wholly
 * within that tolerance of its horizontal diameter, which is all it is sent
 * as (`DOT_SEGMENTS`): a million of them seen whole cost a software GPU half
 * a second less as one segment each than as four.
 */
export function circleSegments(radius: number, view: { scale: number }): number {
  const px = radius * view.scale;
  if (!(px > 0)) return MIN_CIRCLE_SEGMENTS;
  if (!(px > CIRCLE_TOLERANCE_PX)) return DOT_SEGMENTS;
  const n = Math.ceil(Math.PI / Math.acos(1 - CIRCLE_TOLERANCE_PX / px) / 4) * 4;
  return Math.min(MAX_CIRCLE_SEGMENTS, Math.max(MIN_CIRCLE_SEGMENTS, n));
}

/** The count a circle within a quarter pixel of its centre takes: its diameter, a segment there and back, sent once. */
export const DOT_SEGMENTS = 2;
export const MIN_CIRCLE_SEGMENTS = 4;
export const MAX_CIRCLE_SEGMENTS = 256;

function arcPoints(cx: number, cy: number, r: number, a0: number, sweep: number, segments: number): XY[] {
  const out: XY[] = [];
  for (let i = 0; i <= segments; i++) {
    const t = a0 + (sweep * i) / segments;
    out.push({ x: cx + r * Math.cos(t), y: cy + r * Math.sin(t) });
  }
  return out;
}

/** Every point of a list is usable, or the record draws nothing. */
function allPoints(value: unknown): XY[] {
  if (!Array.isArray(value)) return [];
  const pts = points(value);
  return pts.length === value.length ? pts : [];
}

/** The paths of a line-like record (world units), or none for bad or empty geometry. */
export function recordPaths(record: DisplayRecord, g: Geometry, view: TessellationView): { pts: XY[]; closed: boolean; restart?: boolean }[] {
  const perPx = view.dpr / Math.max(view.scale, 1e-9);
  switch (record.type) {
    case 'Line': {
      if (!(isNumber(g.x1) && isNumber(g.y1) && isNumber(g.x2) && isNumber(g.y2))) return [];
      return [{ pts: [{ x: num(g.x1), y: num(g.y1) }, { x: num(g.x2), y: num(g.y2) }], closed: false }];
    }
    case 'Circle': {
      const r = num(g.r, NaN);
      if (!isNumber(g.cx) || !isNumber(g.cy) || !(r > 0) || !Number.isFinite(r)) return [];
      const n = circleSegments(r, view);
      const pts = arcPoints(num(g.cx), num(g.cy), r, 0, 2 * Math.PI, n);
      pts.pop();
      // A dot's diameter once: the way back would cover the same pixels.
      return [{ pts, closed: n !== DOT_SEGMENTS }];
    }
    case 'Arc': {
      const r = num(g.r, NaN);
      const a0 = num(g.startAngle, NaN);
      let a1 = num(g.endAngle, NaN);
      if (!isNumber(g.cx) || !isNumber(g.cy) || !(r > 0) || !finite(r, a0, a1)) return [];
      if (a1 < a0) a1 += 2 * Math.PI * Math.ceil((a0 - a1) / (2 * Math.PI));
      const sweep = a1 - a0;
      if (!(sweep > 1e-12)) return [];
      const n = circleSegments(r, view);
      const segments = Math.max(8, Math.ceil((n * sweep) / (2 * Math.PI)));
      return [{ pts: arcPoints(num(g.cx), num(g.cy), r, a0, sweep, segments), closed: false }];
    }
    case 'Polyline': {
      const raw = Array.isArray(g.vertices) ? g.vertices : [];
      if (allPoints(raw).length !== raw.length) return [];
      const { pts, closed } = polylinePoints(g);
      return pts.every((p) => finite(p.x, p.y)) ? [{ pts, closed }] : [];
    }
    case 'Ellipse': {
      const pts = ellipsePoints<XY>(num(g.cx, NaN), num(g.cy, NaN), num(g.mx, 0), num(g.my, 0), num(g.ratio, 1), num(g.startParam, 0), num(g.endParam, 2 * Math.PI), view.cover);
      return [{ pts, closed: false }];
    }
    case 'Spline': {
      const pts = splineRecordPoints(allPoints(g.curve), allPoints(g.controlPoints), allPoints(g.fitPoints));
      return pts.length >= 2 ? [{ pts, closed: false }] : [];
    }
    case 'XLine':
    case 'Ray': {
      if (!isNumber(g.ox) || !isNumber(g.oy)) return [];
      const segment = clipInfiniteLine({ x: num(g.ox), y: num(g.oy) }, { x: num(g.dx, 1), y: num(g.dy) }, view.cover, record.type === 'XLine');
      return segment ? [{ pts: segment, closed: false }] : [];
    }
    case 'Point': {
      if (!isNumber(g.x) || !isNumber(g.y)) return [];
      const x = num(g.x);
      const y = num(g.y);
      const h = 3 * perPx;
      return [
        { pts: [{ x: x - h, y }, { x: x + h, y }], closed: false },
        { pts: [{ x, y: y - h }, { x, y: y + h }], closed: false, restart: true },
      ];
    }
    case 'Solid':
      // Only a 3D face comes here (drawsAsLines): each visible edge on its own.
      return edgeList(g.edges).map(([a, b], i) => ({ pts: [a, b], closed: false, restart: i > 0 }));
    case 'Viewport': {
      const w = num(g.width, NaN);
      const h = num(g.height, NaN);
      if (!isNumber(g.cx) || !isNumber(g.cy) || !(w > 0) || !(h > 0) || !finite(w, h)) return [];
      const cx = num(g.cx);
      const cy = num(g.cy);
      return [{ pts: [{ x: cx - w / 2, y: cy - h / 2 }, { x: cx + w / 2, y: cy - h / 2 }, { x: cx + w / 2, y: cy + h / 2 }, { x: cx - w / 2, y: cy + h / 2 }], closed: true }];
    }
    default:
      return [];
  }
}

/**
 * Sends a line-like record. Lines, and circles drawn without joins, most of
 * a large drawing, go straight to the sink; every other record through its
 * paths. Both ways send the same segments.
 */
export function tessellateRecord(sink: SegmentSink, record: DisplayRecord, view: TessellationView, style: LineStyle): void {
  if (style.pattern) sink = new PatternCutter(sink, style.pattern);
  const g = geometryOf(record);
  const joins = style.width > THICK_WIDTH && (sink.drawsJoins?.(style.width) ?? true);
  if (record.type === 'Line') sendLine(sink, g, style);
  else if (record.type !== 'Circle' || joins || !sendCircle(sink, g, view, style)) sendPaths(sink, record, g, view, style);
}

/** A record's paths, each going on from the last one's distance unless it restarts. */
export function sendPaths(sink: SegmentSink, record: DisplayRecord, g: Geometry, view: TessellationView, style: LineStyle): void {
  let dist = 0;
  for (const path of recordPaths(record, g, view)) {
    dist = strokePath(sink, path.pts, path.closed, style, path.restart ? 0 : dist);
  }
}

/** A line's one segment (none when it has no length or lacks a coordinate), as its path gives it. */
function sendLine(sink: SegmentSink, g: Geometry, s: LineStyle): void {
  if (!(isNumber(g.x1) && isNumber(g.y1) && isNumber(g.x2) && isNumber(g.y2))) return;
  const x1 = num(g.x1);
  const y1 = num(g.y1);
  const x2 = num(g.x2);
  const y2 = num(g.y2);
  if (Math.hypot(x2 - x1, y2 - y1) >= 1e-12) sink.add_segment(x1, y1, x2, y2, s.r, s.g, s.b, s.dash, s.gap, s.width, 0);
}

/**
 * A circle's polygon without joins, point by point as its closed path gives
 * it; false, with nothing sent, when the path's own handling is needed (bad
 * values, or chords so short that repeated points would be dropped).
 */
function sendCircle(sink: SegmentSink, g: Geometry, view: TessellationView, s: LineStyle): boolean {
  const r = num(g.r, NaN);
  if (!isNumber(g.cx) || !isNumber(g.cy) || !(r > 0) || !Number.isFinite(r)) return false;
  const n = circleSegments(r, view);
  if (!(2 * r * Math.sin(Math.PI / n) > 1e-9)) return false;
  const cx = num(g.cx);
  const cy = num(g.cy);
  // The same expressions as the path's points, so the same numbers.
  const sweep = 2 * Math.PI;
  const x0 = cx + r * Math.cos(0);
  const y0 = cy + r * Math.sin(0);
  let px = x0;
  let py = y0;
  let d = 0;
  // A dot's diameter is sent once, as its open path gives it.
  const last = n === DOT_SEGMENTS ? 1 : n;
  for (let i = 1; i <= last; i++) {
    let qx = x0;
    let qy = y0;
    if (i < n) {
      const t = 0 + (sweep * i) / n;
      qx = cx + r * Math.cos(t);
      qy = cy + r * Math.sin(t);
    }
    sink.add_segment(px, py, qx, qy, s.r, s.g, s.b, s.dash, s.gap, s.width, d);
    d += Math.hypot(qx - px, qy - py);
    px = qx;
    py = qy;
  }
  return true;
}

/** Pieces one segment may be cut into; a longer run is sent whole. */
const MAX_PIECES = 20000;

/**
 * Cuts each segment into the dashes of a pattern, measured from the
 * distance already travelled along its path, so the pattern runs on across
 * vertices; the pieces go on undashed.
 */
export class PatternCutter implements SegmentSink {
  private readonly total: number;

  constructor(
    private readonly sink: SegmentSink,
    private readonly dash: WorldDash,
  ) {
    this.total = dash.pattern.reduce((a, b) => a + b, 0);
  }

  add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, _dash: number, _gap: number, width: number, dist: number): void {
    const length = Math.hypot(x2 - x1, y2 - y1);
    const pattern = this.dash.pattern;
    if (!(length > 0) || !(length / this.total < MAX_PIECES)) {
      this.sink.add_segment(x1, y1, x2, y2, r, g, b, 0, 0, width, dist);
      return;
    }
    const ux = (x2 - x1) / length;
    const uy = (y2 - y1) / length;
    // Where along the pattern the segment starts.
    let at = (dist + this.dash.offset) % this.total;
    let i = 0;
    while (at >= pattern[i]!) {
      at -= pattern[i]!;
      i = (i + 1) % pattern.length;
    }
    let pos = 0;
    while (pos < length) {
      const step = Math.min(pattern[i]! - at, length - pos);
      if (i % 2 === 0 && step > 0) {
        this.sink.add_segment(x1 + ux * pos, y1 + uy * pos, x1 + ux * (pos + step), y1 + uy * (pos + step), r, g, b, 0, 0, width, 0);
      }
      pos += step;
      at = 0;
      i = (i + 1) % pattern.length;
    }
  }

  add_join(): void {
    // pieces meet no other piece at a vertex: no joins
  }

  drawsJoins(): boolean {
    return false;
  }
}
