// Pixels the Canvas2D renderer draws in headless Chromium, read back from the
// canvas and from a screenshot of the page.
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bundle, launch, openCanvasPage } from './browser';

type Rgb = [number, number, number];
const hex = (c: string): Rgb => [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16)) as Rgb;
const near = (a: Rgb, b: Rgb, tolerance = 24) => a.every((v, i) => Math.abs(v - (b[i] ?? 0)) <= tolerance);

// Chosen points (CSS pixels, y down) and the colour each must show.
const expectations: [string, number, number, string][] = [
  ['background', 5, 5, '#12121c'],
  ['red line', 100, 280, '#ff0000'],
  ['black circle shown white', 140, 150, '#ffffff'],
  ['selected line in the selection colour', 100, 50, '#00e5ff'],
  ['solid hatch fill', 260, 240, '#00ff00'],
  ['far xline reaches across the canvas', 395, 180, '#ffff00'],
  ['clipped block content inside its clip', 340, 140, '#0000ff'],
  ['clipped block content cut outside its clip', 240, 140, '#12121c'],
  ['grip', 350, 50, '#00e5ff'],
];

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launch();
  page = await openCanvasPage(browser, await bundle(join(__dirname, 'canvasFixture.ts')), 400, 300);
  await page.waitForFunction(() => (window as unknown as { fixtureDone?: boolean }).fixtureDone === true);
}, 60_000);

afterAll(async () => {
  await browser?.close();
});

async function canvasPixel(x: number, y: number): Promise<Rgb> {
  return page.evaluate(
    ([px, py]) => {
      const canvas = document.getElementById('drawing') as HTMLCanvasElement;
      const data = canvas.getContext('2d')!.getImageData(px!, py!, 1, 1).data;
      return [data[0], data[1], data[2]] as [number, number, number];
    },
    [x, y],
  );
}

describe('Canvas2D renderer in Chromium', () => {
  it('draws the canvas at device pixel ratio 1', async () => {
    const size = await page.evaluate(() => {
      const c = document.getElementById('drawing') as HTMLCanvasElement;
      return [c.width, c.height, window.devicePixelRatio];
    });
    expect(size).toEqual([400, 300, 1]);
  });

  it.each(expectations)('%s at (%i, %i) is %s', async (_name, x, y, colour) => {
    const pixel = await canvasPixel(x, y);
    expect(near(pixel, hex(colour)), `got rgb(${pixel.join(', ')})`).toBe(true);
  });

  it('draws the text in its white', async () => {
    const lit = await page.evaluate(() => {
      const canvas = document.getElementById('drawing') as HTMLCanvasElement;
      const data = canvas.getContext('2d')!.getImageData(20, 222, 150, 20).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i]! > 200 && data[i + 1]! > 200 && data[i + 2]! > 200) count++;
      return count;
    });
    expect(lit).toBeGreaterThan(100);
  });

  it('the screenshot shows the same pixels', async () => {
    const png = await page.screenshot({ type: 'png' });
    writeFileSync(join(tmpdir(), 'vantrel-canvas-fixture.png'), png);
    const decoded = await page.evaluate(
      async ([data, points]) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.width;
        c.height = image.height;
        const ctx = c.getContext('2d')!;
        ctx.drawImage(image, 0, 0);
        return (points as [number, number][]).map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)));
      },
      [png.toString('base64'), expectations.map(([, x, y]) => [x, y])] as const,
    );
    decoded.forEach((pixel, i) => {
      const [name, , , colour] = expectations[i]!;
      expect(near(pixel as Rgb, hex(colour)), `${name}: got rgb(${pixel.join(', ')})`).toBe(true);
    });
  });
});
