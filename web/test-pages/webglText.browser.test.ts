// Text drawn by the WebGL back-end on the built page in headless Chromium
// (WebGL 2 on SwiftShader, the fonts the set-up installs), against the real
// engine: Latin, Chinese, rotated, mirrored, multi-line, stacked and
// decorated texts and a dimension label agree with the Canvas2D renderer's
// picture; a Chinese drawing with more distinct characters than the glyph
// atlas holds shows every one; glyphs placed before the atlas grew keep
// their cells through a pan.
import { writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { BG, decode, distance, loadAtView, picture, pixel, type Picture } from './webglPictures';

type Stats = { drawCalls: number; hybridCount: number; textGlyphs: number; textDrawCalls: number };
type Hooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    setView(scale: number, offsetX: number, offsetY: number): unknown;
    view(): { scale: number; offsetX: number; offsetY: number };
    getEntitiesByType(type: string): unknown;
    exportEntitiesJson(ids: string[]): { status: string; entities?: string };
    importEntitiesJson(text: string, dx: number, dy: number): { status: string };
    modifyErase(ids: string[]): { status: string };
    entityJson(id: string): Record<string, unknown> | null;
  };
  renderSync(): void;
  renderBackend(): string;
  webglStats(): Stats | null;
  setOverlay(fields: object): void;
};
type W = { __cad_test_hooks: Hooks };

const SIZE = { width: 1500, height: 800 };
// Two pixels per unit, the world origin 20 px in from the lower left.
const VIEW = { scale: 2, offsetX: 20, offsetY: 20 };

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
/** Characters outside ASCII as \U+ escapes, as older files and other programs write them: the reader still takes them. */
const escaped = (text: string) => [...text].map((c) => (c.charCodeAt(0) < 128 ? c : `\\U+${c.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')}`)).join('');
const text = (x: number, y: number, h: number, value: string, rotation = 0) =>
  g([[0, 'TEXT'], [8, '0'], [62, 7], [10, x], [20, y], [30, 0], [40, h], [1, escaped(value)], [50, rotation]]);
const mtext = (x: number, y: number, h: number, value: string) => g([[0, 'MTEXT'], [8, '0'], [62, 7], [10, x], [20, y], [30, 0], [40, h], [71, 7], [1, escaped(value)]]);
const drawing = (...entities: string[]) => [g([[0, 'SECTION'], [2, 'ENTITIES']]), ...entities, g([[0, 'ENDSEC'], [0, 'EOF']])].join('\n');

/** Each sample text with the world box it is compared in. */
const SAMPLES: { name: string; entity: string; box: [number, number, number, number] }[] = [
  { name: 'Latin', entity: text(10, 225, 12, 'Quillmar 2D 123'), box: [0, 215, 240, 250] },
  { name: 'Chinese', entity: text(250, 225, 12, '中文字体测试'), box: [240, 215, 400, 250] },
  { name: 'rotated', entity: text(260, 150, 12, 'Rotated', 30), box: [240, 140, 340, 200] },
  { name: 'mirrored', entity: text(460, 150, 12, 'Mirror'), box: [380, 140, 470, 170] },
  { name: 'multi-line', entity: mtext(10, 190, 12, 'First line\\PSecond line'), box: [0, 160, 200, 205] },
  { name: 'stacked', entity: mtext(10, 135, 12, 'Size {\\S1/2;} in'), box: [0, 122, 200, 155] },
  { name: 'decorated', entity: mtext(10, 95, 12, '\\LUnder\\l \\OOver\\o \\KStrike\\k'), box: [0, 82, 200, 115] },
  {
    // Lines of a multileader's text, centred on its text point (set in `prepareSamples`).
    name: 'multileader text',
    entity: g([[0, 'MULTILEADER'], [8, '0'], [62, 7], [40, 12], [1, 'Leader one\\PSecond line'], [12, 100], [22, 60], [32, 0], [10, 230], [20, 25], [30, 0], [11, 215], [21, 60], [31, 0]]),
    box: [0, 25, 205, 80],
  },
  {
    name: 'dimension label',
    entity: g([[0, 'DIMENSION'], [8, '0'], [62, 7], [2, ''], [10, 260], [20, 40], [30, 0], [11, 350], [21, 55], [31, 0], [70, 0], [1, ''], [13, 260], [23, 20], [33, 0], [14, 440], [24, 20], [34, 0], [50, 0], [42, 180]]),
    box: [320, 48, 380, 68],
  },
];

const pages = servedPages();

/** Opens the page (WebGL unless the address says otherwise), loads the drawing and draws it at the test view. */
async function drawingPage(dxf: string, query = ''): Promise<Page> {
  const page = await pages.newPage(SIZE);
  await page.goto(`${pages.url()}/${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  const status = await loadAtView(page, dxf, VIEW);
  expect(status).toBe('ok');
  return page;
}

/**
 * Mirrors the text "Mirror" in place (a negative width factor, as MIRROR
 * leaves it), centres the multileader's text on its text point, and draws again.
 */
async function prepareSamples(page: Page): Promise<void> {
  const result = await page.evaluate(() => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    /** Replaces a record by its exported copy with `from` changed to `to`; answers "ok" or what went wrong. */
    const replaceInPlace = (id: string | undefined, from: RegExp, to: string): string => {
      if (!id) return `nothing to change for ${from}`;
      const exported = hooks.bridge.exportEntitiesJson([id]).entities ?? '';
      const changed = exported.replace(from, to);
      if (changed === exported) return `no ${from} in ${exported}`;
      const imported = hooks.bridge.importEntitiesJson(changed, 0, 0).status;
      hooks.bridge.modifyErase([id]);
      return imported;
    };
    const mirror = (hooks.bridge.getEntitiesByType('TEXT') as string[]).find((i) => hooks.bridge.entityJson(i)?.text === 'Mirror');
    const leader = (hooks.bridge.getEntitiesByType('MLeader') as string[])[0];
    const answers = [replaceInPlace(mirror, /"width_factor":1(\.0)?/, '"width_factor":-1.0'), replaceInPlace(leader, /"alignment_h":0/, '"alignment_h":1')];
    hooks.renderSync();
    return answers.find((a) => a !== 'ok') ?? 'ok';
  });
  expect(result).toBe('ok');
}

const stats = (page: Page) => page.evaluate(() => (window as unknown as W).__cad_test_hooks.webglStats());

type View = typeof VIEW;

/** Device pixels of a world box in a view (offsets from the lower left). */
function pixelBox(p: Picture, [x0, y0, x1, y1]: [number, number, number, number], view: View = VIEW) {
  return {
    left: Math.floor(x0 * view.scale + view.offsetX),
    right: Math.ceil(x1 * view.scale + view.offsetX),
    top: Math.floor(p.height - view.offsetY - y1 * view.scale),
    bottom: Math.ceil(p.height - view.offsetY - y0 * view.scale),
  };
}

/** The pixels of a box that show ink (far from the background), as a set of "x,y". */
function ink(p: Picture, box: [number, number, number, number], view: View = VIEW): Set<string> {
  const b = pixelBox(p, box, view);
  const out = new Set<string>();
  for (let y = Math.max(0, b.top); y < Math.min(p.height, b.bottom); y++) {
    for (let x = Math.max(0, b.left); x < Math.min(p.width, b.right); x++) if (distance(pixel(p, x, y), BG) > 80) out.add(`${x},${y}`);
  }
  return out;
}

function extent(set: Set<string>) {
  const xs = [...set].map((k) => Number(k.split(',')[0]));
  const ys = [...set].map((k) => Number(k.split(',')[1]));
  return { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
}

/** The share of the pixels of `a` that have a pixel of `b` within `reach` pixels. */
function covered(a: Set<string>, b: Set<string>, reach = 2): number {
  let hits = 0;
  for (const key of a) {
    const [x, y] = key.split(',').map(Number) as [number, number];
    search: for (let dy = -reach; dy <= reach; dy++) {
      for (let dx = -reach; dx <= reach; dx++) {
        if (b.has(`${x + dx},${y + dy}`)) {
          hits++;
          break search;
        }
      }
    }
  }
  return a.size === 0 ? 0 : hits / a.size;
}

/** Keeps a screenshot of the page for a person to look at. */
async function keep(page: Page, name: string): Promise<void> {
  const dir = process.env.VANTREL_SCREENSHOTS;
  if (dir) writeFileSync(`${dir}/${name}.png`, await page.screenshot());
}

describe('text on the WebGL back-end', () => {
  it('agrees with Canvas2D: ink in the same place, of the same amount, within a tolerance', { timeout: 180_000 }, async () => {
    const dxf = drawing(...SAMPLES.map((s) => s.entity));
    const glPage = await drawingPage(dxf);
    expect(await glPage.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe('webgl');
    await prepareSamples(glPage);
    const s = (await stats(glPage))!;
    expect(s.hybridCount, 'every text on the GPU').toBe(0);
    expect(s.textGlyphs).toBeGreaterThan(50);
    await keep(glPage, 'text-webgl');
    const gl = decode(await picture(glPage));

    const cvPage = await drawingPage(dxf, '?renderBackend=canvas');
    await prepareSamples(cvPage);
    await keep(cvPage, 'text-canvas');
    const cv = decode(await picture(cvPage));

    // The dimension label is 2.5 units high: it is compared again at 8 px per unit.
    const LABEL_VIEW = { scale: 8, offsetX: 500 - 350 * 8, offsetY: gl.height - 270 - 58 * 8 };
    const zoomed: Picture[] = [];
    for (const page of [glPage, cvPage]) {
      await page.evaluate((v) => {
        const hooks = (window as unknown as W).__cad_test_hooks;
        const canvas = document.getElementById('canvas') as HTMLCanvasElement;
        hooks.bridge.setView(v.scale, v.offsetX, canvas.height - v.offsetY);
        hooks.renderSync();
      }, LABEL_VIEW);
      zoomed.push(decode(await picture(page)));
    }
    const cases = [
      ...SAMPLES.map((sample) => ({ name: sample.name, box: sample.box, gl, cv, view: VIEW })),
      { name: 'dimension label, zoomed', box: SAMPLES.at(-1)!.box, gl: zoomed[0]!, cv: zoomed[1]!, view: LABEL_VIEW },
    ];

    // The tolerance: the ink's extent within 4 px on each side, its amount within 35 %,
    // and nearly all of each picture's ink within 2 px of the other's.
    for (const sample of cases) {
      const a = ink(sample.gl, sample.box, sample.view);
      const b = ink(sample.cv, sample.box, sample.view);
      expect(b.size, `${sample.name}: Canvas2D draws it`).toBeGreaterThan(30);
      const ea = extent(a);
      const eb = extent(b);
      const report = `${sample.name}: WebGL ${JSON.stringify(ea)} ${a.size} px, Canvas2D ${JSON.stringify(eb)} ${b.size} px, covered ${covered(a, b).toFixed(2)} / ${covered(b, a).toFixed(2)}`;
      for (const side of ['left', 'right', 'top', 'bottom'] as const) expect(Math.abs(ea[side] - eb[side]), report).toBeLessThanOrEqual(4);
      expect(a.size / b.size, report).toBeGreaterThan(0.65);
      expect(a.size / b.size, report).toBeLessThan(1.35);
      expect(covered(a, b), report).toBeGreaterThan(0.9);
      expect(covered(b, a), report).toBeGreaterThan(0.9);
    }
  });

  it('with textBackend=canvas every Text record goes to the canvas', async () => {
    const page = await drawingPage(drawing(...SAMPLES.slice(0, 7).map((s) => s.entity)), '?textBackend=canvas');
    const s = (await stats(page))!;
    expect(s.textGlyphs).toBe(0);
    expect(s.hybridCount).toBe(7);
    const p = decode(await picture(page));
    expect(ink(p, SAMPLES[1]!.box).size).toBeGreaterThan(30);
  });

  it('a Chinese drawing with 1,000 distinct characters shows every one, on the GPU and, past a full atlas, on the canvas', { timeout: 180_000 }, async () => {
    // A grid of 40 × 25 texts, one character each, 8 units high, 12 units apart across and 9.5 down, clear of the tab bars.
    const chars = Array.from({ length: 1000 }, (_, i) => String.fromCharCode(0x4e00 + i * 7));
    const at = (i: number) => ({ x: 10 + (i % 40) * 12, y: 232 - Math.floor(i / 40) * 9.5 });
    const page = await drawingPage(drawing(...chars.map((c, i) => text(at(i).x, at(i).y, 8, c))));
    const s = (await stats(page))!;
    expect(s.textGlyphs, 'hundreds on the GPU').toBeGreaterThan(300);
    expect(s.hybridCount, 'the rest on the canvas').toBeGreaterThan(0);
    expect(s.textGlyphs + s.hybridCount).toBe(1000);
    await keep(page, 'chinese-1000');
    const p = decode(await picture(page));
    const blank = chars.filter((_, i) => ink(p, [at(i).x - 1, at(i).y - 1, at(i).x + 9, at(i).y + 9]).size < 8);
    expect(blank, 'characters not shown').toEqual([]);

    // Pan and zoom in close as a user would: the first characters fill the screen, still drawn.
    await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      hooks.bridge.setView(40, 100 - 10 * 40, 450 + 232 * 40); // world (10, 232) at (100, 450)
      hooks.renderSync();
    });
    await page.waitForFunction(() => (window as unknown as W).__cad_test_hooks.webglStats()!.textGlyphs < 100); // rebuilt for the view
    await page.evaluate(() => (window as unknown as W).__cad_test_hooks.renderSync());
    await keep(page, 'chinese-1000-close');
    const close = decode(await picture(page));
    let lit = 0;
    for (let y = 0; y < close.height; y += 2) for (let x = 0; x < close.width; x += 2) if (distance(pixel(close, x, y), BG) > 80) lit++;
    expect(lit, 'ink on the screen after zooming in').toBeGreaterThan(2000);
    // The first character, 320 px high, inside its box on the screen.
    const firstBox = ink(close, [10, 230, 19, 242], { scale: 40, offsetX: 100 - 10 * 40, offsetY: close.height - 450 - 232 * 40 });
    expect(firstBox.size).toBeGreaterThan(2000);
  });

  it('glyphs placed before the atlas grew keep their cells through a pan', async () => {
    // The Latin text comes first; then enough Chinese characters to double the atlas in the same frame.
    const many = Array.from({ length: 300 }, (_, i) => String.fromCharCode(0x5000 + i * 3));
    const rows = Array.from({ length: 10 }, (_, r) => text(10, 200 - r * 14, 10, many.slice(r * 30, r * 30 + 30).join('')));
    const page = await drawingPage(drawing(SAMPLES[0]!.entity, ...rows));
    const s = (await stats(page))!;
    expect(s.hybridCount).toBe(0);
    const box = SAMPLES[0]!.box;
    const before = decode(await picture(page));
    const cv = decode(await picture(await drawingPage(drawing(SAMPLES[0]!.entity), '?renderBackend=canvas')));
    expect(covered(ink(before, box), ink(cv, box)), 'the first text as Canvas2D draws it').toBeGreaterThan(0.9);
    // A pan of 10 units (20 px) right, shown from the kept glyphs.
    await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const v = hooks.bridge.view();
      hooks.bridge.setView(v.scale, v.offsetX + 20, v.offsetY);
      hooks.renderSync();
    });
    expect((await stats(page))!.textGlyphs).toBe(s.textGlyphs);
    const after = decode(await picture(page));
    const b = pixelBox(before, box);
    let differing = 0;
    let total = 0;
    for (let y = b.top; y < b.bottom; y++) {
      for (let x = b.left; x < b.right; x++) {
        total++;
        if (distance(pixel(before, x, y), pixel(after, x + 20, y)) > 8) differing++;
      }
    }
    expect(differing / total).toBeLessThan(0.002);
  }, 180_000); // two pages and 300 glyphs rasterised, on a CPU shared with SwiftShader
});
