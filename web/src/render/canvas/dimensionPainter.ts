// Dimension records: extension and dimension lines, end marks and the
// value text, with settings from the record or the frame's variables.
// The pieces are made in world units, so the Canvas2D painter and the WebGL
// back-end draw the same construction.
import type { XY } from '../../geometry/spaces';
import { decodeTextCodes } from '../helpers';
import type { FrameContext } from './frameContext';
import type { DimensionSettings } from './frameSettings';
import { normalizeColor } from './recordStyle';
import { num, point, type Geometry } from './recordValues';
import { textPx, worldToCss } from './view';

const ARROW_HALF_ANGLE = 0.26;
const ARC_CHORDS = 24;

const normalizedAngle = (a: number): number => ((a % (2 * Math.PI)) + 2 * Math.PI) % (2 * Math.PI);

/**
 * A screen angle (y down) folded into [−π/2, π/2) so text never reads upside
 * down; text along a vertical line turns to read from below, as drafting
 * reads it from the right of the sheet, never from top to bottom.
 */
export function readableAngle(angle: number): number {
  let a = angle;
  while (a >= Math.PI / 2) a -= Math.PI;
  while (a < -Math.PI / 2) a += Math.PI;
  return a;
}

/** How wide a label is drawn: the monospace advance of its characters. */
export function labelWidth(text: string, height: number): number {
  return [...text].length * 0.6 * height;
}

/**
 * The parts of the line a→b left outside the label standing on it, with a
 * gap either side; the whole line when the label stands off it.
 */
function outsideLabel(a: XY, b: XY, at: XY, width: number, height: number): [XY, XY][] {
  const length = Math.hypot(b.x - a.x, b.y - a.y);
  if (!(length > 0) || !(width > 0)) return [[a, b]];
  const u = { x: (b.x - a.x) / length, y: (b.y - a.y) / length };
  const along = (at.x - a.x) * u.x + (at.y - a.y) * u.y;
  const off = Math.abs((at.x - a.x) * u.y - (at.y - a.y) * u.x);
  if (off > height * 0.75) return [[a, b]];
  const half = width / 2 + height * 0.25;
  const point = (t: number): XY => ({ x: a.x + u.x * t, y: a.y + u.y * t });
  const parts: [XY, XY][] = [];
  if (along - half > 0) parts.push([a, point(Math.min(length, along - half))]);
  if (along + half < length) parts.push([point(Math.max(0, along + half)), b]);
  return parts;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/**
 * The text a dimension record shows: its override, else the value the engine
 * worked out from its geometry (`shownValue` with its sign) or, for records
 * without one, the stored measurement, between the style's prefix and suffix.
 */
export function dimensionText(g: Geometry, precision: number): string {
  const override = text(g.textOverride);
  if (override !== '' && override !== '<>') return decodeTextCodes(override);
  const prefix = typeof g.dimPost === 'string' ? g.dimPost : text(g.textPrefix);
  const suffix = typeof g.dimPostSuffix === 'string' ? g.dimPostSuffix : text(g.textSuffix);
  const value = typeof g.shownValue === 'number' ? g.shownValue : num(g.measurement);
  // A value that rounds to zero shows no minus sign.
  const shown = Math.abs(value) < 0.5 * 10 ** -precision ? 0 : value;
  return `${prefix}${text(g.valuePrefix)}${shown.toFixed(precision)}${text(g.valueSuffix)}${suffix}`;
}

function colorOr(value: unknown, fallback: string | null, base: string): string {
  if (typeof value === 'string' && value !== '' && !/^by(layer|block)$/i.test(value)) return normalizeColor(value);
  return fallback ? normalizeColor(fallback) : base;
}

export interface DimensionLine {
  a: XY;
  b: XY;
  color: string;
  alpha: number;
}

export interface DimensionLabel {
  text: string;
  at: XY;
  /** Angle on the screen (y down), before folding upright. */
  screenAngle: number;
  color: string;
  height: number;
}

export interface DimensionPieces {
  lines: DimensionLine[];
  arrows: { triangle: [XY, XY, XY]; color: string }[];
  labels: DimensionLabel[];
}

/**
 * The lines, arrow triangles and labels of a dimension record in world units.
 * `base` is the record's colour (the selection colour when selected);
 * `pxPerUnit` is CSS pixels per unit, for the least sizes of the end marks
 * on a screen; null (a plot) draws them at the sizes the settings give.
 */
export function dimensionGeometry(g: Geometry, dim: DimensionSettings, base: string, selected: boolean, pxPerUnit: number | null): DimensionPieces {
  const ppu = pxPerUnit === null ? null : pxPerUnit > 0 && Number.isFinite(pxPerUnit) ? pxPerUnit : 1;
  // A size in world units, kept at least `leastPx` pixels long on a screen.
  const atLeast = (size: number, leastPx: number) => (ppu === null ? size : Math.max(leastPx, size * ppu) / ppu);
  const pieces: DimensionPieces = { lines: [], arrows: [], labels: [] };
  // A dimension read with its geometry block is drawn by the block's own
  // records, which follow it in the list.
  if (g.blockDrawn === true) return pieces;
  const arrowSize = num(g.arrowSize) > 0 ? num(g.arrowSize) : dim.arrowSize;
  const textHeight = num(g.textHeight) > 0 ? num(g.textHeight) : dim.textHeight;
  const lineColor = selected ? base : colorOr(g.dimclrd, dim.colorLine, base);
  const extColor = selected ? base : colorOr(g.dimclre, dim.colorExtension, base);
  const textColor = selected ? base : colorOr(g.dimclrt, dim.colorText, base);
  const kind = typeof g.dimType === 'string' ? g.dimType : '';

  const segment = (a: XY, b: XY, color: string, alpha = 1) => pieces.lines.push({ a, b, color, alpha });
  // An end mark at `tip`, pointing away from `from`.
  const endMark = (tip: XY, from: XY) => {
    const angle = Math.atan2(tip.y - from.y, tip.x - from.x);
    if (dim.tickSize > 0) {
      const half = atLeast(dim.tickSize, 3) / 2;
      // 45° to the line as the screen shows it, whose y runs down.
      const a = angle - Math.PI / 4;
      segment({ x: tip.x - Math.cos(a) * half, y: tip.y - Math.sin(a) * half }, { x: tip.x + Math.cos(a) * half, y: tip.y + Math.sin(a) * half }, lineColor);
      return;
    }
    const length = atLeast(arrowSize, 4);
    pieces.arrows.push({
      triangle: [
        tip,
        { x: tip.x - length * Math.cos(angle - ARROW_HALF_ANGLE), y: tip.y - length * Math.sin(angle - ARROW_HALF_ANGLE) },
        { x: tip.x - length * Math.cos(angle + ARROW_HALF_ANGLE), y: tip.y - length * Math.sin(angle + ARROW_HALF_ANGLE) },
      ],
      color: lineColor,
    });
  };
  const label = (text: string, at: XY, screenAngle: number) => pieces.labels.push({ text, at, screenAngle, color: textColor, height: textHeight });

  const p1 = point(g.p1);
  const p2 = point(g.p2);
  const def = point(g.defPoint);
  const textPoint = point(g.textPoint);
  const shown = dimensionText(g, dim.precision);

  if ((kind.startsWith('Linear') || kind.startsWith('Aligned')) && p1 && p2) {
    const rot = num(g.rotation);
    const d = kind.startsWith('Aligned') ? { x: p2.x - p1.x, y: p2.y - p1.y } : { x: Math.cos(rot), y: Math.sin(rot) };
    const len = Math.hypot(d.x, d.y) || 1;
    const u = { x: d.x / len, y: d.y / len };
    const through = def ?? p1;
    const project = (p: XY) => {
      const t = (p.x - through.x) * u.x + (p.y - through.y) * u.y;
      return { x: through.x + u.x * t, y: through.y + u.y * t };
    };
    const q1 = project(p1);
    const q2 = project(p2);
    segment(p1, q1, extColor, 0.9);
    segment(p2, q2, extColor, 0.9);
    const at = textPoint ?? { x: (q1.x + q2.x) / 2, y: (q1.y + q2.y) / 2 };
    // The dimension line stops either side of a value standing on it.
    for (const [a, b] of outsideLabel(q1, q2, at, labelWidth(shown, textHeight), textHeight)) segment(a, b, lineColor);
    endMark(q1, q2);
    endMark(q2, q1);
    label(shown, at, -Math.atan2(q2.y - q1.y, q2.x - q1.x));
    return pieces;
  }
  const center = point(g.center);
  if (center && kind.startsWith('Angular') && def) {
    // As the saved geometry block draws it: lines from the vertex out to the
    // arc through the definition point, over the smaller sweep, with an
    // arrowhead at each end pointing along the arc.
    // A record whose definition point is the vertex itself has its arc through the text.
    const through = Math.hypot(def.x - center.x, def.y - center.y) > 0 || !textPoint ? def : textPoint;
    const radius = Math.hypot(through.x - center.x, through.y - center.y);
    let start = num(g.startAngle);
    let sweep = normalizedAngle(num(g.endAngle) - start);
    if (sweep > Math.PI) {
      start = num(g.endAngle);
      sweep = 2 * Math.PI - sweep;
    }
    const on = (a: number, r = radius): XY => ({ x: center.x + r * Math.cos(a), y: center.y + r * Math.sin(a) });
    segment(center, on(start), extColor, 0.9);
    segment(center, on(start + sweep), extColor, 0.9);
    let previous = on(start);
    for (let i = 1; i <= ARC_CHORDS; i++) {
      const next = on(start + (sweep * i) / ARC_CHORDS);
      segment(previous, next, lineColor);
      previous = next;
    }
    if (radius > 0) {
      const first = on(start);
      const last = on(start + sweep);
      endMark(first, { x: first.x - Math.sin(start), y: first.y + Math.cos(start) });
      endMark(last, { x: last.x + Math.sin(start + sweep), y: last.y - Math.cos(start + sweep) });
    }
    const mid = start + sweep / 2;
    label(shown, textPoint ?? on(mid), -mid - Math.PI / 2);
    return pieces;
  }
  if (center && num(g.radius) > 0) {
    const radius = num(g.radius);
    const angle = typeof g.startAngle === 'number' ? num(g.startAngle) : textPoint ? Math.atan2(textPoint.y - center.y, textPoint.x - center.x) : 0;
    if (kind.startsWith('ArcLength')) {
      // The arc it measures with an arrowhead at each end pointing along it,
      // as the engine's own picture of the dimension draws it; the value
      // carries the arc sign.
      const a0 = num(g.startAngle);
      const a1 = num(g.endAngle);
      const on = (a: number): XY => ({ x: center.x + radius * Math.cos(a), y: center.y + radius * Math.sin(a) });
      let previous: XY | null = null;
      for (let i = 0; i <= ARC_CHORDS; i++) {
        const p = on(a0 + ((a1 - a0) * i) / ARC_CHORDS);
        if (previous) segment(previous, p, lineColor);
        previous = p;
      }
      const turn = a1 >= a0 ? 1 : -1;
      const first = on(a0);
      const last = on(a1);
      endMark(first, { x: first.x - turn * Math.sin(a0), y: first.y + turn * Math.cos(a0) });
      endMark(last, { x: last.x + turn * Math.sin(a1), y: last.y - turn * Math.cos(a1) });
      const mid = (a0 + a1) / 2;
      const at = textPoint ?? { x: center.x + radius * Math.cos(mid), y: center.y + radius * Math.sin(mid) };
      label(shown, at, -mid - Math.PI / 2);
      return pieces;
    }
    const diametric = kind.startsWith('Diametric');
    const reach = diametric ? 2 * radius : radius;
    const start = diametric ? { x: center.x - radius * Math.cos(angle), y: center.y - radius * Math.sin(angle) } : center;
    const end = { x: start.x + reach * Math.cos(angle), y: start.y + reach * Math.sin(angle) };
    segment(start, end, lineColor);
    endMark(end, start);
    // Text out beyond the circle: the leader runs on to the near side of it.
    if (textPoint) {
      const beyond = Math.hypot(textPoint.x - start.x, textPoint.y - start.y) - reach;
      const reachText = beyond - labelWidth(shown, textHeight) / 2;
      if (reachText > 0) segment(end, { x: end.x + reachText * Math.cos(angle), y: end.y + reachText * Math.sin(angle) }, lineColor);
    }
    label(shown, textPoint ?? end, -angle);
    return pieces;
  }
  if (def && textPoint) {
    segment(def, textPoint, lineColor);
    label(shown, textPoint, 0);
  } else if (textPoint) {
    label(shown, textPoint, 0);
  }
  return pieces;
}

/** Which parts of a dimension the 2D canvas draws; the rest is on the GPU. */
export interface DimensionParts {
  geometry: boolean;
  text: boolean;
}

export function paintDimension(
  frame: FrameContext,
  g: Geometry,
  base: string,
  selected: boolean,
  parts: DimensionParts = { geometry: true, text: true },
): void {
  const { ctx, view } = frame;
  const S = (p: XY) => worldToCss(view, p.x, p.y);
  const pieces = dimensionGeometry(g, frame.settings.dim, base, selected, view.scale / view.dpr);
  if (parts.geometry) {
    for (const line of pieces.lines) {
      const a = S(line.a);
      const b = S(line.b);
      ctx.globalAlpha = line.alpha;
      ctx.strokeStyle = line.color;
      ctx.beginPath();
      ctx.moveTo(a.x, a.y);
      ctx.lineTo(b.x, b.y);
      ctx.stroke();
      ctx.globalAlpha = 1;
    }
    for (const arrow of pieces.arrows) {
      ctx.fillStyle = arrow.color;
      ctx.beginPath();
      arrow.triangle.forEach((p, i) => {
        const s = S(p);
        if (i === 0) ctx.moveTo(s.x, s.y);
        else ctx.lineTo(s.x, s.y);
      });
      ctx.closePath();
      ctx.fill();
    }
  }
  if (!parts.text) return;
  for (const l of pieces.labels) {
    const at = S(l.at);
    ctx.save();
    ctx.translate(at.x, at.y);
    ctx.rotate(readableAngle(l.screenAngle));
    ctx.font = `${textPx(view, l.height)}px monospace`;
    ctx.fillStyle = l.color;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(l.text, 0, 0);
    ctx.restore();
  }
}
