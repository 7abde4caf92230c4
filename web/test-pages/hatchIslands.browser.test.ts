// Hatches with islands on the built page, on both back-ends, against the real
// engine: pattern lines stay out of a hole and out of a round island and fill
// the band around them; the style that ignores islands hatches over them, and
// so does its solid fill.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { decode, loadAtView, picture, pixel, type Picture } from './webglPictures';

const SIZE = { width: 1200, height: 400 };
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

const DRAWING = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  // Red: a square with a square hole, style 1 ("outer").
  hatch(1, 'ANSI31', 1, [square(0, 0, 100, 100), square(30, 30, 70, 70)]),
  // Green: a square with a round island, style 0 ("normal").
  hatch(3, 'ANSI31', 0, [square(120, 0, 220, 100), circle(170, 50, 25)]),
  // Blue: a square with a square hole, style 2 ("ignore").
  hatch(5, 'ANSI31', 2, [square(240, 0, 340, 100), square(270, 30, 310, 70)]),
  // Yellow: a solid fill with a square hole, style 2.
  hatch(2, 'SOLID', 2, [square(360, 0, 460, 100), square(390, 30, 430, 70)]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

type Rgb = [number, number, number];
const RED: Rgb = [255, 0, 0];
const GREEN: Rgb = [0, 255, 0];
const BLUE: Rgb = [0, 0, 255];
const YELLOW: Rgb = [255, 255, 0];

/** Whether a pixel carries the colour: its lit channels well up, its dark ones down (a thin line is blended with the background). */
const tinted = (px: number[], colour: Rgb) => colour.every((c, i) => (c > 0 ? px[i]! >= 90 : px[i]! <= 70));

/** The share of the pixels of a world rectangle that carry the colour. */
function share(p: Picture, colour: Rgb, x0: number, y0: number, x1: number, y1: number): number {
  let hits = 0;
  let all = 0;
  for (let sy = Math.ceil(p.height - VIEW.offsetY - y1 * VIEW.scale); sy <= Math.floor(p.height - VIEW.offsetY - y0 * VIEW.scale); sy++) {
    for (let sx = Math.ceil(x0 * VIEW.scale + VIEW.offsetX); sx <= Math.floor(x1 * VIEW.scale + VIEW.offsetX); sx++) {
      all++;
      if (tinted(pixel(p, sx, sy), colour)) hits++;
    }
  }
  return hits / all;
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
  it('keeps pattern lines out of a square hole and a round island, and in the band around them', async () => {
    const p = await drawnPicture(backend);
    // Inside the holes, kept 2 units from their edges (line ends are smoothed over a pixel).
    expect(share(p, RED, 32, 32, 68, 68), 'red in the square hole').toBe(0);
    expect(share(p, GREEN, 170 - 15, 50 - 15, 170 + 15, 50 + 15), 'green in the round island').toBe(0);
    // The bands: lines 6.35 px apart, one pixel wide.
    const bands: [string, Rgb, number, number, number, number][] = [
      ['red left of the hole', RED, 3, 3, 27, 97],
      ['red above the hole', RED, 33, 73, 67, 97],
      ['green left of the island', GREEN, 123, 3, 142, 97],
      ['green right of the island', GREEN, 198, 3, 217, 97],
    ];
    for (const [name, colour, x0, y0, x1, y1] of bands) expect(share(p, colour, x0, y0, x1, y1), name).toBeGreaterThan(0.05);
  });

  it('hatches over the hole where the style ignores islands, lines and fill alike', async () => {
    const p = await drawnPicture(backend);
    expect(share(p, BLUE, 272, 32, 308, 68), 'blue lines in the ignored hole').toBeGreaterThan(0.05);
    expect(share(p, BLUE, 243, 3, 267, 97), 'blue lines in the band').toBeGreaterThan(0.05);
    expect(share(p, YELLOW, 392, 32, 428, 68), 'yellow fill in the ignored hole').toBeGreaterThan(0.95);
  });
});
