// Grip squares in headless Chromium: a selection small enough to be painted
// on the overlay and one large enough to come from the kept picture show the
// same pixels, whole pixels of the grips' own colours with no blended edges.
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { GRIPS_KEPT_FROM } from '../src/render/canvas/gripPicture';
import { bundle, launch, openCanvasPage } from './browser';
import type { GripPaintings } from './gripsFixture';

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launch();
  page = await openCanvasPage(browser, await bundle(join(__dirname, 'gripsFixture.ts')), 100, 100);
}, 60_000);

afterAll(async () => {
  await browser?.close();
});

describe('grip squares in Chromium', () => {
  it.each([1, 2, 1.5, 1.25])('are the same painted on the overlay and from the kept picture, at device pixel ratio %s', async (dpr) => {
    const result = await page.evaluate(
      ([ratio, count]) => (window as unknown as { paintBoth(d: number, n: number): GripPaintings }).paintBoth(ratio!, count!),
      [dpr, GRIPS_KEPT_FROM * 3],
    );
    expect(result.painted).toBeGreaterThan(1000);
    expect(result).toMatchObject({ differing: 0, blended: 0 });
  });
});
