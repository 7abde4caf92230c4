// Block references on the built page in headless Chromium against the real
// engine module, driven by real mouse and keyboard events: Escape in the
// block editor puts the block back as it was, and an inverted clip shows the
// block outside its boundary instead of inside.
import { describe, expect, it } from 'vitest';
import { canvasPixel, click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

/** Whether the canvas shows a drawn line at a world point (on the test view: 10 pixels per unit, origin at (100, 400)). */
async function drawnAt(d: Drawing, x: number, y: number): Promise<boolean> {
  // The crosshair's box under the pointer would hide what lies there.
  const away = d.at(60, 35);
  await d.page.mouse.move(away.x, away.y);
  const [r, g, b] = await canvasPixel(d, 100 + x * 10, 400 - y * 10);
  return Math.min(r!, g!, b!) > 100;
}

/** Whether the block's line shows at x = 1, 5 and 9. */
async function blockLineShown(d: Drawing): Promise<boolean[]> {
  return [await drawnAt(d, 1, 0), await drawnAt(d, 5, 0), await drawnAt(d, 9, 0)];
}

/** A line from (0, 0) to (10, 0) made into a block whose reference stands at the origin. */
async function blockOfOneLine(d: Drawing): Promise<void> {
  await d.run((h) => void h.executeCommand('LINE', { points: [[0, 0], [10, 0]] }));
  await d.run((h) => void h.bridge.beginCommand('BLOCK'));
  await click(d, d.at(0, 0));
  await click(d, d.at(5, 0));
  await click(d, d.at(5, 0), { button: 'right' });
  expect(await d.run((h) => h.bridge.commandState().status)).toBe('idle');
  expect(await blockLineShown(d)).toEqual([true, true, true]);
}

describe('the block editor on the page', () => {
  it('Escape takes back what was drawn into the block, and every reference shows the block as before', async () => {
    const d = await openDrawing();
    await blockOfOneLine(d);
    await d.enter('BEDIT');
    await click(d, d.at(0, 0));
    expect(await d.prompt()).toContain('Block editor [UnnamedBlock]');
    await click(d, d.at(0, 5));
    await click(d, d.at(10, 5));
    expect(await drawnAt(d, 5, 5)).toBe(true);

    await d.page.keyboard.press('Escape');
    expect((await d.outputs())[0]).toBe('命令已取消');
    expect(await d.run((h) => h.bridge.commandState().status)).toBe('idle');
    expect(await drawnAt(d, 5, 5)).toBe(false);
    expect(await blockLineShown(d)).toEqual([true, true, true]);
  });
});

describe('clipped block references on the page', () => {
  it('shows the block inside a rectangular clip, and outside it once the clip is inverted', async () => {
    const d = await openDrawing();
    await blockOfOneLine(d);
    await d.enter('XCLIP');
    await click(d, d.at(0, 0));
    // Typed corners: object tracking, holding the line's end from BLOCK's base
    // point, may align clicks near the line onto it
    // (packages/cad-wasm/tests/engine_pointer_test.cpp).
    await d.enter('NR', '3,-2', '7,2');
    expect(await d.run((h) => h.bridge.commandState().status)).toBe('idle');
    expect(await blockLineShown(d)).toEqual([false, true, false]);

    await d.enter('XCLIP');
    // On the part of the line the clip still shows: a reference is chosen by what it draws.
    await click(d, d.at(5, 0));
    await d.enter('I');
    expect(await blockLineShown(d)).toEqual([true, false, true]);
  });
});
