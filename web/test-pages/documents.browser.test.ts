// Documents and their tabs on the built page in headless Chromium against the
// real engine: drawings opened through the page's file chooser into tabs of
// their own, switched by clicking the tabs, closed with the close buttons
// (the confirmation answered through the page's dialog), NEW, a save that
// clears the dirty mark, the document window frames, and the questions before
// leaving the page or quitting the desktop program with unsaved changes.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const FIXTURES = join(__dirname, '..', '..', '..', 'shared', 'fixtures', 'dxf');
const SQUARE = join(FIXTURES, 'debian-freecad', 'Square.dxf');
const LINES = join(FIXTURES, 'debian-assimp', 'lineTest.dxf');

type View = { scale: number; offsetX: number; offsetY: number };
type PageHooks = {
  bridge: { view(): View; filename(): string; setView(s: number, x: number, y: number): unknown };
  entityCount(): number;
  mdiState(): { count: number; titles: string[]; active: string | null };
  renderSync(): void;
};

const hooks = <T,>(d: Drawing, fn: (h: PageHooks) => T): Promise<T> => d.run(fn as never);

/** The tabs as shown: title (with the dirty mark) and "*" for the active one. */
async function tabs(page: Page): Promise<string[]> {
  return page.$$eval('#mdi-tab-container .mdi-tab', (all) =>
    all.map((tab) => (tab.querySelector('.mdi-tab-title')?.textContent ?? '') + (tab.classList.contains('active') ? ' *' : '')),
  );
}

/** Opens a file the way the user does: OPEN, then the page's file chooser; answers once it is open. */
async function chooseFile(d: Drawing, path: string): Promise<void> {
  const chooser = d.page.waitForEvent('filechooser');
  await d.enter('OPEN');
  await (await chooser).setFiles(path);
  await d.page.waitForFunction(() => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith('已打开') ?? false);
}

/** Opens a file as `chooseFile` does, and waits until the page no longer changes its view. */
async function openFile(d: Drawing, path: string): Promise<void> {
  await chooseFile(d, path);
  // The page zooms to extents once more 80 ms after an open; a view set before that would be replaced.
  await d.page.waitForTimeout(120);
}

async function drawLine(d: Drawing): Promise<void> {
  await d.enter('LINE', '0,0', '@10,0');
  await d.page.keyboard.press('Escape');
}

/** The canvas's place and size within the drawing area, in CSS pixels: "left top width height". */
const canvasBox = (d: Drawing) =>
  d.page.$eval('#canvas', (c) => {
    const canvas = c as HTMLCanvasElement;
    const area = canvas.parentElement!.getBoundingClientRect();
    const own = canvas.getBoundingClientRect();
    return [own.left - area.left, own.top - area.top, own.width, own.height].map(Math.round).join(' ');
  });

/** Runs one frame at once, as the next animation frame would. */
const frame = (d: Drawing) => hooks(d, (h) => h.renderSync());

describe('documents and tabs', () => {
  it('starts with one active "Drawing1" tab and no window frames', async () => {
    const d = await openDrawing();
    expect(await tabs(d.page)).toEqual(['Drawing1 *']);
    expect(await d.page.getAttribute('#mdi-tab-container .mdi-tab', 'data-doc-id')).toMatch(/^doc-\d+-1$/);
    expect(await d.page.$$('.mdi-viewport')).toHaveLength(0);
    expect(await d.page.$eval('#mdi-viewport-container', (layer) => layer.classList.contains('mdi-active'))).toBe(false);
  });

  it('two documents: an edit in one, and switching back and forth restores each drawing, file name and view', async () => {
    const d = await openDrawing();
    await drawLine(d);
    await frame(d);
    expect(await tabs(d.page)).toEqual(['Drawing1 • *']);
    const firstView = await hooks(d, (h) => h.bridge.view());

    await openFile(d, SQUARE);
    expect((await d.outputs())[0]).toBe('已打开 Square.dxf（4 个实体，显示 4）');
    expect(await tabs(d.page)).toEqual(['Drawing1 •', 'Square.dxf *']);
    expect(await hooks(d, (h) => h.mdiState())).toEqual({ count: 2, titles: ['Drawing1', 'Square.dxf'], active: 'Square.dxf' });
    await hooks(d, (h) => h.bridge.setView(3, 50, 60));

    await d.page.click('.mdi-tab:nth-child(1) .mdi-tab-title');
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('Drawing1');
    expect(await hooks(d, (h) => h.bridge.view())).toMatchObject(firstView);
    expect((await d.outputs())[0]).toBe('切换到 Drawing1');
    expect(await tabs(d.page)).toEqual(['Drawing1 • *', 'Square.dxf']);

    await d.page.click('.mdi-tab:nth-child(2)');
    expect(await hooks(d, (h) => h.entityCount())).toBe(4);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('Square.dxf');
    expect(await hooks(d, (h) => h.bridge.view())).toMatchObject({ scale: 3, offsetX: 50, offsetY: 60 });
    expect((await d.outputs())[0]).toBe('切换到 Square.dxf');
    await frame(d);
    expect(await tabs(d.page)).toEqual(['Drawing1 •', 'Square.dxf *']);
  });

  it('each tab keeps its own undo and redo history across a switch', async () => {
    const d = await openDrawing();
    await drawLine(d);
    await frame(d);
    await chooseFile(d, SQUARE);
    expect(await tabs(d.page)).toEqual(['Drawing1 •', 'Square.dxf *']);

    await d.page.click('.mdi-tab:nth-child(1) .mdi-tab-title');
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);
    await d.enter('UNDO');
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
    await d.enter('REDO');
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);

    // The opened drawing has no history of its own: its UNDO takes nothing of the other tab's.
    await d.page.click('.mdi-tab:nth-child(2) .mdi-tab-title');
    await d.enter('UNDO');
    expect(await hooks(d, (h) => h.entityCount())).toBe(4);
    await d.page.click('.mdi-tab:nth-child(1) .mdi-tab-title');
    await d.enter('UNDO');
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
  });

  it('closing a clean tab needs no question; a dirty one asks, and dismissing keeps it', async () => {
    const d = await openDrawing();
    await openFile(d, SQUARE);
    await openFile(d, LINES);
    expect(await tabs(d.page)).toEqual(['Drawing1', 'Square.dxf', 'lineTest.dxf *']);
    const questions: string[] = [];
    let accept = false;
    d.page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      void (accept ? dialog.accept() : dialog.dismiss());
    });

    await d.page.click('.mdi-tab:nth-child(1) .mdi-tab-close');
    expect(questions).toEqual([]);
    expect(await tabs(d.page)).toEqual(['Square.dxf', 'lineTest.dxf *']);

    await drawLine(d);
    await frame(d);
    await d.page.click('.mdi-tab:nth-child(2) .mdi-tab-close');
    expect(questions).toEqual(['「lineTest.dxf」已修改，确定关闭？未保存更改将丢失。']);
    expect(await tabs(d.page)).toEqual(['Square.dxf', 'lineTest.dxf • *']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(4);

    accept = true;
    await d.page.click('.mdi-tab:nth-child(2) .mdi-tab-close');
    expect(questions).toHaveLength(2);
    // The first remaining document becomes active, with its drawing loaded.
    expect(await tabs(d.page)).toEqual(['Square.dxf *']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(4);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('Square.dxf');

    await d.page.click('.mdi-tab-close');
    expect(await tabs(d.page)).toEqual(['Drawing1 *']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
    expect((await d.outputs())[0]).toBe('已关闭所有文档');
  });

  it('a save removes the dirty mark, which stays gone until the next change', async () => {
    const d = await openDrawing();
    await drawLine(d);
    await frame(d);
    expect(await tabs(d.page)).toEqual(['Drawing1 • *']);
    const download = d.page.waitForEvent('download');
    await d.enter('SAVE');
    const saved = await download;
    expect(saved.suggestedFilename()).toBe('untitled.dxf');
    expect((await d.outputs())[0]).toBe('已下载 untitled.dxf（DXF R2013 (AC1027)）');
    await frame(d);
    await frame(d);
    expect(await tabs(d.page)).toEqual(['Drawing1 *']);
    await drawLine(d);
    await frame(d);
    expect(await tabs(d.page)).toEqual(['Drawing1 • *']);
  });

  it('NEW on a drawing with unsaved changes asks; declined it keeps the drawing, accepted it starts afresh in the same tab', async () => {
    const d = await openDrawing();
    await openFile(d, SQUARE);
    await drawLine(d);
    const answers = [false, true];
    d.page.on('dialog', (dialog) => void (answers.shift() ? dialog.accept() : dialog.dismiss()));
    await d.enter('NEW');
    expect(await hooks(d, (h) => h.entityCount())).toBe(5);
    await d.enter('NEW');
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
    expect(await tabs(d.page)).toEqual(['Drawing1', 'Drawing1 *']);
    expect((await d.outputs())[0]).toBe('新建图形');
  });

  it('window frames: tiled over the drawing area, reduced to icons by a frame button, a frame press activating its document, maximise filling the area', async () => {
    const d = await openDrawing();
    await openFile(d, SQUARE);
    const area = await d.page.$eval('.drawing-area', (a) => ({ width: a.clientWidth, height: a.clientHeight }));
    expect(area).not.toEqual({ width: 800, height: 600 });
    // Two documents, each window opened maximised: no frame lies over the drawing, which fills the area.
    expect(await d.page.$$('.mdi-viewport')).toHaveLength(0);
    expect(await canvasBox(d)).toEqual(`0 0 ${area.width} ${area.height}`);

    const arranged = d.page.evaluate(
      () => new Promise((resolve) => document.addEventListener('vantrel:mdi-arrange', (e) => resolve((e as CustomEvent).detail), { once: true })),
    );
    await d.enter('WINDOW_TILE');
    expect(await arranged).toEqual({ mode: 'tile' });
    expect((await d.outputs())[0]).toBe('WINDOW_TILE: 平铺所有文档窗口');
    expect(await d.page.$eval('#mdi-viewport-container', (layer) => layer.classList.contains('mdi-active'))).toBe(true);
    const frames = () =>
      d.page.$$eval('.mdi-viewport', (all) =>
        all.map((f) => {
          const s = (f as HTMLElement).style;
          return [f.querySelector('.mdi-viewport-title')?.textContent, s.left, s.top, s.width, s.height, f.className].join(' ');
        }),
      );
    const half = Math.floor(area.width / 2);
    expect(await frames()).toEqual([
      `Drawing1 0px 0px ${half}px ${area.height}px mdi-viewport`,
      `Square.dxf ${half}px 0px ${half}px ${area.height}px mdi-viewport active`,
    ]);
    // The drawing lies inside the active frame, below its title bar.
    expect(await canvasBox(d)).toEqual(`${half + 1} 25 ${half - 2} ${area.height - 26}`);
    expect(await d.page.$$eval('.mdi-viewport-btn', (all) => all.map((b) => `${b.textContent} ${b.getAttribute('title')}`))).toEqual([
      '— 最小化', '□ 最大化', '× 关闭', '— 最小化', '□ 最大化', '× 关闭',
    ]);

    await d.page.click('.mdi-viewport:nth-child(1) .mdi-viewport-title');
    expect(await tabs(d.page)).toEqual(['Drawing1 *', 'Square.dxf']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
    expect(await canvasBox(d)).toEqual(`1 25 ${half - 2} ${area.height - 26}`);

    // A button acts on its own: minimising does not switch documents.
    await d.page.click('.mdi-viewport:nth-child(2) .mdi-viewport-btn[title="最小化"]');
    expect(await tabs(d.page)).toEqual(['Drawing1 *', 'Square.dxf']);
    expect(await frames()).toEqual([
      `Drawing1 8px ${area.height - 40}px 160px 32px mdi-viewport active minimized`,
      `Square.dxf 176px ${area.height - 40}px 160px 32px mdi-viewport minimized`,
    ]);

    // Maximise: that document's window fills the area with its drawing, and the frames give way.
    await d.page.click('.mdi-viewport:nth-child(2) .mdi-viewport-btn[title="最大化"]');
    expect(await tabs(d.page)).toEqual(['Drawing1', 'Square.dxf *']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(4);
    expect(await d.page.$$('.mdi-viewport')).toHaveLength(0);
    expect(await canvasBox(d)).toEqual(`0 0 ${area.width} ${area.height}`);

    // Tiled again, a maximise from a frame's button does the same for the other one.
    await d.enter('WINDOW_TILE');
    await d.page.click('.mdi-viewport:nth-child(1) .mdi-viewport-btn[title="最大化"]');
    expect(await tabs(d.page)).toEqual(['Drawing1 *', 'Square.dxf']);
    expect(await d.page.$$('.mdi-viewport')).toHaveLength(0);
    expect(await canvasBox(d)).toEqual(`0 0 ${area.width} ${area.height}`);
  });
});

describe('leaving with unsaved changes', () => {
  it('closing or reloading the page asks first; declined, the drawing stays, agreed, the page reloads empty', async () => {
    const d = await openDrawing();
    await drawLine(d);

    let asking = d.page.waitForEvent('dialog');
    await d.page.close({ runBeforeUnload: true });
    const declined = await asking;
    expect(declined.type()).toBe('beforeunload');
    await declined.dismiss();
    expect(d.page.isClosed()).toBe(false);
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);

    asking = d.page.waitForEvent('dialog');
    const reloading = d.page.reload();
    const agreed = await asking;
    expect(agreed.type()).toBe('beforeunload');
    await agreed.accept();
    await reloading;
    await d.page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
  });

  it('a saved drawing leaves without a question', async () => {
    const d = await openDrawing();
    await drawLine(d);
    const download = d.page.waitForEvent('download');
    await d.enter('SAVE');
    await download;
    const asked: string[] = [];
    d.page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      void dialog.accept();
    });
    const closed = d.page.waitForEvent('close');
    await d.page.close({ runBeforeUnload: true });
    await closed;
    expect(asked).toEqual([]);
  });

  it('the desktop host\'s quit request is answered with the close question for each unsaved document', async () => {
    const d = await openDrawing();
    const askQuit = () => d.page.evaluate(() => (window as unknown as { __vantrel_confirm_quit(): boolean }).__vantrel_confirm_quit());
    const questions: string[] = [];
    const answers = [false, true];
    d.page.on('dialog', (dialog) => {
      questions.push(`${dialog.type()}: ${dialog.message()}`);
      void (answers.shift() ? dialog.accept() : dialog.dismiss());
    });
    expect(await askQuit()).toBe(true);
    expect(questions).toEqual([]);

    await drawLine(d);
    await chooseFile(d, SQUARE);
    expect(await askQuit()).toBe(false);
    expect(await askQuit()).toBe(true);
    const question = 'confirm: 「Drawing1」已修改，确定关闭？未保存更改将丢失。';
    expect(questions).toEqual([question, question]);
    expect(await tabs(d.page)).toEqual(['Drawing1 •', 'Square.dxf *']);
  });
});
