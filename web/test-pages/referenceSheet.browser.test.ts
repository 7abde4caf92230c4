// A drawing made only of one block reference (a mirrored symbol from
// LibreCAD's library) opened on the built page in headless Chromium against
// the real engine: the first view and ZOOM E show all it draws, a click on
// one of its drawn lines selects the reference with its grips, and a click
// in the empty room inside it selects nothing.
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const SYMBOL = join(__dirname, '..', '..', '..', 'shared', 'fixtures', 'dxf', 'debian-librecad', 'library', 'elektro', 'opto', 've16.dxf');
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';
// What the reference draws: its block spans x from -5 to 23 and y from 0 to
// 15 (its arcs counted as whole circles); inserted at (21, 0) with x scale
// -1, it covers x from -2 to 26.
const DRAWN = { minX: -2, minY: 0, maxX: 26, maxY: 15 };

type View = { scale: number; offsetX: number; offsetY: number };

async function view(d: Drawing): Promise<View> {
  return d.run((h) => h.bridge.view() as View);
}

/** Page pixels of a world point in the page's current view. */
async function pageAt(d: Drawing, x: number, y: number): Promise<{ x: number; y: number }> {
  const v = await view(d);
  const box = (await d.page.locator('#canvas').boundingBox())!;
  return { x: box.x + v.offsetX + x * v.scale, y: box.y + v.offsetY - y * v.scale };
}

/** Whether the world box lies inside the canvas in the current view. */
async function wholeBoxShown(d: Drawing): Promise<boolean> {
  const box = (await d.page.locator('#canvas').boundingBox())!;
  const low = await pageAt(d, DRAWN.minX, DRAWN.minY);
  const high = await pageAt(d, DRAWN.maxX, DRAWN.maxY);
  return low.x >= box.x && high.x <= box.x + box.width && high.y >= box.y && low.y <= box.y + box.height;
}

async function openSymbol(d: Drawing): Promise<void> {
  await d.page.setInputFiles(HIDDEN_INPUT, SYMBOL);
  await d.page.waitForFunction(() =>
    [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith('已打开')),
  );
}

describe('a drawing drawn through one block reference', () => {
  it('ZOOM E shows everything the reference draws, not just its insertion point', async () => {
    const d = await openDrawing();
    await openSymbol(d);
    await d.run((h) => h.bridge.setView(1, 0, 0));
    await d.enter('ZOOM E');
    expect(await wholeBoxShown(d)).toBe(true);
    // 28 units across most of a canvas over a thousand pixels wide.
    expect((await view(d)).scale).toBeGreaterThan(10);
  });

  it('a click on a drawn line selects the reference and shows its grips; a click inside it on nothing does not', async () => {
    const d = await openDrawing();
    await openSymbol(d);
    await d.enter('ZOOM E');
    // The block's line x = 13 from y = 0 to 7.5 lands at x = 8.
    await click(d, await pageAt(d, 8, 3));
    expect(await d.run((h) => h.selectionCount())).toBe(1);
    expect((await d.run((h) => h.overlay().grips)).length).toBeGreaterThan(0);

    await d.page.keyboard.press('Escape');
    expect(await d.run((h) => h.selectionCount())).toBe(0);
    // Between the block's two frames, 1.5 units from its nearest line.
    await click(d, await pageAt(d, 11, 14));
    expect(await d.run((h) => h.selectionCount())).toBe(0);
  });
});
