// Runs the linetype dialog's ".lin" loading benchmark in headless Chromium and prints its figures.
// Run by hand: cd web && npx vite-node ../bench/web-ui/runLinetypeLoad.ts
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';

const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  await page.setContent('<!doctype html><html><body></body></html>');
  // The page's own style sheets, so rows are laid out as on the page.
  for (const sheet of ['app.css', 'dialogFrame.css', 'styleDialogs.css']) {
    await page.addStyleTag({ path: join(import.meta.dirname, '../../web/src/styles', sheet) });
  }
  await page.addScriptTag({ content: await bundle(join(import.meta.dirname, 'linetypeLoadBenchPage.ts')) });
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  console.log(JSON.stringify(await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult), null, 2));
} finally {
  await browser.close();
}
