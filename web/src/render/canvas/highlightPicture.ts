// The selection's highlight on the 2D path: the selected records drawn in
// the selection colour on a transparent canvas of their own, which each frame
// draws over the kept picture of the drawing. A change of selection redraws
// this canvas alone, with the selected records in view, and leaves the
// drawing's picture as it is; a pan moves it as the picture moves and draws
// only the strips that came into view.
import type { Box } from '../../geometry/spaces';
import { panShift } from './panShift';

/**
 * Paints the selected records on `ctx` (identity transform, cleared where it
 * paints): those in view when `strips` is null, else those in the strips
 * (device pixels, y down). Answers how many records it painted.
 */
export type HighlightPainter = (ctx: CanvasRenderingContext2D, strips: readonly Box[] | null) => number;

/** How the highlight was last drawn, and how many records it painted. */
export interface HighlightRedraw {
  kind: 'full' | 'strips';
  records: number;
}

interface Layer {
  canvas: HTMLCanvasElement;
  ctx: CanvasRenderingContext2D;
}

export class HighlightPicture {
  private shown: Layer | null = null;
  private spare: Layer | null = null;
  private drawn: { key: string; offsetX: number; offsetY: number } | null = null;
  private last: HighlightRedraw | null = null;

  constructor(private readonly makeCanvas: () => HTMLCanvasElement) {}

  /**
   * The highlight for a frame of `width` × `height` device pixels, drawn
   * anew when `key` (all that changes it but the offsets) differs from the
   * last, moved when only the offsets did and `movable` allows it. Null when
   * no canvas can be had.
   */
  update(key: string, view: { offsetX: number; offsetY: number }, width: number, height: number, movable: boolean, paint: HighlightPainter): HTMLCanvasElement | null {
    let shown = this.shown;
    if (!shown || shown.canvas.width !== width || shown.canvas.height !== height) {
      // Resizing a canvas empties it.
      shown = this.resized(shown, width, height);
      if (!shown) return null;
      this.shown = shown;
      this.drawn = null;
    }
    const drawn = this.drawn;
    if (drawn && drawn.key === key && drawn.offsetX === view.offsetX && drawn.offsetY === view.offsetY) return shown.canvas;
    const shift = movable && drawn && drawn.key === key ? panShift(drawn, view, width, height) : null;
    const spare = shift ? this.resized(this.spare, width, height) : null;
    if (shift && spare) {
      spare.ctx.setTransform(1, 0, 0, 1, 0, 0);
      spare.ctx.clearRect(0, 0, width, height);
      spare.ctx.drawImage(shown.canvas, shift.sx, shift.sy);
      this.spare = shown;
      this.shown = spare;
      const ctx = spare.ctx;
      ctx.save();
      ctx.beginPath();
      for (const r of shift.strips) ctx.rect(r.minX, r.minY, r.maxX - r.minX, r.maxY - r.minY);
      ctx.clip();
      this.last = { kind: 'strips', records: paint(ctx, shift.strips) };
      ctx.restore();
    } else {
      const ctx = shown.ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, width, height);
      ctx.save();
      this.last = { kind: 'full', records: paint(ctx, null) };
      ctx.restore();
    }
    this.drawn = { key, offsetX: view.offsetX, offsetY: view.offsetY };
    return (spare && shift ? spare : shown).canvas;
  }

  lastRedraw(): HighlightRedraw | null {
    return this.last;
  }

  /** The layer at this size, made or resized when needed. */
  private resized(layer: Layer | null, width: number, height: number): Layer | null {
    if (layer && layer.canvas.width === width && layer.canvas.height === height) return layer;
    const canvas = layer?.canvas ?? this.makeCanvas();
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    return ctx ? { canvas, ctx } : null;
  }
}
