// Runs the viewport-overlay benchmark in headless Chromium and prints its
// figures: first the overlays alone on a bare page (1 against 100 viewports),
// then whole redraw frames of the built page against the real engine, on
// Model and on a paper layout with 1 and with 100 viewports.
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-layouts/run.ts
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { openReadyPage } from '../webPage';

const FRAMES = 100;
const ROUNDS = 9;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

const browser = await launch();
try {
  const bare = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  bare.on('pageerror', (error) => console.error(String(error)));
  await bare.setContent('<!doctype html><html><body style="margin:0"></body></html>');
  await bare.addScriptTag({ content: await bundle(join(import.meta.dirname, 'overlaysBenchPage.ts')) });
  await bare.waitForFunction(() => 'benchResult' in window, undefined, { timeout: 600_000 });
  const overlaysAlone = await bare.evaluate(() => (window as unknown as { benchResult: unknown }).benchResult);

  const served = await serveDist({});
  try {
    const page = await openReadyPage(browser, served.url);
    await page.click('[data-testid="layout-tab-add"]');
    // A whole frame: the overlays and the drawing, the view panned a pixel each time, then a layout read.
    const frames = (): Promise<number> =>
      page.evaluate((count) => {
        const h = (window as unknown as { __cad_test_hooks: { bridge: { setView(s: number, x: number, y: number): void }; renderSync(): void } }).__cad_test_hooks;
        const start = performance.now();
        for (let i = 0; i < count; i++) {
          h.bridge.setView(0.5, 300 + (i % 2), 300);
          h.renderSync();
          void document.querySelector('.drawing-area')?.lastElementChild?.getBoundingClientRect().width;
        }
        return (performance.now() - start) / count;
      }, FRAMES);
    const addViewports = (count: number) =>
      page.evaluate((n) => {
        const h = (window as unknown as { __cad_test_hooks: { executeCommand(name: string): unknown } }).__cad_test_hooks;
        for (let i = 0; i < n; i++) h.executeCommand('VIEWPORT');
      }, count);

    const model: number[] = [];
    for (let round = 0; round < ROUNDS; round++) model.push(await frames());
    await page.click('[data-testid="layout-tab-layout1"]');
    const one: number[] = [];
    for (let round = 0; round < ROUNDS; round++) one.push(await frames());
    await addViewports(99);
    const hundred: number[] = [];
    for (let round = 0; round < ROUNDS; round++) hundred.push(await frames());
    const boxes = await page.evaluate(() => document.querySelectorAll('.viewport-entity').length);
    const wholeFrames = {
      msPerFrameModel: median(model),
      msPerFrame1: median(one),
      msPerFrame100: median(hundred),
      ratio100to1: median(hundred) / median(one),
      boxes,
    };
    console.log(JSON.stringify({ overlaysAlone, wholeFrames }, null, 2));
  } finally {
    await served.close();
  }
} finally {
  await browser.close();
}
