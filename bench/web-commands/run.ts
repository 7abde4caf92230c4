// Times the page's layer commands and its clipboard in headless Chromium on
// the built page against the real engine, and prints the figures as JSON.
// Layer commands: LAYON, LAYLOCK and LAYISO with 1,000 and with 100,000
// selected entities of a 100,000-entity drawing on 20 layers, each command
// entered on the command line and followed by one whole redraw frame.
// Clipboard: CLIPCOPY then PASTE of all 100,000 entities against loading the
// same drawing from DXF through the bridge. Medians of a few rounds.
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-commands/run.ts [layers|clipboard]
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { openReadyPage } from '../webPage';

const ENTITIES = 100_000;
const LAYERS = 20;
const ROUNDS = 5;
const CLIPBOARD_ROUNDS = Number(process.env.CLIPBOARD_ROUNDS ?? 5);
const which = process.argv[2];
const wanted = (part: string) => which === undefined || which === part;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

/** A DXF of lines and circles spread over the layers L0 … L19, declared in the layer table. */
function drawingDxf(count: number): string {
  const parts = ['0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n' + (LAYERS + 1) + '\n'];
  parts.push('0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n');
  for (let i = 0; i < LAYERS; i++) parts.push(`0\nLAYER\n2\nL${i}\n70\n0\n62\n${(i % 7) + 1}\n6\nCONTINUOUS\n`);
  parts.push('0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n');
  for (let i = 0; i < count; i++) {
    const x = (i % 500) * 4;
    const y = Math.floor(i / 500) * 4;
    const layer = `L${i % LAYERS}`;
    if (i % 4 === 3) parts.push(`0\nCIRCLE\n8\n${layer}\n10\n${x}\n20\n${y}\n30\n0\n40\n1.5\n`);
    else parts.push(`0\nLINE\n8\n${layer}\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 3}\n21\n${y + 1}\n31\n0\n`);
  }
  parts.push('0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

type PageHooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    getEntitiesByType(type: string): string[];
    selectByIds(ids: string[]): unknown;
    clearSelection(): unknown;
    selectionIds(): string[];
    entityCount(): number;
    layers(): unknown[];
    undo(): unknown;
    zoomExtents(): unknown;
  };
  renderSync(): void;
};

const browser = await launch();
const served = await serveDist({});
try {
  const page = await openReadyPage(browser, served.url);
  const dxf = drawingDxf(ENTITIES);
  await page.evaluate((text) => {
    (window as unknown as { benchDxf: string }).benchDxf = text;
  }, dxf);

  /** Loads the drawing through the bridge; answers the milliseconds of the load alone. */
  const load = () =>
    page.evaluate(() => {
      const w = window as unknown as { __cad_test_hooks: PageHooks; benchDxf: string };
      const h = w.__cad_test_hooks;
      const start = performance.now();
      const answer = h.bridge.loadDxf(w.benchDxf);
      const ms = performance.now() - start;
      if (answer.status !== 'ok') throw new Error(`load failed: ${JSON.stringify(answer)}`);
      h.bridge.zoomExtents();
      h.renderSync();
      return ms;
    });

  /** Selects the first n entities, enters the line on the command line and draws one frame; answers the milliseconds. */
  const timed = (line: string, selected: number, after: string | null) =>
    page.evaluate(
      ([text, n, undoLine]) => {
        const h = (window as unknown as { __cad_test_hooks: PageHooks }).__cad_test_hooks;
        const ids = [...h.bridge.getEntitiesByType('LINE'), ...h.bridge.getEntitiesByType('CIRCLE')].slice(0, n as number);
        h.bridge.clearSelection();
        h.bridge.selectByIds(ids);
        const input = document.querySelector('#command-input') as HTMLInputElement;
        const enter = (value: string) => {
          input.value = value;
          input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        };
        const start = performance.now();
        enter(text as string);
        h.renderSync();
        const ms = performance.now() - start;
        if (undoLine) enter(undoLine as string);
        h.renderSync();
        return ms;
      },
      [line, selected, after] as const,
    );

  await load();
  const shape = await page.evaluate(() => {
    const h = (window as unknown as { __cad_test_hooks: PageHooks }).__cad_test_hooks;
    return { entities: h.bridge.entityCount(), layers: h.bridge.layers().length };
  });

  const layerFigures: Record<string, { ms1000: number; ms100000: number; ratio: number }> = {};
  const layerCommands = [
    ['LAYON', null],
    ['LAYLOCK', 'LAYUNLOCK'],
    ['LAYISO', 'LAYUNISO'],
  ] as const;
  for (const [command, undo] of wanted('layers') ? layerCommands : []) {
    const small: number[] = [];
    const large: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      small.push(await timed(command, 1_000, undo));
      large.push(await timed(command, ENTITIES, undo));
    }
    layerFigures[command] = { ms1000: median(small), ms100000: median(large), ratio: median(large) / median(small) };
  }

  // The clipboard: copy and paste of everything, against loading the drawing again; the paste is undone after each round.
  const loads: number[] = [];
  const copies: number[] = [];
  const pastes: number[] = [];
  const redraws: number[] = [];
  for (let round = 0; round < (wanted('clipboard') ? CLIPBOARD_ROUNDS : 0); round++) {
    loads.push(await load());
    const [copy, paste, redraw, count] = await page.evaluate(() => {
      const h = (window as unknown as { __cad_test_hooks: PageHooks }).__cad_test_hooks;
      h.bridge.selectByIds([...h.bridge.getEntitiesByType('LINE'), ...h.bridge.getEntitiesByType('CIRCLE')]);
      const input = document.querySelector('#command-input') as HTMLInputElement;
      const enter = (value: string) => {
        input.value = value;
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
      };
      const t0 = performance.now();
      enter('CLIPCOPY');
      const t1 = performance.now();
      enter('PASTE');
      const t2 = performance.now();
      h.renderSync();
      const t3 = performance.now();
      const entities = h.bridge.entityCount();
      h.bridge.undo();
      return [t1 - t0, t2 - t1, t3 - t2, entities];
    });
    if (count !== 2 * ENTITIES) throw new Error(`the paste left ${count} entities`);
    copies.push(copy);
    pastes.push(paste);
    redraws.push(redraw);
  }
  const clipboard = {
    msLoadDxf: median(loads),
    msClipcopy: median(copies),
    msPaste: median(pastes),
    ratioCopyPasteToLoad: (median(copies) + median(pastes)) / median(loads),
    msRedrawAfterPaste: median(redraws),
  };
  console.log(JSON.stringify({ drawing: { ...shape, dxfBytes: dxf.length }, layerCommands: layerFigures, clipboard }, null, 2));
} finally {
  await served.close();
  await browser.close();
}
