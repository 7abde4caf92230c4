// Text zoomed far in on the WebGL back-end, on the built page in headless
// Chromium: a glyph shown many times larger than the atlas holds it keeps a
// straight slanted edge (no texel staircase) and follows the outline Canvas2D
// draws at that size.
import { writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { BG, decode, loadAtView, picture, type Picture } from './webglPictures';

type W = { __cad_test_hooks: { renderBackend(): string; webglStats(): { hybridCount: number; textGlyphs: number } | null } };

const SIZE = { width: 1200, height: 900 };
const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
// One slash, 1 unit high, shown at 800 px per unit: one atlas pixel (1/64 em) covers 12.5 screen pixels.
const DXF = [g([[0, 'SECTION'], [2, 'ENTITIES']]), g([[0, 'TEXT'], [8, '0'], [62, 7], [10, 0], [20, 0], [30, 0], [40, 1], [1, '/']]), g([[0, 'ENDSEC'], [0, 'EOF']])].join('\n');
const VIEW = { scale: 800, offsetX: 200, offsetY: 200 };

const pages = servedPages();

async function slashPage(query = ''): Promise<Page> {
  const page = await pages.newPage(SIZE);
  await page.goto(`${pages.url()}/${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  expect(await loadAtView(page, DXF, VIEW)).toBe('ok');
  return page;
}

/** How far a pixel is from the background towards white, 0-1. */
function inkLevel(p: Picture, x: number, y: number): number {
  const i = (y * p.width + x) * 3;
  let level = 0;
  for (let c = 0; c < 3; c++) level = Math.max(level, (p.bytes[i + c]! - BG[c]!) / (255 - BG[c]!));
  return Math.min(1, Math.max(0, level));
}

/** Where each row's ink first reaches half its level right of `from`, in sub-pixel x, or null for a row without ink. */
function leftEdges(p: Picture, from: number): (number | null)[] {
  const edges: (number | null)[] = [];
  for (let y = 0; y < p.height; y++) {
    let edge: number | null = null;
    let before = inkLevel(p, from, y);
    for (let x = from + 1; x < p.width; x++) {
      const level = inkLevel(p, x, y);
      if (before < 0.5 && level >= 0.5) {
        edge = x - 1 + (0.5 - before) / (level - before);
        break;
      }
      before = level;
    }
    edges.push(edge);
  }
  return edges;
}

/** The rows both pictures ink, trimmed by a fifth at either end (away from the stroke's caps). */
function middleRows(a: (number | null)[], b: (number | null)[]): number[] {
  const rows = a.map((_, y) => y).filter((y) => a[y] !== null && b[y] !== null);
  const cut = Math.floor(rows.length / 5);
  return rows.slice(cut, rows.length - cut);
}

/** The largest distance of the edge points from their least-squares line x = k y + c. */
function wobble(edges: (number | null)[], rows: number[]): number {
  const n = rows.length;
  const sy = rows.reduce((s, y) => s + y, 0);
  const sx = rows.reduce((s, y) => s + edges[y]!, 0);
  const syy = rows.reduce((s, y) => s + y * y, 0);
  const sxy = rows.reduce((s, y) => s + y * edges[y]!, 0);
  const k = (n * sxy - sy * sx) / (n * syy - sy * sy);
  const c = (sx - k * sy) / n;
  return Math.max(...rows.map((y) => Math.abs(edges[y]! - (k * y + c))));
}

describe('text zoomed far in on the WebGL back-end', () => {
  it('keeps a straight slanted edge where each atlas pixel covers 12.5 screen pixels, as Canvas2D draws it', { timeout: 120_000 }, async () => {
    const glPage = await slashPage();
    expect(await glPage.evaluate(() => (window as unknown as W).__cad_test_hooks.renderBackend())).toBe('webgl');
    const s = (await glPage.evaluate(() => (window as unknown as W).__cad_test_hooks.webglStats()))!;
    expect(s.textGlyphs).toBe(1);
    expect(s.hybridCount).toBe(0);
    const glPic = decode(await picture(glPage));
    const cvPic = decode(await picture(await slashPage('?renderBackend=canvas')));
    if (process.env.VANTREL_SCREENSHOTS) writeFileSync(`${process.env.VANTREL_SCREENSHOTS}/text-zoomed-webgl.png`, await glPage.screenshot());
    // The scan starts right of the insertion point's marker.
    const gl = leftEdges(glPic, VIEW.offsetX + 20);
    const cv = leftEdges(cvPic, VIEW.offsetX + 20);

    const rows = middleRows(gl, cv);
    expect(rows.length, 'rows of the slash on both pictures').toBeGreaterThan(150);
    const glWobble = wobble(gl, rows);
    const cvWobble = wobble(cv, rows);
    const apart = Math.max(...rows.map((y) => Math.abs(gl[y]! - cv[y]!)));
    const report = `edge off its line: WebGL ${glWobble.toFixed(2)} px, Canvas2D ${cvWobble.toFixed(2)} px; WebGL from Canvas2D up to ${apart.toFixed(2)} px over ${rows.length} rows`;
    // A staircase of 12.5-pixel texels leaves steps of several pixels.
    expect(glWobble, report).toBeLessThan(1.2);
    expect(apart, report).toBeLessThan(4);
  });
});
