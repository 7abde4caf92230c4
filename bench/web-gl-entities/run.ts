// Runs the WebGL entity back-end benchmark page in headless Chromium (WebGL 2
// on SwiftShader) and prints its figures. Needs the built page (npm run build).
// Run by hand: cd web && npx vite-node ../bench/web-gl-entities/run.ts [lines|triangulation|hatches|text ...]
// (the figures named, or all).
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';

const served = await serveDist({
  '/bench.html': { type: 'text/html; charset=utf-8', body: '<!doctype html><html><body style="margin:0"><script src="/bench.js"></script></body></html>' },
  '/bench.js': { type: 'text/javascript', body: await bundle(join(import.meta.dirname, 'benchPage.ts')) },
});
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  const only = process.argv.slice(2).join(',');
  await page.goto(`${served.url}/bench.html${only ? `?only=${only}` : ''}`);
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  const result = await page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult);
  console.log(JSON.stringify(result, null, 2));
} finally {
  await browser.close();
  await served.close();
}
