// The strips alone in headless Chromium, on a page without the engine: the
// status bar's colour swatches as the browser paints them, its coordinates,
// zoom and space mode replaced in place while state changes rebuild it; the
// menu bar's menus changed at run time; the context menu's custom entries.
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bundle, launch } from './browser';

let browser: Browser;
let script: string;

beforeAll(async () => {
  browser = await launch();
  script = await bundle(join(__dirname, 'stripsFixture.ts'));
});
afterAll(async () => browser?.close());

async function blankPage(): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1280, height: 600 }, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => {
    throw error;
  });
  await page.setContent('<!doctype html><html><body style="margin:0"></body></html>');
  await page.addScriptTag({ content: script });
  return page;
}

async function statusPage(): Promise<Page> {
  const page = await blankPage();
  await page.evaluate(() => ((window as unknown as { bar: unknown }).bar = window.stripsFixture.statusBar()));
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

type Fixture = Window['stripsFixture'];
const inPage = <T>(page: Page, fn: (f: Fixture) => T): Promise<T> => page.evaluate(`(${fn.toString()})(window.stripsFixture)`) as Promise<T>;

describe('the menu bar in the browser', () => {
  it('refuses a missing container', async () => {
    const page = await blankPage();
    expect(await inPage(page, (f) => {
      try {
        f.menuBar('nope');
        return 'made';
      } catch (error) {
        return String((error as Error).message);
      }
    })).toBe('Container nope not found');
    await page.close();
  });

  it('adds and removes menus and items at run time, and is emptied by dispose', async () => {
    const page = await blankPage();
    const result = await inPage(page, (f) => {
      const bar = f.menuBar();
      const sent: string[] = [];
      bar.onCommand((command) => sent.push(command));
      bar.addMenu({ id: 'extra', label: 'Extra', items: [{ id: 'hello', label: 'Hello', command: 'HELLO' }] });
      bar.addMenuItem('extra', { id: 'sepx', separator: true });
      bar.addMenuItem('extra', { id: 'bye', label: 'Bye', shortcut: 'B', command: 'BYE' });
      bar.addMenuItem('missing', { id: 'lost', label: 'Lost', command: 'LOST' });
      const labels = [...document.querySelectorAll('.menu-label')].map((l) => l.textContent);
      (document.querySelector('.menu-item[data-menu="extra"] .menu-label') as HTMLElement).click();
      (document.querySelector('.menu-dropdown-item[data-item="bye"]') as HTMLElement).click();
      const menus = bar.getMenus();
      // A copy: changing it changes nothing in the bar.
      menus.pop();
      const afterCopy = bar.getMenus().length;
      bar.removeMenu('file');
      const afterRemove = [...document.querySelectorAll('.menu-item')].map((m) => (m as HTMLElement).dataset.menu);
      const command = [bar.getCommandForItem('bye'), bar.getCommandForItem('new'), bar.getCommandForItem('lost')];
      bar.dispose();
      return { labels, sent, afterCopy, afterRemove, command, left: document.getElementById('menu-bar-container')!.children.length };
    });
    expect(result.labels.slice(-2)).toEqual(['帮助(H)', 'Extra']);
    expect(result.sent).toEqual(['BYE']);
    expect(result.afterCopy).toBe(10);
    expect(result.afterRemove).toEqual(['edit', 'view', 'draw', 'modify', 'format', 'tools', 'window', 'help', 'extra']);
    expect(result.command).toEqual(['BYE', undefined, undefined]);
    expect(result.left).toBe(0);
    await page.close();
  });
});

describe('the context menu in the browser', () => {
  it('shows custom entries at the top and bottom of every menu; an entry with an action runs it', async () => {
    const page = await blankPage();
    const result = await inPage(page, (f) => {
      const menu = f.contextMenu();
      const ran: string[] = [];
      menu.addCustomItem({ id: 'first', label: 'First', command: 'FIRST' }, 'top');
      menu.addCustomItem({ id: 'last', label: 'Last', action: () => ran.push('last') }, 'bottom');
      const sent: unknown[] = [];
      document.addEventListener('contextmenu:command', (event) => sent.push((event as CustomEvent).detail));
      menu.show({ x: 40, y: 40, selectionCount: 0 });
      const ids = [...document.querySelectorAll('.context-menu > [data-id]')].map((e) => (e as HTMLElement).dataset.id);
      (document.querySelector('.context-menu-item[data-id="last"]') as HTMLElement).click();
      const hiddenAfterAction = !menu.isVisible() && document.querySelector('.context-menu') === null;
      menu.show({ x: 40, y: 40, commandOptions: [{ keyword: 'A', label: 'Add' }] });
      (document.querySelector('.context-menu-item[data-id="first"]') as HTMLElement).click();
      menu.show({ x: 40, y: 40 });
      (document.querySelector('.context-menu-item[data-id="enter"]') as HTMLElement).click();
      return { ids, ran, hiddenAfterAction, sent };
    });
    expect(result.ids[0]).toBe('first');
    expect(result.ids.at(-1)).toBe('last');
    expect(result.ids.slice(1, 3)).toEqual(['enter', 'cancel']);
    expect(result.ran).toEqual(['last']);
    expect(result.hiddenAfterAction).toBe(true);
    expect(result.sent).toEqual([{ command: 'FIRST', id: 'first' }, { command: '__ENTER__', id: 'enter' }]);
    await page.close();
  });
});
