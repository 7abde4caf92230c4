// Hatches with islands on the built page, on both back-ends, against the real
// engine: pattern lines and solid fills stay out of a square hole and out of a
// round island and cover the band around them; the style that ignores islands
// covers them too. Every probe must lie on the canvas, so a view that puts the
// drawing off it fails instead of finding nothing.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { decode, loadAtView, picture, pixel, type Picture } from './webglPictures';

const SIZE = { width: 1500, height: 800 };
// World units; (0, 0) 20 px in from the lower left at 2 px per unit.
const VIEW = { scale: 2, offsetX: 20.5, offsetY: 20.5 };

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
const square = (x0: number, y0: number, x1: number, y1: number) =>
  g([[92, 2], [72, 0], [73, 1], [93, 4], [10, x0], [20, y0], [10, x1], [20, y0], [10, x1], [20, y1], [10, x0], [20, y1], [97, 0]]);
const circle = (cx: number, cy: number, r: number) => g([[92, 0], [93, 1], [72, 2], [10, cx], [20, cy], [40, r], [50, 0], [51, 360], [73, 1], [97, 0]]);
// ANSI31 as files carry it: 45°, the next line 3.175 away (6.35 px here).
const ANSI31 = g([[77, 0], [78, 1], [53, 45], [43, 0], [44, 0], [45, -2.2450640303], [46, 2.2450640303], [79, 0]]);
const hatch = (colour: number, pattern: string, style: number, loops: string[]) =>
  [
    g([[0, 'HATCH'], [8, '0'], [62, colour], [10, 0], [20, 0], [30, 0], [210, 0], [220, 0], [230, 1], [2, pattern], [70, pattern === 'SOLID' ? 1 : 0], [71, 0], [91, loops.length]]),
    ...loops,
    g([[75, style], [76, 1]]),
    ...(pattern === 'SOLID' ? [] : [g([[52, 0], [41, 1]]), ANSI31]),
    g([[98, 0]]),
  ].join('\n');

type Rgb = [number, number, number];
type Rect = [number, number, number, number];

/** One hatch of the drawing, and where the picture must and must not show its colour (world rectangles kept 2 units off the edges). */
interface Case {
  name: string;
  colour: number;
  rgb: Rgb;
  pattern: 'ANSI31' | 'SOLID';
  style: number;
  loops: string[];
  /** Where nothing of the hatch may show. */
  open: Rect[];
  /** Where it must show. */
  hatched: Rect[];
}

/** The band and the hole of a 100-unit square at (x, y) with a 40-unit square hole in its middle. */
const squareHole = (x: number, y: number) => ({
  loops: [square(x, y, x + 100, y + 100), square(x + 30, y + 30, x + 70, y + 70)],
  hole: [x + 32, y + 32, x + 68, y + 68] as Rect,
  band: [[x + 3, y + 3, x + 27, y + 97], [x + 33, y + 73, x + 67, y + 97]] as Rect[],
});
/** The band and the island of a 100-unit square at (x, y) with a circle of radius 25 in its middle. */
const roundIsland = (x: number, y: number) => ({
  loops: [square(x, y, x + 100, y + 100), circle(x + 50, y + 50, 25)],
  hole: [x + 35, y + 35, x + 65, y + 65] as Rect,
  band: [[x + 3, y + 3, x + 22, y + 97], [x + 78, y + 3, x + 97, y + 97]] as Rect[],
});

// Pattern hatches on the lower row, solid fills on the upper one; the third of
// each row ignores its island (style 2), the others leave it open.
const CASES: Case[] = (() => {
  const a = squareHole(0, 0);
  const b = roundIsland(120, 0);
  const c = squareHole(240, 0);
  const d = squareHole(0, 120);
  const e = roundIsland(120, 120);
  const f = squareHole(240, 120);
  return [
    { name: 'pattern round a square hole (style 1)', colour: 1, rgb: [255, 0, 0], pattern: 'ANSI31', style: 1, loops: a.loops, open: [a.hole], hatched: a.band },
    { name: 'pattern round a round island (style 0)', colour: 3, rgb: [0, 255, 0], pattern: 'ANSI31', style: 0, loops: b.loops, open: [b.hole], hatched: b.band },
    { name: 'pattern over its ignored island (style 2)', colour: 5, rgb: [0, 0, 255], pattern: 'ANSI31', style: 2, loops: c.loops, open: [], hatched: [c.hole, ...c.band] },
    { name: 'solid round a square hole (style 1)', colour: 6, rgb: [255, 0, 255], pattern: 'SOLID', style: 1, loops: d.loops, open: [d.hole], hatched: d.band },
    { name: 'solid round a round island (style 0)', colour: 4, rgb: [0, 255, 255], pattern: 'SOLID', style: 0, loops: e.loops, open: [e.hole], hatched: e.band },
    { name: 'solid over its ignored island (style 2)', colour: 2, rgb: [255, 255, 0], pattern: 'SOLID', style: 2, loops: f.loops, open: [], hatched: [f.hole, ...f.band] },
  ];
})();

const DRAWING = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  ...CASES.map((c) => hatch(c.colour, c.pattern, c.style, c.loops)),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

/** Whether a pixel carries the colour: its lit channels well up, its dark ones down (a thin line is blended with the background). */
const tinted = (px: number[], colour: Rgb) => colour.every((c, i) => (c > 0 ? px[i]! >= 90 : px[i]! <= 70));

/** The share of the pixels of a world rectangle that carry the colour; the rectangle must lie on the canvas. */
function share(p: Picture, colour: Rgb, [x0, y0, x1, y1]: Rect): number {
  const left = Math.ceil(x0 * VIEW.scale + VIEW.offsetX);
  const right = Math.floor(x1 * VIEW.scale + VIEW.offsetX);
  const top = Math.ceil(p.height - VIEW.offsetY - y1 * VIEW.scale);
  const bottom = Math.floor(p.height - VIEW.offsetY - y0 * VIEW.scale);
  if (left < 0 || top < 0 || right >= p.width || bottom >= p.height || left > right || top > bottom) {
    throw new Error(`probe (${x0}, ${y0})–(${x1}, ${y1}) is not on the ${p.width}×${p.height} canvas`);
  }
  let hits = 0;
  for (let sy = top; sy <= bottom; sy++) for (let sx = left; sx <= right; sx++) if (tinted(pixel(p, sx, sy), colour)) hits++;
  return hits / ((right - left + 1) * (bottom - top + 1));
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

describe.each(['webgl', 'canvas'] as const)('hatch islands on the %s back-end', (backend) => {
  it('leaves islands open where the style keeps them and covers them where it ignores them, lines and fills alike', async () => {
    const p = await drawnPicture(backend);
    for (const c of CASES) {
      // Pattern lines 6.35 px apart and a pixel wide light a tenth to a fifth of a band; a fill lights all of it.
      const least = c.pattern === 'SOLID' ? 0.95 : 0.05;
      for (const rect of c.open) expect(share(p, c.rgb, rect), `${c.name}: inside the island`).toBe(0);
      for (const rect of c.hatched) expect(share(p, c.rgb, rect), `${c.name}: (${rect.join(', ')})`).toBeGreaterThan(least);
    }
  });
});
