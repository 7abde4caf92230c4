// Text as glyph quads: plain and rich text blocks laid out with the shared
// text helpers and atlas advances, each glyph placed on its line and turned
// through the text's transform (width scale, rotation, insertion point) as
// four corners, so rotated and mirrored text turns on the GPU as it does on
// the 2D canvas. A block is built whole or not at all: when one of its
// glyphs does not fit the atlas, nothing of it is kept and the caller hands
// the record to the canvas.
import { horizontalBlockOffset, plainMTextLines, stackWidth, verticalBlockOffset, wrapPlain, wrapRich } from '../helpers';
import type { RichLine, RichRun, RunStyle } from '../helpers/richText';
import * as L from '../helpers/textLayout';
import { fontFamilyFor } from '../canvas/fonts';
import type { Rgb } from './annotations';
import { PX_PER_EM, SOLID_TEXEL, type GlyphAtlas, type GlyphRecord } from './glyphAtlas';

/** Distance-field scale of solid quads: far above any glyph's, so their edges stay hard. */
export const SOLID_SDF_SCALE = 1e6;

/** Where a block sits: insertion point, rotation (radians), horizontal scale (negative mirrors) and size (world units per em). */
export interface TextTransform {
  x: number;
  y: number;
  rotation: number;
  scaleX: number;
  size: number;
}

export interface TextBlock extends TextTransform {
  alignH: number;
  alignV: number;
  family: string;
  /** Wrap width in world units; 0 or less does not wrap. */
  refWidth: number;
}

/** Collects a block's quads (GLYPH_NUMBERS numbers each, see glyphBatch) before they are handed on. */
export class QuadList {
  data: number[] = [];
  glyphs = 0;
  /** Set when a glyph did not fit the atlas. */
  overflow = false;
  private cos = 1;
  private sin = 0;
  private t: TextTransform = { x: 0, y: 0, rotation: 0, scaleX: 1, size: 1 };

  /** Empties the list and sets the transform of what follows. */
  start(t: TextTransform): void {
    this.data.length = 0;
    this.glyphs = 0;
    this.overflow = false;
    this.setTransform(t);
  }

  setTransform(t: TextTransform): void {
    this.t = t;
    this.cos = Math.cos(t.rotation);
    this.sin = Math.sin(t.rotation);
  }

  /** The quad with em corners (x0, y0)-(x1, y1) sampling texels (u0, v0)-(u1, v1), v0 at the bottom. */
  private quad(x0: number, y0: number, x1: number, y1: number, u0: number, v0: number, u1: number, v1: number, c: Rgb, sdfScale: number): void {
    const { x, y, scaleX, size } = this.t;
    const out = this.data;
    for (const [ex, ey] of [
      [x0, y0],
      [x1, y0],
      [x1, y1],
      [x0, y1],
    ] as const) {
      const lx = ex * size * scaleX;
      const ly = ey * size;
      out.push(x + lx * this.cos - ly * this.sin, y + lx * this.sin + ly * this.cos);
    }
    out.push(u0, v0, u1, v1, c.r, c.g, c.b, 1, sdfScale);
    this.glyphs++;
  }

  /** A glyph with its pen at `pen` on the baseline `base` (em), `k` times the block's size, `w` wide. */
  glyph(g: GlyphRecord, pen: number, base: number, k: number, w: number, c: Rgb): void {
    if (g.cellW === 0 || g.cellH === 0) return;
    const left = pen - (g.penX / PX_PER_EM) * k * w;
    const right = pen + ((g.cellW - g.penX) / PX_PER_EM) * k * w;
    const bottom = base - ((g.cellH - g.penY) / PX_PER_EM) * k;
    const top = base + (g.penY / PX_PER_EM) * k;
    this.quad(left, bottom, right, top, g.px, g.py + g.cellH, g.px + g.cellW, g.py, c, (this.t.size * k) / PX_PER_EM);
  }

  /** A solid bar from x0 to x1 (em) centred on `at`, `thickness` em thick. */
  bar(x0: number, x1: number, at: number, thickness: number, c: Rgb): void {
    const h = thickness / 2;
    this.quad(x0, at - h, x1, at + h, SOLID_TEXEL, SOLID_TEXEL, SOLID_TEXEL, SOLID_TEXEL, c, SOLID_SDF_SCALE);
  }

  /** World units per em of the block being built. */
  get size(): number {
    return this.t.size;
  }
}

/** What a block needs besides its text. */
export interface BlockContext {
  atlas: GlyphAtlas;
  /** World units per device pixel: decoration lines are at least one pixel thick. */
  worldPerPixel: number;
  color(text: string): Rgb;
}

/** Places the glyphs of `text` from `pen` on `base`; answers the advance (em), or NaN when a glyph does not fit. */
function placeString(out: QuadList, atlas: GlyphAtlas, text: string, family: string, pen: number, base: number, k: number, w: number, c: Rgb): number {
  let x = pen;
  for (const char of text) {
    const g = atlas.getGlyph(char, family);
    if (!g) {
      out.overflow = true;
      return NaN;
    }
    out.glyph(g, x, base, k, w, c);
    x += g.advanceEm * k * w;
  }
  return x - pen;
}

/** Plain text block: the lines of the text, wrapped by atlas advances, each placed by the block offsets. */
export function placePlainBlock(out: QuadList, ctx: BlockContext, block: TextBlock, text: string, colorText: string): void {
  const { atlas } = ctx;
  const measure = (s: string) => atlas.advanceEm(s, block.family);
  const plain = plainMTextLines(text);
  const lines = block.refWidth > 0 ? wrapPlain(plain, block.refWidth / block.size, measure) : plain;
  const v = verticalBlockOffset(block.alignH, block.alignV, lines.length);
  const c = ctx.color(colorText);
  lines.forEach((line, i) => {
    if (out.overflow) return;
    const x0 = horizontalBlockOffset(block.alignH, measure(line.text));
    placeString(out, atlas, line.text, block.family, x0, v - i * L.LINE_SPACING, 1, 1, c);
  });
}

/** A run's colour text: its true colour, else its ACI colour (black shown white), else the record's. */
export type RunColor = (style: RunStyle, fallback: string) => string;

function runFamily(style: RunStyle, family: string): string {
  return style.font ? fontFamilyFor(style.font, null) : family;
}

/** Width of a run in em of the block, as the canvas measures it. */
function runWidth(atlas: GlyphAtlas, run: Pick<RichRun, 'text' | 'style' | 'stack'>, family: string): number {
  const f = runFamily(run.style, family);
  const styled = (s: string) => atlas.advanceEm(s, f) * run.style.heightFactor * run.style.widthFactor;
  if (run.stack) return stackWidth(run.stack, styled);
  return styled(run.text);
}

function placeRun(out: QuadList, ctx: BlockContext, run: RichRun, pen: number, base: number, width: number, family: string, c: Rgb): void {
  const { atlas } = ctx;
  const style = run.style;
  const k = style.heightFactor;
  const f = runFamily(style, family);
  const minThickness = ctx.worldPerPixel / Math.max(out.size, 1e-300);
  const thickness = Math.max(minThickness, L.DECORATION_WIDTH * k);
  if (run.stack) {
    const small = k * L.STACK_SIZE;
    const { num: top, den: bottom, kind } = run.stack;
    placeString(out, atlas, top, f, pen, base + L.NUMERATOR_BASELINE * k, small, 1, c);
    placeString(out, atlas, bottom, f, pen, base + L.DENOMINATOR_BASELINE * k, small, 1, c);
    if (kind === 'bar') out.bar(pen, pen + width, base + L.FRACTION_BAR * k, thickness, c);
    else if (kind === 'slash') {
      const slash = atlas.getGlyph('/', f);
      if (!slash) out.overflow = true;
      else out.glyph(slash, pen + (width - slash.advanceEm * k) / 2, base + L.SLASH_GLYPH * k, k, 1, c);
    }
    return;
  }
  placeString(out, atlas, run.text, f, pen, base, k, style.widthFactor, c);
  const decorations: [boolean, number][] = [
    [style.underline, L.UNDERLINE],
    [style.overline, L.OVERLINE],
    [style.strike, L.STRIKE],
  ];
  for (const [on, at] of decorations) if (on) out.bar(pen, pen + width, base + at * k, thickness, c);
}

/** Rich text block: runs with their heights, widths, fonts and colours, stacks and decoration lines. */
export function placeRichBlock(out: QuadList, ctx: BlockContext, block: TextBlock, rich: readonly RichLine[], colorText: string, runColor: RunColor): void {
  const { atlas } = ctx;
  const measure = (text: string, style: RunStyle, stack?: RichRun['stack']) => runWidth(atlas, { text, style, stack }, block.family);
  const lines = block.refWidth > 0 ? wrapRich(rich, block.refWidth / block.size, measure) : rich;
  const v = verticalBlockOffset(block.alignH, block.alignV, lines.length);
  lines.forEach((line, i) => {
    if (out.overflow) return;
    const widths = line.runs.map((run) => runWidth(atlas, run, block.family));
    let pen = horizontalBlockOffset(block.alignH, widths.reduce((a, b) => a + b, 0));
    const base = v - i * L.LINE_SPACING;
    line.runs.forEach((run, r) => {
      const width = widths[r] ?? 0;
      placeRun(out, ctx, run, pen, base, width, block.family, ctx.color(runColor(run.style, colorText)));
      pen += width;
    });
  });
}
