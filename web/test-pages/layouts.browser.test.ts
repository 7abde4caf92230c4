// Layout tabs and paper-space viewports on the built page in headless
// Chromium against the real engine, used as a user would: the "+" tab, a
// click on a layout's tab, double clicks on the viewport and on the paper
// around it, a line drawn through the viewport with the pointer, back to
// Model; and the tabs following the drawing when another one is opened or
// switched to.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const SQUARE = join(__dirname, '..', '..', '..', 'shared', 'fixtures', 'dxf', 'debian-freecad', 'Square.dxf');

type Viewport = { id: string; layoutId: string; x: number; y: number; width: number; height: number; scale: number; locked: boolean };
type LayoutHooks = {
  bridge: { setView(s: number, x: number, y: number): unknown; getSysvar(name: string): string };
  sysvar(name: string): unknown;
  entityCount(): number;
  renderSync(): void;
  executeCommand(name: string, args?: object): Record<string, unknown>;
  getViewportsForLayout(name: string): Viewport[];
  getActiveViewportId(): string | null;
};
const hooks = <T,>(d: Drawing, fn: (h: LayoutHooks) => T): Promise<T> => d.run(fn as never);

/** The tabs as shown: name, with " *" on the active one. */
const tabs = (page: Page) =>
  page.$$eval('#layout-tabs-container .layout-tab', (all) => all.map((tab) => (tab.textContent ?? '') + (tab.classList.contains('active') ? ' *' : '')));
/** TILEMODE as the engine itself holds it. */
const engineTileMode = (d: Drawing) => hooks(d, (h) => (JSON.parse(h.bridge.getSysvar('TILEMODE')) as { value: unknown }).value);
const spaceText = (page: Page) => page.textContent('.status-space');
/** The newest printed texts, oldest first. */
const lastOutputs = async (d: Drawing, count: number) => (await d.outputs()).slice(0, count).reverse();

/** Each overlay box as laid out: its test id, classes, place and look. */
function boxes(page: Page) {
  return page.$$eval('#canvas ~ .viewport-entity, .drawing-area .viewport-entity', (all) =>
    [...new Set(all)].map((el) => {
      const box = el.getBoundingClientRect();
      const canvas = document.getElementById('canvas')!.getBoundingClientRect();
      const style = getComputedStyle(el);
      return {
        testid: (el as HTMLElement).dataset.testid,
        className: el.className,
        box: [box.left - canvas.left, box.top - canvas.top, box.width, box.height].map(Math.round),
        border: `${style.borderTopWidth} ${style.borderTopStyle} ${style.borderTopColor}`,
        background: style.backgroundColor,
        zIndex: style.zIndex,
      };
    }),
  );
}

/** A view of half a pixel per unit with the world origin at canvas (300, 300): the default viewport covers (200, 200)–(400, 400). */
async function paperView(d: Drawing): Promise<void> {
  await hooks(d, (h) => h.bridge.setView(0.5, 300, 300));
  await hooks(d, (h) => h.renderSync());
}

/** Page point of a canvas point. */
async function onCanvas(page: Page, x: number, y: number): Promise<{ x: number; y: number }> {
  const canvas = (await page.locator('#canvas').boundingBox())!;
  return { x: canvas.x + x, y: canvas.y + y };
}

async function addAndOpenLayout1(d: Drawing): Promise<void> {
  await d.page.click('[data-testid="layout-tab-add"]');
  await d.page.click('[data-testid="layout-tab-layout1"]');
  await paperView(d);
}

describe('the layout tabs', () => {
  it('start with Model active and the "+" button, which adds Layout1 without leaving Model', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await tabs(page)).toEqual(['Model *']);
    const add = page.locator('[data-testid="layout-tab-add"]');
    expect([await add.textContent(), await add.getAttribute('title'), await add.getAttribute('aria-label')]).toEqual(['+', '新建布局', '新建布局']);

    await add.click();
    expect(await tabs(page)).toEqual(['Model *', 'Layout1']);
    const tab = page.locator('[data-testid="layout-tab-layout1"]');
    expect([await tab.getAttribute('data-layout-name'), await tab.getAttribute('data-is-model')]).toEqual(['Layout1', 'false']);
    expect(await lastOutputs(d, 1)).toEqual(['切换到图纸空间: Layout1']);
    expect(await engineTileMode(d)).toBe(1);
    await add.click();
    expect(await tabs(page)).toEqual(['Model *', 'Layout1', 'Layout2']);
  });

  it('a click on Layout1 gives TILEMODE 0 and one 400 × 400 viewport centred on the origin, shown over the canvas', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    expect(await tabs(page)).toEqual(['Model', 'Layout1 *']);
    expect(await engineTileMode(d)).toBe(0);
    expect(await hooks(d, (h) => h.sysvar('TILEMODE'))).toBe(0);
    expect(await spaceText(page)).toBe('PSPACE');
    expect(await lastOutputs(d, 2)).toEqual(['切换到图纸空间: Layout1', 'PSPACE - 图纸空间']);

    const viewports = await hooks(d, (h) => h.getViewportsForLayout('Layout1'));
    expect(viewports).toEqual([expect.objectContaining({ layoutId: 'Layout1', x: -200, y: -200, width: 400, height: 400, scale: 1, locked: false })]);
    expect(await boxes(page)).toEqual([
      {
        testid: 'viewport-0',
        className: 'viewport-entity active',
        box: [200, 200, 200, 200],
        border: '2px solid rgb(136, 136, 136)',
        background: 'rgba(80, 140, 200, 0.08)',
        zIndex: '5',
      },
    ]);
    const background = await page.$eval('[data-testid="paper-space-background"]', (el) => {
      const style = getComputedStyle(el);
      const box = el.getBoundingClientRect();
      const area = el.parentElement!.getBoundingClientRect();
      return { zIndex: style.zIndex, covers: box.width === area.width && box.height === area.height, parent: el.parentElement!.className };
    });
    expect(background).toEqual({ zIndex: '1', covers: true, parent: 'drawing-area' });
    const rects = await d.run((h) => (h as unknown as { overlay(): { viewportRects: unknown[] } }).overlay().viewportRects);
    expect(rects).toEqual([{ id: viewports[0]!.id, x: -200, y: -200, width: 400, height: 400, active: true, locked: false, scale: 1 }]);
  });

  it('a double click on the viewport enters its model space; a line drawn there with the pointer lands; the paper around it goes back', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    const [viewport] = await hooks(d, (h) => h.getViewportsForLayout('Layout1'));

    const inside = await onCanvas(page, 300, 300);
    await page.mouse.dblclick(inside.x, inside.y);
    await hooks(d, (h) => h.renderSync());
    expect(await engineTileMode(d)).toBe(1);
    expect(await spaceText(page)).toBe('MSPACE');
    expect(await lastOutputs(d, 3)).toEqual([`视口已激活: ${viewport!.id}`, 'MSPACE - 模型空间编辑模式', `已进入视口 ${viewport!.id} 的模型空间`]);
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active mspace', border: '2px solid rgb(79, 195, 247)' })]);
    // The canvas under the double click did not zoom to extents.
    expect(await d.run((h) => h.bridge.view())).toMatchObject({ scale: 0.5, offsetX: 300, offsetY: 300 });

    const before = await hooks(d, (h) => h.entityCount());
    await d.enter('LINE');
    for (const [x, y] of [[250, 250], [350, 320]] as const) {
      const at = await onCanvas(page, x, y);
      await page.mouse.click(at.x, at.y);
    }
    await page.keyboard.press('Escape');
    expect(await hooks(d, (h) => h.entityCount())).toBe(before + 1);

    const outside = await onCanvas(page, 100, 100);
    await page.mouse.dblclick(outside.x, outside.y);
    expect(await engineTileMode(d)).toBe(0);
    expect(await spaceText(page)).toBe('PSPACE');
    expect(await lastOutputs(d, 3)).toEqual(['PSPACE - 图纸空间', 'PSPACE - 图纸空间模式', '已退出视口模型空间']);
    await hooks(d, (h) => h.renderSync());
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active', border: '2px solid rgb(136, 136, 136)' })]);

    await page.click('[data-testid="layout-tab-model"]');
    await hooks(d, (h) => h.renderSync());
    expect(await tabs(page)).toEqual(['Model *', 'Layout1']);
    expect(await engineTileMode(d)).toBe(1);
    expect(await spaceText(page)).toBe('MODEL');
    expect(await lastOutputs(d, 1)).toEqual(['切换到模型空间: Model']);
    expect(await boxes(page)).toEqual([]);
    expect(await page.$$('[data-testid="paper-space-background"]')).toHaveLength(0);
    expect(await d.run((h) => (h as unknown as { overlay(): { viewportRects: unknown[] } }).overlay().viewportRects)).toEqual([]);
  });

  it('a double click on a paper tab enters model space; the paper background does nothing in paper space', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    const outside = await onCanvas(page, 100, 100);
    await page.mouse.dblclick(outside.x, outside.y);
    expect(await engineTileMode(d)).toBe(0);
    expect(await lastOutputs(d, 1)).toEqual(['PSPACE - 图纸空间']);

    await page.dblclick('[data-testid="layout-tab-layout1"]');
    expect(await engineTileMode(d)).toBe(1);
    expect(await lastOutputs(d, 1)).toEqual(['MSPACE - 模型空间编辑模式']);
    expect(await tabs(page)).toEqual(['Model', 'Layout1 *']);
  });

  it('TILEMODE typed on a paper layout switches the tabs\' space: status bar, viewport box, its own message only, and the double clicks follow', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    const [viewport] = await hooks(d, (h) => h.getViewportsForLayout('Layout1'));

    await d.enter('TILEMODE 1');
    await hooks(d, (h) => h.renderSync());
    expect(await lastOutputs(d, 2)).toEqual(['PSPACE - 图纸空间', 'MSPACE - TILEMODE=1 模型空间模式']);
    expect(await spaceText(page)).toBe('MSPACE');
    expect(await engineTileMode(d)).toBe(1);
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active mspace' })]);
    // In model space the paper around the viewport leads back to paper space.
    const outside = await onCanvas(page, 100, 100);
    await page.mouse.dblclick(outside.x, outside.y);
    expect(await lastOutputs(d, 1)).toEqual(['已退出视口模型空间']);
    expect(await spaceText(page)).toBe('PSPACE');

    const inside = await onCanvas(page, 300, 300);
    await page.mouse.dblclick(inside.x, inside.y);
    expect(await lastOutputs(d, 1)).toEqual([`已进入视口 ${viewport!.id} 的模型空间`]);
    await d.enter('TILEMODE 0');
    await hooks(d, (h) => h.renderSync());
    expect(await lastOutputs(d, 2)).toEqual([`已进入视口 ${viewport!.id} 的模型空间`, 'PSPACE - TILEMODE=0 图纸空间模式']);
    expect(await spaceText(page)).toBe('PSPACE');
    expect(await engineTileMode(d)).toBe(0);
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active' })]);
    // Back in paper space a double click on the viewport enters it again.
    await page.mouse.dblclick(inside.x, inside.y);
    expect(await lastOutputs(d, 1)).toEqual([`已进入视口 ${viewport!.id} 的模型空间`]);
    expect(await spaceText(page)).toBe('MSPACE');
    expect(await tabs(page)).toEqual(['Model', 'Layout1 *']);
  });

  it('the SETVAR hook with TILEMODE switches the tabs\' space quietly: status bar and viewport box follow, nothing printed', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    const before = await lastOutputs(d, 1);

    expect(await hooks(d, (h) => h.executeCommand('SETVAR', { name: 'TILEMODE', value: '1' }))).toEqual({ success: true });
    await hooks(d, (h) => h.renderSync());
    expect(await spaceText(page)).toBe('MSPACE');
    expect(await engineTileMode(d)).toBe(1);
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active mspace' })]);

    expect(await hooks(d, (h) => h.executeCommand('SETVAR', { name: 'TILEMODE', value: '0' }))).toEqual({ success: true });
    await hooks(d, (h) => h.renderSync());
    expect(await spaceText(page)).toBe('PSPACE');
    expect(await engineTileMode(d)).toBe(0);
    expect(await boxes(page)).toEqual([expect.objectContaining({ className: 'viewport-entity active' })]);
    expect(await lastOutputs(d, 1)).toEqual(before);
  });

  it('shows a viewport smaller than 40 pixels as 40 × 40, the later viewport over the earlier one', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    const made = await hooks(d, (h) => h.executeCommand('VIEWPORT'));
    expect(made).toMatchObject({ success: true });
    await hooks(d, (h) => h.bridge.setView(0.1, 300, 300));
    await hooks(d, (h) => h.renderSync());
    const shown = await boxes(page);
    expect(shown.map((b) => [b.testid, b.className, b.box])).toEqual([
      ['viewport-0', 'viewport-entity active', [280, 280, 40, 40]],
      ['viewport-1', 'viewport-entity', [300, 293, 40, 40]],
    ]);
    // A double click where both lie enters the later one.
    const at = await onCanvas(page, 310, 300);
    await page.mouse.dblclick(at.x, at.y);
    expect(await hooks(d, (h) => h.getActiveViewportId())).toBe(made.viewportId);
  });

  it('follow the drawing: an opened file shows its own layouts, and switching back shows the first drawing\'s again', async () => {
    const d = await openDrawing();
    const { page } = d;
    await addAndOpenLayout1(d);
    await page.click('[data-testid="layout-tab-model"]');

    const chooser = page.waitForEvent('filechooser');
    await d.enter('OPEN');
    await (await chooser).setFiles(SQUARE);
    await page.waitForFunction(() => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith('已打开') ?? false);
    expect(await tabs(page)).toEqual(['Model *']);
    expect(await spaceText(page)).toBe('MODEL');

    await page.click('.mdi-tab:nth-child(1) .mdi-tab-title');
    expect(await tabs(page)).toEqual(['Model *', 'Layout1']);
    await page.click('[data-testid="layout-tab-layout1"]');
    expect(await engineTileMode(d)).toBe(0);
    expect(await hooks(d, (h) => h.getViewportsForLayout('Layout1'))).toHaveLength(1);
  });
});
