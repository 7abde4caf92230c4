// The file flows on the built page in headless Chromium against the real
// engine: in browser mode through the hidden file input, downloads, drops
// on the canvas and the DWG import dialog; in host mode against a stand-in
// host that records every command and answers as the desktop host does.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { cutShortDwgFile, oneLineDwgFile } from '../../packages/cad-wasm/tests/dwgFiles.mjs';
import { drawingPages, type Drawing } from './drawingPage';
import { fakeHost, injectFakeHost, type FakeHost } from './fakeHost';

const openDrawing = drawingPages();
const FIXTURES = join(__dirname, '..', '..', '..', 'shared', 'fixtures');
const SQUARE = join(FIXTURES, 'dxf', 'debian-freecad', 'Square.dxf');
const LINES = join(FIXTURES, 'dxf', 'debian-assimp', 'lineTest.dxf');
const LINE_DWG = join(FIXTURES, 'dwg', 'libredwg', '2000', 'Line.dwg');
const NOT_A_DWG = join(FIXTURES, 'dwg', 'corrupt', 'version_only_AC1015.dwg');
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

/** A one-line DWG the engine's reader takes, as a chosen file. */
function oneLineDwg(): { name: string; mimeType: string; buffer: Buffer } {
  return { name: 'Line.dwg', mimeType: 'application/acad', buffer: Buffer.from(oneLineDwgFile()) };
}

type PageHooks = {
  bridge: { filename(): string };
  entityCount(): number;
  mdiState(): { count: number; titles: string[]; active: string | null };
  dwgGuideVisible?(): boolean;
};
const hooks = <T,>(d: Drawing, fn: (h: PageHooks) => T): Promise<T> => d.run(fn as never);

/** The last `count` printed lines, oldest first. */
async function printed(d: Drawing, count: number): Promise<string[]> {
  return (await d.outputs()).slice(0, count).reverse();
}

async function waitForLine(d: Drawing, start: string): Promise<void> {
  await d.page.waitForFunction(
    (text) => [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith(text)),
    start,
  );
}

const tabTitles = (page: Page) => page.$$eval('.mdi-tab .mdi-tab-title', (all) => all.map((tab) => tab.textContent ?? ''));

describe('files in browser mode', () => {
  it('OPEN clicks the hidden input; a chosen ".dxf" opens into a tab, a ".dwg" is refused', async () => {
    const d = await openDrawing();
    expect(await d.page.$$(HIDDEN_INPUT)).toHaveLength(1);
    const chooser = d.page.waitForEvent('filechooser');
    await d.enter('OPEN');
    await (await chooser).setFiles(LINES);
    await waitForLine(d, '已打开');
    expect(await printed(d, 2)).toEqual(['请选择 DXF/DWG 文件…', '已打开 lineTest.dxf（3 个实体，显示 3）']);
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'lineTest.dxf']);

    await d.page.setInputFiles(HIDDEN_INPUT, LINE_DWG);
    await waitForLine(d, 'Web 模式暂不支持 DWG');
    expect(await printed(d, 2)).toEqual(['Web 模式暂不支持 DWG，请使用桌面端（内置 dwg2dxf/ODA 转换）', 'Web 模式暂不支持 DWG']);
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'lineTest.dxf']);
  });

  it('zooms to extents once more a moment after the open', async () => {
    const d = await openDrawing();
    // Set a view in the same task as the "已打开" line, before the later zoom can have come.
    await d.page.evaluate(() => {
      const history = document.getElementById('command-history')!;
      const observer = new MutationObserver(() => {
        if (!history.firstElementChild?.textContent?.startsWith('已打开')) return;
        observer.disconnect();
        (window as unknown as { __cad_test_hooks: { bridge: { setView(s: number, x: number, y: number): void } } }).__cad_test_hooks.bridge.setView(1234, 0, 0);
      });
      observer.observe(history, { childList: true, subtree: true, characterData: true });
    });
    await d.page.setInputFiles(HIDDEN_INPUT, SQUARE);
    await waitForLine(d, '已打开');
    await d.page.waitForFunction(() => (window as unknown as { __cad_test_hooks: { bridge: { view(): { scale: number } } } }).__cad_test_hooks.bridge.view().scale !== 1234);
  });

  it('a file that does not load opens no tab and leaves the drawing and its tab as they were', async () => {
    const d = await openDrawing();
    await d.enter('LINE', '0,0', '@5,5');
    await d.page.keyboard.press('Escape');
    await d.page.setInputFiles(HIDDEN_INPUT, { name: 'broken.dxf', mimeType: 'application/dxf', buffer: Buffer.from('garbage') });
    await waitForLine(d, 'DXF 加载失败');
    expect((await d.outputs())[0]).toBe('DXF 加载失败: Parse error: File too short');
    expect(await tabTitles(d.page)).toEqual(['Drawing1 •']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('');
  });

  it('a file cut short opens what it holds and says, naming it, that it ended early', async () => {
    const d = await openDrawing();
    const whole = readFileSync(LINES, 'utf8');
    // Up to the last of its three entities.
    const cut = whole.slice(0, whole.lastIndexOf('LINE') - 2);
    await d.page.setInputFiles(HIDDEN_INPUT, { name: 'cut.dxf', mimeType: 'application/dxf', buffer: Buffer.from(cut) });
    await waitForLine(d, '⚠️ 文件 cut.dxf');
    expect(await printed(d, 2)).toEqual(['已打开 cut.dxf（2 个实体，显示 2）', '⚠️ 文件 cut.dxf 提前结束（不完整），只打开了结束前的内容']);
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'cut.dxf']);
  });

  it('SAVE and SAVEAS download the drawing as "untitled.dxf", then under the opened file\'s name', async () => {
    const d = await openDrawing();
    let download = d.page.waitForEvent('download');
    await d.enter('SAVEAS');
    const first = await download;
    expect(first.suggestedFilename()).toBe('untitled.dxf');
    expect(readFileSync((await first.path())!, 'utf8')).toContain('AC1027');
    expect((await d.outputs())[0]).toBe('已下载 untitled.dxf（DXF R2013 (AC1027)）');

    await d.page.setInputFiles(HIDDEN_INPUT, SQUARE);
    await waitForLine(d, '已打开');
    download = d.page.waitForEvent('download');
    await d.enter('SAVE');
    expect((await download).suggestedFilename()).toBe('Square.dxf');
  });

  it('a file dropped on the canvas opens; the canvas shows "drag-over" while something is dragged over it', async () => {
    const d = await openDrawing();
    const text = readFileSync(SQUARE, 'utf8');
    const classes = await d.page.evaluate((content) => {
      const canvas = document.getElementById('canvas')!;
      const data = new DataTransfer();
      data.items.add(new File([content], 'dropped.dxf'));
      canvas.dispatchEvent(new DragEvent('dragenter', { dataTransfer: data, bubbles: true, cancelable: true }));
      const during = canvas.classList.contains('drag-over');
      canvas.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      return [during, canvas.classList.contains('drag-over')];
    }, text);
    expect(classes).toEqual([true, false]);
    await waitForLine(d, '已打开');
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'dropped.dxf']);
  });

  it('the DWG import dialog imports into a new tab or merges into the drawing', async () => {
    const d = await openDrawing();
    await d.enter('IMPORTDWG');
    const dialog = d.page.locator('[data-testid="dwg-import-dialog"]');
    expect(await dialog.locator('h3').textContent()).toBe('导入 DWG 文件');
    expect(await d.page.isChecked('input[name="importMode"][value="new"]')).toBe(true);
    expect(await dialog.locator('button', { hasText: /^导入$/ }).isDisabled()).toBe(true);
    const matrix = d.page.locator('[data-testid="dwg-import-honesty-matrix"]');
    expect(await matrix.locator('td', { hasText: '✓ 子集支持' }).evaluate((cell) => getComputedStyle(cell).color)).toBe('rgb(46, 125, 50)');
    expect(await matrix.locator('td', { hasText: '部分' }).first().evaluate((cell) => getComputedStyle(cell).color)).toBe('rgb(245, 124, 0)');

    const importDwg = async (mode: 'new' | 'merge') => {
      if (!(await dialog.isVisible())) await d.enter('IMPORTDWG');
      await d.page.check(`input[name="importMode"][value="${mode}"]`);
      const chooser = d.page.waitForEvent('filechooser');
      await dialog.locator('button', { hasText: '浏览...' }).click();
      await (await chooser).setFiles(oneLineDwg());
      expect(await dialog.locator('input[type=text]').inputValue()).toBe('Line.dwg');
      await dialog.locator('button', { hasText: /^导入$/ }).click();
      await waitForLine(d, `IMPORTDWG: Line.dwg version=AC1015 entities_ok=1 skipped=0 merge=${mode === 'merge'}`);
      // React takes the dialog away on its next render, which may come after the report.
      await dialog.waitFor({ state: 'detached' });
    };

    // The untouched first drawing is replaced in its own tab.
    await importDwg('new');
    expect(await printed(d, 6)).toEqual([
      '═══ DWG 导入报告 ═══',
      '文件: Line.dwg',
      '版本: AC1015',
      '实体: 1 成功, 0 跳过',
      'IMPORTDWG: Line.dwg version=AC1015 entities_ok=1 skipped=0 merge=false',
      '已导入 DWG Line.dwg（1 实体）',
    ]);
    expect(await tabTitles(d.page)).toEqual(['Drawing1']);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('Line.dxf');
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);

    await importDwg('merge');
    await d.run((h) => (h as unknown as { renderSync(): void }).renderSync());
    expect(await tabTitles(d.page)).toEqual(['Drawing1 •']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(2);
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('Line.dxf');

    // A drawing with work in it is kept, and the import gets a tab of its own.
    await importDwg('new');
    expect(await tabTitles(d.page)).toEqual(['Drawing1 •', 'Line.dxf']);
    expect(await hooks(d, (h) => h.entityCount())).toBe(1);
    await d.page.click('.mdi-tab:nth-child(1)');
    expect(await hooks(d, (h) => h.entityCount())).toBe(2);
  });

  it('a DWG cut short imports what it holds and says that it ended early', async () => {
    const d = await openDrawing();
    await d.enter('IMPORTDWG');
    const chooser = d.page.waitForEvent('filechooser');
    await d.page.click('text=浏览...');
    await (await chooser).setFiles({ name: 'Cut.dwg', mimeType: 'application/acad', buffer: Buffer.from(cutShortDwgFile()) });
    await d.page.click('[data-testid="dwg-import-dialog"] button:text-is("导入")');
    await waitForLine(d, '⚠️ 文件 Cut.dwg');
    expect(await printed(d, 3)).toEqual([
      'IMPORTDWG: Cut.dwg version=AC1015 entities_ok=1 skipped=1 merge=false',
      '已导入 DWG Cut.dwg（1 实体，跳过 1）',
      '⚠️ 文件 Cut.dwg 提前结束（不完整），只打开了结束前的内容',
    ]);
  });

  it('a DWG the engine cannot read is reported as not in its layout, with the converter as advice, and opens nothing', async () => {
    const d = await openDrawing();
    await d.enter('IMPORTDWG');
    const chooser = d.page.waitForEvent('filechooser');
    await d.page.click('text=浏览...');
    await (await chooser).setFiles(NOT_A_DWG);
    await d.page.click('[data-testid="dwg-import-dialog"] button:text-is("导入")');
    await waitForLine(d, '❌ ');
    const lines = await printed(d, 6);
    expect(lines.slice(0, 3)).toEqual(['═══ DWG 导入失败 ═══', '文件: version_only_AC1015.dwg', '错误: 此 DWG 文件不是本读取器所用的布局']);
    expect(lines.join('\n')).toContain('DWG 转换器');
    expect(lines.join('\n')).not.toContain('损坏');
    expect(lines.at(-1)).toBe('❌ 此 DWG 文件不是本读取器所用的布局');
    expect(await tabTitles(d.page)).toEqual(['Drawing1']);
  });

  it('DWGCONVERTER in a browser says no converter is needed', async () => {
    const d = await openDrawing();
    await d.enter('DWGCONVERTER');
    expect(await printed(d, 2)).toEqual([
      'Web 模式无需转换器：DWGIMPORT 走内置 WASM 子集解码（AC1015）',
      '完整 DWG 请用桌面端（LibreDWG/ODA 转换）或另存 R2000 DXF',
    ]);
  });
});

describe('files in host mode', () => {
  async function hosted(refused: string[] = []): Promise<{ d: Drawing; host: FakeHost }> {
    const d = await openDrawing({ beforeLoad: (page) => injectFakeHost(page, refused) });
    return { d, host: fakeHost(d.page) };
  }
  const openResult = (d: Drawing, path: string | null, name: string | null, error: string | null) =>
    d.page.evaluate(([p, n, e]) => (window as unknown as { __vantrel_open_result(...a: unknown[]): Promise<void> }).__vantrel_open_result(p, n, e), [
      path,
      name,
      error,
    ] as const);

  it('OPEN asks the host for its chooser; the host\'s call back reads the file and opens it', async () => {
    const { d, host } = await hosted();
    await host.answer('read_dxf_file', { value: readFileSync(SQUARE, 'utf8') });
    await d.enter('OPEN');
    expect(await host.commands()).toContain('native_open_dxf');
    expect((await d.outputs())[0]).toBe('请选择 DXF/DWG 文件…');

    await openResult(d, '/tmp/vantrel-open-1.dxf', '/plans/two.dxf', null);
    expect(await printed(d, 2)).toEqual(['正在加载 /plans/two.dxf …', '已打开 /plans/two.dxf（4 个实体，显示 4）']);
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'two.dxf']);
    const invoked = await host.invoked();
    expect(invoked.filter((i) => i.command === 'read_dxf_file')).toEqual([{ command: 'read_dxf_file', args: { path: '/tmp/vantrel-open-1.dxf' } }]);
    expect(invoked.filter((i) => i.command === 'debug_log').map((i) => i.args.msg)).toEqual([
      'open_result: payload=/tmp/vantrel-open-1.dxf name=/plans/two.dxf',
      `open_result: content len=${readFileSync(SQUARE, 'utf8').length}, applyDxf start`,
      'open_result: applyDxf done',
    ]);

    await host.answer('write_dxf_file', { value: null });
    await d.enter('SAVE');
    await waitForLine(d, '已保存');
    expect((await host.invoked()).at(-1)).toEqual({ command: 'write_dxf_file', args: { path: '/plans/two.dxf', content: expect.stringContaining('AC1027') } });
    expect((await d.outputs())[0]).toBe('已保存 /plans/two.dxf（DXF R2013 (AC1027)）');
  });

  it('a failed open, a failed read and a missing converter are printed or guided, and change nothing', async () => {
    const { d, host } = await hosted();
    await openResult(d, null, '/plans/x.dxf', '读取文件失败: Permission denied');
    expect(await printed(d, 4)).toEqual([
      '═══ 打开失败 ═══',
      '文件: /plans/x.dxf',
      '错误: 读取文件失败: Permission denied',
      '❌ 打开失败: 读取文件失败: Permission denied',
    ]);
    await host.answer('read_dxf_file', { error: '读取文件失败: gone' });
    await openResult(d, '/tmp/t.dxf', '/plans/y.dxf', null);
    expect(await printed(d, 3)).toEqual(['正在加载 /plans/y.dxf …', '读取打开内容失败: 读取文件失败: gone', '❌ 打开失败']);

    await openResult(d, null, null, 'DWG_NO_CONVERTER: 未找到 DWG 转换器');
    expect(await d.page.$$('[data-testid="dwg-converter-guide"]')).toHaveLength(1);
    expect(await d.page.$$('[data-testid="dwg-guide-retry"]')).toHaveLength(0);
    await openResult(d, null, null, 'DWG_NO_CONVERTER');
    expect(await d.page.$$('[data-testid="dwg-converter-guide"]')).toHaveLength(1);
    await d.page.click('[data-testid="dwg-guide-dismiss"]');
    expect(await d.page.$$('[data-testid="dwg-converter-guide"]')).toHaveLength(0);
    expect(await tabTitles(d.page)).toEqual(['Drawing1']);
  });

  it('a dropped DWG path goes through the host\'s converter; without one the guide offers a retry, which converts again', async () => {
    const { d, host } = await hosted();
    await host.answer('convert_dwg_to_dxf', { error: 'DWG_NO_CONVERTER: 未找到 DWG 转换器' }, { value: readFileSync(LINES, 'utf8') });
    await host.send('vantrel://file-drop', { paths: ['/plans/a.dwg', '/plans/b.dwg'] });
    await d.page.waitForSelector('[data-testid="dwg-guide-retry"]');
    expect(await printed(d, 4)).toEqual([
      '正在转换 DWG: /plans/a.dwg ...',
      '═══ 需要安装 DWG 转换器 ═══',
      '打开 DWG 需要 LibreDWG（brew install libredwg）或 ODA File Converter',
      '输入 DWGCONVERTER 可随时查看安装引导',
    ]);
    await d.page.click('[data-testid="dwg-guide-retry"]');
    await waitForLine(d, '已打开');
    expect(await d.page.$$('[data-testid="dwg-converter-guide"]')).toHaveLength(0);
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'a.dxf']);
    expect((await host.invoked()).filter((i) => i.command === 'convert_dwg_to_dxf').map((i) => i.args.path)).toEqual(['/plans/a.dwg', '/plans/a.dwg']);
  });

  it('conversion failures: an empty answer and a reason chosen by the error text', async () => {
    const { d, host } = await hosted();
    await host.answer('convert_dwg_to_dxf', { value: '  ' }, { error: 'dwg2dxf: No such file or directory' });
    await host.send('vantrel://file-drop', ['/plans/a.dwg']);
    await waitForLine(d, '❌ DWG 转换失败');
    expect((await printed(d, 4))[0]).toBe('═══ DWG 转换失败 ═══');
    expect((await d.outputs())[0]).toBe('❌ DWG 转换失败：文件损坏或版本不支持');
    await host.send('vantrel://file-drop', ['/plans/a.dwg']);
    await waitForLine(d, '❌ 文件不存在或路径无效');
    expect(await printed(d, 4)).toEqual(['═══ DWG 转换失败 ═══', '错误: 文件不存在或路径无效', '详情: dwg2dxf: No such file or directory', '❌ 文件不存在或路径无效']);
    expect(await tabTitles(d.page)).toEqual(['Drawing1']);
  });

  it('a DWG chosen in the page goes to the host as base64 bytes, then through its converter', async () => {
    const { d, host } = await hosted();
    await host.answer('write_temp_bytes', { value: '/tmp/vantrel-upload-1-Line.dwg' });
    await host.answer('convert_dwg_to_dxf', { value: readFileSync(SQUARE, 'utf8') });
    await d.page.setInputFiles(HIDDEN_INPUT, LINE_DWG);
    await waitForLine(d, '已打开');
    const invoked = await host.invoked();
    const written = invoked.find((i) => i.command === 'write_temp_bytes')!;
    expect(written.args.fileName).toBe('Line.dwg');
    expect(Buffer.from(String(written.args.base64), 'base64').equals(readFileSync(LINE_DWG))).toBe(true);
    expect(invoked.find((i) => i.command === 'convert_dwg_to_dxf')?.args).toEqual({ path: '/tmp/vantrel-upload-1-Line.dwg' });
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'vantrel-upload-1-Line.dxf']);
  });

  it('SAVE of a drawing without a full path asks for one; a cancel or a failed write leaves it unsaved', async () => {
    const { d, host } = await hosted();
    await d.enter('LINE', '0,0', '@5,0');
    await d.page.keyboard.press('Escape');
    await host.answer('save_file_dialog', { value: null }, { value: '/plans/new.dxf' });
    await host.answer('write_dxf_file', { error: '写入文件失败: No space left on device' }, { value: null });
    const dirty = async () => (await tabTitles(d.page))[0];
    await d.run((h) => (h as unknown as { renderSync(): void }).renderSync());
    expect(await dirty()).toBe('Drawing1 •');

    await d.enter('SAVE');
    await d.page.waitForFunction(() => (window as unknown as { __fakeHost: { invoked: { command: string }[] } }).__fakeHost.invoked.some((i) => i.command === 'save_file_dialog'));
    expect(await host.commands()).not.toContain('write_dxf_file');
    expect(await dirty()).toBe('Drawing1 •');

    await d.enter('SAVE');
    await waitForLine(d, '保存失败');
    expect((await d.outputs())[0]).toBe('保存失败: 写入文件失败: No space left on device');
    expect(await dirty()).toBe('Drawing1 •');

    await d.enter('SAVEAS');
    await waitForLine(d, '已保存');
    expect((await d.outputs())[0]).toBe('已保存 /plans/new.dxf（DXF R2013 (AC1027)）');
    expect(await hooks(d, (h) => h.bridge.filename())).toBe('/plans/new.dxf');
    await d.run((h) => (h as unknown as { renderSync(): void }).renderSync());
    expect(await dirty()).toBe('Drawing1');
  });

  it('a refused native open is printed; a DXF dropped on the window is read through the host, a failed read printed', async () => {
    const { d, host } = await hosted();
    await host.answer('native_open_dxf', { error: '无法启动文件选择器: no display' });
    await d.enter('OPEN');
    await waitForLine(d, '打开失败: ');
    expect((await d.outputs())[0]).toBe('打开失败: 无法启动文件选择器: no display');

    await host.answer('read_dxf_file', { value: readFileSync(SQUARE, 'utf8') }, { error: '读取文件失败: Permission denied' });
    await host.send('vantrel://file-drop', ['/plans/drop.dxf', '/plans/other.dxf']);
    await waitForLine(d, '已打开');
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'drop.dxf']);
    await host.send('vantrel://file-drop', { paths: ['/plans/locked.dxf'] });
    await waitForLine(d, '读取失败');
    expect((await d.outputs())[0]).toBe('读取失败: 读取文件失败: Permission denied');
    expect((await host.invoked()).filter((i) => i.command === 'read_dxf_file').map((i) => i.args.path)).toEqual(['/plans/drop.dxf', '/plans/locked.dxf']);
  });

  it('a file dropped on the canvas with a ".dwg" path as its text goes to the host\'s converter by that path', async () => {
    const { d, host } = await hosted();
    await host.answer('convert_dwg_to_dxf', { value: readFileSync(LINES, 'utf8') });
    await d.page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['bytes'], 'plan.dwg'));
      data.setData('text/plain', '/home/u/plan.DWG');
      document.getElementById('canvas')!.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await waitForLine(d, '已打开');
    expect((await host.invoked()).find((i) => i.command === 'convert_dwg_to_dxf')?.args).toEqual({ path: '/home/u/plan.DWG' });
    expect(await host.commands()).not.toContain('write_temp_bytes');
    expect(await tabTitles(d.page)).toEqual(['Drawing1', 'plan.dxf']);
  });

  it('the guide copies the install command', async () => {
    const { d } = await hosted();
    await d.page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await openResult(d, null, null, 'DWG_NO_CONVERTER');
    await d.page.click('[data-testid="dwg-guide-copy"]');
    await waitForLine(d, '已复制安装命令到剪贴板');
    expect(await printed(d, 2)).toEqual(['已复制: brew install libredwg', '已复制安装命令到剪贴板']);
    expect(await d.page.evaluate(() => navigator.clipboard.readText())).toBe('brew install libredwg');
    await d.page.click('[data-testid="dwg-guide-close"]');
    expect(await d.page.$$('[data-testid="dwg-converter-guide"]')).toHaveLength(0);
  });

  it('menu events run their commands; a refused subscription is left out', async () => {
    const { d, host } = await hosted(['menu-about']);
    await host.send('menu-new-window');
    expect((await d.outputs())[0]).toBe('新建图形');
    await host.send('menu-about');
    expect((await d.outputs())[0]).toBe('新建图形');
    await host.send('menu-copy');
    await host.send('menu-regen');
    expect(await host.commands()).not.toContain('menu-copy');
  });

  it('DWGCONVERTER names the converter the host found, or shows the guide', async () => {
    const { d, host } = await hosted();
    await host.answer('check_dwg_converter', { value: { available: true, isOda: false, tool: '/usr/bin/dwg2dxf', candidates: [] } }, { value: { available: false } });
    await d.enter('DWGCONVERTER');
    await waitForLine(d, '✓ DWG 转换器已就绪');
    expect(await printed(d, 2)).toEqual(['✓ DWG 转换器可用: /usr/bin/dwg2dxf（LibreDWG）', '✓ DWG 转换器已就绪']);
    await d.enter('DWGSETUP');
    await d.page.waitForSelector('[data-testid="dwg-converter-guide"]');
    expect(await d.page.$$('[data-testid="dwg-guide-retry"]')).toHaveLength(0);
  });

  it('a path or an error text is shown as text, never as markup', async () => {
    const { d } = await hosted();
    await openResult(d, null, '<img src=x onerror=alert(1)>', '<b>bad</b>');
    expect((await d.outputs())[0]).toBe('❌ 打开失败: <b>bad</b>');
    expect(await d.page.$$('#command-history b, #command-history img')).toHaveLength(0);
  });
});
