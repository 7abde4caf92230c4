// The grips of a large selection kept as a picture. The overlay is painted
// again on every frame that changes it (a crosshair or rubber band that
// follows the pointer), and thousands of grip squares each time would cost
// more than all the rest; the picture is painted again only when the grips,
// the hot grip, the view or the canvas change, and then its pixels are
// written directly rather than square by square through the context.
import { writeGripPixels, type PixelBox } from './gripPixels';
import { deviceCanvasSize } from './gripSquares';
import type { Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

/** Fewer grips than this are painted straight onto the overlay. */
export const GRIPS_KEPT_FROM = 256;

type GripPainter = (ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay) => void;

interface Drawn {
  grips: Overlay['grips'];
  hotGrip: number | null;
  scale: number;
  offsetX: number;
  offsetY: number;
  dpr: number;
  width: number;
  height: number;
}

export class GripPicture {
  private canvas: HTMLCanvasElement | null = null;
  private ctx: CanvasRenderingContext2D | null = null;
  /** The picture's pixels, kept between paints so a repaint allocates nothing. */
  private image: ImageData | null = null;
  private pixels: Uint32Array | null = null;
  /**
   * The box of the picture that has grips; the buffer is empty outside it.
   * Only that much is cleared before the next repaint, put into the canvas
   * and copied onto the overlay, not the whole canvas: a band of grips
   * across a large canvas is a fraction of it.
   */
  private written: PixelBox | null = null;
  private drawn: Drawn | null = null;

  constructor(private readonly makeCanvas: () => HTMLCanvasElement) {}

  /** The grips on `ctx` (CSS pixels), from the kept picture when there are many. */
  paint(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay, paintGrips: GripPainter): void {
    if (overlay.grips.length < GRIPS_KEPT_FROM) {
      // A full-canvas buffer is not worth holding once the selection is small.
      this.image = null;
      this.pixels = null;
      this.written = null;
      this.drawn = null;
      paintGrips(ctx, view, overlay);
      return;
    }
    const now: Drawn = {
      grips: overlay.grips,
      hotGrip: overlay.hotGrip,
      scale: view.scale,
      offsetX: view.offsetX,
      offsetY: view.offsetY,
      dpr: view.dpr,
      ...deviceCanvasSize(view),
    };
    const d = this.drawn;
    const same = d !== null && (Object.keys(now) as (keyof Drawn)[]).every((k) => d[k] === now[k]);
    if (!same && !this.repaint(view, overlay, now)) {
      paintGrips(ctx, view, overlay);
      return;
    }
    const b = this.written;
    if (!b) return;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    const w = b.maxX - b.minX;
    const h = b.maxY - b.minY;
    ctx.drawImage(this.canvas!, b.minX, b.minY, w, h, b.minX, b.minY, w, h);
    ctx.restore();
  }

  private repaint(view: ViewSnapshot, overlay: Overlay, now: Drawn): boolean {
    this.drawn = null;
    this.canvas ??= this.makeCanvas();
    if (this.canvas.width !== now.width || this.canvas.height !== now.height || !this.ctx) {
      this.canvas.width = now.width;
      this.canvas.height = now.height;
      this.ctx = this.canvas.getContext('2d');
      this.image = null;
      this.pixels = null;
    }
    const ctx = this.ctx;
    if (!ctx) return false;
    if (!this.image || !this.pixels) {
      this.image = ctx.createImageData(now.width, now.height);
      this.pixels = new Uint32Array(this.image.data.buffer, this.image.data.byteOffset, now.width * now.height);
      this.written = null;
    }
    const pixels = this.pixels;
    const before = this.written;
    if (before) for (let y = before.minY; y < before.maxY; y++) pixels.fill(0, y * now.width + before.minX, y * now.width + before.maxX);
    const after = writeGripPixels(pixels, now.width, now.height, view, overlay);
    // Only the box is ever copied, so the canvas outside it may keep old grips.
    if (after) ctx.putImageData(this.image, 0, 0, after.minX, after.minY, after.maxX - after.minX, after.maxY - after.minY);
    this.written = after;
    this.drawn = now;
    return true;
  }
}
