import { describe, expect, it } from 'vitest';
import { emptyOverlay, overlayFollowsView, type Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

// World origin at CSS (100, 200) on a 400 × 300 canvas; the second view has it off the canvas.
const ORIGIN_SHOWN: ViewSnapshot = { scale: 1, offsetX: 100, offsetY: 200, dpr: 1, widthCss: 400, heightCss: 300 };
const ORIGIN_AWAY: ViewSnapshot = { ...ORIGIN_SHOWN, offsetX: -50 };

describe('overlayFollowsView', () => {
  it.each<[string, Partial<Overlay>, ViewSnapshot, boolean]>([
    ['nothing, origin off the canvas', {}, ORIGIN_AWAY, false],
    ['nothing, origin marked on the canvas', {}, ORIGIN_SHOWN, true],
    ['a crosshair and dynamic input (CSS pixels)', { crosshair: { x: 5, y: 5 }, dynInput: { x: 5, y: 5, label: 'x' } }, ORIGIN_AWAY, false],
    ['a selection without grips', { selectionIds: ['a'] }, ORIGIN_AWAY, false],
    ['grips', { grips: [{ x: 1, y: 1, index: 0 }] }, ORIGIN_AWAY, true],
    ['a snap marker', { snap: { x: 1, y: 1, type: 'end' } }, ORIGIN_AWAY, true],
    ['a rubber band', { rubberBand: { x1: 0, y1: 0, x2: 1, y2: 1 } }, ORIGIN_AWAY, true],
    ['a selection window', { windowRect: { x1: 0, y1: 0, x2: 1, y2: 1, crossing: false } }, ORIGIN_AWAY, true],
    ['tracking lines', { tracking: { trackingLines: [] } }, ORIGIN_AWAY, true],
    ['viewport frames', { viewportRects: [{ x: 0, y: 0, width: 1, height: 1 }] }, ORIGIN_AWAY, true],
  ])('%s', (_name, partial, view, follows) => {
    expect(overlayFollowsView({ ...emptyOverlay(), ...partial }, view)).toBe(follows);
  });
});
