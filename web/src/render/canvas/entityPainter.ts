// Draws one display record on the off-screen canvas: its style, then its
// geometry by kind.
import type { DisplayRecord } from '../../display/displayRecord';
import type { XY } from '../../geometry/spaces';
import { bulgeArcPoints, dashPattern, ellipsePoints, multileaderGeometry, multileaderTextRecord, splineRecordPoints, worldDash } from '../helpers';
import { paintDimension, type DimensionParts } from './dimensionPainter';
import type { FrameContext } from './frameContext';
import { paintHatch } from './hatchPainter';
import { clipInfiniteLine } from './infiniteLines';
import { isSelected, lineWidth, strokeColor } from './recordStyle';
import { edgeList, geometryOf, isFaceRecord, isNumber, loops, num, point, points, type Geometry } from './recordValues';
import { paintText } from './textPainter';
import { paintTolerance } from './tolerancePainter';
import { worldLenToCss, worldToCss } from './view';
import { inViewport } from './viewportTest';

type Ctx = CanvasRenderingContext2D;

function path(frame: FrameContext, pts: readonly XY[], close: boolean): void {
  const { ctx, view } = frame;
  pts.forEach((p, i) => {
    const s = worldToCss(view, p.x, p.y);
    if (i === 0) ctx.moveTo(s.x, s.y);
    else ctx.lineTo(s.x, s.y);
  });
  if (close) ctx.closePath();
}

function strokePath(frame: FrameContext, pts: readonly XY[], close: boolean): void {
  if (pts.length < 2) return;
  frame.ctx.beginPath();
  path(frame, pts, close);
  frame.ctx.stroke();
}

function strokeEdges(frame: FrameContext, edges: readonly [XY, XY][]): void {
  if (edges.length === 0) return;
  frame.ctx.beginPath();
  for (const [a, b] of edges) {
    const s = worldToCss(frame.view, a.x, a.y);
    const e = worldToCss(frame.view, b.x, b.y);
    frame.ctx.moveTo(s.x, s.y);
    frame.ctx.lineTo(e.x, e.y);
  }
  frame.ctx.stroke();
}

function cross(ctx: Ctx, x: number, y: number, half: number): void {
  ctx.beginPath();
  ctx.moveTo(x - half, y);
  ctx.lineTo(x + half, y);
  ctx.moveTo(x, y - half);
  ctx.lineTo(x, y + half);
  ctx.stroke();
}

/** A polyline's points with its bulge arcs filled in. */
export function polylinePoints(g: Geometry): { pts: XY[]; closed: boolean } {
  const raw = Array.isArray(g.vertices) ? g.vertices : [];
  const vertices = raw
    .map((v) => ({ p: point(v), bulge: num((v as { bulge?: unknown })?.bulge) }))
    .filter((v): v is { p: XY; bulge: number } => v.p !== null);
  const closed = g.closed === true;
  const pts: XY[] = [];
  vertices.forEach((v, i) => {
    pts.push(v.p);
    const next = vertices[i + 1] ?? (closed ? vertices[0] : undefined);
    if (next && Math.abs(v.bulge) > 1e-10) pts.push(...bulgeArcPoints(v.p, next.p, v.bulge));
  });
  if (closed && vertices.length > 0 && Math.abs(vertices[vertices.length - 1]!.bulge) > 1e-10) pts.push(vertices[0]!.p);
  return { pts, closed: closed && vertices.length > 2 };
}

function offsetPolyline(pts: readonly XY[], offset: number): XY[] {
  return pts.map((p, i) => {
    const prev = pts[Math.max(0, i - 1)] as XY;
    const next = pts[Math.min(pts.length - 1, i + 1)] as XY;
    const dx = next.x - prev.x;
    const dy = next.y - prev.y;
    const len = Math.hypot(dx, dy) || 1;
    return { x: p.x - (dy / len) * offset, y: p.y + (dx / len) * offset };
  });
}

function paintMLeader(frame: FrameContext, g: Geometry, color: string, parts: DimensionParts): void {
  const { ctx, view } = frame;
  if (parts.geometry) {
    const geometry = multileaderGeometry(g, worldLenToCss(view, 1));
    ctx.beginPath();
    for (const { a, b } of geometry.segments) {
      const sa = worldToCss(view, a.x, a.y);
      const sb = worldToCss(view, b.x, b.y);
      ctx.moveTo(sa.x, sa.y);
      ctx.lineTo(sb.x, sb.y);
    }
    ctx.stroke();
    ctx.fillStyle = color;
    for (const triangle of geometry.triangles) {
      ctx.beginPath();
      path(frame, triangle, true);
      ctx.fill();
    }
  }
  if (!parts.text) return;
  const text = multileaderTextRecord(g);
  if (text) paintText(frame, text, color);
}

function paintGeometry(frame: FrameContext, record: DisplayRecord, g: Geometry, color: string, selected: boolean): void {
  const { ctx, view } = frame;
  switch (record.type) {
    case 'Line':
      strokePath(frame, [{ x: num(g.x1), y: num(g.y1) }, { x: num(g.x2), y: num(g.y2) }], false);
      return;
    case 'Circle': {
      const c = worldToCss(view, num(g.cx), num(g.cy));
      ctx.beginPath();
      ctx.arc(c.x, c.y, Math.max(0.5, worldLenToCss(view, num(g.r))), 0, 2 * Math.PI);
      ctx.stroke();
      return;
    }
    case 'Arc': {
      const c = worldToCss(view, num(g.cx), num(g.cy));
      ctx.beginPath();
      ctx.arc(c.x, c.y, Math.max(0.5, worldLenToCss(view, num(g.r))), -num(g.startAngle), -num(g.endAngle), true);
      ctx.stroke();
      return;
    }
    case 'Point': {
      const s = worldToCss(view, num(g.x), num(g.y));
      cross(ctx, s.x, s.y, 3);
      return;
    }
    case 'Polyline': {
      const { pts, closed } = polylinePoints(g);
      strokePath(frame, pts, closed);
      return;
    }
    case 'Mline': {
      const pts = points(g.vertices);
      const half = num(g.scale, 1) / 2;
      strokePath(frame, offsetPolyline(pts, half), false);
      strokePath(frame, offsetPolyline(pts, -half), false);
      return;
    }
    case 'Ellipse':
      strokePath(
        frame,
        ellipsePoints<XY>(num(g.cx), num(g.cy), num(g.mx), num(g.my), num(g.ratio, 1), num(g.startParam), num(g.endParam, 2 * Math.PI), frame.visibleWorld),
        false,
      );
      return;
    case 'Spline': {
      strokePath(frame, splineRecordPoints(points(g.curve), points(g.controlPoints), points(g.fitPoints)), false);
      return;
    }
    case 'XLine':
    case 'Ray': {
      const direction = { x: num(g.dx, 1), y: num(g.dy) };
      const segment = clipInfiniteLine({ x: num(g.ox), y: num(g.oy) }, direction, frame.visibleWorld, record.type === 'XLine');
      if (segment) strokePath(frame, segment, false);
      return;
    }
    case 'Hatch':
      ctx.fillStyle = color;
      paintHatch(frame, record, g);
      return;
    case 'Solid': {
      if (isFaceRecord(record)) {
        strokeEdges(frame, edgeList(g.edges));
        return;
      }
      const pts = points(g.vertices);
      if (pts.length < 3) return;
      ctx.fillStyle = color;
      ctx.beginPath();
      path(frame, pts, true);
      ctx.fill();
      ctx.stroke();
      return;
    }
    case 'Region':
      strokePath(frame, points(g.outerLoop), true);
      for (const inner of loops(g.innerLoops)) strokePath(frame, inner, true);
      return;
    case 'Wipeout': {
      const pts = points(g.boundary);
      if (pts.length < 2) return;
      ctx.fillStyle = '#1a1a1a';
      ctx.beginPath();
      path(frame, pts, true);
      ctx.fill();
      if (g.drawFrame === true) ctx.stroke();
      return;
    }
    case 'Tolerance':
      paintTolerance(frame, g, color);
      return;
    case 'PolyFace':
    case 'PolyMesh':
      strokeEdges(frame, edgeList(g.edges));
      return;
    case 'Viewport': {
      const hw = num(g.width) / 2;
      const hh = num(g.height) / 2;
      ctx.setLineDash([4, 3]);
      strokePath(frame, [
        { x: num(g.cx) - hw, y: num(g.cy) - hh },
        { x: num(g.cx) + hw, y: num(g.cy) - hh },
        { x: num(g.cx) + hw, y: num(g.cy) + hh },
        { x: num(g.cx) - hw, y: num(g.cy) + hh },
      ], true);
      return;
    }
    case 'AttDef':
    case 'Underlay': {
      const s = worldToCss(view, isNumber(g.x) ? num(g.x) : num(g.ox), isNumber(g.y) ? num(g.y) : num(g.oy));
      cross(ctx, s.x, s.y, 5);
      ctx.fillStyle = color;
      ctx.font = '11px monospace';
      const label = record.type === 'AttDef' ? g.tag : g.path;
      ctx.fillText(typeof label === 'string' ? label : '', s.x + 6, s.y - 6);
      return;
    }
    case 'MLeader':
      paintMLeader(frame, g, color, { geometry: !frame.textOnly?.has(record), text: !frame.geometryOnly?.has(record) });
      return;
    case 'Text':
      paintText(frame, g, color);
      return;
    case 'Dimension':
      paintDimension(frame, g, color, selected, { geometry: !frame.textOnly?.has(record), text: !frame.geometryOnly?.has(record) });
      return;
    default:
      if (isNumber(g.startX) && isNumber(g.startY) && isNumber(g.endX) && isNumber(g.endY)) {
        strokePath(frame, [{ x: num(g.startX), y: num(g.startY) }, { x: num(g.endX), y: num(g.endY) }], false);
      }
  }
}

/** Draws one record unless it is hidden or off the canvas. */
export function paintRecord(frame: FrameContext, record: DisplayRecord): void {
  if (record.visible === false) return;
  if (!inViewport(record, frame.view, 2)) return;
  const { ctx, settings } = frame;
  const g = geometryOf(record);
  const selected = isSelected(record, frame.selection);
  const color = strokeColor(record, selected);
  ctx.strokeStyle = color;
  ctx.fillStyle = color;
  ctx.lineWidth = lineWidth(record, settings, selected);
  ctx.lineCap = 'round';
  ctx.lineJoin = settings.joinMiter ? 'miter' : 'round';
  ctx.miterLimit = 10;
  const ltscale = num(g.linetype_scale, num(record.linetype_scale, 1));
  // A pattern the record carries is in drawing units, already scaled.
  const world = record.dashes === undefined ? null : worldDash(record.dashes, 1 / Math.max(worldLenToCss(frame.view, 1), 1e-300));
  if (world) {
    const cssPerUnit = worldLenToCss(frame.view, 1);
    ctx.setLineDash(world.pattern.map((v) => v * cssPerUnit));
    ctx.lineDashOffset = world.offset * cssPerUnit;
  } else if (record.dashes === undefined) {
    ctx.setLineDash(dashPattern(typeof record.linetype === 'string' ? record.linetype : '', 1, settings.ltscale * (ltscale > 0 ? ltscale : 1)));
  }
  try {
    paintGeometry(frame, record, g, color, selected);
  } finally {
    ctx.setLineDash([]);
    ctx.lineDashOffset = 0;
    ctx.globalAlpha = 1;
  }
}
