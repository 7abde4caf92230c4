// The status bar alone in headless Chromium: the colour swatches as the
// browser paints them, and coordinates, zoom and space mode replaced in place
// while state changes rebuild the bar.
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bundle, launch } from './browser';

let browser: Browser;
let script: string;

beforeAll(async () => {
  browser = await launch();
  script = await bundle(join(__dirname, 'statusBarFixture.ts'));
});
afterAll(async () => browser?.close());

async function statusPage(): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1280, height: 200 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => {
    throw error;
  });
  await page.setContent('<!doctype html><html><body></body></html>');
  await page.addScriptTag({ content: script });
  await page.evaluate(() => ((window as unknown as { bar: unknown }).bar = window.statusBarFixture.make()));
  return page;
}

type Bar = import('../src/ui/statusBar/StatusBar').StatusBar;
const onBar = <T>(page: Page, fn: (bar: Bar) => T): Promise<T> =>
  page.evaluate(`(${fn.toString()})(window.bar)`) as Promise<T>;

describe('the status bar in the browser', () => {
  it.each([
    ['7', 'ACI 7', 'rgb(255, 255, 255)'],
    ['40', 'ACI 40', 'rgb(74, 217, 38)'],
    ['ByBlock', 'ByBlock', 'rgba(0, 0, 0, 0)'],
    ['#12ab34', '#12ab34', 'rgb(18, 171, 52)'],
  ])('paints the colour %s as %s with the swatch %s', async (value, text, swatch) => {
    const page = await statusPage();
    await page.evaluate((v) => (window as unknown as { bar: Bar }).bar.setCurrentColor(v), value);
    expect(await page.textContent('.status-color-text')).toBe(text);
    expect(await page.$eval('.status-color-swatch', (el) => getComputedStyle(el).backgroundColor)).toBe(swatch);
    await page.close();
  });

  it('paints ByLayer as a chequer and starts from the initial texts', async () => {
    const page = await statusPage();
    expect(await page.$eval('.status-color-swatch', (el) => getComputedStyle(el).backgroundImage)).toMatch(/conic-gradient/);
    expect(await page.textContent('#status-coords')).toBe('X: 0.0000  Y: 0.0000');
    expect(await page.$$eval('.status-indicator', (els) => els.map((el) => el.textContent).join(''))).toBe('●○○○●');
    expect(await page.textContent('.status-zoom')).toBe('100%');
    expect(await page.textContent('.status-space')).toBe('MSPACE');
    await page.close();
  });

  it('replaces coordinates, zoom and space mode in place, and rebuilds for a toggle or a current property', async () => {
    const page = await statusPage();
    await page.evaluate(() => ((document.querySelector('.status-toggle') as HTMLElement & { kept?: boolean }).kept = true));
    const rebuildsBefore = await onBar(page, (bar) => bar.rebuilds);
    await onBar(page, (bar) => {
      bar.updateCoords(1.5, -2);
      bar.updateZoom(0.5);
      bar.updateSpaceMode('PSPACE');
    });
    expect(await page.textContent('#status-coords')).toBe('X: 1.5000  Y: -2.0000');
    expect(await page.textContent('.status-zoom')).toBe('50%');
    expect(await page.textContent('.status-space')).toBe('PSPACE');
    expect(await onBar(page, (bar) => bar.rebuilds)).toBe(rebuildsBefore);
    expect(await page.evaluate(() => (document.querySelector('.status-toggle') as HTMLElement & { kept?: boolean }).kept)).toBe(true);

    await onBar(page, (bar) => bar.updateToggleState('polar', true));
    expect(await onBar(page, (bar) => bar.rebuilds)).toBe(rebuildsBefore + 1);
    expect(await page.textContent('.status-polar-angle')).toBe('0.0°');
    // The rebuilt bar keeps what was replaced in place.
    expect(await page.textContent('#status-coords')).toBe('X: 1.5000  Y: -2.0000');
    expect(await onBar(page, (bar) => bar.getState())).toMatchObject({ cursorX: 1.5, cursorY: -2, zoom: 0.5, spaceMode: 'PSPACE', polarEnabled: true });
    await page.close();
  });
});
