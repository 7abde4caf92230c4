// Files as other programs write them, opened through the page's file chooser
// and drawn by the Canvas2D renderer: a layer of colour 0 shows its lines in
// their own colours, and a 3D face shows its visible edges, not a fill.
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const SAMPLES = join(__dirname, '..', '..', 'packages', 'cad-wasm', 'tests', 'data', 'other-programs');

/** Opens a file the way the user does (OPEN, then the file chooser), then sets the test view again. */
async function openFile(d: Drawing, name: string): Promise<void> {
  const chooser = d.page.waitForEvent('filechooser');
  await d.enter('OPEN');
  await (await chooser).setFiles(join(SAMPLES, name));
  await d.page.waitForFunction(() => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith('已打开') ?? false);
  // The page zooms to extents once more 80 ms after an open; the test view goes after it.
  await d.page.waitForTimeout(120);
  await d.run((h) => h.bridge.setView(10, 100, 400));
}

/** The brightest red, green and blue within two pixels of a world point on the canvas (10 px a unit, origin at (100, 400)). */
function brightestNear(d: Drawing, x: number, y: number): Promise<number[]> {
  return d.page.evaluate(
    ([px, py]) => {
      (window as unknown as { __cad_test_hooks: { renderSync(): void } }).__cad_test_hooks.renderSync();
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const dpr = window.devicePixelRatio || 1;
      const data = canvas.getContext('2d')!.getImageData(Math.round((px! - 2) * dpr), Math.round((py! - 2) * dpr), 5, 5).data;
      const best = [0, 0, 0];
      for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 3; c++) best[c] = Math.max(best[c]!, data[i + c]!);
      return best;
    },
    [100 + x * 10, 400 - y * 10],
  );
}

// The background is (18, 18, 28); a one-pixel line between two pixel rows lights each about half.
const inked = (rgb: number[]) => Math.max(...rgb) > 80;

describe('files from other programs on the canvas', () => {
  it('a layer of colour 0 shows its lines: its own white, its own red, ByLayer in the default white', async () => {
    const d = await openDrawing();
    await openFile(d, 'layer_colour_zero.dxf');
    expect((await d.outputs())[0]).toBe('已打开 layer_colour_zero.dxf（4 个实体，显示 3）');
    const [white, red, byLayer] = [await brightestNear(d, 5, 0), await brightestNear(d, 5, 5), await brightestNear(d, 5, 10)];
    expect(white.every((v) => v > 80), `white: ${white.join(', ')}`).toBe(true);
    expect(red[0]).toBeGreaterThan(80);
    expect(red[1]).toBeLessThan(40);
    expect(byLayer.every((v) => v > 80), `ByLayer: ${byLayer.join(', ')}`).toBe(true);
    expect(inked(await brightestNear(d, 5, 50))).toBe(false);
  });

  it('a 3D face draws its visible edges and neither its hidden edge nor a fill', async () => {
    const d = await openDrawing();
    await openFile(d, 'face_invisible_edge.dxf');
    expect(inked(await brightestNear(d, 5, 0))).toBe(true);
    expect(inked(await brightestNear(d, 10, 5))).toBe(true);
    expect(inked(await brightestNear(d, 0, 5))).toBe(true);
    expect(inked(await brightestNear(d, 5, 10))).toBe(false);
    expect(inked(await brightestNear(d, 5, 5))).toBe(false);
    // The triangle: its three edges, its inside empty.
    expect(inked(await brightestNear(d, 25, 0))).toBe(true);
    expect(inked(await brightestNear(d, 25, 3))).toBe(false);
  });
});
