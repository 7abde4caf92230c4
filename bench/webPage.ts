// The page as the browser benchmarks start from it: the built page served
// locally, in the Canvas2D renderer unless another is asked for, once its
// first deferred redraw is done.
import type { Browser, Page } from 'playwright-core';

export async function openReadyPage(browser: Browser, url: string, backend: 'canvas' | 'webgl' = 'canvas'): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => console.error(String(error)));
  await page.goto(`${url}/?renderBackend=${backend}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  return page;
}
