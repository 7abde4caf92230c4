// The built page opened in headless Chromium for the page tests: the real
// engine, the automation hooks, a view of 10 pixels per unit with the world
// origin at canvas (100, 400), and readers of the command line; one browser
// and one served page per test file, no page errors allowed.
import type { Page } from 'playwright-core';
import { servedPages, type ServedPages } from './servedPages';

export type Bridge = {
  setView(scale: number, offsetX: number, offsetY: number): unknown;
  view(): { scale: number; offsetX: number; offsetY: number };
  beginCommand(name: string): { status: string };
  commandState(): { status: string; command?: string; prompt?: string };
};
export type Hooks = {
  bridge: Bridge;
  executeCommand(name: string, args?: object): Record<string, unknown>;
  selectionCount(): number;
  sysvar(name: string): unknown;
  entityCount(): number;
  overlay(): { snap: { x: number; y: number; type: string } | null; grips: unknown[] };
};
const hooks = 'window.__cad_test_hooks';

/** The canvas's page position: the drawing's CSS pixels are offset by it. */
export interface Drawing {
  page: Page;
  /** Page pixels of a world point in the view set up below (10 pixels per unit, world origin at canvas (100, 400)). */
  at(x: number, y: number): { x: number; y: number };
  outputs(): Promise<string[]>;
  prompt(): Promise<string>;
  run<T>(fn: (h: Hooks) => T): Promise<T>;
  /** Types each line into the command-line field and presses Enter after it. */
  enter(...lines: string[]): Promise<void>;
}

export interface OpenOptions {
  /** Runs before the page loads (a stand-in host injected, for one). */
  beforeLoad?(page: Page): Promise<void>;
  /** More address parameters, e.g. "lang=en". */
  query?: string;
  /** The renderer the page draws with: Canvas2D unless given. */
  backend?: 'canvas' | 'webgl';
}

/** Opens the page in the canvas renderer (unless told otherwise) and sets up the test view. */
export async function openDrawing(pages: ServedPages, options: OpenOptions = {}): Promise<Drawing> {
  const page = await pages.newPage({ width: 1280, height: 800 });
  await options.beforeLoad?.(page);
  await page.goto(`${pages.url()}/?renderBackend=${options.backend ?? 'canvas'}${options.query ? `&${options.query}` : ''}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  const box = (await page.locator('#canvas').boundingBox())!;
  const run = <T>(fn: (h: Hooks) => T): Promise<T> =>
    page.evaluate(`(${fn.toString()})(${hooks})`) as Promise<T>;
  await run((h) => h.bridge.setView(10, 100, 400));
  return {
    page,
    at: (x, y) => ({ x: box.x + 100 + x * 10, y: box.y + 400 - y * 10 }),
    outputs: () => page.$$eval('#command-history .command-output-item', (items) => items.map((item) => item.textContent ?? '')),
    prompt: async () => (await page.textContent('#command-prompt-display')) ?? '',
    run,
    async enter(...lines) {
      await page.focus('#command-input');
      for (const line of lines) {
        await page.keyboard.type(line);
        await page.keyboard.press('Enter');
      }
    },
  };
}

/** The colour of a canvas pixel (CSS pixels from the canvas's corner) after drawing a frame at once. */
export async function canvasPixel(d: Drawing, x: number, y: number): Promise<number[]> {
  return d.page.evaluate(
    ([px, py]) => {
      (window as unknown as { __cad_test_hooks: { renderSync(): void } }).__cad_test_hooks.renderSync();
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      return Array.from(canvas.getContext('2d')!.getImageData(px!, py!, 1, 1).data.slice(0, 3));
    },
    [x, y],
  );
}

/** A click of the given button at a page point, the pointer moved there first. */
export async function click(d: Drawing, point: { x: number; y: number }, options: { button?: 'left' | 'right' } = {}): Promise<void> {
  await d.page.mouse.move(point.x, point.y);
  await d.page.mouse.click(point.x, point.y, options);
}

/** Serves the built page (with `extra` files) and starts Chromium for the test file; answers the opener of a fresh drawing. */
export function drawingPages(extra: Parameters<typeof servedPages>[0] = {}): (options?: OpenOptions) => Promise<Drawing> {
  const pages = servedPages(extra);
  return (options) => openDrawing(pages, options);
}
