// Dimension records: extension and dimension lines, end marks and the
// measurement text, with settings from the record or the frame's variables.
import type { DisplayRecord } from '../../display/displayRecord';
import type { ScreenPoint } from '../../geometry/spaces';
import { decodeTextCodes } from '../helpers';
import type { FrameContext } from './frameContext';
import { normalizeColor } from './recordStyle';
import { num, point, type Geometry } from './recordValues';
import { textPx, worldLenToCss, worldToCss } from './view';

const ARROW_HALF_ANGLE = 0.26;

/** Angle folded into (−π/2, π/2] so text never reads upside down. */
export function readableAngle(angle: number): number {
  let a = angle;
  while (a > Math.PI / 2) a -= Math.PI;
  while (a <= -Math.PI / 2) a += Math.PI;
  return a;
}

export function dimensionText(g: Geometry, precision: number, measurement: number): string {
  const override = typeof g.textOverride === 'string' ? g.textOverride : '';
  if (override !== '' && override !== '<>') return decodeTextCodes(override);
  const prefix = typeof g.dimPost === 'string' ? g.dimPost : typeof g.textPrefix === 'string' ? g.textPrefix : '';
  const suffix = typeof g.dimPostSuffix === 'string' ? g.dimPostSuffix : typeof g.textSuffix === 'string' ? g.textSuffix : '';
  return `${prefix}${measurement.toFixed(precision)}${suffix}`;
}

function colorOr(value: unknown, fallback: string | null, base: string): string {
  if (typeof value === 'string' && value !== '' && !/^by(layer|block)$/i.test(value)) return normalizeColor(value);
  return fallback ? normalizeColor(fallback) : base;
}

export function paintDimension(frame: FrameContext, record: DisplayRecord, g: Geometry, base: string, selected: boolean): void {
  const { ctx, view } = frame;
  const dim = frame.settings.dim;
  const arrowSize = num(g.arrowSize) > 0 ? num(g.arrowSize) : dim.arrowSize;
  const textHeight = num(g.textHeight) > 0 ? num(g.textHeight) : dim.textHeight;
  const lineColor = selected ? base : colorOr(g.dimclrd, dim.colorLine, base);
  const extColor = selected ? base : colorOr(g.dimclre, dim.colorExtension, base);
  const textColor = selected ? base : colorOr(g.dimclrt, dim.colorText, base);
  const S = (p: { x: number; y: number }) => worldToCss(view, p.x, p.y);
  const measurement = num(g.measurement);
  const kind = typeof g.dimType === 'string' ? g.dimType : '';

  const segment = (a: ScreenPoint, b: ScreenPoint, color: string, alpha = 1) => {
    ctx.globalAlpha = alpha;
    ctx.strokeStyle = color;
    ctx.beginPath();
    ctx.moveTo(a.x, a.y);
    ctx.lineTo(b.x, b.y);
    ctx.stroke();
    ctx.globalAlpha = 1;
  };
  // An end mark at `tip`, pointing away from `from` (screen space).
  const endMark = (tip: ScreenPoint, from: ScreenPoint) => {
    const angle = Math.atan2(tip.y - from.y, tip.x - from.x);
    if (dim.tickSize > 0) {
      const half = Math.max(3, worldLenToCss(view, dim.tickSize)) / 2;
      const a = angle + Math.PI / 4;
      segment({ x: tip.x - Math.cos(a) * half, y: tip.y - Math.sin(a) * half } as ScreenPoint, { x: tip.x + Math.cos(a) * half, y: tip.y + Math.sin(a) * half } as ScreenPoint, lineColor);
      return;
    }
    const length = Math.max(4, worldLenToCss(view, arrowSize));
    ctx.fillStyle = lineColor;
    ctx.beginPath();
    ctx.moveTo(tip.x, tip.y);
    ctx.lineTo(tip.x - length * Math.cos(angle - ARROW_HALF_ANGLE), tip.y - length * Math.sin(angle - ARROW_HALF_ANGLE));
    ctx.lineTo(tip.x - length * Math.cos(angle + ARROW_HALF_ANGLE), tip.y - length * Math.sin(angle + ARROW_HALF_ANGLE));
    ctx.closePath();
    ctx.fill();
  };
  const label = (text: string, at: ScreenPoint, screenAngle: number) => {
    ctx.save();
    ctx.translate(at.x, at.y);
    ctx.rotate(readableAngle(screenAngle));
    ctx.font = `${textPx(view, textHeight)}px monospace`;
    ctx.fillStyle = textColor;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(text, 0, 0);
    ctx.restore();
  };

  const p1 = point(g.p1);
  const p2 = point(g.p2);
  const def = point(g.defPoint);
  const textPoint = point(g.textPoint);
  const text = dimensionText(g, dim.precision, measurement);

  if ((kind.startsWith('Linear') || kind.startsWith('Aligned')) && p1 && p2) {
    const rot = num(g.rotation);
    const d = kind.startsWith('Aligned') ? { x: p2.x - p1.x, y: p2.y - p1.y } : { x: Math.cos(rot), y: Math.sin(rot) };
    const len = Math.hypot(d.x, d.y) || 1;
    const u = { x: d.x / len, y: d.y / len };
    const through = def ?? p1;
    const project = (p: { x: number; y: number }) => {
      const t = (p.x - through.x) * u.x + (p.y - through.y) * u.y;
      return { x: through.x + u.x * t, y: through.y + u.y * t };
    };
    const q1 = S(project(p1));
    const q2 = S(project(p2));
    segment(S(p1), q1, extColor, 0.9);
    segment(S(p2), q2, extColor, 0.9);
    segment(q1, q2, lineColor);
    endMark(q1, q2);
    endMark(q2, q1);
    const at = textPoint ? S(textPoint) : ({ x: (q1.x + q2.x) / 2, y: (q1.y + q2.y) / 2 } as ScreenPoint);
    label(text, at, Math.atan2(q2.y - q1.y, q2.x - q1.x));
    return;
  }
  const center = point(g.center);
  if (center && num(g.radius) > 0) {
    const radius = num(g.radius);
    const angle = typeof g.startAngle === 'number' ? num(g.startAngle) : textPoint ? Math.atan2(textPoint.y - center.y, textPoint.x - center.x) : 0;
    if (kind.startsWith('ArcLength')) {
      const a0 = num(g.startAngle);
      const a1 = num(g.endAngle);
      ctx.strokeStyle = lineColor;
      ctx.beginPath();
      for (let i = 0; i <= 24; i++) {
        const a = a0 + ((a1 - a0) * i) / 24;
        const s = S({ x: center.x + radius * Math.cos(a), y: center.y + radius * Math.sin(a) });
        if (i === 0) ctx.moveTo(s.x, s.y);
        else ctx.lineTo(s.x, s.y);
      }
      ctx.stroke();
      const mid = (a0 + a1) / 2;
      const value = measurement > 0 ? measurement : radius * Math.abs(a1 - a0);
      const at = textPoint ?? { x: center.x + radius * Math.cos(mid), y: center.y + radius * Math.sin(mid) };
      label(dimensionText(g, dim.precision, value), S(at), -mid - Math.PI / 2);
      return;
    }
    const diametric = kind.startsWith('Diametric');
    const reach = diametric ? 2 * radius : radius;
    const start = diametric ? { x: center.x - radius * Math.cos(angle), y: center.y - radius * Math.sin(angle) } : center;
    const end = { x: start.x + reach * Math.cos(angle), y: start.y + reach * Math.sin(angle) };
    segment(S(start), S(end), lineColor);
    endMark(S(end), S(start));
    const overridden = typeof g.textOverride === 'string' && g.textOverride !== '' && g.textOverride !== '<>';
    const value = overridden ? text : diametric ? `⌀${(2 * measurement).toFixed(dim.precision)}` : `R${measurement.toFixed(dim.precision)}`;
    label(value, S(textPoint ?? end), -angle);
    return;
  }
  if (def && textPoint) {
    segment(S(def), S(textPoint), lineColor);
    label(text, S(textPoint), 0);
  } else if (textPoint) {
    label(text, S(textPoint), 0);
  }
}
