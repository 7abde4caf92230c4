// A pan on a sheet with two viewports onto a large model against the same pan
// on the model itself: the built page against the real engine, a generated
// drawing of N entities (200,000 unless given), a layout whose viewports
// show the whole model at 1:13 and a quarter of it at 1:5, whole redraw
// frames (renderSync) with the view moved a pixel each frame. Rounds
// alternate Model and the sheet so load on the machine falls on both alike.
// Run by hand after "npm run build" (a built page kept elsewhere, another
// version to compare with, is served when its folder is given):
//   cd web && npx vite-node ../bench/web-layouts/viewportPan.ts [N] [webgl|canvas] [dist folder]
import { resolve } from 'node:path';
import { bigDxf } from '../bigDrawing';
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { openReadyPage } from '../webPage';

const count = Number(process.argv[2] ?? 200_000);
const backend = (process.argv[3] ?? 'webgl') as 'webgl' | 'canvas';
const dist = process.argv[4];
const FRAMES = 20;
const ROUNDS = 5;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

type Hooks = {
  bridge: {
    setView(s: number, x: number, y: number): void;
    layoutList(): { layouts: { id: number; name: string }[] };
    setLayoutViewport(layout: number, fields: object): { status: string };
  };
  renderSync(): void;
};

const browser = await launch();
try {
  const served = await serveDist({}, dist ? resolve(dist) : undefined);
  try {
    const page = await openReadyPage(browser, served.url, backend);
    await page.setInputFiles('input[type=file][accept=".dxf,.dwg"]', { name: 'big.dxf', mimeType: 'application/dxf', buffer: Buffer.from(bigDxf(count)) });
    await page.waitForFunction(() => [...document.querySelectorAll('#command-history .command-output-item')].some((i) => i.textContent?.startsWith('已打开')), undefined, { timeout: 600_000 });
    await page.click('[data-testid="layout-tab-add"]');
    await page.evaluate(() => {
      const h = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
      const sheet = h.bridge.layoutList().layouts.find((l) => l.name === 'Layout1')!;
      h.bridge.setLayoutViewport(sheet.id, { x: 0, y: 0, width: 150, height: 120, viewCenter: { x: 1000, y: 800 }, scale: 0.075 });
      h.bridge.setLayoutViewport(sheet.id, { x: 160, y: 0, width: 100, height: 120, viewCenter: { x: 500, y: 400 }, scale: 0.2 });
    });
    const frames = (scale: number, x: number, y: number): Promise<number> =>
      page.evaluate(
        ([s, ox, oy, n]) => {
          const h = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
          h.bridge.setView(s!, ox!, oy!);
          h.renderSync();
          const start = performance.now();
          for (let i = 0; i < n!; i++) {
            h.bridge.setView(s!, ox! + (i % 2) * 3, oy!);
            h.renderSync();
          }
          return (performance.now() - start) / n!;
        },
        [scale, x, y, FRAMES],
      );
    const model: number[] = [];
    const sheet: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      await page.click('[data-testid="layout-tab-model"]');
      model.push(await frames(0.5, 100, 750));
      await page.click('[data-testid="layout-tab-layout1"]');
      sheet.push(await frames(4, 100, 700));
    }
    const msPerPanModel = median(model);
    const msPerPanSheet = median(sheet);
    console.log(JSON.stringify({ count, backend, msPerPanModel, msPerPanSheet, ratioSheetToModel: msPerPanSheet / msPerPanModel }, null, 2));
  } finally {
    await served.close();
  }
} finally {
  await browser.close();
}
