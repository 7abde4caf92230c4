// Text records: single-line and multiline text, plain or rich, in the font
// family of their style, rotated, width-scaled and mirrored as the record says.
import {
  aciColor,
  horizontalBlockOffset,
  isRich,
  plainMTextLines,
  richMTextLines,
  stackWidth,
  verticalBlockOffset,
  wrapPlain,
  wrapRich,
} from '../helpers';
import type { RichRun, RunStyle, Stack } from '../helpers/richText';
import { stretchedText } from '../helpers/stretchedText';
import * as L from '../helpers/textLayout';
import { fontFamilyFor } from './fonts';
import type { FrameContext } from './frameContext';
import { num, type Geometry } from './recordValues';
import { textPx, worldToCss } from './view';

/** A run's colour: its true colour, else its ACI colour (black shown white), else `fallback`. */
export function runColor(style: RunStyle, fallback: string): string {
  if (style.trueColor !== null) return '#' + style.trueColor.toString(16).padStart(6, '0').toLowerCase();
  if (style.colorAci !== null) {
    const aci = aciColor(style.colorAci);
    if (aci) return aci.toUpperCase() === '#000000' ? '#FFFFFF' : aci;
  }
  return fallback;
}

function font(px: number, family: string, style?: RunStyle): string {
  const runFamily = style?.font ? `${fontFamilyFor(style.font, null)}` : family;
  return `${px}px ${runFamily}`;
}

/** Measures in em (units of the text height s). */
function measurer(ctx: CanvasRenderingContext2D, s: number, family: string) {
  const plain = (text: string): number => {
    ctx.font = font(s, family);
    return ctx.measureText(text).width / s;
  };
  const rich = (text: string, style: RunStyle, stack?: Stack): number => {
    if (stack) return stackWidth(stack, (part) => measureStyled(part, style)) * style.heightFactor;
    return measureStyled(text, style);
  };
  const measureStyled = (text: string, style: RunStyle): number => {
    ctx.font = font(s * style.heightFactor, family, style);
    return (ctx.measureText(text).width / s) * style.widthFactor;
  };
  return { plain, rich };
}

function paintRun(ctx: CanvasRenderingContext2D, run: RichRun, x: number, y: number, s: number, family: string, color: string, width: number) {
  const style = run.style;
  const h = s * style.heightFactor;
  ctx.fillStyle = color;
  ctx.strokeStyle = color;
  const barWidth = Math.max(1, L.DECORATION_WIDTH * h);
  if (run.stack) {
    const small = h * L.STACK_SIZE;
    ctx.font = font(small, family, style);
    const { num: top, den: bottom, kind } = run.stack;
    ctx.fillText(top, x, y - L.NUMERATOR_BASELINE * h);
    ctx.fillText(bottom, x, y - L.DENOMINATOR_BASELINE * h);
    ctx.lineWidth = barWidth;
    ctx.beginPath();
    if (kind === 'bar') {
      ctx.moveTo(x, y - L.FRACTION_BAR * h);
      ctx.lineTo(x + width, y - L.FRACTION_BAR * h);
    } else if (kind === 'slash') {
      ctx.moveTo(x + width * 0.2, y - L.SLASH_GLYPH * h);
      ctx.lineTo(x + width * 0.8, y - (L.SLASH_GLYPH + 0.8) * h);
    }
    ctx.stroke();
    return;
  }
  ctx.font = font(h, family, style);
  ctx.save();
  ctx.translate(x, y);
  ctx.scale(style.widthFactor, 1);
  ctx.fillText(run.text, 0, 0);
  ctx.restore();
  const decorations: [boolean, number][] = [
    [style.underline, L.UNDERLINE],
    [style.overline, L.OVERLINE],
    [style.strike, L.STRIKE],
  ];
  for (const [on, at] of decorations) {
    if (!on) continue;
    ctx.lineWidth = barWidth;
    ctx.beginPath();
    ctx.moveTo(x, y - at * h);
    ctx.lineTo(x + width, y - at * h);
    ctx.stroke();
  }
}

/** Text width in em of `family`, measured at a size where rounding does not show. */
function emMeasure(ctx: CanvasRenderingContext2D, family: string): (text: string) => number {
  return (text) => {
    ctx.font = font(100, family);
    return ctx.measureText(text).width / 100;
  };
}

export function paintText(frame: FrameContext, record: Geometry, color: string): void {
  const { ctx, view } = frame;
  const g = stretchedText(record, emMeasure(ctx, fontFamilyFor(record.fontFile, record.styleName))) ?? record;
  const text = typeof g.text === 'string' ? g.text : '';
  if (text === '') return;
  const height = num(g.height, 2.5);
  const s = textPx(view, height);
  const family = fontFamilyFor(g.fontFile, g.styleName);
  const origin = worldToCss(view, num(g.x), num(g.y));
  const rawFactor = num(g.widthFactor, 1);
  const factor = Math.abs(rawFactor) < 1e-6 ? 1 : Math.abs(rawFactor);
  const mirrored = g.mirrorX === true || rawFactor < 0;
  const alignH = Math.round(num(g.alignmentH));
  const alignV = Math.round(num(g.alignmentV));
  const wrapEm = num(g.referenceWidth) > 0 && height > 0 ? num(g.referenceWidth) / height : 0;
  const measure = measurer(ctx, s, family);

  ctx.save();
  ctx.translate(origin.x, origin.y);
  ctx.rotate(-num(g.rotation));
  ctx.scale(factor * (mirrored ? -1 : 1), 1);
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = 'left';

  const rich = richMTextLines(text, height);
  if (isRich(rich)) {
    const lines = wrapEm > 0 ? wrapRich(rich, wrapEm, measure.rich) : rich;
    const top = -verticalBlockOffset(alignH, alignV, lines.length) * s;
    lines.forEach((line, n) => {
      const widths = line.runs.map((run) => measure.rich(run.text, run.style, run.stack) * s);
      const lineWidth = widths.reduce((a, b) => a + b, 0);
      let x = horizontalBlockOffset(alignH, lineWidth);
      const y = top + n * L.LINE_SPACING * s;
      line.runs.forEach((run, i) => {
        paintRun(ctx, run, x, y, s, family, runColor(run.style, color), widths[i] ?? 0);
        x += widths[i] ?? 0;
      });
    });
  } else {
    const plain = plainMTextLines(text);
    const lines = wrapEm > 0 ? wrapPlain(plain, wrapEm, measure.plain) : plain;
    const top = -verticalBlockOffset(alignH, alignV, lines.length) * s;
    ctx.font = font(s, family);
    ctx.fillStyle = color;
    lines.forEach((line, n) => {
      const width = ctx.measureText(line.text).width;
      ctx.fillText(line.text, horizontalBlockOffset(alignH, width), top + n * L.LINE_SPACING * s);
    });
  }
  ctx.restore();
}
