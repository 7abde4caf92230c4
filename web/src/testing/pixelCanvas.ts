// A canvas stand-in for tests in Node that need the pixels a painter makes:
// its 2D context fills whole-pixel rectangles of "#rrggbb" colours, takes
// image data and copies other such canvases, into 32-bit RGBA words. Anything
// it cannot paint exactly (a fraction of a pixel, a scaled or moved
// transform, a path) throws, so a painter meant to hit whole pixels is held
// to it.
import { pixelOf } from '../render/canvas/gripPixels';

export interface PixelCanvas {
  width: number;
  height: number;
  pixels: Uint32Array;
  getContext(kind: '2d'): CanvasRenderingContext2D;
}

export function pixelCanvas(width = 0, height = 0): PixelCanvas {
  let pixels = new Uint32Array(width * height);
  let w = width;
  let h = height;
  let transform = [1, 0, 0, 1, 0, 0];
  const saved: number[][] = [];
  const canvas: PixelCanvas = {
    get width() {
      return w;
    },
    set width(value: number) {
      w = value;
      pixels = new Uint32Array(w * h);
    },
    get height() {
      return h;
    },
    set height(value: number) {
      h = value;
      pixels = new Uint32Array(w * h);
    },
    get pixels() {
      return pixels;
    },
    getContext: () => ctx as unknown as CanvasRenderingContext2D,
  };
  const identity = () => {
    if (transform.join() !== '1,0,0,1,0,0') throw new Error(`not at identity: ${transform.join()}`);
  };
  /** The pixels of `source` in the box from (x, y), `w` × `h`, onto the same place here; empty ones skipped when `overOnly`. */
  const copy = (source: Uint32Array, sourceWidth: number, x: number, y: number, bw: number, bh: number, overOnly: boolean) => {
    if (![x, y, bw, bh].every(Number.isInteger)) throw new Error(`not whole pixels: ${[x, y, bw, bh].join()}`);
    for (let row = Math.max(0, y); row < Math.min(h, y + bh); row++) {
      for (let col = Math.max(0, x); col < Math.min(w, sourceWidth, x + bw); col++) {
        const p = source[row * sourceWidth + col]!;
        if (!overOnly || p !== 0) pixels[row * w + col] = p;
      }
    }
  };
  const ctx = {
    fillStyle: '#000000',
    save: () => void saved.push([...transform]),
    restore: () => void (transform = saved.pop() ?? transform),
    setTransform: (...m: number[]) => void (transform = m),
    fillRect(x: number, y: number, rw: number, rh: number) {
      identity();
      if (![x, y, rw, rh].every(Number.isInteger)) throw new Error(`not whole pixels: ${[x, y, rw, rh].join()}`);
      const colour = pixelOf(ctx.fillStyle);
      for (let row = Math.max(0, y); row < Math.min(h, y + rh); row++) {
        for (let col = Math.max(0, x); col < Math.min(w, x + rw); col++) pixels[row * w + col] = colour;
      }
    },
    createImageData: (iw: number, ih: number) => ({ width: iw, height: ih, data: new Uint8ClampedArray(iw * ih * 4) }),
    putImageData(image: ImageData, x: number, y: number, ...box: number[]) {
      if (x !== 0 || y !== 0) throw new Error('put at an offset');
      const [bx = 0, by = 0, bw = image.width, bh = image.height] = box;
      copy(new Uint32Array(image.data.buffer), image.width, bx, by, bw, bh, false);
    },
    /** Source-over of an opaque-or-empty picture, whole or a box of it onto the same place. */
    drawImage(source: PixelCanvas, ...at: number[]) {
      identity();
      if (at.length === 2 && at[0] === 0 && at[1] === 0) return copy(source.pixels, source.width, 0, 0, source.width, source.height, true);
      const [sx = 0, sy = 0, sw = 0, sh = 0] = at;
      if (at.length !== 8 || at.slice(4).join() !== at.slice(0, 4).join()) throw new Error(`drawn moved or scaled: ${at.join()}`);
      copy(source.pixels, source.width, sx, sy, sw, sh, true);
    },
  };
  return canvas;
}
