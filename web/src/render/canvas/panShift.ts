// How a kept picture follows a pan: the move in whole device pixels between
// the offsets it was drawn at and the new ones, and the strips of the canvas
// the moved picture leaves uncovered. Both renderers move their last picture
// this way and draw only the strips.
import type { Box } from '../../geometry/spaces';

export interface PanShift {
  /** The move in device pixels, x right and y down. */
  sx: number;
  sy: number;
  /** The uncovered strips in device pixels (y down): a column on the side the picture left, a row likewise. */
  strips: Box[];
}

type Offsets = { offsetX: number; offsetY: number };

/**
 * The move from `from` to `to` on a canvas of `width` × `height` device
 * pixels; null when it is not whole pixels (the picture would be resampled)
 * or moves the picture off the canvas altogether.
 */
export function panShift(from: Offsets, to: Offsets, width: number, height: number): PanShift | null {
  const dx = to.offsetX - from.offsetX;
  const dy = to.offsetY - from.offsetY;
  const sx = Math.round(dx);
  const sy = Math.round(dy);
  if (!Number.isFinite(dx) || !Number.isFinite(dy)) return null;
  if (Math.abs(dx - sx) > 1e-6 || Math.abs(dy - sy) > 1e-6) return null;
  if (Math.abs(sx) >= width || Math.abs(sy) >= height) return null;
  const strips: Box[] = [];
  if (sx > 0) strips.push({ minX: 0, minY: 0, maxX: sx, maxY: height });
  if (sx < 0) strips.push({ minX: width + sx, minY: 0, maxX: width, maxY: height });
  if (sy > 0) strips.push({ minX: 0, minY: 0, maxX: width, maxY: sy });
  if (sy < 0) strips.push({ minX: 0, minY: height + sy, maxX: width, maxY: height });
  return { sx, sy, strips };
}
