// Times steps of the interactive loop on the built page in headless Chromium
// against the real engine, on a drawing of 1,000 lines and on one of
// 1,000,000, and prints the figures as JSON. Each step is driven as a user
// drives it (the command line's Enter, a mouse press and release on the
// canvas, the Escape key) and timed with the redraw frame that follows it:
// - LIST of one picked line, then the engine's Enter;
// - CIRCLE with a typed centre and radius (undone afterwards, untimed);
// - an Escape in the middle of a LINE.
// A step that changes nothing must not reload the picture, and a new circle
// comes as a one-record delta, so each large figure should stay within 1.5
// times the small one. For scale, `wholeReloadMs` is what one reload of the
// whole display list costs at each size (the cost every such step paid when
// a step that changed nothing still raised the data version).
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-interactive/run.ts
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { openReadyPage } from '../webPage';

const SIZES = [1_000, Number(process.env.LARGE ?? 1_000_000)];
const ROUNDS = Number(process.env.ROUNDS ?? 7);
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

type Step = 'list' | 'circle' | 'escape' | 'wholeReload';

const browser = await launch();
const served = await serveDist({});
try {
  const page = await openReadyPage(browser, served.url);
  const figures: Record<string, Record<Step, number> & { entities: number; loadMs: number }> = {};
  for (const size of SIZES) {
    // The drawing: rows of short lines 4 units apart; line 0 runs from (0, 0) to (3, 1).
    const loadMs = await page.evaluate((count) => {
      const parts = ['0\nSECTION\n2\nENTITIES\n'];
      for (let i = 0; i < count; i++) {
        const x = (i % 1000) * 4;
        const y = Math.floor(i / 1000) * 4;
        parts.push(`0\nLINE\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 3}\n21\n${y + 1}\n31\n0\n`);
      }
      parts.push('0\nENDSEC\n0\nEOF\n');
      const h = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
      const start = performance.now();
      const answer = h.bridge.loadDxf(parts.join(''));
      if (answer.status !== 'ok') throw new Error(`load failed: ${JSON.stringify(answer)}`);
      h.bridge.invalidateDisplayCache();
      h.bridge.setView(20, 100, 400);
      h.renderSync();
      return performance.now() - start;
    }, size);
    const times: Record<Step, number[]> = { list: [], circle: [], escape: [], wholeReload: [] };
    for (let round = 0; round < ROUNDS; round++) {
      const round_ = await page.evaluate(() => {
        const h = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
        const input = document.querySelector('#command-input') as HTMLInputElement;
        const canvas = document.getElementById('canvas') as HTMLCanvasElement;
        const enter = (value: string) => {
          input.value = value;
          input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        };
        const escape = () => input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
        // A press and release at a world point of the view (20 pixels a unit, origin at canvas (100, 400)).
        const pick = (x: number, y: number) => {
          const box = canvas.getBoundingClientRect();
          const at = { clientX: box.left + 100 + x * 20, clientY: box.top + 400 - y * 20, button: 0, bubbles: true };
          canvas.dispatchEvent(new MouseEvent('mousemove', at));
          canvas.dispatchEvent(new MouseEvent('mousedown', at));
          window.dispatchEvent(new MouseEvent('mouseup', at));
        };
        const timed = (step: () => void) => {
          const start = performance.now();
          step();
          h.renderSync();
          return performance.now() - start;
        };
        const version = h.bridge.dataVersion();
        // LIST lists on the engine's Enter (the empty text): the page's Enter
        // key reaches a running command as a right click, which LIST leaves alone.
        let report = '';
        const list = timed(() => {
          enter('LIST');
          pick(1.5, 0.5);
          report = h.bridge.enterText('').message ?? '';
        });
        if (!report.includes('长度')) throw new Error(`LIST listed nothing: ${report}`);
        if (h.bridge.dataVersion() !== version) throw new Error('LIST changed the data version');
        const circle = timed(() => {
          enter('CIRCLE');
          enter('10,10');
          enter('1');
        });
        if (h.bridge.dataVersion() === version) throw new Error('CIRCLE drew nothing');
        enter('LINE');
        enter('20,20');
        const escapeMs = timed(escape);
        if (h.bridge.commandState().status !== 'idle') throw new Error('Escape left the command running');
        h.bridge.undo();
        h.renderSync();
        // The frame's cache key does not change, so the list is asked for as a frame with a new version asks.
        const wholeReload = timed(() => {
          h.bridge.invalidateDisplayCache();
          h.bridge.displayList();
        });
        return { list, circle, escape: escapeMs, wholeReload };
      });
      for (const step of Object.keys(times) as Step[]) times[step].push(round_[step]);
    }
    const entities = await page.evaluate(() => (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks.bridge.entityCount());
    figures[String(size)] = {
      entities,
      loadMs,
      list: median(times.list),
      circle: median(times.circle),
      escape: median(times.escape),
      wholeReload: median(times.wholeReload),
    };
  }
  const [small, large] = SIZES.map((size) => figures[String(size)]!);
  const ratio = (step: Step) => large![step] / small![step];
  console.log(
    JSON.stringify(
      {
        rounds: ROUNDS,
        msAt1000: small,
        msAtLarge: large,
        ratiosLargeTo1000: { list: ratio('list'), circle: ratio('circle'), escape: ratio('escape'), wholeReload: ratio('wholeReload') },
        wholeReloadToListAtLarge: large!.wholeReload / large!.list,
      },
      null,
      2,
    ),
  );
} finally {
  await served.close();
  await browser.close();
}

type Hooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    invalidateDisplayCache(): void;
    setView(scale: number, offsetX: number, offsetY: number): unknown;
    dataVersion(): number;
    commandState(): { status: string };
    entityCount(): number;
    undo(): unknown;
    displayList(): unknown[];
    enterText(text: string): { message?: string };
  };
  renderSync(): void;
};
