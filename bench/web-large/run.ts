// Large drawings on the built page, as a user works with them: a generated
// drawing chosen in the file input, a wheel zoom step, a window selection of
// about a sixth of it, MOVE, a second window and ERASE, then UNDO; each step
// timed from the user's event until the page is quiet again (no frame drawn
// and no long task for a while), with the engine's share of it, the display
// lists fetched, and the WebAssembly memory after it. Beside the page, the
// same steps on the engine alone in a fresh page of the same build.
// Run by hand after "npm run build":
//   cd web && npx vite-node ../bench/web-large/run.ts [entities] [webgl|canvas] [--dashed] [--open-only] [--profile] [--top=N] [--profile-dir=DIR] [--trace] [--baseline=DIR] [--dist=DIR]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { CDPSession, Page } from 'playwright-core';
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { bigDxf, bigDxfExtents } from '../bigDrawing';
import { summarizeProfile, type CpuProfile } from './profileSummary';
import { summarizeTrace, type TraceEvent } from './traceSummary';

const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';
/** How long the page must stay quiet for a step to count as finished. */
const QUIET_MS = 1500;
const STEP_TIMEOUT_MS = 900_000;

const args = process.argv.slice(2);
const entities = Number(args.find((a) => /^\d+$/.test(a)) ?? 200_000);
const backends = args.filter((a) => a === 'webgl' || a === 'canvas');
const profile = args.includes('--profile');
/** Every entity DASHED, from the drawing's linetype table. */
const dashed = args.includes('--dashed');
/** Only the open (the first picture): the steps after it are not made, nor the engine's own. */
const openOnly = args.includes('--open-only');
const trace = args.includes('--trace');
const option = (name: string) => args.find((a) => a.startsWith(`--${name}=`))?.slice(name.length + 3);
/** A built page (web/dist copied aside) to measure first, for before-and-after figures of one run. */
const baselineDir = option('baseline');
/** The build measured as this one: web/dist unless given. */
const distDir = option('dist');
/** Functions of a profile listed by self time. */
const profileTop = Number(option('top') ?? 12);
/** Where each step's whole profile is written, numbered in order, for DevTools or a script to read. */
const profileDir = option('profile-dir');
let profilesWritten = 0;

type Box = { minX: number; minY: number; maxX: number; maxY: number };
const extents = bigDxfExtents(entities);
const height = extents.maxY - extents.minY;
/** About a sixth of the rows, from the bottom: the selection that is moved. */
const moveBand: Box = { minX: extents.minX - 1, minY: extents.minY - 1, maxX: extents.maxX + 1, maxY: extents.minY + 0.17 * height };
/** A thinner band in the middle: the selection that is erased. */
const eraseBand: Box = { minX: extents.minX - 1, minY: extents.minY + 0.5 * height, maxX: extents.maxX + 1, maxY: extents.minY + 0.56 * height };

/** Installed in the page before the file is opened: counts frames, long tasks, engine calls and display-list fetches. */
function instrument(): void {
  type Tally = Record<string, { calls: number; ms: number }>;
  const w = window as unknown as Record<string, any>;
  const bench = {
    t0: 0,
    lastRenderEnd: 0,
    lastLongEnd: 0,
    /** When the first task after the step's last frame ran: the main thread is held until the GPU has that picture. */
    shownAt: 0,
    renders: 0,
    /** Each frame: how the GPU picture was made and the frame's own time on the main thread. */
    frames: [] as string[],
    engine: {} as Tally,
    lists: { whole: 0, delta: 0 },
    /** Time in the display cache's calls that brought its list up to date by a delta: fetched, read and applied. */
    deltaMs: 0,
    depth: 0,
    /** When each of the bench's own polls for quiet began: the long tasks that hold one are the bench's, not the page's. */
    polls: [] as number[],
    polling: false,
  };
  w.__bench = bench;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const end = entry.startTime + entry.duration;
      if (bench.polls.some((t) => t >= entry.startTime && t <= end)) continue;
      bench.lastLongEnd = Math.max(bench.lastLongEnd, end);
    }
  }).observe({ type: 'longtask', buffered: false });
  const mark = () => void (bench.t0 = performance.now());
  window.addEventListener('mouseup', mark, { capture: true });
  window.addEventListener('wheel', mark, { capture: true });
  window.addEventListener('keydown', (event) => event.key === 'Enter' ? mark() : undefined, { capture: true });
  const renderer = w.__cad_renderer;
  const render = renderer.render.bind(renderer);
  renderer.render = () => {
    const start = performance.now();
    render();
    bench.lastRenderEnd = performance.now();
    const frame = ++bench.renders;
    setTimeout(() => {
      if (bench.renders === frame) bench.shownAt = performance.now();
    });
    const gpu = renderer.getWebGlStats?.();
    const how = gpu ? `${gpu.shown ?? '-'} ${gpu.partsBuilt}/${gpu.parts} parts, ${gpu.highlighted} lit` : 'canvas';
    bench.frames.push(`${how}: ${Math.round(bench.lastRenderEnd - start)} ms`);
  };
  const bridge = w.__cad_test_hooks.bridge;
  const engine = bridge.engine;
  const proto = Object.getPrototypeOf(engine);
  for (const name of Object.getOwnPropertyNames(proto)) {
    const fn = proto[name];
    if (typeof fn !== 'function' || name === 'constructor' || name === 'delete') continue;
    engine[name] = function (...callArgs: unknown[]) {
      const start = performance.now();
      bench.depth++;
      try {
        return fn.apply(engine, callArgs);
      } finally {
        bench.depth--;
        // The bench's own questions (whether a step is done) are not the page's work.
        if (!bench.polling) {
          const tally = (bench.engine[name] ??= { calls: 0, ms: 0 });
          tally.calls++;
          tally.ms += performance.now() - start;
        }
      }
    };
  }
  // What each step asks of the GPU: draw calls and the vertices they send,
  // clears, and copies of the picture (a software GPU pays for each).
  const gpu = { draws: 0, vertices: 0, clears: 0, copies: 0 };
  (bench as Record<string, unknown>).gpu = gpu;
  const glCanvas = document.querySelector('canvas[data-testid=webgl-entity-layer]') as HTMLCanvasElement | null;
  const gl = glCanvas?.getContext('webgl2') as (WebGL2RenderingContext & Record<string, any>) | null;
  if (gl) {
    const drawArrays = gl.drawArrays.bind(gl);
    gl.drawArrays = (mode: number, first: number, count: number) => {
      gpu.draws++;
      gpu.vertices += count;
      drawArrays(mode, first, count);
    };
    const clear = gl.clear.bind(gl);
    gl.clear = (mask: number) => {
      gpu.clears++;
      clear(mask);
    };
    for (const name of ['copyTexSubImage2D', 'copyTexImage2D', 'blitFramebuffer']) {
      const fn = gl[name].bind(gl);
      gl[name] = (...args: unknown[]) => {
        gpu.copies++;
        return fn(...args);
      };
    }
  }
  const cache = bridge.display;
  const slots = cache.slots.bind(cache);
  cache.slots = () => {
    const deltas = bench.lists.delta;
    const start = performance.now();
    try {
      return slots();
    } finally {
      if (bench.lists.delta > deltas) bench.deltaMs += performance.now() - start;
    }
  };
  const source = bridge.display.source;
  for (const [name, kind] of [['binaryList', 'whole'], ['jsonList', 'whole'], ['binaryDelta', 'delta'], ['delta', 'delta']] as const) {
    const fn = source[name].bind(source);
    source[name] = (...callArgs: unknown[]) => {
      (bench.lists as Record<string, number>)[kind]++;
      return fn(...callArgs);
    };
  }
  w.__benchReset = () => {
    bench.engine = {};
    bench.lists = { whole: 0, delta: 0 };
    bench.deltaMs = 0;
    Object.assign(gpu, { draws: 0, vertices: 0, clears: 0, copies: 0 });
    bench.renders = 0;
    bench.shownAt = 0;
    bench.frames = [];
    bench.polls = [];
  };
  w.__benchMemory = () => bridge.module.HEAPU8.buffer.byteLength;
}

interface Step {
  ms: number;
  /** Until the step's last picture was shown: the first task after its last frame (null without a frame). */
  shownMs: number | null;
  engineMs: number;
  topEngineCalls: string[];
  listsWhole: number;
  listDeltas: number;
  /** Of `ms`, the display cache's delta: fetched from the engine, read and applied to its slots. */
  deltaMs: number;
  renders: number;
  frames: string[];
  wasmMB: number;
  /** What the step asked of the WebGL canvas: draw calls, the vertices they sent, clears and copies of the picture (null on Canvas2D). */
  gpuWork: string | null;
  /** Vertices the WebGL back-end holds after the step (null on Canvas2D). */
  gpuVertices: number | null;
  profile?: string[];
  trace?: string[];
}

async function readStep(page: Page, until: string): Promise<Omit<Step, 'profile'>> {
  await page.waitForFunction(
    ([quiet, condition]) => {
      const b = (window as unknown as { __bench: { lastRenderEnd: number; lastLongEnd: number; t0: number; polls: number[]; polling: boolean } }).__bench;
      // A poll may itself be a long task (a collection of the page's garbage falls in it): kept out of the step's time.
      b.polls.push(performance.now());
      const last = Math.max(b.lastRenderEnd, b.lastLongEnd, b.t0);
      if (performance.now() - last <= quiet) return false;
      b.polling = true;
      try {
        return Boolean(eval(condition));
      } finally {
        b.polling = false;
      }
    },
    [QUIET_MS, until] as const,
    { timeout: STEP_TIMEOUT_MS, polling: 250 },
  );
  return page.evaluate(() => {
    const w = window as unknown as { __bench: any; __benchMemory(): number; __cad_test_hooks: { webglStats(): { vertices: number } | null } };
    const b = w.__bench;
    const entries = Object.entries(b.engine as Record<string, { calls: number; ms: number }>).sort((x, y) => y[1].ms - x[1].ms);
    return {
      ms: Math.round(Math.max(b.lastRenderEnd, b.lastLongEnd) - b.t0),
      shownMs: b.shownAt > 0 ? Math.round(b.shownAt - b.t0) : null,
      engineMs: Math.round(entries.reduce((sum, [, t]) => sum + t.ms, 0)),
      topEngineCalls: entries.slice(0, 4).map(([name, t]) => `${name} ×${t.calls} ${Math.round(t.ms)} ms`),
      listsWhole: b.lists.whole,
      listDeltas: b.lists.delta,
      deltaMs: Math.round(b.deltaMs),
      gpuWork: b.gpu.draws > 0 || b.gpu.clears > 0 ? `${b.gpu.draws} draws of ${b.gpu.vertices} vertices, ${b.gpu.clears} clears, ${b.gpu.copies} copies` : null,
      renders: b.renders,
      frames: b.frames,
      wasmMB: Math.round(w.__benchMemory() / 2 ** 20),
      gpuVertices: w.__cad_test_hooks.webglStats()?.vertices ?? null,
    };
  });
}

/** One step: the profiler (when asked) around the user's action and the wait for quiet. */
async function step(page: Page, cdp: CDPSession, action: () => Promise<void>, until = 'true'): Promise<Step> {
  await page.evaluate(() => (window as unknown as { __benchReset(): void }).__benchReset());
  if (profile) await cdp.send('Profiler.start');
  const events: TraceEvent[] = [];
  const collect = ({ value }: { value: object[] }) => void events.push(...(value as TraceEvent[]));
  if (trace) {
    cdp.on('Tracing.dataCollected', collect);
    await cdp.send('Tracing.start', {
      transferMode: 'ReportEvents',
      traceConfig: { includedCategories: ['devtools.timeline', 'v8', 'blink', 'cc', 'gpu', 'gpu.service', 'disabled-by-default-gpu.decoder', 'disabled-by-default-devtools.timeline'] },
    });
  }
  await action();
  let figures: Step = await readStep(page, until);
  if (profile) {
    const { profile: recorded } = await cdp.send('Profiler.stop');
    figures = { ...figures, profile: summarizeProfile(recorded as unknown as CpuProfile, profileTop) };
    if (profileDir) {
      mkdirSync(profileDir, { recursive: true });
      writeFileSync(join(profileDir, `${String(++profilesWritten).padStart(2, '0')}.cpuprofile`), JSON.stringify(recorded));
    }
  }
  if (trace) {
    const complete = new Promise<void>((resolve) => cdp.once('Tracing.tracingComplete', () => resolve()));
    await cdp.send('Tracing.end');
    await complete;
    cdp.off('Tracing.dataCollected', collect);
    figures = { ...figures, trace: summarizeTrace(events, 10) };
  }
  return figures;
}

async function pagePoint(page: Page, x: number, y: number): Promise<{ x: number; y: number }> {
  const box = (await page.locator('#canvas').boundingBox())!;
  const at = await page.evaluate(([wx, wy]) => (window as any).__cad_test_hooks.bridge.worldToScreen(wx, wy), [x, y]);
  return { x: box.x + at.x, y: box.y + at.y };
}

async function windowSelect(page: Page, band: Box): Promise<void> {
  const a = await pagePoint(page, band.minX, band.maxY);
  const b = await pagePoint(page, band.maxX, band.minY);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 4 });
  await page.mouse.up();
}

async function typeLine(page: Page, text: string): Promise<void> {
  await page.focus('#command-input');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

const selected = '(window).__cad_test_hooks.selectionCount() > 0';

async function pageRun(url: string, backend: string) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
    page.on('pageerror', (error) => console.error(String(error)));
    await page.goto(`${url}/?renderBackend=${backend}`);
    await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    const cdp = await page.context().newCDPSession(page);
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
    }
    await page.evaluate(`(${instrument.toString()})()`);
    await page.evaluate(() => {
      const input = document.querySelector('input[type=file][accept=".dxf,.dwg"]')!;
      input.addEventListener('change', () => void ((window as any).__bench.t0 = performance.now()), { capture: true });
    });
    const steps: Record<string, Step | number | string> = { backend: await page.evaluate(() => (window as any).__cad_test_hooks.renderBackend()) };
    // The file is fetched into the page first and handed to the input as the
    // chooser hands it: playwright's own upload would decode the file in the
    // page inside the profiled step.
    await page.evaluate(async () => {
      const blob = await (await fetch('/big.dxf')).blob();
      (window as any).__bigFile = new File([blob], 'big.dxf', { type: 'application/dxf' });
    });
    steps.open = await step(
      page,
      cdp,
      () =>
        page.evaluate((selector) => {
          const input = document.querySelector(selector) as HTMLInputElement;
          const chosen = new DataTransfer();
          chosen.items.add((window as any).__bigFile);
          input.files = chosen.files;
          input.dispatchEvent(new Event('change'));
        }, HIDDEN_INPUT),
      `(window).__cad_test_hooks.entityCount() >= ${entities}`,
    );
    if (openOnly) return steps;
    const center = await pagePoint(page, (extents.minX + extents.maxX) / 2, (extents.minY + extents.maxY) / 2);
    steps.zoom = await step(page, cdp, async () => {
      await page.mouse.move(center.x, center.y);
      await page.keyboard.down('Control');
      await page.mouse.wheel(0, 100);
      await page.keyboard.up('Control');
    });
    steps.select = await step(page, cdp, () => windowSelect(page, moveBand), selected);
    steps.selected = await page.evaluate(() => (window as any).__cad_test_hooks.selectionCount());
    steps.move = await step(page, cdp, async () => {
      await typeLine(page, 'MOVE');
      await typeLine(page, '0,0');
      await typeLine(page, '8,0');
    }, `(window).__cad_test_hooks.bridge.commandState().status !== 'active'`);
    await page.keyboard.press('Escape');
    steps.selectForErase = await step(page, cdp, () => windowSelect(page, eraseBand), selected);
    steps.erased = await page.evaluate(() => (window as any).__cad_test_hooks.selectionCount());
    steps.erase = await step(page, cdp, () => typeLine(page, 'ERASE'));
    steps.undo = await step(page, cdp, () => typeLine(page, 'U'), `(window).__cad_test_hooks.entityCount() >= ${entities}`);
    steps.entitiesAfter = await page.evaluate(() => (window as any).__cad_test_hooks.entityCount());
    return steps;
  } finally {
    await browser.close();
  }
}

/** The same work on the engine alone, in a fresh page of the same build, the drawing fetched from the server. */
async function engineRun(url: string) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
    await page.goto(`${url}/?renderBackend=canvas`);
    await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    return await page.evaluate(
      async ([move, erase]) => {
        const engine = (window as any).__cad_test_hooks.bridge.engine;
        const memory = () => Math.round((window as any).__cad_test_hooks.bridge.module.HEAPU8.buffer.byteLength / 2 ** 20);
        const text = await (await fetch('/big.dxf')).text();
        const timed = (body: () => unknown) => {
          const t0 = performance.now();
          body();
          return Math.round(performance.now() - t0);
        };
        const load = timed(() => engine.load_dxf(text));
        const wasmAfterLoadMB = memory();
        engine.clear_selection();
        const select = timed(() => engine.select_window(move!.minX, move!.maxY, move!.maxX, move!.minY, false));
        const moved = timed(() => {
          engine.begin_command('MOVE');
          engine.enter_text('0,0');
          engine.enter_text('8,0');
        });
        engine.clear_selection();
        engine.select_window(erase!.minX, erase!.maxY, erase!.maxX, erase!.minY, false);
        const erased = timed(() => engine.begin_command('ERASE'));
        const undo = timed(() => engine.undo());
        return { load, select, move: moved, erase: erased, undo, wasmAfterLoadMB, wasmAfterStepsMB: memory() };
      },
      [moveBand, eraseBand] as const,
    );
  } finally {
    await browser.close();
  }
}

/**
 * Each step beside its bar, from the engine's own times of this run: the
 * first picture within twice the engine's load; an edit within twice the
 * engine's step plus the one delta the page applied for it.
 */
function bars(engine: Awaited<ReturnType<typeof engineRun>>, steps: Record<string, Step | number | string>): Record<string, string> {
  const out: Record<string, string> = {};
  const open = steps.open as Step;
  out.open = `first picture ${open.shownMs} ms, bar ${2 * engine.load} ms`;
  for (const name of ['move', 'erase', 'undo'] as const) {
    const s = steps[name] as Step;
    out[name] = `${s.ms} ms, bar ${2 * engine[name] + s.deltaMs} ms (2 × ${engine[name]} + delta ${s.deltaMs})`;
  }
  return out;
}

async function measure(root: string | undefined, label: string, text: string) {
  const served = await serveDist({ '/big.dxf': { type: 'application/dxf', body: text } }, root);
  try {
    const engine = openOnly ? null : await engineRun(served.url);
    const result: Record<string, unknown> = { build: label, entities, engine };
    for (const backend of backends.length > 0 ? backends : ['webgl', 'canvas']) {
      const steps = await pageRun(served.url, backend);
      result[backend] = steps;
      if (engine) result[`${backend}Bars`] = bars(engine, steps);
    }
    console.log(JSON.stringify(result, null, 2));
  } finally {
    await served.close();
  }
}

const text = bigDxf(entities, 0, dashed);
if (baselineDir) await measure(baselineDir, 'baseline', text);
await measure(distDir, 'this build', text);
