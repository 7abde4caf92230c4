// Runs the side panels' benchmark in headless Chromium and prints its figures.
// Run by hand: cd web && npx vite-node ../bench/web-ui/runPanels.ts
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';

const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  await page.setContent('<!doctype html><html><body></body></html>');
  // The page's own style sheet, so rows are laid out as on the page.
  await page.addStyleTag({ path: join(import.meta.dirname, '../../web/src/styles/app.css') });
  await page.addScriptTag({ content: await bundle(join(import.meta.dirname, 'panelsBenchPage.ts')) });
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  console.log(JSON.stringify(await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult), null, 2));
} finally {
  await browser.close();
}
