// Runs the grip benchmark page in headless Chromium and prints its figures.
// Run by hand: cd web && npx vite-node ../bench/grips/run.ts
import { join } from 'node:path';
import { bundle, launch, openCanvasPage } from '../../web/test-pages/browser';

const browser = await launch();
try {
  const page = await openCanvasPage(browser, await bundle(join(import.meta.dirname, 'benchPage.ts')), 1280, 800);
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  console.table(await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult));
} finally {
  await browser.close();
}
