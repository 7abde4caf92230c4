// The client command families on the built page in headless Chromium against
// the real engine, used as a new user would, with real key presses on the
// command line: a layout, a viewport, the paper and a PDF plot opened with
// poppler; the SVG plot parsed; the layer commands and PURGE seen in the
// layer panel; a line copied, the document switched, pasted and its layer
// checked.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Dialog, Download, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { EXCHANGE_NOTES } from '../src/commands/info/exchangeNotes';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const SQUARE = join(__dirname, '..', '..', '..', 'shared', 'fixtures', 'dxf', 'debian-freecad', 'Square.dxf');

type EngineLayer = { name: string; visible: boolean; frozen: boolean; locked: boolean; current: boolean };
type PageBridge = {
  layers(): EngineLayer[];
  displayList(): { id: string; type: string; layer: string; x1?: number; y1?: number; x2?: number; y2?: number }[];
  selectionIds(): string[];
};
const bridge = <T,>(d: Drawing, fn: (b: PageBridge) => T): Promise<T> =>
  d.run(new Function('h', `return (${fn.toString()})(h.bridge);`) as never);
const layerRow = (name: string) => `.layer-item[data-layer-id="${name}"]`;

/** Adds a layer through the layer panel's "+" and its prompt, then makes it current with a click on its name. */
async function newCurrentLayer(page: Page, name: string): Promise<void> {
  page.once('dialog', (dialog: Dialog) => void dialog.accept(name));
  await page.click('.layer-add-btn');
  await page.click(`${layerRow(name)} .layer-name`);
}

async function drawLine(d: Drawing, from: string, to: string): Promise<void> {
  await d.enter('LINE', from, to);
  await d.page.keyboard.press('Escape');
}

/** Clicks a world point, as a pick of the entity under it. */
async function pick(d: Drawing, x: number, y: number): Promise<void> {
  const at = d.at(x, y);
  await d.page.mouse.move(at.x, at.y);
  await d.page.mouse.click(at.x, at.y);
}

/** Types a command line and answers the download it starts, saved to a fresh folder. */
async function downloadOf(d: Drawing, line: string): Promise<{ download: Download; path: string }> {
  const started = d.page.waitForEvent('download');
  await d.enter(line);
  const download = await started;
  const path = join(mkdtempSync(join(tmpdir(), 'vantrel-plot-')), download.suggestedFilename());
  await download.saveAs(path);
  return { download, path };
}

/** Lines of output that follow the note of a command (newest first on the page). */
const newest = async (d: Drawing, count: number) => (await d.outputs()).slice(0, count).reverse();

describe('layouts, viewports, page setup and plotting from the command line', () => {
  it('LAYOUT NEW, MVIEW, PAGESETUP PAPER A3 and PLOT PDF: a tab, a viewport box, an A3 PDF that shows the line', async () => {
    const d = await openDrawing();
    const { page } = d;
    await drawLine(d, '0,0', '@100,50');

    await d.enter('LAYOUT NEW Sheet');
    expect(await page.$$eval('.layout-tab', (tabs) => tabs.map((tab) => tab.textContent))).toEqual(['Model', 'Sheet']);
    expect((await d.outputs())[0]).toBe('已创建布局: Sheet');
    await d.enter('LAYOUT SET Sheet');
    expect(await page.getAttribute('[data-testid="layout-tab-sheet"]', 'class')).toBe('layout-tab active');

    await d.enter('MVIEW');
    const made = (await d.outputs())[0]!;
    // A viewport is an entity of the drawing: it goes by the entity's id.
    expect(made).toMatch(/^已创建视口: [0-9a-f-]{36}$/);
    const id = made.slice('已创建视口: '.length);
    expect(await page.$$(`[data-viewport-id="${id}"]`)).toHaveLength(1);
    await d.enter('VIEWPORT LIST');
    expect((await d.outputs())[0]!.split('\n')).toContain(`${id} (0.0,0.0) 100x75`);

    await d.enter('PAGESETUP PAPER A3');
    expect(await newest(d, 2)).toEqual([EXCHANGE_NOTES.PAGESETUP, '纸张大小已设置为: A3']);

    const { download, path } = await downloadOf(d, 'PLOT PDF');
    expect(download.suggestedFilename()).toBe('output.pdf');
    await page.waitForFunction(() => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith('已导出 PDF') ?? false);
    // The sheet prints its two viewports (the one a new layout starts with and
    // the one MVIEW made), each with the line it shows.
    expect((await d.outputs())[0]).toBe('已导出 PDF: output.pdf（4 个实体）');

    // A3 landscape in points, one page, as poppler reads it.
    const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
    expect(info).toMatch(/^Pages:\s+1$/m);
    expect(info).toMatch(/^Page size:\s+1190\.55 x 841\.89 pts/m);
    // Rendered in grey: the line leaves dark pixels on the white sheet, rising from lower left to upper right.
    execFileSync('pdftoppm', ['-gray', '-r', '36', '-singlefile', path, join(path, '..', 'sheet')]);
    const { width, height, pixels } = readPgm(readFileSync(join(path, '..', 'sheet.pgm')));
    // 1190.55 × 841.89 points at 36 dots per inch.
    expect([Math.abs(width - 595.3) < 1, height]).toEqual([true, 421]);
    const dark: { x: number; y: number }[] = [];
    for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) if (pixels[y * width + x]! < 128) dark.push({ x, y });
    expect(dark.length).toBeGreaterThan(30);
    const left = dark.reduce((a, b) => (b.x < a.x ? b : a));
    const right = dark.reduce((a, b) => (b.x > a.x ? b : a));
    expect(left.y).toBeGreaterThan(right.y);
  });

  it('PLOT SVG downloads a sheet the browser parses, under the typed name', async () => {
    const d = await openDrawing();
    await drawLine(d, '0,0', '@100,50');
    await d.enter('PAGESETUP ORIENTATION portrait');
    const { download, path } = await downloadOf(d, 'PLOT SVG Plan-A.svg');
    expect(download.suggestedFilename()).toBe('Plan-A.svg');
    expect((await d.outputs())[0]).toBe('已导出 SVG: Plan-A.svg');
    const svg = readFileSync(path, 'utf8');
    const parsed = await d.page.evaluate((text) => {
      const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
      const root = doc.documentElement;
      return {
        errors: doc.getElementsByTagName('parsererror').length,
        size: [root.getAttribute('width'), root.getAttribute('height')],
        lines: doc.getElementsByTagName('line').length,
      };
    }, svg);
    expect(parsed).toEqual({ errors: 0, size: ['210mm', '297mm'], lines: 1 });
  });

  it('PLOT alone shows the preview; bad sub-commands and arguments print their texts and change nothing', async () => {
    const d = await openDrawing();
    await d.enter('PLOT');
    expect(await d.page.$$('[data-testid="plot-preview-dialog"]')).toHaveLength(1);
    expect((await d.outputs())[0]).toBe('打印预览: 297×210mm, 0 个实体');
    await d.page.click('[data-testid="plot-preview-dialog"] [data-action="dismiss"]');
    for (const line of ['PAGESETUP PAPER B5', 'PAGESETUP SCALE 0', 'PLOT DWF', 'MVIEW SCALE', 'LAYOUT DELETE Model']) await d.enter(line);
    const notes: string[] = [EXCHANGE_NOTES.PAGESETUP, EXCHANGE_NOTES.PLOT];
    const answers = (await d.outputs()).filter((text) => !notes.includes(text));
    expect(answers.slice(0, 5).reverse()).toEqual([
      '无效的纸张大小: B5',
      '用法: PAGESETUP SCALE <比例|FIT>',
      '未知子命令: DWF',
      '用法: VIEWPORT SCALE <视口ID> <比例|XPSyntax>',
      '无法删除布局: Model',
    ]);
    await d.enter('PAGESETUP SHOW');
    expect((await d.outputs())[0]!.split('\n')[1]).toBe('  纸张: A4 (210×297mm)');
  });

  it('PAGESETUP alone opens the page-setup dialog', async () => {
    const d = await openDrawing();
    await d.enter('PAGESETUP');
    expect(await d.page.$$('[data-testid="page-setup-dialog"]')).toHaveLength(1);
    expect((await d.outputs())[0]).toBe('页面设置对话框已打开');
  });
});

describe('the layer commands and PURGE', () => {
  it('LAYISO hides the other layers in the panel and LAYUNISO brings them back; LAYLOCK locks the picked line\'s layer', async () => {
    const d = await openDrawing();
    const { page } = d;
    await newCurrentLayer(page, 'Walls');
    await drawLine(d, '0,0', '10,0');
    await newCurrentLayer(page, 'Doors');
    await drawLine(d, '0,5', '10,5');
    await pick(d, 5, 0);
    expect(await bridge(d, (b) => b.selectionIds().length)).toBe(1);

    await d.enter('LAYISO');
    expect((await d.outputs())[0]).toBe('LAYISO: 已隔离 Walls（隐藏 2 个图层）');
    expect(await page.getAttribute(layerRow('Doors'), 'class')).toBe('layer-item current hidden');
    expect(await page.getAttribute(layerRow('0'), 'class')).toBe('layer-item hidden');
    expect(await bridge(d, (b) => b.displayList().map((r) => r.layer))).toEqual(['Walls']);

    await d.enter('LAYLOCK');
    expect((await d.outputs())[0]).toBe('LAYLOCK: 已锁定选中对象所在 1 个图层');
    expect(await bridge(d, (b) => b.layers().filter((l) => l.locked).map((l) => l.name))).toEqual(['Walls']);

    await d.enter('LAYUNISO');
    expect((await d.outputs())[0]).toBe('LAYUNISO: 已恢复 2 个图层');
    expect(await page.getAttribute(layerRow('Doors'), 'class')).toBe('layer-item current');
    expect(await bridge(d, (b) => b.displayList().length)).toBe(2);

    await d.enter('LAYMCUR');
    expect((await d.outputs())[0]).toBe('LAYMCUR: 已将当前图层设为 Walls');
    expect(await page.getAttribute(layerRow('Walls'), 'class')).toBe('layer-item locked current');
    expect(await page.textContent('.status-layer')).toContain('Walls');
  });

  it('PURGE then Y purges through the engine, prints its report and the purged layer leaves the panel; N purges nothing', async () => {
    const d = await openDrawing();
    const { page } = d;
    page.once('dialog', (dialog: Dialog) => void dialog.accept('Spare'));
    await page.click('.layer-add-btn');
    await d.enter('PURGE LA', 'N');
    expect(await newest(d, 3)).toEqual(['⚠️ 即将清理: 未使用的 LA', '输入 Y 确认，或按 ESC 取消', '❌ 已取消清理操作']);
    expect(await page.$$(layerRow('Spare'))).toHaveLength(1);

    await d.enter('PURGE', 'Y');
    expect((await d.outputs())[0]).toMatch(/^Purged 1 items:\n {2}- Layer Spare\n/);
    expect(await page.$$(layerRow('Spare'))).toHaveLength(0);
    expect(await bridge(d, (b) => b.layers().map((l) => l.name))).toEqual(['0']);
  });
});

describe('the clipboard', () => {
  it('a line copied in one document and pasted into another keeps its layer, 10, 10 away; twice gives two copies', async () => {
    const d = await openDrawing();
    const { page } = d;
    await newCurrentLayer(page, 'Walls');
    await drawLine(d, '0,0', '10,0');
    await d.enter('CLIPCOPY');
    expect((await d.outputs())[0]).toBe('未选择对象');
    await pick(d, 5, 0);
    await d.enter('CLIPCOPY');
    expect((await d.outputs())[0]).toBe('已复制 1 个对象');

    const chooser = page.waitForEvent('filechooser');
    await d.enter('OPEN');
    await (await chooser).setFiles(SQUARE);
    await page.waitForFunction(() => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith('已打开') ?? false);
    expect(await page.$$eval('#mdi-tab-container .mdi-tab', (tabs) => tabs.length)).toBe(2);
    const before = await bridge(d, (b) => b.displayList().length);
    expect(await bridge(d, (b) => b.layers().some((l) => l.name === 'Walls'))).toBe(false);

    await d.enter('PASTE');
    expect((await d.outputs())[0]).toBe('粘贴 1 个对象');
    await d.enter('CLIPPASTE');
    const pasted = await bridge(d, (b) => b.displayList().filter((r) => r.layer === 'Walls'));
    expect(pasted).toHaveLength(2);
    expect(pasted.map((r) => [r.x1, r.y1, r.x2, r.y2])).toEqual([[10, 10, 20, 10], [10, 10, 20, 10]]);
    expect(await bridge(d, (b) => b.displayList().length)).toBe(before + 2);
    expect(await page.$$(layerRow('Walls'))).toHaveLength(1);
  });

  it('CUT erases the picked line and clears its grips; PASTE puts a copy back 10, 10 away', async () => {
    const d = await openDrawing();
    await drawLine(d, '0,0', '10,0');
    await pick(d, 5, 0);
    expect(await d.run((h) => h.overlay().grips.length)).toBeGreaterThan(0);
    await d.enter('CUT');
    expect((await d.outputs())[0]).toBe('剪切 1 个对象');
    expect(await d.run((h) => h.entityCount())).toBe(0);
    expect(await d.run((h) => [h.selectionCount(), h.overlay().grips.length])).toEqual([0, 0]);
    await d.enter('PASTE');
    expect(await bridge(d, (b) => b.displayList().map((r) => [r.x1, r.y1, r.x2, r.y2]))).toEqual([[10, 10, 20, 10]]);
    await d.enter('PASTE');
    expect(await d.run((h) => h.entityCount())).toBe(2);
  });

  it('Ctrl+C and Ctrl+V copy two picked lines 10, 10 away; Ctrl+Z takes the whole paste back in one step', async () => {
    const d = await openDrawing();
    await drawLine(d, '0,0', '10,0');
    await drawLine(d, '0,20', '10,20');
    await pick(d, 5, 0);
    await pick(d, 5, 20);
    await d.page.keyboard.press('Control+c');
    expect((await d.outputs())[0]).toBe('已复制 2 个对象');
    await d.page.keyboard.press('Control+v');
    expect((await d.outputs())[0]).toBe('粘贴 2 个对象');
    const ends = () => bridge(d, (b) => b.displayList().map((r) => [r.x1, r.y1, r.x2, r.y2]).sort((p, q) => p[1]! - q[1]! || p[0]! - q[0]!));
    expect(await ends()).toEqual([[0, 0, 10, 0], [10, 10, 20, 10], [0, 20, 10, 20], [10, 30, 20, 30]]);
    await d.page.keyboard.press('Control+z');
    expect(await ends()).toEqual([[0, 0, 10, 0], [0, 20, 10, 20]]);
    await d.page.keyboard.press('Control+v');
    expect(await d.run((h) => h.entityCount())).toBe(4);
  });
});

/** A binary grey map (P5) as written by pdftoppm -gray. */
function readPgm(bytes: Buffer): { width: number; height: number; pixels: Uint8Array } {
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(bytes.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('not a binary grey map');
  const width = Number(header[1]);
  const height = Number(header[2]);
  return { width, height, pixels: new Uint8Array(bytes.subarray(header[0].length, header[0].length + width * height)) };
}
