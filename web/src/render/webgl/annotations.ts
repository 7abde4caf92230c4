// Fills, dimension geometry and multileader geometry for the GPU layers:
// triangles to the fill layer, outlines and pattern lines to the line layer.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box, XY } from '../../geometry/spaces';
import { dimensionGeometry, type DimensionLabel } from '../canvas/dimensionPainter';
import type { DimensionSettings } from '../canvas/frameSettings';
import { hatchAreaRaw, hatchIsFilled, hatchLoops, type HatchCache } from '../canvas/hatchPainter';
import { points, type Geometry } from '../canvas/recordValues';
import { multileaderGeometry } from '../helpers';
import { strokePath, type LineStyle, type SegmentSink } from './tessellate';
import { MAX_FILL_POINTS, type TriangleCache } from './triangulate';

/** What fills call on the GPU fill layer. */
export interface TriangleSink {
  /** Triangles of one colour, six numbers each. */
  add_list(triangles: Float64Array, r: number, g: number, b: number, a: number): void;
}

export interface Rgb {
  r: number;
  g: number;
  b: number;
}

/** Everything a fill or annotation needs besides the record. */
export interface AnnotationFrame {
  lines: SegmentSink;
  fills: TriangleSink;
  triangles: TriangleCache;
  hatch: HatchCache;
  /** CSS pixels per unit. */
  perUnitCss: number;
  /** The world box the built geometry covers. */
  cover: Box;
  dim: DimensionSettings;
  color(text: string): Rgb;
}

function fillTriangles(sink: TriangleSink, triangles: Float64Array, c: Rgb): void {
  sink.add_list(triangles, c.r, c.g, c.b, 1);
}

const corners = (t: readonly XY[]) => Float64Array.from(t.flatMap((p) => [p.x, p.y]));

const solidStyle = (c: Rgb, width: number): LineStyle => ({ ...c, dash: 0, gap: 0, width, miter: false });

/**
 * A Solid or a Hatch; `colorText` is the record's colour as the canvas shows
 * it, `width` the outline width in device pixels. False when the fill is too
 * large to triangulate here and belongs to the 2D canvas.
 */
export function drawFill(frame: AnnotationFrame, record: DisplayRecord, g: Geometry, colorText: string, width: number): boolean {
  const c = frame.color(colorText);
  if (record.type === 'Solid') {
    const raw = Array.isArray(g.vertices) ? g.vertices : [];
    const kept = frame.triangles.kept(record.id, raw);
    if (kept) {
      fillTriangles(frame.fills, kept, c);
      strokePath(frame.lines, points(raw), true, solidStyle(c, width));
      return true;
    }
    const pts = points(raw);
    if (pts.length < 3 || pts.length !== raw.length) return true;
    if (pts.length > MAX_FILL_POINTS) return false;
    fillTriangles(frame.fills, frame.triangles.triangles(record.id, [pts], raw), c);
    strokePath(frame.lines, pts, true, solidStyle(c, width));
    return true;
  }
  if (hatchIsFilled(g)) {
    const raw = hatchAreaRaw(g);
    const kept = frame.triangles.kept(record.id, raw);
    if (kept) {
      fillTriangles(frame.fills, kept, c);
      return true;
    }
    const boundary = hatchLoops(g);
    if (boundary.length === 0) return true;
    const total = boundary.reduce((n, loop) => n + loop.length, 0);
    if (total > MAX_FILL_POINTS) return false;
    fillTriangles(frame.fills, frame.triangles.triangles(record.id, boundary, raw), c);
    return true;
  }
  const style = solidStyle(c, width);
  for (const [a, b] of frame.hatch.segments(record.id, g)) frame.lines.add_segment(a.x, a.y, b.x, b.y, c.r, c.g, c.b, 0, 0, style.width, 0);
  return true;
}

/** Dimension lines and arrows; answers the labels left to draw. */
export function drawDimensionGeometry(frame: AnnotationFrame, g: Geometry, base: string, selected: boolean, width: number): DimensionLabel[] {
  const pieces = dimensionGeometry(g, frame.dim, base, selected, frame.perUnitCss);
  for (const line of pieces.lines) strokePath(frame.lines, [line.a, line.b], false, solidStyle(frame.color(line.color), width));
  for (const arrow of pieces.arrows) fillTriangles(frame.fills, corners(arrow.triangle), frame.color(arrow.color));
  return pieces.labels;
}

/** Leader lines and arrowheads; answers whether the record has text left to draw. */
export function drawMultileaderGeometry(frame: AnnotationFrame, g: Geometry, base: string, width: number): boolean {
  const c = frame.color(base);
  const geometry = multileaderGeometry(g, frame.perUnitCss);
  for (const { a, b } of geometry.segments) strokePath(frame.lines, [a, b], false, solidStyle(c, width));
  for (const t of geometry.triangles) fillTriangles(frame.fills, corners(t), c);
  return typeof g.text === 'string' && g.text !== '';
}
