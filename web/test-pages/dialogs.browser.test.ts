// The alias editor, the multiline style dialog and the attribute dialog on
// the built page in headless Chromium against the real engine module: opened
// from the menus and the command line, used with real clicks and keys, the
// browser's alerts and file choosers answered through playwright, and the
// stored aliases replayed after a reload.
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

// The offline worker precaches two development source paths the build does
// not hold; served here, its install succeeds and its registration stays until
// the page's start-up removes it.
const openDrawing = drawingPages({
  '/src/main.ts': { type: 'text/javascript', body: '' },
  '/src/styles/app.css': { type: 'text/css', body: '' },
});

const texts = (page: Page, selector: string) => page.$$eval(selector, (els) => els.map((el) => el.textContent ?? ''));
const aliasRows = (page: Page) =>
  page.$$eval('.alias-table tr.alias-row', (rows) => rows.map((row) => `${row.querySelector('.alias-cell')!.textContent}=${row.querySelector('.cmd-cell')!.textContent}`));
const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('vantrel.cui.aliases.v1') ?? 'null') as { alias: string; command: string }[] | null);
const waitReady = (page: Page) => page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
const command = (d: Drawing) => d.run((h) => h.bridge.commandState());

/** Answers the next browser alert; resolves to its text. */
function nextAlert(page: Page): Promise<string> {
  return new Promise((resolve) => {
    page.once('dialog', (dialog) => {
      void dialog.accept();
      resolve(dialog.message());
    });
  });
}

async function openAliasEditor(d: Drawing): Promise<void> {
  await d.page.click('.menu-item[data-menu="tools"] .menu-label');
  await d.page.click('.menu-dropdown-item[data-item="aliasedit"]');
  await d.page.waitForSelector('.dim-style-overlay .alias-table');
}

async function addAlias(page: Page, alias: string, target: string): Promise<void> {
  await page.click('.alias-input');
  await page.keyboard.type(alias);
  await page.click('.alias-command-input');
  await page.keyboard.type(target);
  await page.keyboard.press('Enter');
}

describe('the alias editor', () => {
  it('adds CC for CIRCLE, stores it on close, and after a reload reports it and CC starts CIRCLE', async () => {
    const d = await openDrawing();
    const { page } = d;
    await openAliasEditor(d);
    expect(await page.textContent('.dim-style-header .dim-style-title')).toBe('自定义用户界面 — 命令别名');
    expect(await page.getAttribute('.alias-input', 'placeholder')).toBe('别名（如 CC）');
    expect(await page.getAttribute('.alias-command-input', 'maxlength')).toBe('32');
    const builtIn = await aliasRows(page);
    expect(builtIn).toContain('L=LINE');
    expect(builtIn).not.toContain('CC=CIRCLE');

    await addAlias(page, 'cc', 'circle');
    expect(await aliasRows(page)).toContain('CC=CIRCLE');
    expect(await stored(page)).toContainEqual({ alias: 'CC', command: 'CIRCLE' });
    await page.click('.dim-style-footer .dim-style-btn');
    expect(await page.locator('.dim-style-overlay').count()).toBe(0);

    await page.reload();
    await waitReady(page);
    expect(await d.outputs()).toContain('已恢复 1 条自定义别名');
    await d.enter('CC');
    expect(await command(d)).toMatchObject({ status: 'active', command: 'CIRCLE' });
  });

  it('shows the engine refusal, stores nothing on an empty field, and keeps a removed built-in alias removed', async () => {
    const d = await openDrawing();
    const { page } = d;
    await openAliasEditor(d);
    const refusal = nextAlert(page);
    await addAlias(page, 'zz', 'nosuch');
    expect(await refusal).toBe("Command 'NOSUCH' not found");
    // Only one field filled: nothing happens, no alert.
    await page.fill('.alias-input', '');
    await page.fill('.alias-command-input', 'LINE');
    await page.click('.alias-add');
    expect(await stored(page)).toBeNull();

    const before = await aliasRows(page);
    // The row of L in view, the list scrolled: the rebuilt list keeps the scroll position.
    const scroller = page.locator('.dim-style-body');
    const top = await page.evaluate(() => {
      const body = document.querySelector('.dim-style-body')!;
      const row = [...document.querySelectorAll('.alias-row')].find((r) => r.querySelector('.alias-cell')!.textContent === 'L') as HTMLElement;
      body.scrollTop = row.offsetTop - 60;
      return body.scrollTop;
    });
    expect(top).toBeGreaterThan(0);
    await page.locator('.alias-row', { has: page.locator('.alias-cell', { hasText: /^L$/ }) }).locator('.alias-delete').click();
    expect(await aliasRows(page)).toEqual(before.filter((row) => row !== 'L=LINE'));
    expect(await scroller.evaluate((el) => el.scrollTop)).toBe(top);
    // The backdrop closes too.
    await page.mouse.click(5, 5);
    expect(await page.locator('.dim-style-overlay').count()).toBe(0);

    await page.reload();
    await waitReady(page);
    expect(await d.outputs()).toContain('已恢复 1 条自定义别名');
    await d.enter('L');
    expect(await command(d)).not.toMatchObject({ command: 'LINE' });
    await page.keyboard.press('Escape');
    await openAliasEditor(d);
    expect(await aliasRows(page)).not.toContain('L=LINE');
  });

  it('exports vantrel.pgp and imports a PGP file with broken lines, clearing the file field', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('ALIASEDIT');
    await page.waitForSelector('.alias-table');

    const download = page.waitForEvent('download');
    await page.click('.alias-export');
    const file = await download;
    expect(file.suggestedFilename()).toBe('vantrel.pgp');
    const text = readFileSync((await file.path())!, 'utf8');
    expect(text.split('\n')).toContain('L,  *LINE');

    const dir = mkdtempSync(join(tmpdir(), 'pgp-'));
    const pgp = join(dir, 'mine.pgp');
    writeFileSync(pgp, '; mine\nQQ,  *CIRCLE\nBROKEN LINE\nZ1, *NOSUCH\n<b>X</b>,*LINE\n');
    const chooser = page.waitForEvent('filechooser');
    await page.click('.alias-import');
    await (await chooser).setFiles(pgp);
    await page.waitForFunction(() => [...document.querySelectorAll('.alias-cell')].some((cell) => cell.textContent === 'QQ'));
    expect(await aliasRows(page)).toContain('QQ=CIRCLE');
    // A name with markup stays text.
    expect(await aliasRows(page)).toContain('<B>X</B>=LINE');
    expect(await page.locator('.alias-table b').count()).toBe(0);
    expect(await page.inputValue('.alias-pgp-file')).toBe('');
    expect(await stored(page)).toContainEqual({ alias: 'QQ', command: 'CIRCLE' });

    await page.click('.dim-style-close');
    expect(await page.locator('.dim-style-overlay').count()).toBe(0);
  });
});

describe('the multiline style dialog', () => {
  it('creates WALL from "1, x, -1", makes it current, and refuses a name-less or one-offset style', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.click('.menu-item[data-menu="tools"] .menu-label');
    await page.click('.menu-dropdown-item[data-item="mlstyle"]');
    await page.waitForSelector('.mlstyle-table');
    expect(await page.textContent('.dim-style-title')).toBe('多线样式管理器');
    const standard = page.locator('.ml-row').filter({ has: page.locator('.ml-name', { hasText: /^STANDARD/i }) });
    expect(await standard.locator('.ml-cur-mark').count()).toBe(1);
    expect(await standard.locator('.ml-delete').count()).toBe(0);
    expect(await standard.locator('.ml-set-current').count()).toBe(0);

    let alert = nextAlert(page);
    await page.click('.ml-create-btn');
    expect(await alert).toBe('请输入样式名');
    await page.click('.ml-name-input');
    await page.keyboard.type('wall');
    await page.click('.ml-offsets-input');
    await page.keyboard.type('1');
    alert = nextAlert(page);
    await page.keyboard.press('Enter');
    expect(await alert).toBe('至少需要 2 个元素偏移（逗号分隔）');

    await page.fill('.ml-offsets-input', '1, x, -1');
    await page.press('.ml-offsets-input', 'Enter');
    const wall = page.locator('.ml-row').filter({ has: page.locator('.ml-name', { hasText: /^WALL/ }) });
    await wall.waitFor();
    // The engine keeps a style's elements by offset.
    expect(await wall.locator('.ml-offsets').textContent()).toBe('-1.00 / 1.00');
    expect(await wall.locator('.ml-count').textContent()).toBe('2');
    expect(await wall.locator('.ml-cur-mark').count()).toBe(1);
    expect(await standard.locator('.ml-cur-mark').count()).toBe(0);
    expect(await standard.locator('.ml-set-current').count()).toBe(1);
    const list = await d.run((h) => (h.bridge as unknown as { mlstyleList(): { current: string } }).mlstyleList());
    expect(list.current.toUpperCase()).toBe('WALL');

    await standard.locator('.ml-set-current').click();
    expect(await standard.locator('.ml-cur-mark').count()).toBe(1);
    await wall.locator('.ml-delete').click();
    expect(await texts(page, '.ml-name')).not.toContain('WALL');
    await page.click('.dim-style-footer .dim-style-btn');
    expect(await page.locator('.dim-style-overlay').count()).toBe(0);
  });
});

describe('the attribute dialog', () => {
  it('ATTDEF collects, lists and removes definitions and closes by "取消" and "确定"; ATTEDIT without values says so', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('ATTDEF');
    expect(await d.outputs()).toContain('ATTDEF: 属性定义对话框已打开');
    await page.waitForSelector('.attribute-dialog[role="dialog"]');
    expect(await page.textContent('.attr-def-list')).toBe('暂无属性定义');
    const define = async (tag: string, prompt: string, value: string) => {
      await page.click('.attr-tag');
      await page.keyboard.type(tag);
      await page.click('.attr-prompt');
      await page.keyboard.type(prompt);
      await page.click('.attr-default');
      await page.keyboard.type(value);
      await page.click('.attr-add');
    };
    await define('title', 'Enter title', '<i>Plan</i>');
    await define('no', 'Number', '1');
    await define('', 'ignored', 'x');
    expect(await texts(page, '.attr-def-tag')).toEqual(['title', 'no']);
    expect(await texts(page, '.attr-def-detail')).toEqual(['Enter title = <i>Plan</i>', 'Number = 1']);
    expect(await page.locator('.attr-def-list i').count()).toBe(0);
    await page.click('.attr-def-item:has-text("no") .attr-def-delete');
    expect(await texts(page, '.attr-def-tag')).toEqual(['title']);
    await page.click('.attr-cancel');
    expect(await page.locator('.attribute-dialog-overlay').count()).toBe(0);

    await d.enter('ATTDEF');
    await define('title', 'Enter title', 'Plan');
    await page.click('.attr-ok');
    expect(await page.locator('.attribute-dialog-overlay').count()).toBe(0);
    await d.enter('ATTEDIT');
    expect(await page.textContent('.attr-edit-empty')).toBe('未选中包含属性的块参照');
    await page.click('.attr-cancel');
    expect(await page.locator('.attribute-dialog-overlay').count()).toBe(0);
    await d.enter('ATTSYNC');
    expect((await d.outputs())[0]).toBe('ATTSYNC: 已同步 0 个块参照，新增 0 个属性，移除 0 个属性');
    await d.enter('ATTVISIBLE OFF');
    expect((await d.outputs())[0]).toBe('ATTVISIBLE: 属性已隐藏');
  });
});

describe('the page shell', () => {
  it('serves the page, manifest and icons as built, and a registered /sw.js is gone with its caches after a reload', async () => {
    const d = await openDrawing();
    const { page } = d;
    const base = new URL(page.url()).origin;
    const head = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      viewport: document.querySelector('meta[name="viewport"]')?.getAttribute('content'),
      icons: [...document.querySelectorAll('link[rel~="icon"]')].map((link) => [link.getAttribute('rel'), link.getAttribute('type'), link.getAttribute('href')]),
      title: document.title,
      style: document.querySelector('head style')?.hasAttribute('nonce'),
      scripts: [...document.querySelectorAll('script[type="module"]')].map((s) => [s.getAttribute('src'), s.getAttribute('crossorigin')]),
      sheets: [...document.querySelectorAll('link[rel="stylesheet"]')].map((s) => [s.getAttribute('href'), s.getAttribute('crossorigin')]),
      bodyChildren: [...document.body.children].map((el) => el.id).filter((id) => id !== ''),
    }));
    expect(head.lang).toBe('zh-CN');
    expect(head.viewport).toBe('width=device-width, initial-scale=1.0');
    expect(head.icons).toEqual([
      ['icon', 'image/svg+xml', '/favicon.svg'],
      ['alternate icon', 'image/png', '/favicon-32.png'],
    ]);
    expect(head.title).toBe('Quillmar — AI-native CAD');
    expect(head.style).toBe(true);
    expect(head.scripts).toHaveLength(1);
    expect(head.scripts[0]![0]).toMatch(/^\/assets\/js\/.+\.js$/);
    expect(head.scripts[0]![1]).toBe('');
    expect(head.sheets).toHaveLength(1);
    expect(head.sheets[0]![0]).toMatch(/^\/assets\/css\/.+\.css$/);
    expect(head.bodyChildren).toContain('root');

    const manifest = await (await page.request.get(`${base}/manifest.json`)).json();
    expect(manifest).toMatchObject({ name: 'Vantrel', short_name: 'Vantrel', start_url: '/', display: 'standalone', theme_color: '#4fc3f7' });
    const icon = await page.request.get(`${base}/favicon-32.png`);
    expect(icon.status()).toBe(200);
    const png = await icon.body();
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([32, 32]);

    const registered = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.register('/sw.js');
      // the worker settles before anything is counted, so nothing it does lands after the reload's clean-up
      const worker = registration.installing ?? registration.waiting ?? registration.active;
      await new Promise<void>((resolve) => {
        const settled = (): boolean => !worker || worker.state === 'activated' || worker.state === 'redundant';
        if (settled()) resolve();
        else worker!.addEventListener('statechange', () => settled() && resolve());
      });
      await (await caches.open('vantrel-dynamic-v1')).put('/probe', new Response('x'));
      return { registrations: (await navigator.serviceWorker.getRegistrations()).length, caches: await caches.keys() };
    });
    expect(registered.registrations).toBe(1);
    expect(registered.caches).toContain('vantrel-dynamic-v1');
    await page.reload();
    await waitReady(page);
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistrations()).length === 0 && (await caches.keys()).length === 0);
  });

  it('shows the sizes and stacking levels of the style sheet, and at 600 px the toolbar scrolls sideways, not the page', async () => {
    const d = await openDrawing();
    const { page } = d;
    const sizes = await page.evaluate(() => {
      const height = (selector: string) => document.querySelector(selector)!.getBoundingClientRect().height;
      const width = (selector: string) => document.querySelector(selector)!.getBoundingClientRect().width;
      const root = getComputedStyle(document.documentElement);
      return {
        menu: height('#menu-bar-container'),
        status: height('#status-bar-container'),
        commandLine: height('#command-line-container'),
        panels: [width('.side-panel-left'), width('.side-panel-right')],
        accent: root.getPropertyValue('--accent').trim(),
        font: getComputedStyle(document.body).fontFamily,
      };
    });
    expect(sizes).toMatchObject({ menu: 30, status: 28, commandLine: 120, panels: [250, 250], accent: '#4fc3f7' });
    expect(sizes.font).toContain('Noto Sans CJK SC');

    await d.enter('CUI');
    const overlay = await page.$eval('.dim-style-overlay', (el) => [getComputedStyle(el).zIndex, getComputedStyle(el).backgroundColor]);
    expect(overlay).toEqual(['3000', 'rgba(0, 0, 0, 0.55)']);
    const box = (await page.locator('.dim-style-dialog').boundingBox())!;
    expect(box.width).toBeGreaterThanOrEqual(420);
    expect(box.width).toBeLessThanOrEqual(460);
    expect(box.height).toBeLessThanOrEqual(800 * 0.82 + 1);
    await page.click('.dim-style-close');

    await page.setViewportSize({ width: 600, height: 700 });
    await page.waitForFunction(() => window.innerWidth === 600);
    const narrow = await page.evaluate(() => {
      // The toolbar's buttons scroll inside it, between its arrows.
      const toolbar = document.querySelector<HTMLElement>('#toolbar-container .toolbar-viewport')!;
      const before = toolbar.scrollLeft;
      toolbar.scrollLeft = 100;
      return {
        toolbarScrolls: toolbar.scrollWidth > toolbar.clientWidth && toolbar.scrollLeft > before,
        pageWidth: document.documentElement.scrollWidth,
        pageScroll: document.scrollingElement!.scrollLeft,
      };
    });
    expect(narrow.toolbarScrolls).toBe(true);
    expect(narrow.pageWidth).toBeLessThanOrEqual(600);
    expect(narrow.pageScroll).toBe(0);
    await d.enter('MLSTYLE');
    const dialog = (await page.locator('.dim-style-dialog').boundingBox())!;
    expect(dialog.x).toBeGreaterThanOrEqual(0);
    expect(dialog.x + dialog.width).toBeLessThanOrEqual(600);
  });
});
