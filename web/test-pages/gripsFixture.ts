// Grips painted both ways by Chromium's own canvas, for the page tests: on the
// overlay square by square, and from the kept picture that writes their
// pixels (after it held another selection's), with the same grips, view and
// device pixel ratio.
import { GripPicture } from '../src/render/canvas/gripPicture';
import { paintGrips } from '../src/render/canvas/overlayPainter';
import type { ViewSnapshot } from '../src/render/canvas/view';
import { scatterGrips } from '../src/testing/gripScatter';

export interface GripPaintings {
  /** Pixels whose RGBA differs between the two. */
  differing: number;
  /** Pixels painted at all, and those in none of the grips' three colours. */
  painted: number;
  blended: number;
}

function overlayCanvas(view: ViewSnapshot): { canvas: HTMLCanvasElement; ctx: CanvasRenderingContext2D } {
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(view.widthCss * view.dpr);
  canvas.height = Math.round(view.heightCss * view.dpr);
  const ctx = canvas.getContext('2d')!;
  ctx.setTransform(view.dpr, 0, 0, view.dpr, 0, 0);
  return { canvas, ctx };
}

function paintBoth(dpr: number, count: number): GripPaintings {
  const view: ViewSnapshot = { scale: 0.83 * dpr, offsetX: 7.3, offsetY: 260.4 * dpr, dpr, widthCss: 240, heightCss: 160 };
  const overlay = scatterGrips(view, count, 11);
  const straight = overlayCanvas(view);
  paintGrips(straight.ctx, view, overlay);
  const kept = overlayCanvas(view);
  const picture = new GripPicture(() => document.createElement('canvas'));
  const straightNot = () => {
    throw new Error('painted straight');
  };
  // Another selection first: the picture written again must show nothing of it.
  picture.paint(overlayCanvas(view).ctx, view, scatterGrips(view, count, 12), straightNot);
  picture.paint(kept.ctx, view, overlay, straightNot);
  const a = straight.ctx.getImageData(0, 0, straight.canvas.width, straight.canvas.height).data;
  const b = kept.ctx.getImageData(0, 0, kept.canvas.width, kept.canvas.height).data;
  const colours = new Set(['255,255,255,255', '0,229,255,255', '255,82,82,255']);
  const result: GripPaintings = { differing: 0, painted: 0, blended: 0 };
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) result.differing++;
    if (a[i + 3] === 0) continue;
    result.painted++;
    if (!colours.has(`${a[i]},${a[i + 1]},${a[i + 2]},${a[i + 3]}`)) result.blended++;
  }
  return result;
}

(window as unknown as { paintBoth: typeof paintBoth }).paintBoth = paintBoth;
