// Runs the Canvas2D, canvas input and command-line benchmark pages in headless Chromium and prints their figures.
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-canvas/run.ts
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { bundle, launch, openCanvasPage } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';

const waitResult = async (page: Page) => {
  await page.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  return page.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult);
};

/** The renderer over a stand-in engine. */
async function rendererBench(browser: Browser): Promise<unknown> {
  const page = await openCanvasPage(browser, await bundle(join(import.meta.dirname, 'benchPage.ts')), 1920, 1080);
  return waitResult(page);
}

/** Canvas input over the real engine, served beside the built page. */
async function inputBench(browser: Browser): Promise<unknown> {
  const script = await bundle(join(import.meta.dirname, 'inputBenchPage.ts'));
  const served = await serveDist({
    '/input-bench.html': {
      type: 'text/html; charset=utf-8',
      body:
        '<!doctype html><html><body style="margin:0;overflow:hidden">' +
        '<div style="position:relative;width:1920px;height:1040px"><canvas id="canvas" style="display:block;width:100%;height:100%"></canvas></div>' +
        '<div id="command-line-container"></div></body></html>',
    },
    '/input-bench.js': { type: 'text/javascript; charset=utf-8', body: script },
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 });
    page.on('pageerror', (error) => console.error(String(error)));
    await page.goto(`${served.url}/input-bench.html?renderBackend=canvas`);
    await page.addScriptTag({ url: '/input-bench.js' });
    return await waitResult(page);
  } finally {
    await served.close();
  }
}

/** The command line's output list after 100 and after 100,000 prints. */
async function commandLineBench(browser: Browser): Promise<unknown> {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  await page.setContent('<!doctype html><html><body><div id="command-line-container"></div></body></html>');
  await page.addScriptTag({ content: await bundle(join(import.meta.dirname, 'commandLineBenchPage.ts')) });
  return waitResult(page);
}

const browser = await launch();
try {
  const which = process.argv[2];
  const wanted = (name: string) => which === undefined || which === name;
  if (wanted('renderer')) console.log(JSON.stringify({ renderer: await rendererBench(browser) }, null, 2));
  if (wanted('input')) console.log(JSON.stringify({ input: await inputBench(browser) }, null, 2));
  if (wanted('commandline')) console.log(JSON.stringify({ commandLine: await commandLineBench(browser) }, null, 2));
} finally {
  await browser.close();
}
