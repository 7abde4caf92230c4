// The built page drawing through the WebGL back-end in headless Chromium
// (WebGL 2 on SwiftShader), against the real engine: the switch, the counts
// the hooks report, the routing to the 2D canvas, pans and zooms, the
// fallbacks, and the picture against the Canvas2D renderer's.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { BG, decode, distance, loadAtView, picture, pixel, type Picture } from './webglPictures';

type Stats = { drawCalls: number; vertices: number; buckets: number; hybridCount: number; fillTriangles: number; fillDrawCalls: number; textGlyphs: number };
type Hooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    setView(scale: number, offsetX: number, offsetY: number): unknown;
    view(): { scale: number; offsetX: number; offsetY: number };
    getEntitiesByType(type: string): unknown;
    setEntityProperty(id: string, key: string, value: string): { status: string };
    selectByIds(ids: string[]): unknown;
  };
  renderSync(): void;
  renderBackend(): string;
  webglStats(): Stats | null;
  getDisplayList(): { id: string; type: string; clip_boundary?: unknown }[];
  setOverlay(fields: object): void;
};
type W = { __cad_test_hooks: Hooks };

const SIZE = { width: 1500, height: 800 };

// World units; the view puts (0, 0) 20 px in from the lower left at 2 px per unit.
const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
const polyLoop = (pts: [number, number][]) => g([[92, 2], [72, 0], [73, 1], [93, pts.length], ...pts.flatMap(([x, y]) => [[10, x], [20, y]] as [number, number][])]);
const DRAWING = [
  g([[0, 'SECTION'], [2, 'BLOCKS'], [0, 'BLOCK'], [8, '0'], [2, 'CLIPPED'], [70, 0], [10, 0], [20, 0], [30, 0], [3, 'CLIPPED']]),
  g([[0, 'LINE'], [8, '0'], [62, 5], [10, 0], [20, 0], [11, 40], [21, 0]]),
  g([[0, 'LINE'], [8, '0'], [62, 5], [10, 0], [20, 10], [11, 40], [21, 10]]),
  g([[0, 'ENDBLK'], [8, '0'], [0, 'ENDSEC']]),
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  // A red line and a green circle.
  g([[0, 'LINE'], [8, '0'], [62, 1], [10, 0], [20, 0], [11, 100], [21, 0]]),
  g([[0, 'CIRCLE'], [8, '0'], [62, 3], [10, 50], [20, 60], [40, 20]]),
  // A yellow solid hatch: outer square, hole, island.
  g([[0, 'HATCH'], [8, '0'], [62, 2], [10, 0], [20, 0], [30, 0], [210, 0], [220, 0], [230, 1], [2, 'SOLID'], [70, 1], [71, 0], [91, 3]]),
  polyLoop([[120, 0], [220, 0], [220, 100], [120, 100]]),
  g([[97, 0]]),
  polyLoop([[140, 20], [200, 20], [200, 80], [140, 80]]),
  g([[97, 0]]),
  polyLoop([[160, 40], [180, 40], [180, 60], [160, 60]]),
  g([[97, 0], [75, 0], [76, 1], [98, 0]]),
  // A blue solid (its first three corners: a triangle) with a magenta outline drawn over it.
  g([[0, 'SOLID'], [8, '0'], [62, 5], [10, 240], [20, 0], [11, 320], [21, 0], [12, 240], [22, 60], [13, 320], [23, 60]]),
  g([[0, 'LWPOLYLINE'], [8, '0'], [62, 6], [90, 4], [70, 1], [10, 240], [20, 0], [10, 320], [20, 0], [10, 320], [20, 60], [10, 240], [20, 60]]),
  g([[0, 'LINE'], [8, '0'], [62, 6], [10, 242], [20, 10], [11, 290], [21, 10]]),
  // A pattern hatch in cyan.
  g([[0, 'HATCH'], [8, '0'], [62, 4], [10, 0], [20, 0], [30, 0], [210, 0], [220, 0], [230, 1], [2, 'ANSI31'], [70, 0], [71, 0], [91, 1]]),
  polyLoop([[0, 120], [80, 120], [80, 180], [0, 180]]),
  g([[97, 0], [75, 0], [76, 1], [52, 0], [41, 1], [77, 0], [78, 0], [98, 0]]),
  // A linear dimension.
  g([[0, 'DIMENSION'], [8, '0'], [62, 7], [2, ''], [10, 220], [20, 160], [30, 0], [11, 170], [21, 160], [31, 0], [70, 0], [1, ''], [13, 120], [23, 130], [33, 0], [14, 220], [24, 130], [34, 0], [50, 0], [42, 100]]),
  // A block reference whose clip keeps only its lower line.
  g([[0, 'INSERT'], [8, '0'], [2, 'CLIPPED'], [10, 300], [20, 120], [30, 0]]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

// Half-pixel offsets put whole world units at pixel centres, so 1 px lines are crisp.
const VIEW = { scale: 2, offsetX: 20.5, offsetY: 20.5 };

const pages = servedPages();

async function openPage(query = '', init?: () => void): Promise<Page> {
  const page = await pages.newPage(SIZE);
  if (init) await page.addInitScript(init);
  await page.goto(`${pages.url()}/${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  return page;
}

/** Opens the page, checks the back-end, loads the drawing and draws it at the test view. */
async function drawingPage(query = '', backend = 'webgl'): Promise<Page> {
  const page = await openPage(query);
  expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe(backend);
  const status = await loadAtView(page, DRAWING, VIEW);
  const clip = await page.evaluate(() => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    const insert = (hooks.bridge.getEntitiesByType('INSERT') as string[])[0];
    const clipPolygon = [
      { x: 290, y: 115 },
      { x: 350, y: 115 },
      { x: 350, y: 125 },
      { x: 290, y: 125 },
    ];
    const answer = insert ? hooks.bridge.setEntityProperty(insert, 'clip_boundary', JSON.stringify(clipPolygon)) : null;
    hooks.renderSync();
    return answer?.status ?? 'no insert';
  });
  const loaded = { status, clip };
  expect(loaded).toEqual({ status: 'ok', clip: 'ok' });
  return page;
}

/**
 * The colour at a world point of the test view; with `like`, the pixel of
 * the 3 × 3 around it nearest that colour (a 1 px line covers one of them).
 */
function at(p: Picture, x: number, y: number, like?: number[]): number[] {
  const sx = Math.floor(x * VIEW.scale + VIEW.offsetX);
  const sy = Math.floor(p.height - VIEW.offsetY - y * VIEW.scale);
  if (!like) return pixel(p, sx, sy);
  let best = pixel(p, sx, sy);
  for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) if (distance(pixel(p, sx + dx, sy + dy), like) < distance(best, like)) best = pixel(p, sx + dx, sy + dy);
  return best;
}

/** Whether the world point shows the colour (within a tolerance). */
const shows = (p: Picture, x: number, y: number, colour: number[], tolerance = 40) => distance(at(p, x, y, colour), colour) <= tolerance;
const near = (a: number[], b: number[], tolerance = 40) => distance(a, b) <= tolerance;

const stats = (page: Page) => page.evaluate(() => (window as unknown as W).__cad_test_hooks.webglStats());
const hybridIds = (page: Page) =>
  page.evaluate(() => {
    const list = (window as unknown as W).__cad_test_hooks.getDisplayList();
    return list.filter((r) => r.clip_boundary !== undefined && r.clip_boundary !== null).map((r) => r.type);
  });

describe('the WebGL back-end on the built page', () => {
  it('switches at start-up: the two canvases, no notice, and the counts through the hooks', async () => {
    const page = await drawingPage();
    expect(await page.locator('[data-testid="webgl-entity-layer"]').count()).toBe(1);
    expect(await page.locator('[data-testid="canvas-overlay"]').count()).toBe(1);
    const notices = await page.$$eval('#command-history .command-output-item', (items) => items.map((i) => i.textContent ?? ''));
    expect(notices.filter((n) => n.startsWith('渲染后端'))).toEqual([]);
    const s = (await stats(page))!;
    expect(s.drawCalls).toBeGreaterThan(0);
    expect(s.vertices).toBeGreaterThan(0);
    expect(s.fillTriangles).toBeGreaterThan(0);
    expect(s.fillDrawCalls).toBeGreaterThan(0);
    // The two clipped block lines are kept on the GPU under their clip's scissor; the dimension's label is drawn as glyphs.
    expect(await hybridIds(page)).toEqual(['Line', 'Line']);
    expect(s.hybridCount).toBe(0);
    expect(s.textGlyphs).toBeGreaterThan(0);
  });

  it('fillBackend=canvas leaves fills, dimensions and multileaders to the 2D canvas', async () => {
    const page = await drawingPage('?fillBackend=canvas');
    const s = (await stats(page))!;
    expect(s.fillTriangles).toBe(0);
    expect(s.fillDrawCalls).toBe(0);
    // Two hatches, the solid and the dimension.
    expect(s.hybridCount).toBe(4);
    const p = decode(await picture(page));
    expect(shows(p, 130, 10, [255, 255, 0])).toBe(true);
  });

  it('a clipped block reference is drawn inside its clip', async () => {
    const page = await drawingPage();
    const p = decode(await picture(page));
    expect(shows(p, 320, 120, [0, 0, 255]), 'the lower line inside the clip').toBe(true);
    expect(near(at(p, 320, 130), BG), 'the upper line cut away').toBe(true);
  });

  it('a clip that is not an upright rectangle is left to the canvas, which draws inside it', async () => {
    const page = await drawingPage();
    const status = await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const insert = (hooks.bridge.getEntitiesByType('INSERT') as string[])[0]!;
      const triangle = [
        { x: 290, y: 110 },
        { x: 350, y: 110 },
        { x: 320, y: 127 },
      ];
      const answer = hooks.bridge.setEntityProperty(insert, 'clip_boundary', JSON.stringify(triangle));
      hooks.renderSync();
      return answer.status;
    });
    expect(status).toBe('ok');
    expect((await stats(page))!.hybridCount).toBe(2);
    const p = decode(await picture(page));
    expect(shows(p, 320, 120, [0, 0, 255]), 'the lower line inside the clip').toBe(true);
    expect(near(at(p, 320, 130), BG), 'the upper line cut away').toBe(true);
  });

  it('draws what Canvas2D draws, within a tolerance', async () => {
    const gl = decode(await picture(await drawingPage()));
    const cv = decode(await picture(await drawingPage('?renderBackend=canvas', 'canvas')));
    expect([gl.width, gl.height]).toEqual([cv.width, cv.height]);
    const probes: [string, number, number, number[]][] = [
      ['red line', 50, 0, [255, 0, 0]],
      ['green circle', 70, 60, [0, 255, 0]],
      ['hatch ring', 130, 10, [255, 255, 0]],
      ['hatch hole', 150, 30, BG],
      ['hatch island', 170, 50, [255, 255, 0]],
      ['solid inside', 255, 15, [0, 0, 255]],
      ['solid outline', 280, 0, [255, 0, 255]],
      ['line over the solid', 265, 10, [255, 0, 255]],
    ];
    for (const [name, x, y, colour] of probes) {
      expect(shows(gl, x, y, colour), `WebGL ${name}: ${at(gl, x, y, colour).join(',')}`).toBe(true);
      expect(shows(cv, x, y, colour), `Canvas2D ${name}: ${at(cv, x, y, colour).join(',')}`).toBe(true);
    }
    // Whole picture: pixels that differ by more than 64 in a channel, mostly the edges of thin lines.
    let differing = 0;
    for (let i = 0; i < gl.bytes.length; i += 3) {
      if (Math.max(Math.abs(gl.bytes[i]! - cv.bytes[i]!), Math.abs(gl.bytes[i + 1]! - cv.bytes[i + 1]!), Math.abs(gl.bytes[i + 2]! - cv.bytes[i + 2]!)) > 64) differing++;
    }
    expect(differing / (gl.bytes.length / 3)).toBeLessThan(0.01);
  });

  it('a pan shows the kept GPU geometry in the order of a full frame: the outline stays over its solid', async () => {
    const page = await drawingPage();
    const before = (await stats(page))!;
    // Pan by whole world units (2 px per unit) so the probes move with the drawing.
    await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const v = hooks.bridge.view();
      hooks.bridge.setView(v.scale, v.offsetX + 10, v.offsetY);
      hooks.renderSync();
    });
    const after = (await stats(page))!;
    expect(after.vertices).toBe(before.vertices);
    const p = decode(await picture(page));
    expect(shows(p, 265 + 5, 10, [255, 0, 255]), `the line over the solid after the pan: ${at(p, 270, 10).join(',')}`).toBe(true);
    expect(shows(p, 280 + 5, 0, [255, 0, 255]), `outline after the pan: ${at(p, 285, 0).join(',')}`).toBe(true);
    expect(shows(p, 255 + 5, 15, [0, 0, 255])).toBe(true);
    expect(shows(p, 170 + 5, 50, [255, 255, 0]), 'the island after the pan').toBe(true);
  });

  it('a zoom is shown at once from the kept geometry and built anew 150 ms later', async () => {
    const page = await drawingPage();
    const before = (await stats(page))!;
    // Read in the same task as the zoom's frame, so the 150 ms rebuild cannot come first on a busy machine.
    const shown = await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const v = hooks.bridge.view();
      hooks.bridge.setView(v.scale * 8, v.offsetX, v.offsetY);
      hooks.renderSync();
      return hooks.webglStats()!.vertices;
    });
    // The circle is 160 px across now: more segments once built anew.
    expect(shown).toBe(before.vertices);
    await page.waitForFunction((count) => (window as unknown as W).__cad_test_hooks.webglStats()!.vertices !== count, before.vertices);
  });

  it('an opened file is drawn once: the second look at the canvas a moment later, finding it as it was, draws nothing again', async () => {
    const page = await openPage();
    // Each frame as the back-end reports it, from the file's choice on.
    await page.evaluate(() => {
      const w = window as unknown as { shownFrames: string[]; __cad_renderer: { render(): void; getWebGlStats(): { shown: string | null; partsBuilt: number } | null } };
      const renderer = w.__cad_renderer;
      const render = renderer.render.bind(renderer);
      let seen = renderer.getWebGlStats();
      w.shownFrames = [];
      renderer.render = () => {
        render();
        const stats = renderer.getWebGlStats();
        if (stats && stats !== seen) w.shownFrames.push(`${stats.shown} ${stats.partsBuilt}`);
        seen = stats;
      };
    });
    // The page's timers wait for the test from here: the later fit comes when the clock is moved on past it.
    await page.clock.install();
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
    await page.setInputFiles('input[type=file][accept=".dxf,.dwg"]', { name: 'parts.dxf', mimeType: 'application/dxf', buffer: Buffer.from(DRAWING) });
    await expect
      .poll(() => page.evaluate(() => document.querySelector('#command-history .command-output-item')?.textContent ?? ''))
      .toMatch(/^已打开 parts\.dxf/);
    await page.clock.runFor(40);
    expect(await page.evaluate(() => (window as unknown as { shownFrames: string[] }).shownFrames)).toEqual(['built 1']);
    await page.clock.runFor(500);
    const frames = await page.evaluate(() => (window as unknown as { shownFrames: string[] }).shownFrames);
    expect(frames.filter((frame) => frame.startsWith('built'))).toEqual(['built 1']);
  });

  it('selection colours the GPU lines', async () => {
    const page = await drawingPage();
    const p = decode(
      await page.evaluate(() => {
        const hooks = (window as unknown as W).__cad_test_hooks;
        const line = (hooks.bridge.getEntitiesByType('LINE') as string[])[0]!;
        hooks.setOverlay({ selectionIds: [line] });
        hooks.renderSync();
        return null;
      }).then(() => picture(page)),
    );
    expect(shows(p, 50, 0, [0, 229, 255]), at(p, 50, 0).join(',')).toBe(true);
  });

  it.each([
    ['webgl', ''],
    ['canvas', '?renderBackend=canvas'],
  ])('%s: a change of selection draws the highlight over the picture, which is not built again', async (backend, query) => {
    const page = await drawingPage(query, backend);
    const red = [255, 0, 0];
    const green = [0, 255, 0];
    const cyan = [0, 229, 255];
    const select = async (which: 'LINE' | 'CIRCLE' | null) => {
      const drawn = await page.evaluate((kind) => {
        const hooks = (window as unknown as W).__cad_test_hooks;
        const renderer = (window as unknown as { __cad_renderer: { getLastEntityRedraw(): unknown } }).__cad_renderer;
        const ids = kind ? [(hooks.bridge.getEntitiesByType(kind) as string[])[0]!] : [];
        const before = { redraw: renderer.getLastEntityRedraw(), stats: hooks.webglStats() };
        hooks.setOverlay({ selectionIds: ids });
        hooks.renderSync();
        const after = { redraw: renderer.getLastEntityRedraw(), stats: hooks.webglStats() };
        return {
          pictureRedrawn: before.redraw !== after.redraw,
          shown: after.stats ? (after.stats as unknown as { shown: string }).shown : null,
          verticesKept: after.stats?.vertices === before.stats?.vertices,
        };
      }, which);
      return { drawn, p: decode(await picture(page)) };
    };
    const expected = backend === 'webgl' ? { pictureRedrawn: false, shown: 'selection', verticesKept: true } : { pictureRedrawn: false, shown: null, verticesKept: true };
    for (const [which, line, circle] of [['LINE', cyan, green], ['CIRCLE', red, cyan], [null, red, green]] as const) {
      const { drawn, p } = await select(which);
      expect(drawn, `selecting ${which}`).toEqual(expected);
      expect(shows(p, 50, 0, line), `the line with ${which} selected: ${at(p, 50, 0, line)}`).toBe(true);
      expect(shows(p, 50, 40, circle), `the circle with ${which} selected: ${at(p, 50, 40, circle)}`).toBe(true);
    }
  });

  it('a lost context falls back to Canvas2D with one notice', async () => {
    const page = await drawingPage();
    const result = await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const canvas = document.querySelector('[data-testid="webgl-entity-layer"]') as HTMLCanvasElement;
      const gl = canvas.getContext('webgl2')!;
      gl.getExtension('WEBGL_lose_context')!.loseContext();
      hooks.renderSync();
      hooks.renderSync();
      return {
        backend: hooks.renderBackend(),
        extra: document.querySelectorAll('[data-testid="webgl-entity-layer"], [data-testid="canvas-overlay"]').length,
      };
    });
    expect(result).toEqual({ backend: 'canvas', extra: 0 });
    const notices = await page.$$eval('#command-history .command-output-item', (items) => items.map((i) => i.textContent ?? ''));
    expect(notices.filter((n) => n === '渲染后端: WebGL 上下文丢失，已自动回退 Canvas2D')).toHaveLength(1);
    const p = decode(await picture(page));
    expect(shows(p, 50, 0, [255, 0, 0]), 'the 2D canvas draws the line again').toBe(true);
  });

  it('without WebGL 2 the page stays on Canvas2D and says so', async () => {
    const page = await openPage('', () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
        return kind === 'webgl2' ? null : (original as (...a: unknown[]) => unknown).call(this, kind, ...rest);
      } as typeof original;
    });
    expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe('canvas');
    expect(await page.locator('[data-testid="webgl-entity-layer"], [data-testid="canvas-overlay"]').count()).toBe(0);
    const notices = await page.$$eval('#command-history .command-output-item', (items) => items.map((i) => i.textContent ?? ''));
    expect(notices).toContain('渲染后端: WebGL 不可用，已回退 Canvas2D');
  });
});
