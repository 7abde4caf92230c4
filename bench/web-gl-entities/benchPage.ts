// Benchmark page for the WebGL entity back-end, in headless Chromium with
// WebGL 2 on SwiftShader, against the Canvas2D renderer in the same run:
// - a 100,000-line drawing: a pan frame and a full redraw with each renderer;
// - triangulation of rings of 1,000 and 10,000 points against npm earcut;
// - 1,000 solid hatches of 1,000 points: the first frame against frames from the cache;
// - 10,000 text records, Latin and Chinese mixed (textFigures.ts).
// The records come from a stand-in engine (as in bench/web-canvas); the GPU
// layers come from the real engine module served beside the built page.
// Outside web/, so the package is reached by its path.
import earcut from '../../web/node_modules/earcut/src/earcut.js';
import type { DisplayRecord } from '../../web/src/display/displayRecord';
import type { EngineModule, WebGlLayerExports } from '../../web/src/engine/engineModule';
import { loadEngineInPage } from '../../web/src/engine/loadEngineInPage';
import { CanvasRenderer } from '../../web/src/render/canvas/canvasRenderer';
import { readFrameSettings } from '../../web/src/render/canvas/frameSettings';
import { triangulateLoops } from '../../web/src/render/webgl/triangulate';
import { WebGlEntityBackend } from '../../web/src/render/webgl/webGlEntityBackend';
import { encodeCdb1 } from '../../web/src/testing/cdb1Stream';
import { container, HEIGHT, measureFrames, standInBridge, median, random, WIDTH, type Result } from './benchTools';
import { textFigures } from './textFigures';

function lines(count: number): DisplayRecord[] {
  const colors = ['#ff0000', '#ffff00', '#00ff00', '#00ffff', '#ffffff', '#ff00ff'];
  return Array.from({ length: count }, (_, i) => {
    const x = random() * 20_000;
    const y = random() * 10_000;
    return { id: `l-${i}`, type: 'Line', layer: `L${i % 8}`, color: colors[i % colors.length]!, handle: i + 1, linetype: 'continuous', lineweight: null, visible: true, x1: x, y1: y, x2: x + random() * 60 - 30, y2: y + random() * 60 - 30 };
  });
}

function ring(n: number, cx: number, cy: number, radius: number) {
  return Array.from({ length: n }, (_, i) => {
    const a = (2 * Math.PI * i) / n;
    const r = radius * (0.6 + 0.4 * random());
    return { x: cx + r * Math.cos(a), y: cy + r * Math.sin(a) };
  });
}

/** The 100,000-line drawing through both renderers. */
async function lineFigures(module: EngineModule & WebGlLayerExports): Promise<Result> {
  const records = lines(100_000);
  const stream = encodeCdb1(records);
  let view = { scale: HEIGHT / 10_000, offsetX: 0, offsetY: HEIGHT };
  const bridge = await standInBridge(module, { stream: () => stream, view: () => view });
  const c2d = container();
  const flat = new CanvasRenderer(c2d, bridge);
  flat.resize();
  flat.render();
  const canvasFull = measureFrames(flat, c2d, 7, (i) => flat.setOverlay({ selectionIds: i % 2 ? [] : ['none'] }));
  const canvasPan = measureFrames(flat, c2d, 7, () => (view = { ...view, offsetX: view.offsetX + 10 }));
  flat.dispose();

  const cgl = container();
  const gpu = new CanvasRenderer(cgl, bridge);
  gpu.resize();
  if (!(await gpu.enableWebGl())) return { error: 'WebGL back-end unavailable' };
  gpu.render();
  const glFull = measureFrames(gpu, cgl, 7, (i) => gpu.setOverlay({ selectionIds: i % 2 ? [] : ['none'] }));
  const glPan = measureFrames(gpu, cgl, 7, () => (view = { ...view, offsetX: view.offsetX + 10 }));
  const stats = gpu.getWebGlStats();
  gpu.dispose();
  return {
    lines: records.length,
    gpuDrawCalls: stats?.drawCalls ?? 0,
    webglPanShown: stats?.shown ?? 'none',
    canvasFullRedrawMs: canvasFull.done,
    canvasPanFrameMs: canvasPan.done,
    webglRebuildCallMs: glFull.call,
    webglRebuildDoneMs: glFull.done,
    webglPanCallMs: glPan.call,
    webglPanDoneMs: glPan.done,
    panSpeedupCall: canvasPan.done / glPan.call,
    panSpeedupDone: canvasPan.done / glPan.done,
    rebuildToCanvasFullCall: glFull.call / canvasFull.done,
    rebuildToCanvasFullDone: glFull.done / canvasFull.done,
  };
}

function triangulationFigures(): Result {
  const out: Result = {};
  // Each sample runs `reps` times over, above the timer's 0.1 ms steps; the
  // small ring takes many samples, as one collection swings a sample of it.
  for (const [n, rounds, reps] of [
    [1_000, 61, 20],
    [10_000, 11, 2],
  ] as const) {
    const pts = ring(n, 0, 0, 100);
    const flatCoords = pts.flatMap((p) => [p.x, p.y]);
    const ours: number[] = [];
    const theirs: number[] = [];
    for (let i = 0; i < rounds + 3; i++) {
      let t = performance.now();
      for (let k = 0; k < reps; k++) triangulateLoops([pts]);
      if (i >= 3) ours.push((performance.now() - t) / reps);
      t = performance.now();
      for (let k = 0; k < reps; k++) earcut(flatCoords);
      if (i >= 3) theirs.push((performance.now() - t) / reps);
    }
    out[`ring${n}Ms`] = median(ours);
    out[`ring${n}EarcutMs`] = median(theirs);
    out[`ring${n}ToEarcut`] = median(ours) / median(theirs);
  }
  return out;
}

async function hatchFigures(module: EngineModule & WebGlLayerExports): Promise<Result> {
  const canvas = container();
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  const backend = await WebGlEntityBackend.create(canvas, module, { fills: true, text: false });
  if (!backend) return { error: 'WebGL back-end unavailable' };
  const records: DisplayRecord[] = Array.from({ length: 1_000 }, (_, i) => ({
    id: `h-${i}`,
    type: 'Hatch',
    layer: '0',
    color: ['#ffff00', '#00ffff', '#ff00ff'][i % 3]!,
    visible: true,
    pattern: 'SOLID',
    boundaries: [ring(1_000, (i % 40) * 50 + 25, Math.floor(i / 40) * 50 + 25, 24)],
  }));
  const view = { scale: HEIGHT / 1_300, offsetX: 0, offsetY: HEIGHT, dpr: 1, widthCss: WIDTH, heightCss: HEIGHT };
  const options = { selectedIds: new Set<string>(), settings: readFrameSettings({ getSysvarValue: () => null, layers: () => [] }), dataVersion: 1 };
  const gl = canvas.getContext('webgl2')!;
  const frame = () => {
    const t = performance.now();
    backend.renderFrame(records, view, options);
    const call = performance.now() - t;
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    return { call, done: performance.now() - t };
  };
  const first = frame();
  const later = Array.from({ length: 5 }, frame);
  const info = backend.frameInfo();
  backend.dispose();
  const laterCall = median(later.map((f) => f.call));
  const laterDone = median(later.map((f) => f.done));
  return {
    hatches: records.length,
    fillTriangles: info.fillTriangles,
    firstFrameCallMs: first.call,
    firstFrameDoneMs: first.done,
    cachedFrameCallMs: laterCall,
    cachedFrameDoneMs: laterDone,
    firstToCachedCall: first.call / laterCall,
    firstToCachedDone: first.done / laterDone,
  };
}

async function run(): Promise<Record<string, Result>> {
  const module = (await loadEngineInPage()) as EngineModule & WebGlLayerExports;
  const figures: Record<string, () => Result | Promise<Result>> = {
    lines: () => lineFigures(module),
    triangulation: triangulationFigures,
    hatches: () => hatchFigures(module),
    text: () => textFigures(module),
  };
  const only = new URLSearchParams(location.search).get('only')?.split(',');
  const result: Record<string, Result> = {};
  for (const [name, figure] of Object.entries(figures)) if (!only || only.includes(name)) result[name] = await figure();
  return result;
}

run().then(
  (result) => Object.assign(window, { benchResult: result }),
  (error) => Object.assign(window, { benchResult: { error: String(error) } }),
);
