// A pan moves the kept entity picture and draws only the strips that came
// into view: in headless Chromium the result must match a fresh renderer
// drawing the same view whole.
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bundle, launch, openCanvasPage } from './browser';

type Shown = { kind: 'full' | 'strips' | null; records: number; differing: number; faint: number };
type W = {
  panBy(dx: number, dy: number): Shown;
  zoomTo(scale: number): Shown;
  addXLine(): Shown;
  fixtureDone?: boolean;
};

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launch();
  page = await openCanvasPage(browser, await bundle(join(__dirname, 'canvasPanFixture.ts')), 400, 300);
  await page.waitForFunction(() => (window as unknown as W).fixtureDone === true);
}, 60_000);

afterAll(async () => {
  await browser?.close();
});

const panBy = (dx: number, dy: number) => page.evaluate(([x, y]) => (window as unknown as W).panBy(x!, y!), [dx, dy]);

// Pixels allowed to differ plainly (more than 40 levels), and faintly: the
// anti-aliasing of edges, a few levels apart, in at most 1% of the canvas.
const FEW = 4;
const FAINT = 1200;

describe('Canvas2D pan in Chromium', () => {
  it('pans in steps of whole pixels by drawing strips, matching a whole redraw each time', async () => {
    const steps: [number, number][] = [[13, 0], [0, -17], [25, 9], [-40, -31], [-3, 50], [120, -80], [-399, 0], [7, 299]];
    for (const [dx, dy] of steps) {
      const shown = await panBy(dx, dy);
      expect(shown.kind, `pan (${dx}, ${dy})`).toBe('strips');
      expect(shown.differing, `pan (${dx}, ${dy})`).toBeLessThanOrEqual(FEW);
      expect(shown.faint, `pan (${dx}, ${dy})`).toBeLessThanOrEqual(FAINT);
    }
  });

  it('draws a pan by part of a pixel, by the whole canvas or a zoom whole', async () => {
    for (const [name, shown] of [
      ['part of a pixel', await panBy(2.5, 0)],
      ['the whole width', await panBy(400, 0)],
      ['a zoom', await page.evaluate(() => (window as unknown as W).zoomTo(1.5))],
    ] as const) {
      expect(shown.kind, name).toBe('full');
      expect(shown.differing + shown.faint, name).toBe(0);
    }
    // And a pan after them moves the new picture again.
    const after = await panBy(-30, 12);
    expect(after.kind).toBe('strips');
    expect(after.differing).toBeLessThanOrEqual(FEW);
    expect(after.faint).toBeLessThanOrEqual(FAINT);
  });

  it('draws whole while a line drawn from the view is on the canvas', async () => {
    const added = await page.evaluate(() => (window as unknown as W).addXLine());
    expect(added.kind).toBe('full');
    const shown = await panBy(11, -6);
    expect(shown.kind).toBe('full');
    expect(shown.differing + shown.faint).toBe(0);
  });
});
