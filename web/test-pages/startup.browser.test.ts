// The built page booting in headless Chromium against the real engine module:
// start-up order, containers, the ready state in both languages, removal of
// old service workers and caches, pointer handling, and a failed engine load.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { CONTAINER_IDS, startupSteps } from '../src/testing/pageShell';
import { servedPages } from './servedPages';

const READY_ZH = 'Quillmar 引擎就绪。输入命令或点击工具栏开始绘图。';
const READY_EN = 'Quillmar engine ready. Type a command or click the toolbar to start drawing.';

type Hooks = {
  executeCommand(name: string, args?: object): Record<string, unknown>;
  bridge: { has(name: string): boolean; pageLayouts(): unknown[]; getSysvarNumber(name: string): number | null; zoomExtents(): unknown };
  overlay(): { crosshair: { x: number; y: number } | null } | null;
  renderSync(): void;
  sysvar(name: string): unknown;
};
declare global {
  interface Window {
    __cad_test_hooks?: Hooks;
    __cad_engine?: { dataVersion(): number; entityCount(): number };
  }
}

const pages = servedPages({
    '/old-sw.js': { type: 'text/javascript', body: "self.addEventListener('fetch', () => {});" },
  });

async function openPage(query = ''): Promise<Page> {
  const page = await pages.newPage({ width: 1280, height: 800 });
  await page.goto(`${pages.url()}/${query}`);
  return page;
}

async function waitReady(page: Page): Promise<void> {
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
}

const stepsTaken = (page: Page) =>
  page.evaluate(() =>
    performance
      .getEntriesByType('mark')
      .filter((mark) => mark.name.startsWith('vantrel:'))
      .map((mark) => mark.name.slice('vantrel:'.length)),
  );

const outputs = (page: Page) =>
  page.$$eval('#command-history .command-output-item', (items) => items.map((item) => item.textContent ?? ''));

describe('the page boots in Chinese', () => {
  it('runs start-up in order, shows the containers and ends ready with the engine answering', async () => {
    const page = await openPage();
    await waitReady(page);

    expect(await stepsTaken(page)).toEqual(startupSteps(true));
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('zh-CN');
    for (const id of CONTAINER_IDS) expect(await page.locator(`#${id}`).count(), id).toBe(1);
    expect(await page.getAttribute('#canvas', 'data-testid')).toBe('canvas');
    expect(await page.locator('.canvas-loading, .canvas-error').count()).toBe(0);
    expect(await page.textContent('#command-prompt-display')).toBe('命令:');
    // WebGL 2 is there (SwiftShader): the page switches without a notice.
    expect(await outputs(page)).toEqual([READY_ZH]);
    expect(await page.evaluate(() => (window.__cad_test_hooks as unknown as { renderBackend(): string }).renderBackend())).toBe('webgl');

    const state = await page.evaluate(() => {
      const hooks = window.__cad_test_hooks!;
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      return {
        tilemode: hooks.executeCommand('GETVAR', { name: 'TILEMODE' }),
        layouts: hooks.bridge.pageLayouts(),
        dataVersion: window.__cad_engine!.dataVersion(),
        ltscale: hooks.sysvar('LTSCALE'),
        canvasSize: [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight],
        pixel: Array.from(canvas.getContext('2d')!.getImageData(5, 5, 1, 1).data.slice(0, 3)),
      };
    });
    expect(state.tilemode).toEqual({ value: 1, mode: 'mspace' });
    expect(state.layouts).toEqual([{ id: 0, name: 'Model', is_model: true, tab_order: 0 }]);
    expect(state.dataVersion).toBeGreaterThanOrEqual(1);
    expect(state.ltscale).toBe(1);
    const [width, height, cssWidth, cssHeight] = state.canvasSize;
    expect([width, height]).toEqual([cssWidth, cssHeight]);
    expect(width).toBeGreaterThan(100);
    expect(state.pixel).toEqual([0x12, 0x12, 0x1c]);
  });

  it('follows the pointer with a crosshair, one position per frame', async () => {
    const page = await openPage('?renderBackend=canvas');
    await waitReady(page);
    const box = (await page.locator('#canvas').boundingBox())!;
    await page.mouse.move(box.x + 40, box.y + 30);
    await page.mouse.move(box.x + 120, box.y + 90);
    await page.waitForFunction(() => window.__cad_test_hooks!.overlay()?.crosshair?.x === 120);
    expect(await page.evaluate(() => window.__cad_test_hooks!.overlay()!.crosshair)).toEqual({ x: 120, y: 90 });
  });

  it('draws a line through the bridge and shows it on the canvas', async (context) => {
    const page = await openPage('?renderBackend=canvas');
    await waitReady(page);
    const able = await page.evaluate(() => {
      const bridge = window.__cad_test_hooks!.bridge;
      return bridge.has('executeCommandString') && (bridge.has('display_list') || bridge.has('display_list_binary'));
    });
    // The engine module cannot add entities or give display lists yet.
    if (!able) context.skip();
    const lit = await page.evaluate(() => {
      const hooks = window.__cad_test_hooks!;
      const added = hooks.executeCommand('LINE', { points: [[0, 0], [100, 100]] });
      hooks.bridge.zoomExtents();
      hooks.renderSync();
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const data = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i]! > 128 || data[i + 1]! > 128 || data[i + 2]! > 128) count++;
      return { added, count };
    });
    expect(lit.added).toEqual({ success: true });
    expect(lit.count).toBeGreaterThan(100);
  });
});

describe('the page boots in English', () => {
  it('with lang=en shows no Chinese text and prints the English ready message', async () => {
    const page = await openPage('?lang=en&renderBackend=canvas');
    await waitReady(page);
    expect(await stepsTaken(page)).toEqual(startupSteps(false));
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('en');
    expect(await outputs(page)).toEqual([READY_EN]);
    const shown = await page.evaluate(() => {
      const attributes = [...document.querySelectorAll('[placeholder], [title], [aria-label]')].flatMap((element) =>
        ['placeholder', 'title', 'aria-label'].map((name) => element.getAttribute(name) ?? ''),
      );
      return [document.body.innerText, document.title, ...attributes].join('\n');
    });
    expect(shown.match(/[\u4e00-\u9fff]+/g)).toBeNull();
    expect(shown).toContain('Command:');
  });

  it('a stored Chinese choice wins over lang=en', async () => {
    const page = await openPage();
    await page.evaluate(() => localStorage.setItem('vantrel.locale', 'zh-CN'));
    await page.goto(`${pages.url()}/?lang=en&renderBackend=canvas`);
    await waitReady(page);
    expect(await outputs(page)).toEqual([READY_ZH]);
  });
});

describe('start-up housekeeping and failure', () => {
  it('removes a service worker and caches left by an earlier version', async () => {
    const page = await openPage('?renderBackend=canvas');
    await waitReady(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.register('/old-sw.js');
      await navigator.serviceWorker.ready;
      await (await caches.open('vantrel-cache-v1')).put('/index.html', new Response('old page'));
    });
    expect(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)).toBe(1);
    await page.reload();
    await waitReady(page);
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistrations()).length === 0 && (await caches.keys()).length === 0);
  });

  it('shows the error box when the engine module cannot be loaded', async () => {
    const page = await pages.newPage({ width: 1280, height: 720 }, true);
    await page.route('**/engine/cad-engine.js', (route) => route.fulfill({ status: 404, body: 'missing' }));
    await page.goto(`${pages.url()}/?renderBackend=canvas`);
    await page.waitForSelector('.canvas-error');
    expect(await page.textContent('.canvas-error')).toBe('引擎加载失败：cannot load /engine/cad-engine.js');
    expect(await page.locator('.canvas-loading').count()).toBe(0);
    expect(await page.evaluate(() => window.__cad_test_hooks === undefined)).toBe(true);
  });
});
