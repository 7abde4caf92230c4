// Text from other programs' files on the built page in headless Chromium,
// against the real engine: the words of title blocks seen whole (zoom
// extents) keep their strokes on WebGL as Canvas2D draws them, and a
// multiline text turned by its direction vector is drawn and picked turned.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { BG, decode, loadAtView, picture, type Picture } from './webglPictures';

type Box = { x0: number; y0: number; x1: number; y1: number; text: string };
type Hooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    zoomExtents(): unknown;
    setView(scale: number, offsetX: number, offsetY: number): unknown;
    view(): { scale: number; offsetX: number; offsetY: number };
    worldToScreen(x: number, y: number): { x: number; y: number };
  };
  renderSync(): void;
  renderBackend(): string;
  selectionCount(): number;
  getDisplayList(): { type: string }[];
  setOverlay(fields: object): void;
};
type W = { __cad_test_hooks: Hooks };

const SIZE = { width: 1280, height: 800 };
const FIXTURES = join(__dirname, '..', '..', '..', 'shared', 'fixtures', 'dxf');
// Each sheet seen whole, or (the A0 sheet, whose words are dots on a page
// this size) its title block's texts seen whole.
const TITLE_BLOCKS: [string, 'sheet' | 'texts'][] = [
  [join('debian-librecad', 'library', 'sheets', 'A4_1_draw.dxf'), 'sheet'],
  [join('debian-freecad', 'A0_Landscape_ISO7200.dxf'), 'texts'],
];

const pages = servedPages();

/** The file with only the TEXT and MTEXT records of its ENTITIES section, so that a word's box holds only text. */
function textOnly(dxf: string): string {
  const lines = dxf.split(/\r?\n/);
  const out: string[] = [];
  let inEntities = false;
  let keep = true;
  for (let i = 0; i + 1 < lines.length; i += 2) {
    const code = lines[i]!.trim();
    const value = lines[i + 1]!.trim();
    if (code === '2' && lines[i - 2]?.trim() === '0' && lines[i - 1]?.trim() === 'SECTION') inEntities = value === 'ENTITIES';
    if (code === '0') keep = !inEntities || value === 'TEXT' || value === 'MTEXT' || value === 'ENDSEC';
    if (code === '0' && value === 'ENDSEC') inEntities = false;
    if (keep) out.push(lines[i]!, lines[i + 1]!);
  }
  return out.join('\n') + '\n';
}

async function open(query: string): Promise<Page> {
  const page = await pages.newPage(SIZE);
  await page.goto(`${pages.url()}/${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  return page;
}

/**
 * Loads the whole drawing and zooms to its extents, then shows its texts
 * alone in that view; answers the screen boxes of its unturned texts.
 */
async function atExtents(page: Page, whole: string, texts: string): Promise<Box[]> {
  return page.evaluate(([whole, texts]) => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    if (hooks.bridge.loadDxf(whole!).status !== 'ok') throw new Error('load failed');
    hooks.bridge.zoomExtents();
    const view = hooks.bridge.view();
    if (hooks.bridge.loadDxf(texts!).status !== 'ok') throw new Error('load failed');
    hooks.bridge.setView(view.scale, view.offsetX, view.offsetY);
    hooks.setOverlay({ crosshair: null });
    hooks.renderSync();
    const scale = hooks.bridge.view().scale;
    const boxes: Box[] = [];
    for (const record of hooks.getDisplayList()) {
      const g = record as Record<string, unknown>;
      if (record.type !== 'Text' || typeof g.text !== 'string' || g.rotation !== 0) continue;
      const words = g.text.replace(/\\P/g, ' ');
      const h = Number(g.height);
      const w = 0.8 * h * [...words].length;
      const alignH = Number(g.alignmentH);
      const alignV = Number(g.alignmentV);
      const x = Number(g.x);
      const y = Number(g.y);
      // Generous: the box holds the word whatever its font's widths.
      const [left, right] = alignH === 1 || alignH === 4 ? [x - w / 2, x + w / 2] : alignH === 2 ? [x - w, x + 0.3 * h] : [x - 0.3 * h, x + w];
      const [bottom, top] = alignV === 3 ? [y - 1.6 * h, y + 0.3 * h] : alignV === 2 ? [y - h, y + h] : [y - 0.5 * h, y + 1.5 * h];
      const a = hooks.bridge.worldToScreen(left, top);
      const b = hooks.bridge.worldToScreen(right, bottom);
      if (h * scale < 1) continue;
      boxes.push({ x0: Math.floor(a.x), y0: Math.floor(a.y), x1: Math.ceil(b.x), y1: Math.ceil(b.y), text: words });
    }
    return boxes;
  }, [whole, texts] as const);
}

/** Pixels inside the box a third or more of the way from the background to full ink. */
function inked(p: Picture, box: Box): number {
  let n = 0;
  for (let y = Math.max(0, box.y0); y < Math.min(p.height, box.y1); y++) {
    for (let x = Math.max(0, box.x0); x < Math.min(p.width, box.x1); x++) {
      const i = (y * p.width + x) * 3;
      let level = 0;
      for (let c = 0; c < 3; c++) level = Math.max(level, (p.bytes[i + c]! - BG[c]!) / (255 - BG[c]!));
      if (level >= 1 / 3) n++;
    }
  }
  return n;
}

describe('title blocks seen whole', () => {
  it.each(TITLE_BLOCKS)('%s seen whole (%s): its words ink as many pixels on WebGL as on Canvas2D', { timeout: 120_000 }, async (file, extents) => {
    const texts = textOnly(readFileSync(join(FIXTURES, file), 'latin1'));
    const whole = extents === 'sheet' ? readFileSync(join(FIXTURES, file), 'latin1') : texts;
    const glPage = await open('');
    expect(await glPage.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe('webgl');
    const boxes = await atExtents(glPage, whole, texts);
    const glPicture = decode(await picture(glPage));
    const cvPage = await open('?renderBackend=canvas');
    await atExtents(cvPage, whole, texts);
    const cvPicture = decode(await picture(cvPage));
    if (process.env.VANTREL_SCREENSHOTS) {
      const name = file.replace(/[\\/]/g, '__');
      writeFileSync(`${process.env.VANTREL_SCREENSHOTS}/${name}-webgl.png`, await glPage.screenshot());
      writeFileSync(`${process.env.VANTREL_SCREENSHOTS}/${name}-canvas.png`, await cvPage.screenshot());
    }
    // Words Canvas2D draws with a dozen pixels of ink or more: legible.
    const words = boxes.map((box) => ({ text: box.text, gl: inked(glPicture, box), cv: inked(cvPicture, box) })).filter((w) => w.cv >= 12);
    expect(words.length, 'legible words').toBeGreaterThan(10);
    const report = words.map((w) => `${w.text}: WebGL ${w.gl} px, Canvas2D ${w.cv} px`).join('; ');
    // All the words' ink within a tenth; no word of 20 pixels or more with
    // a third of its ink gone (a lost stroke), beyond the two fonts' own
    // differences at a few pixels a glyph.
    const gl = words.reduce((sum, w) => sum + w.gl, 0);
    const cv = words.reduce((sum, w) => sum + w.cv, 0);
    expect(Math.abs(gl - cv) / cv, `WebGL ${gl} px, Canvas2D ${cv} px; ${report}`).toBeLessThan(0.1);
    expect(words.filter((w) => w.cv >= 20 && w.gl < (2 / 3) * w.cv).map((w) => w.text), report).toEqual([]);
  });
});

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
// A note turned up by its direction vector (0, 1), hung from its top left:
// turned, its lines run up from (20, 5) and lie right of x = 20.
const TURNED = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  g([[0, 'MTEXT'], [8, '0'], [62, 7], [10, 20], [20, 5], [30, 0], [40, 3], [41, 100], [71, 1], [1, 'HHHHHHHHHH'], [11, 0], [21, 1], [31, 0]]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');
const VIEW = { scale: 10, offsetX: 100, offsetY: 100 };

describe('a multiline text turned by its direction', () => {
  it.each(['', '?renderBackend=canvas'])('is drawn and picked turned (%s)', { timeout: 60_000 }, async (query) => {
    const page = await open(query);
    expect(await loadAtView(page, TURNED, VIEW)).toBe('ok');
    const p = decode(await picture(page));
    // Ink in the turned lines' strip, none where the note would lie flat.
    const row = (y: number) => p.height - VIEW.offsetY - y * VIEW.scale;
    const column = (x: number) => VIEW.offsetX + x * VIEW.scale;
    const strip = { x0: column(20), x1: column(23), y0: row(30), y1: row(7), text: 'turned' };
    const flat = { x0: column(25), x1: column(45), y0: row(5), y1: row(2), text: 'flat' };
    expect(inked(p, strip)).toBeGreaterThan(200);
    expect(inked(p, flat)).toBe(0);
    // A click on the turned strokes picks the note.
    const canvas = (await page.locator('#canvas').boundingBox())!;
    const at = { x: canvas.x + column(21.5), y: canvas.y + row(12) };
    await page.mouse.move(at.x, at.y);
    await page.mouse.click(at.x, at.y);
    expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.selectionCount())).toBe(1);
  });
});

// A feature control frame: position ⌖ of 0.5 at maximum material to datum A,
// at (10, 10), its rows two text heights (2 × 2.5) tall from the middle of
// its first row.
const FRAME = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  g([[0, 'TOLERANCE'], [8, '0'], [62, 7], [10, 10], [20, 10], [30, 0], [1, '{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA']]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

describe('a geometric tolerance from a file', () => {
  it.each(['', '?renderBackend=canvas'])('draws its frames (%s)', { timeout: 60_000 }, async (query) => {
    const page = await open(query);
    expect(await loadAtView(page, FRAME, VIEW)).toBe('ok');
    const p = decode(await picture(page));
    const row = (y: number) => Math.round(p.height - VIEW.offsetY - y * VIEW.scale);
    const column = (x: number) => Math.round(VIEW.offsetX + x * VIEW.scale);
    // The top and bottom edges run the three cells' length; the left edge the row's height.
    const band = (x0: number, x1: number, y0: number, y1: number) => inked(p, { x0, x1, y0, y1, text: '' });
    expect(band(column(11), column(24), row(12.5) - 1, row(12.5) + 2)).toBeGreaterThan(120);
    expect(band(column(11), column(24), row(7.5) - 1, row(7.5) + 2)).toBeGreaterThan(120);
    expect(band(column(10) - 1, column(10) + 2, row(12), row(8))).toBeGreaterThan(35);
    // No code drawn as text where the old box wrote it, above the frame.
    expect(band(column(10), column(30), row(16), row(13))).toBe(0);
  });
});
