// Shared by the page tests and the canvas benchmark: bundles a page script
// and opens it in Debian's headless Chromium at device pixel ratio 1.
import { build } from 'esbuild';
import { chromium, type Browser, type Page } from 'playwright-core';

export const CHROMIUM = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';

export async function bundle(entry: string): Promise<string> {
  const result = await build({ entryPoints: [entry], bundle: true, write: false, format: 'iife', target: 'es2022' });
  return result.outputFiles[0]?.text ?? '';
}

/** Playwright gives every launch a fresh profile of its own. */
export async function launch(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      // WebGL 2 on the CPU: the GPU layers' page tests draw through it.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
  });
}

/** A page holding one canvas of the given CSS size, with the script run in it. */
export async function openCanvasPage(browser: Browser, script: string, width: number, height: number): Promise<Page> {
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => {
    throw error;
  });
  await page.setContent(
    `<!doctype html><html><body style="margin:0;overflow:hidden">` +
      `<canvas id="drawing" style="display:block;width:${width}px;height:${height}px"></canvas></body></html>`,
  );
  await page.addScriptTag({ content: script });
  return page;
}
