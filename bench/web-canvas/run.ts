// Runs the Canvas2D benchmark page in headless Chromium and prints its figures.
// Run by hand: cd web && npx vite-node ../bench/web-canvas/run.ts
import { join } from 'node:path';
import { bundle, launch, openCanvasPage } from '../../web/test-pages/browser';

const browser = await launch();
try {
  const page = await openCanvasPage(browser, await bundle(join(import.meta.dirname, 'benchPage.ts')), 1920, 1080);
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 300_000 });
  const result = await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult);
  console.log(JSON.stringify(result, null, 2));
} finally {
  await browser.close();
}
