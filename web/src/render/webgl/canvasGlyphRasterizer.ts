// The browser's side of the glyph atlas: measuring and drawing characters
// at 64 pixels per em on a small scratch 2D canvas.
import { PX_PER_EM, type GlyphMeasure, type GlyphRasterizer } from './glyphAtlas';

type Ctx2d = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export class CanvasGlyphRasterizer implements GlyphRasterizer {
  private constructor(
    private readonly canvas: HTMLCanvasElement | OffscreenCanvas,
    private readonly ctx: Ctx2d,
  ) {}

  /** Null when the browser gives no 2D canvas. */
  static create(doc: Document | null): CanvasGlyphRasterizer | null {
    const canvas: HTMLCanvasElement | OffscreenCanvas | null =
      typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(128, 128) : (doc?.createElement('canvas') ?? null);
    const ctx = canvas?.getContext('2d', { willReadFrequently: true }) as Ctx2d | null | undefined;
    return canvas && ctx ? new CanvasGlyphRasterizer(canvas, ctx) : null;
  }

  private font(family: string): void {
    this.ctx.font = `${PX_PER_EM}px ${family}`;
  }

  measure(char: string, family: string): GlyphMeasure | null {
    this.font(family);
    const m = this.ctx.measureText(char);
    if (!Number.isFinite(m.width)) return null;
    return {
      advance: m.width,
      left: m.actualBoundingBoxLeft,
      right: m.actualBoundingBoxRight,
      ascent: m.actualBoundingBoxAscent,
      descent: m.actualBoundingBoxDescent,
    };
  }

  draw(char: string, family: string, width: number, height: number, penX: number, penY: number): ArrayLike<number> {
    if (this.canvas.width < width || this.canvas.height < height) {
      this.canvas.width = Math.max(this.canvas.width, width);
      this.canvas.height = Math.max(this.canvas.height, height);
    }
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, width, height);
    this.font(family);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillStyle = '#ffffff';
    ctx.fillText(char, penX, penY);
    const rgba = ctx.getImageData(0, 0, width, height).data;
    const alpha = new Uint8Array(width * height);
    for (let i = 0; i < alpha.length; i++) alpha[i] = rgba[i * 4 + 3]!;
    return alpha;
  }
}
