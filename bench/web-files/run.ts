// Document switching and file opening on the built page, in headless Chromium
// against the real engine, each against the engine work it stands on in the
// same page and run; and the base64 encoding of DWG bytes for the host.
// Run by hand after "npm run build": cd web && npx vite-node ../bench/web-files/run.ts [switch|open|base64]
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { bundle, launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { bigDxf } from '../bigDrawing';

const ENTITIES = 200_000;
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

type Bridge = {
  saveDxfToString(): string;
  loadDxf(text: string): unknown;
  addLine(x1: number, y1: number, x2: number, y2: number): string;
  entityCount(): number;
};

/** Opens a file through the page's hidden input; answers the milliseconds from the file chosen to the "已打开" line. */
async function openThroughInput(page: Page, name: string, text: string): Promise<number> {
  await page.evaluate(() => {
    const input = document.querySelector('input[type=file][accept=".dxf,.dwg"]')!;
    const w = window as unknown as { openStart: number; openEnd: number };
    w.openEnd = 0;
    input.addEventListener('change', () => void (w.openStart = performance.now()), { capture: true, once: true });
    const history = document.getElementById('command-history')!;
    const observer = new MutationObserver(() => {
      if (history.firstElementChild?.textContent?.startsWith('已打开')) {
        w.openEnd = performance.now();
        observer.disconnect();
      }
    });
    observer.observe(history, { childList: true, subtree: true, characterData: true });
  });
  // A busy machine can take longer than the default 30 s to hand the page a large file.
  await page.setInputFiles(HIDDEN_INPUT, { name, mimeType: 'application/dxf', buffer: Buffer.from(text) }, { timeout: 600_000 });
  await page.waitForFunction(() => (window as unknown as { openEnd: number }).openEnd > 0, undefined, { timeout: 600_000 });
  // Let the re-zoom 80 ms after an open pass before anything is timed.
  await page.waitForTimeout(200);
  return page.evaluate(() => {
    const w = window as unknown as { openStart: number; openEnd: number };
    return w.openEnd - w.openStart;
  });
}

/** Milliseconds of a function run in the page, with the hooks' bridge as its argument. */
function timed(page: Page, body: string): Promise<number> {
  return page.evaluate(`(() => { const bridge = window.__cad_test_hooks.bridge; const t0 = performance.now(); ${body}; return performance.now() - t0; })()`) as Promise<number>;
}

async function openPage(url: string): Promise<Page> {
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  page.on('close', () => void browser.close());
  await page.goto(`${url}/?renderBackend=canvas`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  return page;
}

async function switchBench(url: string, rounds: number) {
  const page = await openPage(url);
  await openThroughInput(page, 'a.dxf', bigDxf(ENTITIES, 0));
  await openThroughInput(page, 'b.dxf', bigDxf(ENTITIES, 5000));
  const clickTab = (n: number) => `document.querySelector('.mdi-tab:nth-child(${n}) .mdi-tab-title').click()`;
  const afterEdit: number[] = [];
  const back: number[] = [];
  const saveAndLoad: number[] = [];
  const loadOnly: number[] = [];
  // Tabs: 1 Drawing1, 2 a.dxf, 3 b.dxf (active).
  for (let round = 0; round < rounds; round++) {
    saveAndLoad.push(await timed(page, 'const text = bridge.saveDxfToString(); bridge.loadDxf(text)'));
    await page.evaluate('window.__benchText = window.__cad_test_hooks.bridge.saveDxfToString()');
    loadOnly.push(await timed(page, 'bridge.loadDxf(window.__benchText)'));
    await page.evaluate('delete window.__benchText');
    // An edit in b, then a switch to a: b is written, a is loaded.
    await page.evaluate(`window.__cad_test_hooks.bridge.addLine(0, 0, ${round + 1}, 1)`);
    afterEdit.push(await timed(page, clickTab(2)));
    // Back to b without touching a: a's text is kept, b is loaded.
    back.push(await timed(page, clickTab(3)));
  }
  const entities = await page.evaluate(() => (window as unknown as { __cad_test_hooks: { bridge: Bridge } }).__cad_test_hooks.bridge.entityCount());
  await page.close();
  return {
    entities,
    rounds,
    switchAfterEditMs: median(afterEdit),
    saveDxfPlusLoadDxfMs: median(saveAndLoad),
    switchAfterEditRatio: median(afterEdit) / median(saveAndLoad),
    switchBackWithoutEditMs: median(back),
    loadDxfMs: median(loadOnly),
    switchBackRatio: median(back) / median(loadOnly),
  };
}

async function openBench(url: string, rounds: number) {
  const text = bigDxf(ENTITIES, 0);
  const opened: number[] = [];
  const loaded: number[] = [];
  const readAsText: number[] = [];
  const readAsBytes: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const page = await openPage(url);
    opened.push(await openThroughInput(page, 'big.dxf', text));
    await page.evaluate((t) => void ((window as unknown as { __benchText: string }).__benchText = t), text);
    loaded.push(await timed(page, 'bridge.loadDxf(window.__benchText)'));
    // The file's read as the open did it before it looked for a code page
    // (File.text) and as it does now (bytes, checked and decoded as UTF-8).
    const reads = await page.evaluate(async (t) => {
      const file = new File([t], 'big.dxf');
      const time = async (read: () => Promise<unknown>) => {
        const t0 = performance.now();
        await read();
        return performance.now() - t0;
      };
      const asText = await time(() => file.text());
      const asBytes = await time(async () => new TextDecoder('utf-8', { fatal: true }).decode(new Uint8Array(await file.arrayBuffer())));
      return { asText, asBytes };
    }, text);
    readAsText.push(reads.asText);
    readAsBytes.push(reads.asBytes);
    await page.close();
  }
  const asBefore = median(opened) - median(readAsBytes) + median(readAsText);
  return {
    entities: ENTITIES,
    rounds,
    openThroughInputMs: median(opened),
    loadDxfMs: median(loaded),
    ratio: median(opened) / median(loaded),
    fileTextMs: median(readAsText),
    utf8BytesMs: median(readAsBytes),
    openAgainstReadAsTextRatio: median(opened) / asBefore,
  };
}

async function base64Bench(rounds: number) {
  const script = await bundle(join(import.meta.dirname, 'base64BenchPage.ts'));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><html><body></body></html>');
    await page.addScriptTag({ content: script });
    return await page.evaluate((n) => (window as unknown as { runBase64Bench(rounds: number): unknown }).runBase64Bench(n), rounds);
  } finally {
    await browser.close();
  }
}

const which = process.argv[2];
const wanted = (name: string) => which === undefined || which === name;
const served = await serveDist();
try {
  if (wanted('switch')) console.log(JSON.stringify({ switch: await switchBench(served.url, 9) }, null, 2));
  if (wanted('open')) console.log(JSON.stringify({ open: await openBench(served.url, 3) }, null, 2));
  if (wanted('base64')) console.log(JSON.stringify({ base64: await base64Bench(5) }, null, 2));
} finally {
  await served.close();
}
