// The grid behind the drawing, aligned to the world origin, with both axes.
import { X_AXIS, Y_AXIS } from './colors';
import type { ViewSnapshot } from './view';
import { cssToWorld, worldToCss } from './view';

const STEPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000];

/** Grid step in drawing units for `pixelsPerUnit` CSS pixels per unit, or null when too dense to show. */
export function gridStep(pixelsPerUnit: number): number | null {
  const step = STEPS.find((s) => s * pixelsPerUnit >= 12) ?? 10000;
  return step * pixelsPerUnit < 5 ? null : step;
}

export function paintGrid(ctx: CanvasRenderingContext2D, view: ViewSnapshot): void {
  const perUnit = view.scale / view.dpr;
  if (!(perUnit > 0) || !Number.isFinite(perUnit)) return;
  const step = gridStep(perUnit);
  if (step === null) return;
  const topLeft = cssToWorld(view, 0, 0);
  const bottomRight = cssToWorld(view, view.widthCss, view.heightCss);
  const lines = (every: number, width: number, color: string) => {
    ctx.strokeStyle = color;
    ctx.lineWidth = width;
    ctx.beginPath();
    for (let x = Math.ceil(topLeft.x / every) * every; x <= bottomRight.x; x += every) {
      const sx = worldToCss(view, x, 0).x;
      ctx.moveTo(sx, 0);
      ctx.lineTo(sx, view.heightCss);
    }
    for (let y = Math.ceil(bottomRight.y / every) * every; y <= topLeft.y; y += every) {
      const sy = worldToCss(view, 0, y).y;
      ctx.moveTo(0, sy);
      ctx.lineTo(view.widthCss, sy);
    }
    ctx.stroke();
  };
  lines(step, 0.5, '#1c1c2a');
  lines(step * 10, 0.75, '#242436');
  const origin = worldToCss(view, 0, 0);
  ctx.lineWidth = 1;
  ctx.strokeStyle = X_AXIS;
  ctx.beginPath();
  ctx.moveTo(0, origin.y);
  ctx.lineTo(view.widthCss, origin.y);
  ctx.stroke();
  ctx.strokeStyle = Y_AXIS;
  ctx.beginPath();
  ctx.moveTo(origin.x, 0);
  ctx.lineTo(origin.x, view.heightCss);
  ctx.stroke();
}
