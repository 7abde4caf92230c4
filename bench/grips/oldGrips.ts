// The grip painter as it was before the kept picture wrote its pixels: every
// square filled and outlined through the 2D context, in CSS pixels under the
// device pixel ratio. Kept here only to be timed beside the current one.
import type { Overlay } from '../../web/src/render/canvas/overlayPainter';
import { worldToCss, type ViewSnapshot } from '../../web/src/render/canvas/view';

const HALF = 4;

function paintGrips(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay): void {
  ctx.strokeStyle = '#ffffff';
  ctx.lineWidth = 1;
  for (const grip of overlay.grips) {
    const s = worldToCss(view, grip.x, grip.y);
    if (s.x < -HALF || s.y < -HALF || s.x > view.widthCss + HALF || s.y > view.heightCss + HALF) continue;
    ctx.fillStyle = overlay.hotGrip === grip.index ? '#ff5252' : '#00e5ff';
    ctx.fillRect(s.x - HALF, s.y - HALF, 2 * HALF, 2 * HALF);
    ctx.strokeRect(s.x - HALF, s.y - HALF, 2 * HALF, 2 * HALF);
  }
}

/** The old kept picture: cleared, then painted square by square, then copied onto `ctx`. */
export class OldGripPicture {
  private readonly canvas = document.createElement('canvas');

  paint(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay): void {
    const width = Math.max(1, Math.round(view.widthCss * view.dpr));
    const height = Math.max(1, Math.round(view.heightCss * view.dpr));
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const kept = this.canvas.getContext('2d')!;
    kept.setTransform(1, 0, 0, 1, 0, 0);
    kept.clearRect(0, 0, width, height);
    kept.setTransform(view.dpr, 0, 0, view.dpr, 0, 0);
    paintGrips(kept, view, overlay);
    this.copy(ctx);
  }

  /** A frame that only copies the picture: the whole canvas. */
  copy(ctx: CanvasRenderingContext2D): void {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(this.canvas, 0, 0);
    ctx.restore();
  }
}
