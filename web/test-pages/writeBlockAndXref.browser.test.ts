// WBLOCK and XREF typed on the built page in headless Chromium against the
// real engine: the selection or a block downloaded as DXF and opened again,
// the external-reference panel and list, and the information tables.
import { readFileSync } from 'node:fs';
import type { Download } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';
const WBLOCK_USAGE = 'Usage: 先选择对象后 WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]';

type EntityHooks = { bridge: { getEntitiesByType(type: string): unknown[] }; entityCount(): number };

/** A crossing selection dragged leftwards between two world points. */
async function selectAcross(d: Drawing, from: [number, number], to: [number, number]): Promise<void> {
  const start = d.at(...from);
  const end = d.at(...to);
  await d.page.mouse.move(start.x, start.y);
  await d.page.mouse.down();
  await d.page.mouse.move(end.x, end.y, { steps: 4 });
  await d.page.mouse.up();
}

/** A line and a circle, both selected. */
async function drawAndSelect(d: Drawing): Promise<void> {
  await d.enter('LINE', '0,0', '10,0');
  await d.page.keyboard.press('Escape');
  await d.enter('CIRCLE', '20,0', '3');
  await selectAcross(d, [25, 5], [5, -5]);
  expect(await d.run((h) => h.selectionCount())).toBe(2);
}

/** Types a line and answers the download it starts. */
async function downloadOf(d: Drawing, line: string): Promise<Download> {
  const download = d.page.waitForEvent('download');
  await d.enter(line);
  return download;
}

const textOf = async (download: Download): Promise<string> => readFileSync((await download.path())!, 'utf8');

/** Opens a DXF text as a file the user picks, and answers the drawing's lines and circles. */
async function openBack(d: Drawing, name: string, text: string): Promise<{ lines: number; circles: number; total: number }> {
  await d.page.setInputFiles(HIDDEN_INPUT, { name, mimeType: 'application/dxf', buffer: Buffer.from(text) });
  await d.page.waitForFunction(
    (start) => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith(start) ?? false,
    `已打开 ${name}`,
  );
  return d.run((h) => {
    const hooks = h as unknown as EntityHooks;
    return { lines: hooks.bridge.getEntitiesByType('LINE').length, circles: hooks.bridge.getEntitiesByType('CIRCLE').length, total: hooks.entityCount() };
  });
}

describe('WBLOCK on the page', () => {
  it('"WBLOCK part" downloads the selection as part.dxf, which opens again with the same entities', async () => {
    const d = await openDrawing();
    await drawAndSelect(d);
    const download = await downloadOf(d, 'WBLOCK part');
    expect(download.suggestedFilename()).toBe('part.dxf');
    expect((await d.outputs())[0]).toBe('已写出 2 个对象 → part.dxf');
    const text = await textOf(download);
    expect(text).toContain('AC1027');
    expect(await openBack(d, 'part.dxf', text)).toEqual({ lines: 1, circles: 1, total: 2 });
  });

  it('NAME= registers the block and downloads under FILE=; BLOCK= then writes that block', async () => {
    const d = await openDrawing();
    await drawAndSelect(d);
    const written = await downloadOf(d, 'WBLOCK FILE=a.dxf NAME=B');
    expect(written.suggestedFilename()).toBe('a.dxf');
    expect((await d.outputs()).slice(0, 2).reverse()).toEqual(['已注册块定义: B（2）', '已写出 2 个对象 → a.dxf（并注册块 B）']);

    const block = await downloadOf(d, 'wblock block=B');
    expect(block.suggestedFilename()).toBe('B.dxf');
    expect((await d.outputs())[0]).toBe('已写出块 B → B.dxf（2）');

    expect(await openBack(d, 'a.dxf', await textOf(written))).toMatchObject({ lines: 1, circles: 1 });
    expect(await openBack(d, 'B.dxf', await textOf(block))).toMatchObject({ lines: 1, circles: 1 });
  });

  it('without a selection prints the usage and downloads nothing; an unknown block downloads nothing', async () => {
    const d = await openDrawing();
    const downloads: string[] = [];
    d.page.on('download', (download) => void downloads.push(download.suggestedFilename()));
    await d.enter('WBLOCK');
    await d.enter('WBLOCK BLOCK=Nope');
    // A download that follows still arrives in order after the refused ones.
    await d.enter('LINE', '0,0', '1,1');
    await d.page.keyboard.press('Escape');
    await selectAcross(d, [2, 2], [-1, -1]);
    const later = await downloadOf(d, 'WBLOCK last');
    expect(later.suggestedFilename()).toBe('last.dxf');
    expect(downloads).toEqual(['last.dxf']);
    const outputs = await d.outputs();
    expect(outputs).toContain(WBLOCK_USAGE);
    expect(outputs).toContain('写块失败: block not found: Nope');
  });

  it('a typed path is only a download name', async () => {
    const d = await openDrawing();
    await drawAndSelect(d);
    const download = await downloadOf(d, 'WBLOCK FILE=../../tmp/evil.dxf');
    expect(download.suggestedFilename()).not.toMatch(/[/\\]/);
    expect(download.suggestedFilename()).toMatch(/evil\.dxf$/);
  });
});

describe('XREF on the page', () => {
  it('XREF alone shows and hides the panel; ATTACH lists the reference in the panel and in XREF LIST', async () => {
    const d = await openDrawing();
    expect(await d.page.isHidden('#xref-panel')).toBe(true);
    await d.enter('XREF');
    expect(await d.page.isVisible('#xref-panel')).toBe(true);
    expect((await d.outputs())[0]).toBe('XREF 面板已显示');

    await d.enter('XREF ATTACH Base=plans/Base Plan.dxf');
    expect((await d.outputs())[0]).toBe('XREF ATTACH: Base = plans/Base Plan.dxf');
    expect(await d.page.$$eval('.xref-item', (els) => els.map((el) => (el as HTMLElement).dataset.xrefName))).toEqual(['Base']);

    await d.enter('XREF LIST');
    expect((await d.outputs()).slice(0, 2).reverse()).toEqual(['已附加 1 个外部参照:', '  Base = plans/Base Plan.dxf [loaded]']);

    await d.enter('XREF DETACH Base');
    expect((await d.outputs())[0]).toBe('XREF DETACH: Base');
    expect(await d.page.$$('.xref-item')).toHaveLength(0);

    await d.enter('XREF');
    expect(await d.page.isHidden('#xref-panel')).toBe(true);
  });

  it('EXPLODEMATRIX prints its 45 lines, the empty one included, as the text window shows', async () => {
    const d = await openDrawing();
    await d.enter('EXPLODEMATRIX');
    await d.page.keyboard.press('F2');
    const lines = ((await d.page.textContent('.text-window-content')) ?? '').split('\n').slice(-45);
    expect(lines[0]).toBe('═══ EXPLODE ↔ 显示语义对照（D.3）═══');
    expect(lines[42]).toBe('');
    expect(lines[44]).toBe('文档: .kernel-maturity/EXPLODE_DISPLAY_MATRIX.md');
  });
});
