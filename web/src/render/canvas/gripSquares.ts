// Where a grip's square lands on the canvas, in whole device pixels. Both the
// overlay's own painting of a few grips and the kept picture of many place
// the squares from here, so a grip looks the same in a selection of ten and
// of ten thousand, and its edge and fill stay crisp wherever it lands.
import type { ViewSnapshot } from './view';

/** Half a grip square's side, CSS pixels. */
const GRIP_HALF_CSS = 4;

export const GRIP_FILL = '#00e5ff';
export const HOT_GRIP_FILL = '#ff5252';
export const GRIP_EDGE = '#ffffff';

/** A grip square's side and the width of its edge, whole device pixels. */
export interface GripSquareSize {
  side: number;
  edge: number;
}

/** The edge stays one CSS pixel wide, rounded so that it never vanishes at a small ratio. */
export function gripSquareSize(dpr: number): GripSquareSize {
  const edge = Math.max(1, Math.round(dpr));
  return { side: Math.max(2 * edge + 1, Math.round(2 * GRIP_HALF_CSS * dpr)), edge };
}

/** The device canvas the view is drawn on, as the renderer sizes it. */
export function deviceCanvasSize(view: ViewSnapshot): { width: number; height: number } {
  return { width: Math.max(1, Math.round(view.widthCss * view.dpr)), height: Math.max(1, Math.round(view.heightCss * view.dpr)) };
}

/**
 * The device column of the left side of a grip's square at world x (and, with
 * the view's y, the top row at world y). Measured from the view's device
 * offsets rather than from CSS pixels times the ratio, so both paths round
 * the very same number.
 */
export function gripSquareLeft(view: ViewSnapshot, x: number, side: number): number {
  return Math.round(x * view.scale + view.offsetX - side / 2);
}

export function gripSquareTop(view: ViewSnapshot, y: number, side: number): number {
  return Math.round(-y * view.scale + view.offsetY - side / 2);
}
