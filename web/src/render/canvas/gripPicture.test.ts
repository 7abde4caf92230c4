import { describe, expect, it } from 'vitest';
import { pixelCanvas, type PixelCanvas } from '../../testing/pixelCanvas';
import { scatterGrips } from '../../testing/gripScatter';
import { recordingContext, type RecordedCall } from '../../testing/recordingCanvas';
import { GRIPS_KEPT_FROM, GripPicture } from './gripPicture';
import { emptyOverlay, paintGrips, paintOverlay, type Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

const VIEW: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 300, dpr: 1, widthCss: 400, heightCss: 300 };
const gripsOf = (n: number) => Array.from({ length: n }, (_, i) => ({ x: i % 400, y: 10, index: i % 5 }));

/** Grip squares painted on the page's overlay, pictures written and pictures copied, per paint of the overlay. */
function painting() {
  const kept: RecordedCall[] = [];
  const keptContext = () => {
    const ctx = recordingContext(kept);
    ctx.createImageData = ((w: number, h: number) => ({ width: w, height: h, data: new Uint8ClampedArray(w * h * 4) })) as typeof ctx.createImageData;
    return ctx;
  };
  const picture = new GripPicture(() => ({ width: 0, height: 0, getContext: keptContext }) as unknown as HTMLCanvasElement);
  const paint = (overlay: Overlay, view = VIEW) => {
    const shown: RecordedCall[] = [];
    kept.length = 0;
    paintOverlay(recordingContext(shown), view, overlay, picture);
    const squares = shown.filter((c) => c.name === 'fillRect' && c.args[2] === 8).length;
    return { onOverlay: squares, pictures: kept.filter((c) => c.name === 'putImageData').length, copies: shown.filter((c) => c.name === 'drawImage').length };
  };
  return paint;
}

describe('GripPicture', () => {
  it('a few grips are painted on the overlay each time', () => {
    const paint = painting();
    const overlay = { ...emptyOverlay(), grips: gripsOf(GRIPS_KEPT_FROM - 1) };
    expect(paint(overlay)).toEqual({ onOverlay: GRIPS_KEPT_FROM - 1, pictures: 0, copies: 0 });
    expect(paint(overlay)).toEqual({ onOverlay: GRIPS_KEPT_FROM - 1, pictures: 0, copies: 0 });
  });

  it.each<[string, (o: Overlay) => Overlay, ViewSnapshot, boolean]>([
    ['nothing but the crosshair', (o) => ({ ...o, crosshair: { x: 5, y: 5 } }), VIEW, false],
    ['the same grips in a new list', (o) => ({ ...o, grips: [...o.grips] }), VIEW, true],
    ['the hot grip', (o) => ({ ...o, hotGrip: 2 }), VIEW, true],
    ['the view', (o) => o, { ...VIEW, offsetX: 1 }, true],
    ['the canvas size', (o) => o, { ...VIEW, widthCss: 300 }, true],
  ])('many grips are written once and copied; a change of %s writes them again: %s', (_name, change, view, repainted) => {
    const paint = painting();
    const overlay = { ...emptyOverlay(), grips: gripsOf(GRIPS_KEPT_FROM * 4) };
    expect(paint(overlay)).toEqual({ onOverlay: 0, pictures: 1, copies: 1 });
    expect(paint(change(overlay), view)).toEqual({ onOverlay: 0, pictures: repainted ? 1 : 0, copies: 1 });
  });

  it.each([1, 2, 1.5, 1.25])('the kept picture shows the very pixels the overlay paints itself, at device pixel ratio %s', (dpr) => {
    const view: ViewSnapshot = { scale: 0.7 * dpr, offsetX: 13.4, offsetY: 250.6 * dpr, dpr, widthCss: 160, heightCss: 90 };
    const overlay = scatterGrips(view, GRIPS_KEPT_FROM * 2);
    const straight = paintedStraight(view, overlay);
    const kept = keptPainter()(view, overlay);
    expect(straight.findIndex((p, i) => p !== kept[i])).toBe(-1);
    expect(straight.filter((p) => p !== 0).length).toBeGreaterThan(straight.length / 4);
  });

  it('a picture written again shows nothing of the grips it had before', () => {
    const view: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 90, dpr: 1, widthCss: 160, heightCss: 90 };
    const paint = keptPainter();
    paint(view, scatterGrips(view, GRIPS_KEPT_FROM * 2, 3));
    const few = scatterGrips({ ...view, widthCss: 40, heightCss: 30 }, GRIPS_KEPT_FROM, 5);
    expect(paint(view, few)).toEqual(paintedStraight(view, few));
    const far = { ...few, grips: few.grips.map((g) => ({ ...g, x: g.x + 100, y: g.y + 50 })) };
    expect(paint(view, far)).toEqual(paintedStraight(view, far));
  });
});

function deviceCanvas(view: ViewSnapshot): PixelCanvas {
  return pixelCanvas(Math.round(view.widthCss * view.dpr), Math.round(view.heightCss * view.dpr));
}

function paintedStraight(view: ViewSnapshot, overlay: Overlay): Uint32Array {
  const canvas = deviceCanvas(view);
  paintGrips(canvas.getContext('2d'), view, overlay);
  return canvas.pixels;
}

/** Paints the grips onto an empty overlay from one kept picture, time after time. */
function keptPainter() {
  const picture = new GripPicture(() => pixelCanvas() as unknown as HTMLCanvasElement);
  return (view: ViewSnapshot, overlay: Overlay): Uint32Array => {
    const canvas = deviceCanvas(view);
    picture.paint(canvas.getContext('2d'), view, overlay, () => {
      throw new Error('painted straight');
    });
    return canvas.pixels;
  };
}
