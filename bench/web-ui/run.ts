// Runs the status bar benchmark in headless Chromium and prints its figures;
// then moves the pointer over the built page 1,000 times and counts the status
// bar's rebuilds (there must be none).
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-ui/run.ts
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';

const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 200 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  await page.setContent('<!doctype html><html><body></body></html>');
  await page.addScriptTag({ content: await bundle(join(import.meta.dirname, 'statusBarBenchPage.ts')) });
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  const statusBar = await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult);

  const served = await serveDist({});
  try {
    const app = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
    await app.goto(`${served.url}/?renderBackend=canvas`);
    await app.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    // The bar's children are replaced on a rebuild: count the replacements.
    await app.evaluate(() => {
      (window as unknown as { barRebuilds: number }).barRebuilds = 0;
      new MutationObserver((records) => {
        if (records.some((r) => r.target === document.getElementById('status-bar') && r.addedNodes.length > 0)) {
          (window as unknown as { barRebuilds: number }).barRebuilds++;
        }
      }).observe(document.getElementById('status-bar')!, { childList: true });
    });
    for (let i = 0; i < 1_000; i++) await app.mouse.move(300 + (i % 600), 150 + (i % 400));
    await app.waitForTimeout(100);
    const page2 = await app.evaluate(() => ({
      coords: document.getElementById('status-coords')?.textContent,
      rebuildsOnPointerMoves: (window as unknown as { barRebuilds: number }).barRebuilds,
    }));
    console.log(JSON.stringify({ statusBar, page: page2 }, null, 2));
  } finally {
    await served.close();
  }
} finally {
  await browser.close();
}
