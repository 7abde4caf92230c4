// A dimension from another program's file on the built page in headless
// Chromium against the real engine: an angular dimension whose geometry
// block holds its arc is drawn from that block, as the file has it (the
// arc, not a straight line, and not a picture of the page's own), on both
// back-ends.
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { decode, loadAtView, picture, pixel, type Picture } from './webglPictures';

const pages = servedPages();
// 10 pixels per unit, the world origin 100 px in from the lower left, whole
// units at pixel centres.
const VIEW = { scale: 10, offsetX: 100.5, offsetY: 100.5 };

const pairs = (list: [number, string | number][]): string => list.map(([code, value]) => `${code}\n${value}\n`).join('');

/**
 * An angle of 90° at the origin: its block draws the legs out to 10 and the
 * arc of radius 10 between them; its own definition point lies at radius
 * 20, where a picture made from the dimension's own codes would put the arc.
 */
const FILE =
  pairs([[0, 'SECTION'], [2, 'BLOCKS'], [0, 'BLOCK'], [8, '0'], [2, '*D1'], [70, 1], [10, 0], [20, 0], [30, 0], [3, '*D1']]) +
  pairs([[0, 'ARC'], [8, '0'], [62, 0], [10, 0], [20, 0], [30, 0], [40, 10], [50, 0], [51, 90]]) +
  pairs([[0, 'LINE'], [8, '0'], [62, 0], [10, 0], [20, 0], [11, 10], [21, 0]]) +
  pairs([[0, 'LINE'], [8, '0'], [62, 0], [10, 0], [20, 0], [11, 0], [21, 10]]) +
  pairs([[0, 'ENDBLK'], [0, 'ENDSEC'], [0, 'SECTION'], [2, 'ENTITIES']]) +
  pairs([[0, 'DIMENSION'], [8, '0'], [100, 'AcDbEntity'], [100, 'AcDbDimension'], [2, '*D1']]) +
  pairs([[10, 14.142], [20, 14.142], [30, 0], [11, 30], [21, 30], [31, 0], [70, 37], [1, ' ']]) +
  pairs([[100, 'AcDb3PointAngularDimension'], [13, 10], [23, 0], [33, 0], [14, 0], [24, 10], [34, 0], [15, 0], [25, 0], [35, 0]]) +
  pairs([[0, 'ENDSEC'], [0, 'EOF']]);

/** Whether the picture shows ink within a pixel of each world point (lines are antialiased). */
function inkAt(p: Picture, points: [number, number][]): boolean[] {
  return points.map(([x, y]) => {
    const sx = Math.floor(VIEW.offsetX + x * VIEW.scale);
    const sy = Math.floor(p.height - VIEW.offsetY - y * VIEW.scale);
    let inked = false;
    // White ink: the axes and the grid under it are no such light grey.
    for (let dx = -1; dx <= 1; dx++) for (let dy = -1; dy <= 1; dy++) inked ||= Math.min(...pixel(p, sx + dx, sy + dy)) > 100;
    return inked;
  });
}

async function drawn(query: string, backend: string): Promise<Picture> {
  const page = await pages.newPage({ width: 800, height: 600 });
  await page.goto(`${pages.url()}/${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  expect(await page.evaluate(() => (window as unknown as { __cad_test_hooks: { renderBackend(): string } }).__cad_test_hooks.renderBackend())).toBe(backend);
  expect(await loadAtView(page, FILE, VIEW)).toBe('ok');
  return decode(await picture(page));
}

// On the arc of the block (45° and 30° at radius 10), on its legs, then on
// the chord a straight line would draw and on the arc the page's own picture
// would draw at radius 20.
const ON_ARC: [number, number][] = [
  [7.071, 7.071],
  [8.66, 5],
  [5, 0],
  [0, 5],
];
const OFF_ARC: [number, number][] = [
  [5, 5],
  [14.142, 14.142],
  [17.32, 10],
];

describe('a dimension drawn from its file block', () => {
  for (const [backend, query] of [
    ['canvas', '?renderBackend=canvas'],
    ['webgl', ''],
  ] as const) {
    it(`shows the arc its block holds (${backend})`, async () => {
      const p = await drawn(query, backend);
      expect(inkAt(p, ON_ARC)).toEqual(ON_ARC.map(() => true));
      expect(inkAt(p, OFF_ARC)).toEqual(OFF_ARC.map(() => false));
    });
  }
});
