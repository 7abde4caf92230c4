// Times steps of the interactive loop on the built page in headless Chromium
// against the real engine, on a drawing of 1,000 lines and on one of
// 1,000,000, in the Canvas2D and the WebGL renderer, and prints the figures
// as JSON. Each step is driven as a user drives it (the command line's Enter,
// a mouse press and release on the canvas, the Escape key) and timed with the
// redraw frame that follows it:
// - LIST of one picked line, then the engine's Enter;
// - CIRCLE with a typed centre and radius (undone afterwards, untimed);
// - an Escape in the middle of a LINE.
// A step that changes nothing must not reload the picture, and a new circle
// comes as a one-record delta that the page's cache and the renderer's index
// take in without a walk of the whole list, so each large figure should stay
// within 1.5 times the small one. For scale, `wholeReloadMs` is what one
// reload of the whole display list costs at each size.
// Run by hand after "npm run build" (see README.md for the options):
//   cd web && npx vite-node ../bench/web-interactive/run.ts
import type { CDPSession, Page } from 'playwright-core';
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { summarizeProfile, type CpuProfile } from '../web-large/profileSummary';
import { openReadyPage } from '../webPage';

const SIZES = [1_000, Number(process.env.LARGE ?? 1_000_000)];
const ROUNDS = Number(process.env.ROUNDS ?? 7);
/** Whole reloads timed after the rounds (each costs seconds at 1,000,000). */
const RELOADS = Number(process.env.RELOADS ?? 3);
const BACKENDS = (process.env.BACKENDS ?? 'canvas,webgl').split(',') as ('canvas' | 'webgl')[];
/** A copy of an earlier web/dist, measured first in the same run. */
const BASELINE = process.env.BASELINE;
/** A CPU profile of repeats of one step at the large size ("circle" or "escape"; 1 says circle), folded into its heaviest functions. */
const PROFILE = process.env.PROFILE === '1' ? 'circle' : (process.env.PROFILE as 'list' | 'circle' | 'escape' | undefined);
const PROFILED_REPEATS = 20;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

type Step = 'list' | 'circle' | 'escape' | 'wholeReload';
type SizeFigures = Record<Step, number> & { entities: number; loadMs: number; backend: string; profile?: string[] };

/** Installed in the page: the drawing's load and each step of a round, as the page's user makes them. */
function installSteps(): void {
  type Hooks = {
    bridge: {
      loadDxf(text: string): { status: string };
      invalidateDisplayCache(): void;
      setView(scale: number, offsetX: number, offsetY: number): unknown;
      dataVersion(): number;
      commandState(): { status: string };
      undo(): unknown;
      displayList(): unknown[];
      enterText(text: string): { message?: string };
    };
    renderSync(): void;
  };
  const h = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
  const input = document.querySelector('#command-input') as HTMLInputElement;
  const canvas = document.getElementById('canvas') as HTMLCanvasElement;
  const enter = (value: string) => {
    input.value = value;
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  };
  const escape = () => input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  // A press and release at a world point of the view (20 pixels a unit, origin at canvas (100, 400)).
  const pick = (x: number, y: number) => {
    const box = canvas.getBoundingClientRect();
    const at = { clientX: box.left + 100 + x * 20, clientY: box.top + 400 - y * 20, button: 0, bubbles: true };
    canvas.dispatchEvent(new MouseEvent('mousemove', at));
    canvas.dispatchEvent(new MouseEvent('mousedown', at));
    window.dispatchEvent(new MouseEvent('mouseup', at));
  };
  const timed = (step: () => void) => {
    const start = performance.now();
    step();
    h.renderSync();
    return performance.now() - start;
  };
  // The drawing: rows of short lines 4 units apart; line 0 runs from (0, 0) to (3, 1).
  const load = (count: number) => {
    const parts = ['0\nSECTION\n2\nENTITIES\n'];
    for (let i = 0; i < count; i++) {
      const x = (i % 1000) * 4;
      const y = Math.floor(i / 1000) * 4;
      parts.push(`0\nLINE\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 3}\n21\n${y + 1}\n31\n0\n`);
    }
    parts.push('0\nENDSEC\n0\nEOF\n');
    const start = performance.now();
    const answer = h.bridge.loadDxf(parts.join(''));
    if (answer.status !== 'ok') throw new Error(`load failed: ${JSON.stringify(answer)}`);
    h.bridge.invalidateDisplayCache();
    h.bridge.setView(20, 100, 400);
    h.renderSync();
    return performance.now() - start;
  };
  const circle = () => {
    const version = h.bridge.dataVersion();
    const ms = timed(() => {
      enter('CIRCLE');
      enter('10,10');
      enter('1');
    });
    if (h.bridge.dataVersion() === version) throw new Error('CIRCLE drew nothing');
    return ms;
  };
  const undo = () => {
    h.bridge.undo();
    h.renderSync();
  };
  const escapeLine = () => {
    enter('LINE');
    enter('20,20');
    const ms = timed(escape);
    if (h.bridge.commandState().status !== 'idle') throw new Error('Escape left the command running');
    return ms;
  };
  const listLine = () => {
    const version = h.bridge.dataVersion();
    // LIST lists on the engine's Enter (the empty text): the page's Enter
    // key reaches a running command as a right click, which LIST leaves alone.
    let report = '';
    const ms = timed(() => {
      enter('LIST');
      pick(1.5, 0.5);
      report = h.bridge.enterText('').message ?? '';
    });
    if (!report.includes('长度')) throw new Error(`LIST listed nothing: ${report}`);
    if (h.bridge.dataVersion() !== version) throw new Error('LIST changed the data version');
    return ms;
  };
  const round = () => {
    const list = listLine();
    const circleMs = circle();
    const escapeMs = escapeLine();
    undo();
    return { list, circle: circleMs, escape: escapeMs };
  };
  // The frame's cache key does not change, so the list is asked for as a frame
  // with a new version asks; the frame after it (untimed) leaves the page as a
  // load leaves it, with the list drawn.
  const wholeReload = () => {
    const ms = timed(() => {
      h.bridge.invalidateDisplayCache();
      h.bridge.displayList();
    });
    h.renderSync();
    return ms;
  };
  (window as unknown as { __interactive: unknown }).__interactive = { load, round, list: listLine, circle, escape: escapeLine, undo, wholeReload };
}

type Steps = {
  load(count: number): number;
  round(): Record<Exclude<Step, 'wholeReload'>, number>;
  list(): number;
  circle(): number;
  escape(): number;
  undo(): void;
  wholeReload(): number;
};
const steps = (page: Page) => ({
  load: (count: number) => page.evaluate((n) => (window as unknown as { __interactive: Steps }).__interactive.load(n), count),
  round: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.round()),
  list: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.list()),
  circle: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.circle()),
  escape: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.escape()),
  undo: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.undo()),
  wholeReload: () => page.evaluate(() => (window as unknown as { __interactive: Steps }).__interactive.wholeReload()),
});

async function profiledStep(page: Page, cdp: CDPSession, step: 'list' | 'circle' | 'escape'): Promise<string[]> {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  for (let i = 0; i < PROFILED_REPEATS; i++) await steps(page)[step]();
  const { profile } = await cdp.send('Profiler.stop');
  if (step === 'circle') for (let i = 0; i < PROFILED_REPEATS; i++) await steps(page).undo();
  return summarizeProfile(profile as unknown as CpuProfile, 12);
}

async function measureBackend(url: string, backend: 'canvas' | 'webgl'): Promise<Record<string, SizeFigures>> {
  const browser = await launch();
  try {
    const page = await openReadyPage(browser, url, backend);
    await page.evaluate(`(${installSteps.toString()})()`);
    const cdp = await page.context().newCDPSession(page);
    const figures: Record<string, SizeFigures> = {};
    for (const size of SIZES) {
      const loadMs = await steps(page).load(size);
      const times: Record<Step, number[]> = { list: [], circle: [], escape: [], wholeReload: [] };
      let stepProfile: string[] | undefined;
      for (let round = 0; round < ROUNDS; round++) {
        const round_ = await steps(page).round();
        for (const step of ['list', 'circle', 'escape'] as const) times[step].push(round_[step]);
      }
      if (PROFILE && size === SIZES[SIZES.length - 1]) stepProfile = await profiledStep(page, cdp, PROFILE);
      // After the rounds: a reload leaves the page with a list fetched anew, as after opening a drawing.
      for (let round = 0; round < RELOADS; round++) times.wholeReload.push(await steps(page).wholeReload());
      const entities = await page.evaluate(() => (window as unknown as { __cad_test_hooks: { bridge: { entityCount(): number } } }).__cad_test_hooks.bridge.entityCount());
      const shownBackend = await page.evaluate(() => (window as unknown as { __cad_test_hooks: { renderBackend(): string } }).__cad_test_hooks.renderBackend());
      figures[String(size)] = {
        backend: shownBackend,
        entities,
        loadMs,
        list: median(times.list),
        circle: median(times.circle),
        escape: median(times.escape),
        wholeReload: median(times.wholeReload),
      };
      if (stepProfile) figures[String(size)]!.profile = stepProfile;
    }
    return figures;
  } finally {
    await browser.close();
  }
}

async function measureBuild(label: string, root: string | undefined) {
  const served = await serveDist({}, root);
  try {
    const result: Record<string, unknown> = { build: label };
    for (const backend of BACKENDS) {
      const figures = await measureBackend(served.url, backend);
      const [small, large] = SIZES.map((size) => figures[String(size)]!);
      const ratio = (step: Step) => large![step] / small![step];
      result[backend] = {
        msAt1000: small,
        msAtLarge: large,
        ratiosLargeTo1000: { list: ratio('list'), circle: ratio('circle'), escape: ratio('escape'), wholeReload: ratio('wholeReload') },
        wholeReloadToListAtLarge: large!.wholeReload / large!.list,
      };
    }
    return result;
  } finally {
    await served.close();
  }
}

const results = [];
if (BASELINE) results.push(await measureBuild('baseline', BASELINE));
results.push(await measureBuild('this build', undefined));
console.log(JSON.stringify({ rounds: ROUNDS, sizes: SIZES, results }, null, 2));
