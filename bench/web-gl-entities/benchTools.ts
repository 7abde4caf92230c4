// What the WebGL back-end's benchmark figures share: the canvases, the
// medians, a seeded random source and the timing of renderer frames.
import { EngineBridge } from '../../web/src/bridge/engineBridge';
import type { DisplayRecord } from '../../web/src/display/displayRecord';
import type { EngineModule } from '../../web/src/engine/engineModule';
import type { CanvasRenderer } from '../../web/src/render/canvas/canvasRenderer';
import { fakeEngine, moduleWith } from '../../web/src/testing/fakeEngine';

export const WIDTH = 1920;
export const HEIGHT = 1080;
export type Result = Record<string, number | string>;

export const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
let seed = 12345;
export const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;

export function container(): HTMLCanvasElement {
  const box = document.createElement('div');
  box.style.cssText = `position:relative;width:${WIDTH}px;height:${HEIGHT}px`;
  const canvas = document.createElement('canvas');
  canvas.style.cssText = 'display:block;width:100%;height:100%';
  box.appendChild(canvas);
  document.body.appendChild(box);
  return canvas;
}

/**
 * Medians of `n` frames of a renderer, each after `step`: `call` is what the
 * page's main thread spends, `done` waits for the picture (a one-pixel read
 * of each canvas the frame drew on).
 */
export function measureFrames(renderer: CanvasRenderer, canvas: HTMLCanvasElement, n: number, step: (i: number) => void): { call: number; done: number } {
  const calls: number[] = [];
  const done: number[] = [];
  for (let i = 0; i < n; i++) {
    step(i);
    const t = performance.now();
    renderer.render();
    calls.push(performance.now() - t);
    canvas.getContext('2d')!.getImageData(0, 0, 1, 1);
    const gl = canvas.parentElement!.querySelector<HTMLCanvasElement>('[data-testid="webgl-entity-layer"]')?.getContext('webgl2');
    gl?.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    done.push(performance.now() - t);
  }
  return { call: median(calls), done: median(done) };
}

/**
 * A bridge over a stand-in engine that answers the display list and the view
 * the figures hold at the moment, with the GPU layers of the real module. A
 * change of version is answered by a delta of the records `upserted` gives.
 */
export async function standInBridge(
  module: EngineModule,
  now: { stream(): Uint8Array; view(): object; version?(): number; upserted?(): DisplayRecord[] },
): Promise<EngineBridge> {
  const engine = fakeEngine({
    display_list_binary_fast: () => now.stream(),
    // The delta brings what the figure says changed up to the current version.
    display_list_delta: (since: bigint) =>
      JSON.stringify({ version: now.version?.() ?? Number(since), fullResync: false, removed: [], upserted: now.upserted?.() ?? [] }),
    view_json: () => JSON.stringify(now.view()),
    ...(now.version ? { data_version: () => BigInt(now.version!()) } : {}),
  } as never);
  const bridge = new EngineBridge(moduleWith(engine));
  await bridge.initialize();
  bridge.module = module;
  return bridge;
}
