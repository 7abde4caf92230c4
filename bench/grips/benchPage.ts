// Benchmark page: a large selection's grips repainted into the kept picture
// and copied onto the overlay, by the old painter (squares through the 2D
// context) and the current one (pixels written, one putImageData), in the
// same page and alternating, so both meet the same machine load. The grips
// lie in a band across the canvas, three to an entity a few pixels apart,
// as a window across a zoomed-out drawing selects them.
import { GripPicture } from '../../web/src/render/canvas/gripPicture';
import { emptyOverlay, paintGrips, type Overlay } from '../../web/src/render/canvas/overlayPainter';
import type { ViewSnapshot } from '../../web/src/render/canvas/view';
import { OldGripPicture } from './oldGrips';

const WIDTH_CSS = 1280;
const HEIGHT_CSS = 800;
const BAND = { top: 400, height: 130 };
/** The whole canvas instead: few grips share a spot, so hardly any is hidden by a later one. */
const WHOLE = { top: 0, height: HEIGHT_CSS };
const ROUNDS = 7;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

/** World units are CSS pixels, y up from the canvas's bottom. */
function bandGrips(count: number, band: { top: number; height: number }): Overlay['grips'] {
  let seed = 4242;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const grips: Overlay['grips'] = [];
  for (let e = 0; grips.length < count; e++) {
    const x = random() * WIDTH_CSS;
    const y = HEIGHT_CSS - band.top - random() * band.height;
    grips.push({ x, y, index: grips.length }, { x: x + 2, y: y + 0.7, index: grips.length + 1 }, { x: x + 1, y: y + 0.35, index: grips.length + 2 });
  }
  return grips.slice(0, count);
}

function overlayCanvas(dpr: number): CanvasRenderingContext2D {
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH_CSS * dpr;
  canvas.height = HEIGHT_CSS * dpr;
  document.body.appendChild(canvas);
  return canvas.getContext('2d')!;
}

/** Milliseconds of one repaint and copy, the canvas's work included: reading a pixel waits for it. */
function timed(ctx: CanvasRenderingContext2D, dpr: number, paint: () => void): number {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.getImageData(0, 0, 1, 1);
  const start = performance.now();
  paint();
  ctx.getImageData(0, 0, 1, 1);
  return performance.now() - start;
}

function measure(count: number, dpr: number, band: { top: number; height: number }) {
  const view: ViewSnapshot = { scale: dpr, offsetX: 0, offsetY: HEIGHT_CSS * dpr, dpr, widthCss: WIDTH_CSS, heightCss: HEIGHT_CSS };
  const grips = bandGrips(count, band);
  const oldCtx = overlayCanvas(dpr);
  const newCtx = overlayCanvas(dpr);
  const old = new OldGripPicture();
  const current = new GripPicture(() => document.createElement('canvas'));
  const oldMs: number[] = [];
  const newMs: number[] = [];
  const oldCopyMs: number[] = [];
  const newCopyMs: number[] = [];
  for (let round = 0; round < ROUNDS + 1; round++) {
    // A new list each time: the picture is written again, as after a new selection or a pan.
    const overlay = { ...emptyOverlay(), grips: [...grips], hotGrip: 7 };
    const o = timed(oldCtx, dpr, () => old.paint(oldCtx, view, overlay));
    const n = timed(newCtx, dpr, () => current.paint(newCtx, view, overlay, paintGrips));
    // A frame where only the crosshair moved: the picture is copied as it is.
    const oc = timed(oldCtx, dpr, () => old.copy(oldCtx));
    const nc = timed(newCtx, dpr, () => current.paint(newCtx, view, overlay, paintGrips));
    // The first round warms both up.
    if (round > 0) {
      oldMs.push(o);
      newMs.push(n);
      oldCopyMs.push(oc);
      newCopyMs.push(nc);
    }
  }
  const oldMedian = median(oldMs);
  const newMedian = median(newMs);
  const fixed = (ms: number) => +ms.toFixed(1);
  return {
    grips: count,
    spread: band === WHOLE ? 'canvas' : 'band',
    dpr,
    oldMs: fixed(oldMedian),
    newMs: fixed(newMedian),
    ratio: fixed(oldMedian / newMedian),
    copyOldMs: fixed(median(oldCopyMs)),
    copyNewMs: fixed(median(newCopyMs)),
  };
}

const cases: [number, number, typeof BAND][] = [
  [100_000, 1, BAND],
  [510_000, 1, BAND],
  [100_000, 2, BAND],
  [510_000, 2, BAND],
  [100_000, 1, WHOLE],
];
(window as unknown as { benchResult: unknown }).benchResult = cases.map(([count, dpr, band]) => measure(count, dpr, band));
