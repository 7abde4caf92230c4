import { describe, expect, it } from 'vitest';
import { recordingContext, type RecordedCall } from '../../testing/recordingCanvas';
import { GRIPS_KEPT_FROM, GripPicture } from './gripPicture';
import { emptyOverlay, paintOverlay, type Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

const VIEW: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 300, dpr: 1, widthCss: 400, heightCss: 300 };
const gripsOf = (n: number) => Array.from({ length: n }, (_, i) => ({ x: i % 400, y: 10, index: i % 5 }));

/** Grip squares painted on the page's overlay and on the kept picture, per paint of the overlay. */
function painting() {
  const kept: RecordedCall[] = [];
  const picture = new GripPicture(() => ({ width: 0, height: 0, getContext: () => recordingContext(kept) }) as unknown as HTMLCanvasElement);
  const paint = (overlay: Overlay, view = VIEW) => {
    const shown: RecordedCall[] = [];
    kept.length = 0;
    paintOverlay(recordingContext(shown), view, overlay, picture);
    const squares = (calls: RecordedCall[]) => calls.filter((c) => c.name === 'fillRect' && c.args[2] === 8).length;
    return { onOverlay: squares(shown), onPicture: squares(kept), copies: shown.filter((c) => c.name === 'drawImage').length };
  };
  return paint;
}

describe('GripPicture', () => {
  it('a few grips are painted on the overlay each time', () => {
    const paint = painting();
    const overlay = { ...emptyOverlay(), grips: gripsOf(GRIPS_KEPT_FROM - 1) };
    expect(paint(overlay)).toEqual({ onOverlay: GRIPS_KEPT_FROM - 1, onPicture: 0, copies: 0 });
    expect(paint(overlay)).toEqual({ onOverlay: GRIPS_KEPT_FROM - 1, onPicture: 0, copies: 0 });
  });

  it.each<[string, (o: Overlay) => Overlay, ViewSnapshot, boolean]>([
    ['nothing but the crosshair', (o) => ({ ...o, crosshair: { x: 5, y: 5 } }), VIEW, false],
    ['the same grips in a new list', (o) => ({ ...o, grips: [...o.grips] }), VIEW, true],
    ['the hot grip', (o) => ({ ...o, hotGrip: 2 }), VIEW, true],
    ['the view', (o) => o, { ...VIEW, offsetX: 1 }, true],
    ['the canvas size', (o) => o, { ...VIEW, widthCss: 300 }, true],
  ])('many grips are painted once and copied; a change of %s paints them again: %s', (_name, change, view, repainted) => {
    const paint = painting();
    const many = gripsOf(GRIPS_KEPT_FROM * 4);
    const overlay = { ...emptyOverlay(), grips: many };
    const onCanvas = many.length;
    expect(paint(overlay)).toEqual({ onOverlay: 0, onPicture: onCanvas, copies: 1 });
    const next = change(overlay);
    const expectedOnPicture = repainted ? next.grips.filter((g) => g.x <= view.widthCss + 4).length : 0;
    expect(paint(next, view)).toEqual({ onOverlay: 0, onPicture: expectedOnPicture, copies: 1 });
  });
});
