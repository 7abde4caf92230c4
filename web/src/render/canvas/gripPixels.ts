// Grip squares written straight into a picture's pixels. Half a million
// squares filled and outlined through the 2D context cost the canvas about a
// second; writing their pixel runs into one buffer, handed to the canvas with
// a single putImageData, costs a small fraction of that.
import { GRIP_EDGE, GRIP_FILL, HOT_GRIP_FILL, gripSquareLeft, gripSquareSize, gripSquareTop } from './gripSquares';
import type { Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

/** An opaque "#rrggbb" as one pixel of an RGBA buffer read as 32-bit words. */
export function pixelOf(hex: string): number {
  const r = parseInt(hex.slice(1, 3), 16);
  const g = parseInt(hex.slice(3, 5), 16);
  const b = parseInt(hex.slice(5, 7), 16);
  return (LITTLE_ENDIAN ? (255 << 24) | (b << 16) | (g << 8) | r : (r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
}

const EDGE = pixelOf(GRIP_EDGE);
const FILL = pixelOf(GRIP_FILL);
const HOT = pixelOf(HOT_GRIP_FILL);

/** Device pixels written, `max` sides excluded. */
export interface PixelBox {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

const OFF = -1;
const UNMARKED = -2;

/**
 * The grips written over `pixels` (RGBA, `width` × `height` device pixels),
 * later grips over earlier ones, and the box they cover (null when none is on
 * the picture). Squares are cut at the picture's sides, so a square past the
 * right side never spills into the next row.
 */
export function writeGripPixels(pixels: Uint32Array, width: number, height: number, view: ViewSnapshot, overlay: Pick<Overlay, 'grips' | 'hotGrip'>): PixelBox | null {
  const { side, edge } = gripSquareSize(view.dpr);
  const grips = overlay.grips;
  // A square on the very pixels of a later one is hidden by it, whatever its
  // colour; with a whole drawing in view most of a large selection is. Each
  // square marks its top-left pixel with its number, the last mark standing
  // names the one painted. The marks need no undoing: each lies under the
  // square of the grip that left it, painted below.
  const corners = new Int32Array(grips.length);
  for (let i = 0; i < grips.length; i++) {
    const grip = grips[i]!;
    const left = gripSquareLeft(view, grip.x, side);
    const top = gripSquareTop(view, grip.y, side);
    if (left >= width || top >= height || left + side <= 0 || top + side <= 0) corners[i] = OFF;
    else if (left < 0 || top < 0) corners[i] = UNMARKED;
    else pixels[(corners[i] = top * width + left)] = i + 1;
  }
  for (let i = 0; i < grips.length; i++) {
    const corner = corners[i]!;
    if (corner >= 0 && pixels[corner] !== i + 1) corners[i] = OFF;
  }
  const hotGrip = overlay.hotGrip;
  let minX = width;
  let minY = height;
  let maxX = 0;
  let maxY = 0;
  for (let i = 0; i < grips.length; i++) {
    const corner = corners[i]!;
    if (corner === OFF) continue;
    const grip = grips[i]!;
    const left = corner >= 0 ? corner % width : gripSquareLeft(view, grip.x, side);
    const top = corner >= 0 ? (corner - left) / width : gripSquareTop(view, grip.y, side);
    const fill = grip.index === hotGrip ? HOT : FILL;
    // Columns: edge [x0, x1), fill [x1, x2), edge [x2, x3), all inside the picture.
    const x0 = left < 0 ? 0 : left;
    const x3 = left + side > width ? width : left + side;
    const x1 = Math.min(Math.max(left + edge, x0), x3);
    const x2 = Math.min(Math.max(left + side - edge, x1), x3);
    const y0 = top < 0 ? 0 : top;
    const y3 = top + side > height ? height : top + side;
    const fillTop = top + edge;
    const fillBottom = top + side - edge;
    for (let y = y0; y < y3; y++) {
      const row = y * width;
      if (y < fillTop || y >= fillBottom) {
        for (let p = row + x0; p < row + x3; p++) pixels[p] = EDGE;
        continue;
      }
      for (let p = row + x0; p < row + x1; p++) pixels[p] = EDGE;
      for (let p = row + x1; p < row + x2; p++) pixels[p] = fill;
      for (let p = row + x2; p < row + x3; p++) pixels[p] = EDGE;
    }
    if (x0 < minX) minX = x0;
    if (y0 < minY) minY = y0;
    if (x3 > maxX) maxX = x3;
    if (y3 > maxY) maxY = y3;
  }
  return minX < maxX ? { minX, minY, maxX, maxY } : null;
}
