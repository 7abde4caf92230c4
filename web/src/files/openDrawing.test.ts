import { describe, expect, it } from 'vitest';
import type { FilePorts } from './filePorts';
import { rezoomLater, showWholeDrawing } from './openDrawing';

/** Ports whose canvas size, view and drawing version the test moves; they count the fits to the extents. */
function fakePorts() {
  const state = { width: 800, height: 600, scale: 1, version: 1, fits: 0, timers: [] as (() => void)[] };
  const ports = {
    bridge: {
      zoomExtents: () => {
        state.fits++;
        state.scale = 600 / state.height;
        return { status: 'ok' };
      },
      view: () => ({ scale: state.scale, offsetX: 0, offsetY: 0, width: state.width, height: state.height }),
      dataVersion: () => state.version,
    },
    resizeRenderer() {},
    syncLayersUi() {},
    render() {},
    setTimer: (callback: () => void) => void state.timers.push(callback),
  } as unknown as FilePorts;
  return { ports, state };
}

describe('fitting an opened drawing again once the page has settled', () => {
  it.each<[string, (state: ReturnType<typeof fakePorts>['state']) => void, number]>([
    ['nothing changed: the first fit holds', () => {}, 1],
    ['the canvas shrank', (s) => (s.height = 500), 2],
    ['the view was moved', (s) => (s.scale = 3), 2],
    ['the drawing changed', (s) => (s.version = 2), 2],
  ])('%s', (_name, meanwhile, fits) => {
    const { ports, state } = fakePorts();
    showWholeDrawing(ports);
    rezoomLater(ports);
    meanwhile(state);
    state.timers.forEach((run) => run());
    expect(state.fits).toBe(fits);
  });
});
