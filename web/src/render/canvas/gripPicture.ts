// The grips of a large selection kept as a picture. The overlay is painted
// again on every frame that changes it (a crosshair or rubber band that
// follows the pointer), and thousands of grip squares each time would cost
// more than all the rest; the picture is painted again only when the grips,
// the hot grip, the view or the canvas change.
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
  private drawn: Drawn | null = null;

  constructor(private readonly makeCanvas: () => HTMLCanvasElement) {}

  /** The grips on `ctx` (CSS pixels), from the kept picture when there are many. */
  paint(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay, paintGrips: GripPainter): void {
    if (overlay.grips.length < GRIPS_KEPT_FROM) {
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
      width: Math.max(1, Math.round(view.widthCss * view.dpr)),
      height: Math.max(1, Math.round(view.heightCss * view.dpr)),
    };
    const d = this.drawn;
    const same = d !== null && (Object.keys(now) as (keyof Drawn)[]).every((k) => d[k] === now[k]);
    if (!same && !this.repaint(view, overlay, now, paintGrips)) {
      paintGrips(ctx, view, overlay);
      return;
    }
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(this.canvas!, 0, 0);
    ctx.restore();
  }

  private repaint(view: ViewSnapshot, overlay: Overlay, now: Drawn, paintGrips: GripPainter): boolean {
    this.drawn = null;
    this.canvas ??= this.makeCanvas();
    if (this.canvas.width !== now.width || this.canvas.height !== now.height || !this.ctx) {
      this.canvas.width = now.width;
      this.canvas.height = now.height;
      this.ctx = this.canvas.getContext('2d');
    }
    const ctx = this.ctx;
    if (!ctx) return false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, now.width, now.height);
    ctx.setTransform(view.dpr, 0, 0, view.dpr, 0, 0);
    paintGrips(ctx, view, overlay);
    this.drawn = now;
    return true;
  }
}
