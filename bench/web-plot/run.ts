// SVG and PDF export of a 100,000-entity drawing (lines, circles, arcs and
// polylines) on the built page in headless Chromium, each against the
// bridge's fetch of the same display list in the same page and run.
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-plot/run.ts
import { join } from 'node:path';
import { bundle, launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { openReadyPage } from '../webPage';

const ENTITIES = 100_000;
const ROUNDS = 5;

function drawingDxf(count: number): string {
  const parts = ['0\nSECTION\n2\nENTITIES\n'];
  for (let i = 0; i < count; i++) {
    const x = (i % 400) * 5;
    const y = Math.floor(i / 400) * 5;
    switch (i % 4) {
      case 0:
        parts.push(`0\nLINE\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 3}\n21\n${y + 2}\n31\n0\n`);
        break;
      case 1:
        parts.push(`0\nCIRCLE\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n40\n1.5\n`);
        break;
      case 2:
        parts.push(`0\nARC\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n40\n2\n50\n30\n51\n200\n`);
        break;
      default:
        parts.push(`0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n${x}\n20\n${y}\n10\n${x + 2}\n20\n${y}\n10\n${x + 2}\n20\n${y + 2}\n`);
    }
  }
  parts.push('0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

const browser = await launch();
const served = await serveDist({});
try {
  const page = await openReadyPage(browser, served.url);
  await page.addScriptTag({ content: await bundle(join(import.meta.dirname, 'plotBenchEntry.ts')) });
  const figures = await page.evaluate(
    ({ text, rounds }) => {
      type Bridge = { loadDxf(text: string): unknown; displayList(): unknown[]; invalidateDisplayCache(): void; entityCount(): number };
      type Plot = { exportSVG(e: unknown[]): string; exportPdfText(e: unknown[]): string };
      const w = window as unknown as {
        __cad_test_hooks: { bridge: Bridge };
        benchPlot: { PlotEngine: new () => Plot; getEntitiesForPlot(bridge: Bridge): unknown[] };
      };
      const bridge = w.__cad_test_hooks.bridge;
      bridge.loadDxf(text);
      const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
      const time = (run: () => unknown) => {
        const start = performance.now();
        run();
        return performance.now() - start;
      };
      const fetches: number[] = [];
      const svgs: number[] = [];
      const pdfs: number[] = [];
      let sizes = { svg: 0, pdf: 0 };
      const plot = new w.benchPlot.PlotEngine();
      for (let round = 0; round < rounds; round++) {
        bridge.invalidateDisplayCache();
        fetches.push(time(() => bridge.displayList()));
        const entities = w.benchPlot.getEntitiesForPlot(bridge);
        svgs.push(time(() => (sizes.svg = plot.exportSVG(entities).length)));
        pdfs.push(time(() => (sizes.pdf = plot.exportPdfText(entities).length)));
      }
      return {
        entities: bridge.entityCount(),
        displayListFetchMs: median(fetches),
        svgMs: median(svgs),
        pdfMs: median(pdfs),
        svgToFetch: median(svgs) / median(fetches),
        pdfToFetch: median(pdfs) / median(fetches),
        svgBytes: sizes.svg,
        pdfBytes: sizes.pdf,
      };
    },
    { text: drawingDxf(ENTITIES), rounds: ROUNDS },
  );
  console.log(JSON.stringify(figures, null, 2));
} finally {
  await served.close();
  await browser.close();
}
