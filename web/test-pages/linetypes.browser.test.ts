// Linetypes on the built page, on both back-ends, against the real engine: a
// centre line (a long and a short dash) and a hidden line with its own
// linetype scale show their dashes and gaps where the drawing's linetype
// table puts them; an invisible line shows nowhere; every copy of a 3 × 2
// array reference shows. Every probe must lie on the canvas.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { decode, loadAtView, picture, pixel, type Picture } from './webglPictures';

const SIZE = { width: 1500, height: 800 };
// World units; (0, 0) 20 px in from the lower left at 2 px per unit.
const VIEW = { scale: 2, offsetX: 20.5, offsetY: 20.5 };

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
const ltype = (name: string, dashes: number[]) =>
  g([[0, 'LTYPE'], [2, name], [70, 0], [3, name], [72, 65], [73, dashes.length], [40, dashes.reduce((a, b) => a + Math.abs(b), 0)], ...dashes.map((d): [number, number] => [49, d])]);
const line = (colour: number, linetype: string, extra: [number, string | number][], x0: number, y: number, x1: number) =>
  g([[0, 'LINE'], [8, '0'], [6, linetype], [62, colour], ...extra, [10, x0], [20, y], [11, x1], [21, y]]);

// CENTER: dash 20, gap 5, dash 5, gap 5 (35 a repeat); HIDDEN: dash 5, gap 2.5, at the line's scale 2.
const DRAWING = [
  g([[0, 'SECTION'], [2, 'HEADER'], [9, '$LTSCALE'], [40, 1], [0, 'ENDSEC']]),
  g([[0, 'SECTION'], [2, 'TABLES'], [0, 'TABLE'], [2, 'LTYPE'], [70, 2]]),
  ltype('CENTER', [20, -5, 5, -5]),
  ltype('HIDDEN', [5, -2.5]),
  g([[0, 'ENDTAB'], [0, 'ENDSEC']]),
  g([[0, 'SECTION'], [2, 'BLOCKS'], [0, 'BLOCK'], [8, '0'], [2, 'TICK'], [70, 0], [10, 0], [20, 0]]),
  g([[0, 'LINE'], [8, '0'], [62, 5], [10, 0], [20, 0], [11, 10], [21, 0]]),
  g([[0, 'ENDBLK'], [0, 'ENDSEC']]),
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  line(1, 'center', [], 0, 20, 200),
  line(3, 'HIDDEN', [[48, 2]], 0, 50, 200),
  line(6, 'CONTINUOUS', [[60, 1]], 0, 80, 200),
  g([[0, 'INSERT'], [8, '0'], [2, 'TICK'], [10, 300], [20, 20], [70, 3], [71, 2], [44, 30], [45, 40]]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

type Rgb = [number, number, number];
const RED: Rgb = [255, 0, 0];
const GREEN: Rgb = [0, 255, 0];
const MAGENTA: Rgb = [255, 0, 255];
const BLUE: Rgb = [0, 0, 255];

/** Whether a pixel carries the colour: its lit channels well up, its dark ones down (a thin line is blended with the background). */
const tinted = (px: number[], colour: Rgb) => colour.every((c, i) => (c > 0 ? px[i]! >= 90 : px[i]! <= 70));

/** Whether the colour shows within a pixel of the world point, which must lie on the canvas. */
function shows(p: Picture, colour: Rgb, x: number, y: number): boolean {
  const sx = Math.round(x * VIEW.scale + VIEW.offsetX);
  const sy = Math.round(p.height - VIEW.offsetY - y * VIEW.scale);
  if (sx < 1 || sy < 1 || sx >= p.width - 1 || sy >= p.height - 1) throw new Error(`probe (${x}, ${y}) is not on the ${p.width}×${p.height} canvas`);
  for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) if (tinted(pixel(p, sx + dx, sy + dy), colour)) return true;
  return false;
}

const pages = servedPages();

async function drawnPicture(backend: 'webgl' | 'canvas'): Promise<Picture> {
  const page: Page = await pages.newPage(SIZE);
  await page.goto(`${pages.url()}/${backend === 'canvas' ? '?renderBackend=canvas' : ''}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  expect(await page.evaluate(() => (window as unknown as { __cad_test_hooks: { renderBackend(): string } }).__cad_test_hooks.renderBackend())).toBe(backend);
  expect(await loadAtView(page, DRAWING, VIEW)).toBe('ok');
  return decode(await picture(page));
}

describe.each(['webgl', 'canvas'] as const)('linetypes on the %s back-end', (backend) => {
  it('draws the dashes and gaps of a centre line and a hidden line, no invisible line, and every copy of an array', async () => {
    const p = await drawnPicture(backend);
    // Centre line: long dashes on 0-20, 35-55, short ones on 25-30, 60-65; gaps between.
    for (const x of [10, 45, 27.5, 62.5, 150]) expect(shows(p, RED, x, 20), `centre line dash at x ${x}`).toBe(true);
    for (const x of [22.5, 32.5, 57.5, 67.5]) expect(shows(p, RED, x, 20), `centre line gap at x ${x}`).toBe(false);
    // Hidden line at scale 2: dashes on 0-10, 15-25, ...; gaps on 10-15, 25-30, ...
    for (const x of [5, 20, 35, 95]) expect(shows(p, GREEN, x, 50), `hidden line dash at x ${x}`).toBe(true);
    for (const x of [12.5, 27.5, 42.5, 102.5]) expect(shows(p, GREEN, x, 50), `hidden line gap at x ${x}`).toBe(false);
    for (const x of [10, 50, 100, 150]) expect(shows(p, MAGENTA, x, 80), `invisible line at x ${x}`).toBe(false);
    // The array: three columns 30 apart, two rows 40 apart, each a tick 10 long.
    for (const column of [0, 1, 2])
      for (const row of [0, 1]) expect(shows(p, BLUE, 305 + 30 * column, 20 + 40 * row), `copy in column ${column}, row ${row}`).toBe(true);
    expect(shows(p, BLUE, 305 + 30 * 3, 20), 'no fourth column').toBe(false);
    expect(shows(p, BLUE, 305, 20 + 40 * 2), 'no third row').toBe(false);
  });
});
