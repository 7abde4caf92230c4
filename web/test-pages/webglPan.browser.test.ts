// Pans on the built page drawing through the WebGL back-end in headless
// Chromium (WebGL 2 on SwiftShader): the wheel and a middle-button drag move
// the last GPU picture and draw only the strips that came into view, and
// what the user then sees matches the whole frame the back-end builds for
// the same view a moment later. Records enter the view across the strips.
// The drawing canvas under the GPU canvas is left alone by pans while it
// shows the background only, and shows the grid once it is turned on.
// The page runs on Playwright's clock, paused once loaded: each frame and
// the rest after a gesture come when the test moves the clock on, so a busy
// machine cannot let the whole frame come before the pan frames.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { loadAtView } from './webglPictures';

type Check = { differing: number; faint: number; moved: number; view: string };
type W = {
  __cad_test_hooks: { renderBackend(): string; webglStats(): { hybridCount: number } | null; bridge: { view(): { scale: number; offsetX: number; offsetY: number } } };
  __cad_renderer: { render(): void; getWebGlStats(): { shown: string | null } | null };
  panChecks: Check[];
  builtViews: string[];
};

const SIZE = { width: 1500, height: 800 };
const VIEW = { scale: 2, offsetX: 20, offsetY: 20 };

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
const line = (color: number, x1: number, y1: number, x2: number, y2: number) => g([[0, 'LINE'], [8, '0'], [62, color], [10, x1], [20, y1], [11, x2], [21, y2]]);
const circle = (color: number, x: number, y: number, r: number) => g([[0, 'CIRCLE'], [8, '0'], [62, color], [10, x], [20, y], [40, r]]);
const text = (x: number, y: number, h: number, value: string) => g([[0, 'TEXT'], [8, '0'], [62, 7], [10, x], [20, y], [30, 0], [40, h], [1, value]]);
const polyLoop = (pts: [number, number][]) => g([[92, 2], [72, 0], [73, 1], [93, pts.length], ...pts.flatMap(([x, y]) => [[10, x], [20, y]] as [number, number][])]);
const solidHatch = (color: number, pts: [number, number][]) =>
  [
    g([[0, 'HATCH'], [8, '0'], [62, color], [10, 0], [20, 0], [30, 0], [210, 0], [220, 0], [230, 1], [2, 'SOLID'], [70, 1], [71, 0], [91, 1]]),
    polyLoop(pts),
    g([[97, 0], [75, 0], [76, 1], [98, 0]]),
  ].join('\n');

// Lines, a circle, fills and texts across the view's edges, and records just
// outside it on every side that the pans bring in. Two filled bands cross
// the whole view, so every strip a pan uncovers holds plenty of ink.
const DRAWING = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  solidHatch(30, [[-400, 190], [1400, 190], [1400, 215], [-400, 215]]),
  solidHatch(140, [[400, -300], [425, -300], [425, 900], [400, 900]]),
  solidHatch(2, [[-80, -60], [160, -60], [160, 40], [-80, 40]]),
  g([[0, 'SOLID'], [8, '0'], [62, 5], [10, 500], [20, 250], [11, 760], [21, 250], [12, 500], [22, 420], [13, 760], [23, 420]]),
  line(1, -400, 60, 1400, 110),
  line(3, 120, -300, 180, 900),
  line(6, -200, -200, 900, 700),
  circle(4, 300, 150, 210),
  circle(4, -40, 200, 25),
  circle(3, 640, -30, 18),
  line(7, 250, 360, 320, 420),
  solidHatch(1, [[-60, 100], [-15, 100], [-15, 140], [-60, 140]]),
  text(5, 280, 10, 'Edge text 12'),
  text(-70, 240, 9, 'Coming in'),
  text(560, -25, 9, 'From below'),
  text(300, 330, 12, 'Pan me'),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

const pages = servedPages();

/**
 * Opens the page on the drawing and watches its frames: after each pan frame
 * that moved the GPU picture, the picture is kept; when the back-end next
 * builds the frame for the same view, the two are compared and the counts
 * kept in `panChecks`: pixels plainly apart (more than 100 levels in a
 * channel, with no like pixel next to them in the other picture: a thin line
 * placed from another origin may cover other samples of its pixels, a
 * quarter of the colour each) and the rest apart by more than 8 levels.
 */
async function watchedPage(): Promise<Page> {
  const page = await pages.newPage(SIZE);
  await page.goto(`${pages.url()}/`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  await page.clock.install();
  expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe('webgl');
  expect(await loadAtView(page, DRAWING, VIEW)).toBe('ok');
  await page.evaluate(() => {
    const w = window as unknown as W;
    const renderer = w.__cad_renderer;
    const grab = () => {
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const out = document.createElement('canvas');
      out.width = canvas.width;
      out.height = canvas.height;
      const ctx = out.getContext('2d')!;
      ctx.drawImage(canvas, 0, 0);
      ctx.drawImage(document.querySelector('[data-testid="webgl-entity-layer"]') as HTMLCanvasElement, 0, 0);
      return ctx.getImageData(0, 0, out.width, out.height).data;
    };
    w.panChecks = [];
    w.builtViews = [];
    let seen = renderer.getWebGlStats();
    const viewNow = () => {
      const v = w.__cad_test_hooks.bridge.view();
      return `${v.scale} ${v.offsetX} ${v.offsetY}`;
    };
    let kept: Uint8ClampedArray | null = null;
    let keptView = '';
    let moved = 0;
    const render = renderer.render.bind(renderer);
    renderer.render = () => {
      render();
      const stats = renderer.getWebGlStats();
      if (!stats || stats === seen) return;
      seen = stats;
      // The frame after a pan builds what the view changed: this drawing is one part, built again whole.
      const built = stats.shown === 'built' || stats.shown === 'changed';
      if (built) w.builtViews.push(viewNow());
      if (stats.shown === 'moved') {
        kept = grab();
        keptView = viewNow();
        moved++;
      } else if (built && kept && keptView !== viewNow()) {
        // The view moved on before a pan frame showed it: nothing to compare.
        kept = null;
      } else if (built && kept) {
        const whole = grab();
        const width = (document.getElementById('canvas') as HTMLCanvasElement).width;
        const height = whole.length / 4 / width;
        const apart = (a: Uint8ClampedArray, i: number, b: Uint8ClampedArray, j: number) =>
          Math.max(Math.abs(a[i]! - b[j]!), Math.abs(a[i + 1]! - b[j + 1]!), Math.abs(a[i + 2]! - b[j + 2]!));
        // Whether a's pixel has a like one (within 100 levels) in b's 3 × 3 around it.
        const matched = (a: Uint8ClampedArray, b: Uint8ClampedArray, x: number, y: number) => {
          for (let v = Math.max(0, y - 1); v <= Math.min(height - 1, y + 1); v++)
            for (let u = Math.max(0, x - 1); u <= Math.min(width - 1, x + 1); u++) if (apart(a, (y * width + x) * 4, b, (v * width + u) * 4) <= 100) return true;
          return false;
        };
        let differing = 0;
        let faint = 0;
        for (let y = 0; y < height; y++) {
          for (let x = 0; x < width; x++) {
            const d = apart(whole, (y * width + x) * 4, kept, (y * width + x) * 4);
            if (d > 100 && (!matched(whole, kept, x, y) || !matched(kept, whole, x, y))) differing++;
            else if (d > 8) faint++;
          }
        }
        w.panChecks.push({ differing, faint, moved, view: keptView });
        kept = null;
        moved = 0;
      }
    };
  });
  await page.evaluate(() => {
    const w = window as unknown as { inputsSeen: number };
    w.inputsSeen = 0;
    for (const kind of ['pointermove', 'wheel']) window.addEventListener(kind, () => w.inputsSeen++, true);
  });
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
  return page;
}

/**
 * Sends input and waits until the page has it: Chromium hands moves and
 * wheel turns to the page at a frame of its own, not when they are sent.
 */
async function input(page: Page, send: () => Promise<void>): Promise<void> {
  const seen = () => page.evaluate(() => (window as unknown as { inputsSeen: number }).inputsSeen);
  const before = await seen();
  await send();
  await expect.poll(seen).toBeGreaterThan(before);
}

/**
 * Two animation frames: in the first the page takes the input since the
 * last (a drag's newest position), in the second it draws what that changed.
 */
async function frame(page: Page): Promise<void> {
  await page.clock.runFor(40);
}

/** How many checks and whole frames the page has made so far. */
async function marks(page: Page): Promise<{ checks: number; built: number }> {
  return page.evaluate(() => {
    const w = window as unknown as W;
    return { checks: w.panChecks.length, built: w.builtViews.length };
  });
}

/**
 * The checks made since `since`, after the frame that shows the gesture's
 * last input and the rest that follows it (well past the back-end's delay
 * before it builds the whole frame for a view that stopped moving).
 */
async function checksAfterGesture(page: Page, since: { checks: number; built: number }): Promise<Check[]> {
  await frame(page);
  await page.clock.runFor(500);
  const { built, checks } = await page.evaluate(
    ([b, c]) => {
      const w = window as unknown as W;
      const v = w.__cad_test_hooks.bridge.view();
      return { built: w.builtViews.slice(b).includes(`${v.scale} ${v.offsetX} ${v.offsetY}`), checks: w.panChecks.slice(c) };
    },
    [since.built, since.checks],
  );
  expect(built, 'the whole frame built for the view the gesture ended at').toBe(true);
  return checks;
}

// Pixels allowed plainly apart (crossings of two colours that a strip may
// draw in another order than the whole frame) and faintly or stepped apart,
// about 0.3% of the canvas. A strip left undrawn or a picture moved wrongly
// differs plainly in thousands of pixels.
const FEW = 20;
const FAINT = 1500;

describe('WebGL pan in Chromium', () => {
  it('the wheel moves the picture and draws the strips, matching the whole frame built after it', async () => {
    const page = await watchedPage();
    const canvas = (await page.locator('#canvas').boundingBox())!;
    await input(page, () => page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2));
    const views: { offsetX: number; offsetY: number }[] = [];
    for (const [dx, dy] of [[0, 40], [0, -90], [60, 0], [-35, 25]] as const) {
      const before = await page.evaluate(() => (window as unknown as W).__cad_test_hooks.bridge.view());
      const since = await marks(page);
      await input(page, () => page.mouse.wheel(dx, dy));
      const checks = await checksAfterGesture(page, since);
      const after = await page.evaluate(() => (window as unknown as W).__cad_test_hooks.bridge.view());
      views.push({ offsetX: after.offsetX - before.offsetX, offsetY: after.offsetY - before.offsetY });
      expect(checks.length, `wheel (${dx}, ${dy}) compared with its whole frame`).toBe(1);
      expect(checks[0]!.moved, `wheel (${dx}, ${dy})`).toBe(1);
      expect(checks[0]!.differing, `wheel (${dx}, ${dy})`).toBeLessThanOrEqual(FEW);
      expect(checks[0]!.faint, `wheel (${dx}, ${dy})`).toBeLessThanOrEqual(FAINT);
    }
    expect(views.map((v) => ({ offsetX: v.offsetX + 0, offsetY: v.offsetY + 0 }))).toEqual([
      { offsetX: 0, offsetY: -40 },
      { offsetX: 0, offsetY: 90 },
      { offsetX: -60, offsetY: 0 },
      { offsetX: 35, offsetY: -25 },
    ]);
  });

  it('a middle-button drag moves the picture frame by frame and ends matching the whole frame', async () => {
    const page = await watchedPage();
    const canvas = (await page.locator('#canvas').boundingBox())!;
    // Whole pixels throughout: each move pans the picture by whole pixels.
    const x = Math.round(canvas.x + canvas.width / 2);
    const y = Math.round(canvas.y + canvas.height / 2);
    const start = await page.evaluate(() => (window as unknown as W).__cad_test_hooks.bridge.view());
    const since = await marks(page);
    await input(page, () => page.mouse.move(x, y));
    await page.mouse.down({ button: 'middle' });
    // A frame after each move: eleven pan frames, each moving the last one's picture.
    const path: [number, number][] = [
      [15, 9], [30, 18], [45, 27], [60, 37], [75, 46], [90, 55],
      [64, 58], [38, 61], [12, 64], [-14, 67], [-40, 70],
    ];
    for (const [dx, dy] of path) {
      await input(page, () => page.mouse.move(x + dx, y + dy));
      await frame(page);
    }
    await page.mouse.up({ button: 'middle' });
    const checks = await checksAfterGesture(page, since);
    const end = await page.evaluate(() => (window as unknown as W).__cad_test_hooks.bridge.view());
    expect({ dx: end.offsetX - start.offsetX, dy: end.offsetY - start.offsetY }).toEqual({ dx: -40, dy: 70 });
    expect(checks.length, 'the drag compared with its whole frame').toBe(1);
    expect(checks[0]!.moved).toBe(path.length);
    expect(checks[0]!.differing).toBeLessThanOrEqual(FEW);
    expect(checks[0]!.faint).toBeLessThanOrEqual(FAINT);
  });

  it('the drawing canvas under the GPU stays the background through pans, and shows the grid turned on and off with F7', async () => {
    const page = await watchedPage();
    expect((await page.evaluate(() => (window as unknown as W).__cad_test_hooks.webglStats()))!.hybridCount, 'everything on the GPU').toBe(0);
    // Pixels of the drawing canvas alone that are not the background.
    const marked = () =>
      page.evaluate(() => {
        const canvas = document.getElementById('canvas') as HTMLCanvasElement;
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const ctx = copy.getContext('2d')!;
        ctx.drawImage(canvas, 0, 0);
        const data = ctx.getImageData(0, 0, copy.width, copy.height).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) if (Math.abs(data[i]! - 0x12) + Math.abs(data[i + 1]! - 0x12) + Math.abs(data[i + 2]! - 0x1c) > 6) count++;
        return count;
      });
    const canvas = (await page.locator('#canvas').boundingBox())!;
    await input(page, () => page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2));
    const pan = async (dy: number) => {
      const since = await marks(page);
      await input(page, () => page.mouse.wheel(0, dy));
      await checksAfterGesture(page, since);
    };
    await pan(40);
    expect(await marked(), 'the background alone after a pan').toBe(0);
    await page.keyboard.press('F7');
    await frame(page);
    expect(await marked(), 'the grid turned on').toBeGreaterThan(2000);
    const withGrid = await marked();
    await pan(-70);
    expect(await marked(), 'the grid drawn again after a pan').toBeGreaterThan(withGrid / 2);
    await page.keyboard.press('F7');
    await frame(page);
    expect(await marked(), 'the grid turned off').toBe(0);
    await pan(30);
    expect(await marked(), 'the background alone after the grid went').toBe(0);
  });
});
