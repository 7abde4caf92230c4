// Benchmark page: a frame of 100,000 segments built by the engine's line
// layer (additions, then end_frame, which uploads and draws) against
// present, which draws the kept buffers again with a panned view. Each draw
// is timed twice: the main thread's call alone, and until the picture is
// done (a one-pixel read), which adds the CPU emulation's rasterising.
import type { EngineModule, WebGlLayerExports } from '../../web/src/engine/engineModule';
import { loadEngineInPage } from '../../web/src/engine/loadEngineInPage';

const SEGMENTS = 100_000;
const WIDTH = 1920;
const HEIGHT = 1080;
const ROUNDS = 7;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

async function run(): Promise<Record<string, number>> {
  const m = (await loadEngineInPage()) as EngineModule & WebGlLayerExports;
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  document.body.appendChild(canvas);
  const layer = new m.WebGlEntityLayer(canvas);
  const gl = layer.context();
  const pixel = new Uint8Array(4);
  const finish = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);

  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const segments = Array.from({ length: SEGMENTS }, (_, i) => {
    const x = random() * WIDTH, y = random() * HEIGHT;
    return [x, y, x + random() * 60 - 30, y + random() * 60 - 30, (i % 8) / 8, 1 - (i % 8) / 8, 0.6] as const;
  });

  const add: number[] = [], endCall: number[] = [], endDone: number[] = [];
  const presentCall: number[] = [], presentDone: number[] = [];
  // Drawing goes on in the GPU process: the call time is what the page's
  // main thread spends, the done time also waits for the picture.
  const timed = (draw: () => void, call: number[], done: number[]) => {
    const t = performance.now();
    draw();
    call.push(performance.now() - t);
    finish();
    done.push(performance.now() - t);
  };
  for (let round = 0; round < ROUNDS; round++) {
    const t = performance.now();
    layer.begin_frame(1, 0, HEIGHT, 0, 0, 0);
    for (const [x1, y1, x2, y2, r, g, b] of segments) layer.add_segment(x1, y1, x2, y2, r, g, b, 0, 0, 1, 0);
    add.push(performance.now() - t);
    finish();
    timed(() => layer.end_frame(), endCall, endDone);
    layer.set_view(1, 10 + round, HEIGHT);
    timed(() => layer.present(), presentCall, presentDone);
  }
  const addMs = median(add);
  const endFrameCallMs = median(endCall), endFrameDoneMs = median(endDone);
  const presentCallMs = median(presentCall), presentDoneMs = median(presentDone);
  const perFrame = (ms: number) => Math.round((SEGMENTS * 16.7) / ms);
  return {
    segments: SEGMENTS,
    drawCalls: layer.draw_call_count(),
    addSegmentsMs: addMs,
    endFrameCallMs,
    presentCallMs,
    endFrameToPresentCallRatio: endFrameCallMs / presentCallMs,
    endFrameDoneMs,
    presentDoneMs,
    endFrameToPresentDoneRatio: endFrameDoneMs / presentDoneMs,
    segmentsPerFrameBuiltMainThread: perFrame(addMs + endFrameCallMs),
    segmentsPerFramePresentedMainThread: perFrame(presentCallMs),
    segmentsPerFrameBuiltDone: perFrame(addMs + endFrameDoneMs),
    segmentsPerFramePresentedDone: perFrame(presentDoneMs),
  };
}

run().then(
  (result) => Object.assign(window, { benchResult: result }),
  (error) => Object.assign(window, { benchResult: { error: String(error) } }),
);
