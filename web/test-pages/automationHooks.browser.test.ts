// The automation hooks on the built page in headless Chromium against the
// real engine: the window properties an outside script finds, and each
// family of structured commands (drawing and spaces, layouts and page setup,
// viewports, attributes, dimensions) with what the page then shows; the
// dialogs they open are answered with real clicks and typing.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type Answer = Record<string, unknown>;
type Viewport = { id: string; layoutId: string; scale: number; locked: boolean };
type PageHooks = {
  executeCommand(name: string, args?: unknown): Answer;
  entityCount(): number;
  selectionCount(): number;
  selectionIds(): string[];
  undoRedoState(): { undo: boolean; redo: boolean };
  mdiState(): { count: number; titles: string[]; active: string | null };
  sysvar(name: string): unknown;
  renderBackend(): string;
  entityCacheKey(): string;
  hatchCacheSize(): number;
  webglStats(): unknown;
  overlay(): unknown;
  renderSync(): void;
  dwgGuideVisible(): boolean;
  showDwgConverterGuide(path?: string): void;
  blockStore: { get(name: string): { attributeDefs: { tag: string; prompt: string; defaultValue: string }[] } | undefined };
  insertStore: { count(): number; get(id: string): { attributes: Record<string, string> } | undefined };
  getAttributesVisible(): boolean;
  getEntities(): { id: string; type: string }[];
  getDisplayList(): { id: string; type: string }[];
  worldToScreen(x: number, y: number): { x: number; y: number };
  getViewport(id: string): Viewport | null;
  getActiveViewportId(): string | null;
  getViewportsForLayout(name: string): Viewport[];
};
const hooks = <T,>(d: Drawing, fn: (h: PageHooks) => T): Promise<T> => d.run(fn as never);
/** One structured command, its name and arguments handed to the page as JSON. */
const command = (d: Drawing, name: string, args?: unknown): Promise<Answer> =>
  d.page.evaluate(([n, a]) => (window as unknown as { __cad_test_hooks: PageHooks }).__cad_test_hooks.executeCommand(n as string, a), [name, args] as const);
const tabs = (page: Page) =>
  page.$$eval('#layout-tabs-container .layout-tab', (all) => all.map((tab) => (tab.textContent ?? '') + (tab.classList.contains('active') ? ' *' : '')));
/** The newest printed texts, newest last. */
const lastOutputs = async (d: Drawing, count: number) => (await d.outputs()).slice(0, count).reverse();

describe('the window properties', () => {
  it('publish the engine, the renderer, the stores and the hook object once the page is ready', async () => {
    const d = await openDrawing();
    const published = await d.page.evaluate(() => {
      const w = window as unknown as Record<string, unknown> & {
        __cad_engine: { dataVersion(): number; entityCount(): number; getDisplayList(): unknown[] };
        __cad_test_hooks: PageHooks;
      };
      const h = w.__cad_test_hooks;
      return {
        kinds: ['blockStore', 'handleINSERT', '__cad_engine', '__cad_renderer', '__cad_test_hooks'].map((key) => typeof w[key]),
        sameStore: w.blockStore === h.blockStore,
        engine: [w.__cad_engine.entityCount(), w.__cad_engine.getDisplayList().length, typeof w.__cad_engine.dataVersion()],
        mdi: h.mdiState(),
        backend: h.renderBackend(),
        reads: [h.entityCount(), h.selectionCount(), h.selectionIds(), h.undoRedoState(), h.getAttributesVisible(), h.dwgGuideVisible()],
        caches: [typeof h.entityCacheKey(), h.hatchCacheSize(), h.webglStats()],
      };
    });
    expect(published).toEqual({
      kinds: ['object', 'function', 'object', 'object', 'object'],
      sameStore: true,
      engine: [0, 0, 'number'],
      mdi: { count: 1, titles: ['Drawing1'], active: 'Drawing1' },
      backend: 'canvas',
      reads: [0, 0, [], { undo: false, redo: false }, true, false],
      caches: ['string', 0, null],
    });
  });

  it('LINE draws through the engine, the hooks see it, and undo takes one segment back', async () => {
    const d = await openDrawing();
    expect(await command(d, 'line', { points: [[0, 0], [10, 0], [10, 10]] })).toEqual({ success: true });
    expect(await hooks(d, (h) => [h.entityCount(), h.undoRedoState().undo, h.getEntities().map((e) => e.type)])).toEqual([2, true, ['Line', 'Line']]);
    const screen = await hooks(d, (h) => h.worldToScreen(10, 0));
    expect(screen).toEqual({ x: 200, y: 400 });
    await d.page.click('#canvas', { position: { x: 600, y: 100 } });
    await d.page.keyboard.press('Control+z');
    expect(await hooks(d, (h) => [h.entityCount(), h.undoRedoState()])).toEqual([1, { undo: true, redo: true }]);
    expect(await command(d, 'FOO')).toEqual({ success: false, error: 'Unknown test command: FOO' });
    expect(await command(d, 'NEW')).toEqual({ success: true });
    expect(await hooks(d, (h) => h.entityCount())).toBe(0);
  });

  it('showDwgConverterGuide opens the guide, which the user closes', async () => {
    const d = await openDrawing();
    await hooks(d, (h) => h.showDwgConverterGuide());
    expect(await hooks(d, (h) => h.dwgGuideVisible())).toBe(true);
    await d.page.click('[data-testid="dwg-guide-close"]');
    expect(await hooks(d, (h) => h.dwgGuideVisible())).toBe(false);
  });
});

describe('layouts, spaces, page setup and plot', () => {
  it('add, activate and rename layouts on the tab bar, and move between the spaces with their messages', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await command(d, 'LAYOUT-NEW')).toEqual({ success: true, name: 'Layout1' });
    expect(await command(d, 'LAYOUT-SET-CURRENT', { name: 'Layout1' })).toEqual({ success: true });
    expect(await tabs(page)).toEqual(['Model', 'Layout1 *']);
    expect(await command(d, 'GETVAR', { name: 'TILEMODE' })).toEqual({ value: 0, mode: 'pspace' });
    const current = await command(d, 'LAYOUT-GET-CURRENT');
    expect(current).toEqual({ name: 'Layout1', isModel: false, id: expect.any(Number) });
    expect(await command(d, 'LAYOUT-RENAME', { id: current.id, newName: 'Sheet' })).toEqual({ success: true });
    expect(await command(d, 'LAYOUT-RENAME', { oldName: 'Layout1', newName: 'X' })).toEqual({ success: false, error: 'Layout not found' });
    expect(await tabs(page)).toEqual(['Model', 'Sheet *']);
    expect(await command(d, 'LAYOUT-LIST')).toMatchObject({ count: 2, names: ['Model', 'Sheet'] });

    expect(await command(d, 'MSPACE')).toEqual({ success: true });
    expect(await lastOutputs(d, 1)).toEqual(['MSPACE - 模型空间编辑模式']);
    expect(await command(d, 'TILEMODE', { value: 0 })).toEqual({ success: true });
    expect(await lastOutputs(d, 1)).toEqual(['PSPACE - TILEMODE=0 图纸空间模式']);
    expect(await command(d, 'GETVAR', { name: 'TILEMODE' })).toEqual({ value: 0, mode: 'pspace' });

    expect(await command(d, 'LAYOUT-DEL', { name: 'Sheet' })).toEqual({ success: true });
    expect(await tabs(page)).toEqual(['Model *']);
    expect(await command(d, 'layout-list')).toMatchObject({ count: 1, names: ['Model'] });
  });

  it('PAGESETUP stores a setup the engine keeps, PAGESETUP-DIALOG shows it, PLOT previews it', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await command(d, 'PAGESETUP-GET')).toEqual({ success: false, error: 'No page setup configured' });
    expect(await command(d, 'PAGESETUP', { paper: 'A3', orientation: 'portrait', margins: { top: 5 } })).toEqual({ success: true });
    expect(await command(d, 'PAGESETUP-GET')).toEqual({
      paper: 'A3',
      orientation: 'portrait',
      scale: 1,
      offsetX: 0,
      offsetY: 0,
      margins: { top: 5, right: 10, bottom: 10, left: 10 },
    });
    expect(await command(d, 'PAGESETUP', { paper: 'A3', scale: 'big' })).toMatchObject({ success: false });
    expect(await command(d, 'PAGESETUP-DIALOG')).toEqual({ success: true });
    expect(await page.inputValue('[data-testid="page-setup-dialog"] [data-field="paper"]')).toBe('A3');
    await page.click('[data-testid="page-setup-dialog"] button:has-text("取消")');

    await command(d, 'LINE', { points: [[0, 0], [100, 50]] });
    expect(await command(d, 'PLOT', { layout: 'Model' })).toEqual({
      paperSize: 'A3',
      orientation: 'portrait',
      pageWidth: 297,
      pageHeight: 420,
      entityCount: 1,
      success: true,
    });
    expect(await page.textContent('[data-testid="plot-preview-dialog"]')).toContain('尺寸: 297×420mm — 1 entities');
    expect(await command(d, 'PLOT', { layout: 'Nowhere' })).toEqual({ success: false, error: 'Layout not found' });
  });

  it('LIMITS sets the limits LIMITS-GET reads back', async () => {
    const d = await openDrawing();
    expect(await command(d, 'LIMITS-GET')).toEqual({ min: { x: 0, y: 0 }, max: { x: 297, y: 210 } });
    expect(await command(d, 'LIMITS', { min: { x: -10, y: -5 }, max: { x: 420, y: 297 } })).toEqual({ success: true });
    expect(await command(d, 'LIMITS-GET')).toEqual({ min: { x: -10, y: -5 }, max: { x: 420, y: 297 } });
    expect(await command(d, 'LIMITS', { min: { x: 'a', y: 0 }, max: { x: 1, y: 1 } })).toMatchObject({ success: false });
    expect(await command(d, 'LIMITS-GET')).toEqual({ min: { x: -10, y: -5 }, max: { x: 420, y: 297 } });
  });
});

describe('viewports', () => {
  it('MVIEW makes, scales, locks and deletes viewports that the paper layout shows', async () => {
    const d = await openDrawing();
    const { page } = d;
    await command(d, 'LAYOUT-NEW', { name: 'Sheet' });
    await command(d, 'LAYOUT-SET-CURRENT', { name: 'Sheet' });
    await hooks(d, (h) => h.renderSync());
    const shown = () => page.locator('.viewport-entity').count();
    const before = await shown();
    const made = await command(d, 'MVIEW', { subcommand: 'CREATE', args: [10, 10, 60, 40] });
    expect(made).toMatchObject({ success: true, message: expect.stringMatching(/^已创建视口 [0-9a-f-]{36} \(10,10 60x40\)$/) });
    const id = String(made.viewportId);
    await hooks(d, (h) => h.renderSync());
    expect(await shown()).toBe(before + 1);
    expect(await page.locator(`.viewport-entity[data-viewport-id="${id}"]`).count()).toBe(1);

    expect(await command(d, 'MVIEW', { subcommand: 'SCALE', args: { id, scale: '1/48XP' } })).toEqual({ success: true, message: `视口 ${id} 比例设为 1:${1 / 48}` });
    expect(await command(d, 'MVIEW', { subcommand: 'SCALE', args: [id, '0'] })).toEqual({ success: false, message: '无效的比例值: 0' });
    expect(await hooks(d, (h) => h.getViewportsForLayout('Sheet').map((v) => v.scale))).toContain(1 / 48);
    expect(await command(d, 'MVIEW', { action: 'select', id })).toEqual({ success: true, message: `已选择视口 ${id}` });
    expect(await hooks(d, (h) => h.getActiveViewportId())).toBe(id);
    expect(await command(d, 'MVIEW', { subcommand: 'LOCK', id })).toEqual({ success: true, message: `视口 ${id} 已锁定` });
    expect(await command(d, 'PAN')).toEqual({ success: false, message: 'Viewport is locked' });
    expect(await command(d, 'MVIEW', { subcommand: 'LOCK', args: [id, false] })).toEqual({ success: true, message: `视口 ${id} 已解锁` });
    expect(await command(d, 'PAN')).toEqual({ success: true });
    expect(await lastOutputs(d, 1)).toEqual(['拖动画面平移。触控板可双指滑动。按 Esc 结束。']);
    await page.keyboard.press('Escape');
    expect(await command(d, 'MVIEW', { subcommand: 'WOBBLE' })).toEqual({ success: false, message: '未知 MVIEW 子命令: WOBBLE' });

    expect(await command(d, 'MVIEW', { subcommand: 'DELETE', id })).toEqual({ success: true, message: `已删除视口 ${id}` });
    await hooks(d, (h) => h.renderSync());
    expect(await page.locator(`.viewport-entity[data-viewport-id="${id}"]`).count()).toBe(0);
    expect(await hooks(d, (h) => h.getViewportsForLayout('Sheet').map((v) => v.id))).not.toContain(id);
    expect(await command(d, 'MVIEW', { subcommand: 'DELETE', id })).toEqual({ success: false, message: `视口 ${id} 未找到` });
  });

  it('VIEWPORT adds a 100 × 75 viewport to the active layout', async () => {
    const d = await openDrawing();
    const made = await command(d, 'VIEWPORT');
    expect(made).toEqual({ success: true, viewportId: expect.any(String), message: `VIEWPORT: created viewport ${made.viewportId}` });
    expect(await hooks(d, (h) => h.getViewportsForLayout('Model').map((v) => v.layoutId))).toEqual(['Model']);
  });
});

describe('attributes', () => {
  async function defineInDialog(d: Drawing, accept: string): Promise<void> {
    const { page } = d;
    expect(await command(d, 'ATTDEF')).toEqual({ success: true, message: 'ATTDEF: attribute definition dialog opened' });
    await page.click('.attr-tag');
    await page.keyboard.type('room');
    await page.click('.attr-prompt');
    await page.keyboard.type('Room?');
    await page.click('.attr-default');
    await page.keyboard.type('101');
    await page.click('.attr-add');
    await page.click(accept);
  }

  it('ATTDEF through the dialog defines its attributes only when confirmed', async () => {
    const d = await openDrawing();
    const defs = () => hooks(d, (h) => h.blockStore.get('*Model_Space')?.attributeDefs ?? []);
    await defineInDialog(d, '.attr-cancel');
    expect(await defs()).toEqual([]);
    await defineInDialog(d, '.attr-ok');
    expect(await defs()).toEqual([{ tag: 'ROOM', prompt: 'Room?', defaultValue: '101' }]);
  });

  it('INSERT adds inserts with the block defaults, counted beside the engine; ATTSYNC, ATTVISIBLE and handleINSERT follow the stores', async () => {
    const d = await openDrawing();
    expect(await command(d, 'ATTDEF', { tag: 'NO', prompt: 'Number?', default: '1' })).toEqual({ success: true, message: 'ATTDEF: defined attribute NO', tag: 'NO' });
    expect(await command(d, 'INSERT', { blockName: '*Model_Space', x: 5, y: 6 })).toEqual({
      success: true,
      message: 'INSERT: block *Model_Space at (5, 6)',
      blockName: '*Model_Space',
      x: 5,
      y: 6,
      insertId: 'INSERT_1',
      attributes: { NO: '1' },
      hasAttributes: true,
    });
    await command(d, 'LINE', { points: [[0, 0], [1, 1]] });
    expect(await hooks(d, (h) => [h.entityCount(), h.insertStore.count()])).toEqual([2, 1]);
    expect(await command(d, 'ATTDEF', { tag: 'NAME', default: 'x' })).toMatchObject({ success: true });
    expect(await command(d, 'ATTSYNC')).toEqual({
      success: true,
      message: 'ATTSYNC: synced 1 inserts, added 1 attrs, removed 0 attrs',
      synced: 1,
      added: 1,
      removed: 0,
    });
    expect(await hooks(d, (h) => h.insertStore.get('INSERT_1')?.attributes)).toEqual({ NO: '1', NAME: 'x' });
    expect(await command(d, 'ATTVISIBLE')).toEqual({ success: true, message: 'ATTVISIBLE: toggled to false', visible: false });
    expect(await hooks(d, (h) => h.getAttributesVisible())).toBe(false);
    const asked = await d.page.evaluate(() =>
      (window as unknown as { handleINSERT(name: string, ask: (p: string, v: string) => string): Promise<unknown> }).handleINSERT('*Model_Space', (p, v) => `${p}=${v}`),
    );
    expect(asked).toEqual({ blockName: '*Model_Space', attributes: { NO: 'Number?=1', NAME: 'NAME=x' } });
    expect(await command(d, 'ATTEDIT')).toEqual({ success: true, message: 'ATTEDIT: editing 0 attributes', count: 0 });
    expect(await d.page.textContent('.attr-edit-empty')).toBe('未选中包含属性的块参照');
  });
});

describe('dimensions', () => {
  it('DIMSTYLE applies a preset or opens the dialog', async () => {
    const d = await openDrawing();
    expect(await command(d, 'DIMSTYLE', { preset: 'ISO-25' })).toEqual({ success: true, message: 'DIMSTYLE: applied preset ISO-25', preset: 'ISO-25' });
    expect(await hooks(d, (h) => [h.sysvar('DIMASZ'), h.sysvar('DIMTXT'), h.sysvar('DIMSCALE')])).toEqual([2.5, 2.5, 1]);
    expect(await command(d, 'DIMSTYLE', { arrowSize: 3 })).toEqual({
      success: true,
      message: 'DIMSTYLE: dimension style dialog opened',
      style: { dimscale: 1, dimtxt: 2.5 },
    });
    expect(await d.page.locator('.dim-style-overlay').count()).toBe(1);
    expect(await hooks(d, (h) => h.sysvar('DIMASZ'))).toBe(3);
  });

  it('DIMLINEAR makes a page dimension DIMEDIT edits; on a dimension the engine alone holds DIMEDIT reports the engine refusing', async () => {
    const d = await openDrawing();
    expect(await command(d, 'DIMLINEAR', { x1: 0, y1: 0, x2: 40, y2: 0, offsetY: 8 })).toEqual({
      success: true,
      message: 'DIMLINEAR: created dimension from (0,0) to (40,0)',
    });
    const entities = await hooks(d, (h) => h.getEntities().map((e) => [e.id, e.type]));
    expect(entities).toEqual([['dim_1', 'Dimension']]);
    expect(await command(d, 'DIMEDIT', { dimensionId: 'dim_1', mode: 'New', newText: '<> mm' })).toEqual({ success: true, message: 'DIMEDIT: New applied to dim_1' });
    expect(await command(d, 'DIMEDIT', { dimensionId: 'dim_1', mode: 'Rotate' })).toEqual({ success: false, error: 'rotation required for mode=Rotate' });

    const engineDimension = await hooks(d, (h) => h.getDisplayList().find((r) => r.type === 'Dimension')?.id ?? '');
    expect(engineDimension).toMatch(/^[0-9a-f-]{36}$/);
    const refused = await command(d, 'DIMEDIT', { dimensionId: engineDimension });
    expect(refused).toEqual({ success: false, error: expect.stringMatching(/^DIMEDIT failed: \S/) });
    expect(await command(d, 'DIMEDIT', { dimensionId: 'missing' })).toEqual({ success: false, error: 'Dimension not found' });
    expect(await hooks(d, (h) => h.entityCount())).toBe(2);
  });
});
