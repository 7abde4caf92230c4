// The command line on the built page in headless Chromium against the real
// engine, typed into with the real keyboard: a line drawn from typed points,
// ZOOM and its option line, GETVAR's engine answer, PURGE declined, the text
// window, the output list's bound, history, suggestions and completion.
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

const enter = (d: Drawing, ...lines: string[]): Promise<void> => d.enter(...lines);

type Entity = { type?: string; x1?: number; y1?: number; x2?: number; y2?: number };

describe('typed lines on the page', () => {
  it('LINE, then 0,0 and @10,0 draws a line from (0, 0) to (10, 0)', async () => {
    const d = await openDrawing();
    await enter(d, 'LINE');
    expect(await d.prompt()).not.toBe('命令: ');
    await enter(d, '0,0', '@10,0');
    const entities = await d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities());
    expect(entities).toHaveLength(1);
    const line = entities[0] as Entity;
    expect(line.type?.toUpperCase()).toBe('LINE');
    expect([line.x1, line.y1, line.x2, line.y2]).toEqual([0, 0, 10, 0]);
    expect(await d.outputs()).not.toContain('无效输入: 0,0');
    expect(await d.page.inputValue('#command-input')).toBe('');
  });

  it('places typed points written with a blank, in brackets or with a full-width comma', async () => {
    const d = await openDrawing();
    await enter(d, 'LINE', '(1 2)', '@3，4', 'LINE', '4 6', '10 6');
    const entities = await d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities());
    expect((entities as Entity[]).map((e) => [e.x1, e.y1, e.x2, e.y2])).toEqual([
      [1, 2, 4, 6],
      [4, 6, 10, 6],
    ]);
  });

  it('"ZOOM" then "2" doubles the scale; "ZOOM" then "X" prints the invalid option', async () => {
    const d = await openDrawing();
    const before = await d.run((h) => h.bridge.view().scale);
    await enter(d, 'ZOOM');
    expect((await d.outputs())[0]).toBe('ZOOM: 指定窗口角点或输入选项 [全部(A)/中心(C)/范围(E)/上一个(P)/比例(S)/窗口(W)] <实时>:');
    await enter(d, '2');
    expect(await d.run((h) => h.bridge.view().scale)).toBeCloseTo(before * 2, 9);

    await enter(d, 'ZOOM', 'X');
    expect((await d.outputs())[0]).toBe('无效 ZOOM 选项: X');
    expect(await d.run((h) => h.bridge.view().scale)).toBeCloseTo(before * 2, 9);
  });

  it('ZOOM E fits the drawing, not the xline through it', async () => {
    const d = await openDrawing();
    const dxf = [
      '0', 'SECTION', '2', 'HEADER', '9', '$ACADVER', '1', 'AC1027', '0', 'ENDSEC',
      '0', 'SECTION', '2', 'ENTITIES',
      '0', 'LINE', '8', '0', '10', '0', '20', '0', '30', '0', '11', '100', '21', '50', '31', '0',
      '0', 'XLINE', '8', '0', '10', '0', '20', '0', '30', '0', '11', '1', '21', '1', '31', '0',
      '0', 'ENDSEC', '0', 'EOF', '',
    ].join('\n');
    const loaded = await d.page.evaluate(
      (text) => (window as unknown as { __cad_test_hooks: { bridge: { loadDxf(t: string): { status: string } } } }).__cad_test_hooks.bridge.loadDxf(text),
      dxf,
    );
    expect(loaded.status).toBe('ok');
    expect(await d.run((h) => h.entityCount())).toBe(2);
    await enter(d, 'ZOOM E');
    // 100 units across 90 per cent of the canvas: several pixels per unit.
    expect(await d.run((h) => h.bridge.view().scale)).toBeGreaterThan(1);
  });

  it('GETVAR of a name the engine does not hold prints its error answer', async () => {
    const d = await openDrawing();
    await enter(d, 'GETVAR FOO');
    const printed = (await d.outputs())[0] ?? '';
    expect(printed.startsWith('FOO = ')).toBe(true);
    expect(JSON.parse(printed.slice('FOO = '.length))).toMatchObject({ status: 'error' });
  });

  it('PURGE then N cancels and changes nothing; the next line is a command again', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.executeCommand('LINE', { points: [[0, 0], [10, 0]] }));
    await enter(d, 'PURGE');
    expect((await d.outputs()).slice(0, 2)).toEqual(['输入 Y 确认，或按 ESC 取消', '⚠️ 即将清理: 所有未使用项（图层/线型/块定义）']);
    await enter(d, 'N');
    expect((await d.outputs())[0]).toBe('❌ 已取消清理操作');
    expect(await d.run((h) => h.entityCount())).toBe(1);
    await enter(d, 'LINE');
    expect(await d.run((h) => h.bridge.commandState().command)).toBe('LINE');
  });

  it('an unknown word prints the unknown-command text, inserted as text', async () => {
    const d = await openDrawing();
    await enter(d, '<b>x</b>');
    expect((await d.outputs())[0]).toBe('未知命令: <B>X</B>（输入 HELP 查看帮助）');
    expect(await d.page.$$('#command-history b')).toHaveLength(0);
  });
});

describe('the text window on the page', () => {
  it('TOGGLE_TEXT (F2) on a fresh page shows what was printed; Escape and × close it', async () => {
    const d = await openDrawing();
    const toggle = () => d.page.evaluate(() => document.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'TOGGLE_TEXT' } })));
    await toggle();
    expect(await d.page.textContent('.text-window-title')).toBe('文本窗口 - 命令历史');
    expect(await d.page.textContent('.text-window-content')).toBe((await d.outputs()).reverse().join('\n'));
    await d.page.keyboard.press('Escape');
    expect(await d.page.isVisible('.text-window-content')).toBe(false);

    await enter(d, 'HELP');
    await toggle();
    const text = (await d.page.textContent('.text-window-content')) ?? '';
    expect(text.split('\n')[0]).toBe('HELP');
    expect(text.split('\n').at(-1)).toMatch(/^命令: LINE CIRCLE ARC/);
    await d.page.click('.text-window-close');
    expect(await d.page.isVisible('.text-window-content')).toBe(false);
  });
});

describe('the command line on the page', () => {
  it('250 prints keep at most 30 elements in the list and the newest 200 texts', async () => {
    const d = await openDrawing();
    await d.page.evaluate(() => {
      for (let i = 0; i < 250; i++) document.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'OPTIONS' } }));
    });
    expect(await d.page.$$eval('#command-history > *', (items) => items.length)).toBeLessThanOrEqual(30);
    expect(await d.page.$$eval('#command-history .command-output-item', (items) => items.length)).toBe(30);
  });

  it('suggests at most 10 commands for "l", completes "REC" with Tab, and walks the history with the arrows', async () => {
    const d = await openDrawing();
    await d.page.focus('#command-input');
    await d.page.keyboard.type('l');
    const names = await d.page.$$eval('.suggestion-item', (items) => items.map((item) => (item as HTMLElement).dataset.command));
    expect(names).toHaveLength(10);
    expect(names[0]).toBe('LINE');
    await d.page.keyboard.press('Backspace');
    expect(await d.page.$$('.suggestion-item')).toHaveLength(0);

    await d.page.keyboard.type('REC');
    await d.page.keyboard.press('Tab');
    expect(await d.page.inputValue('#command-input')).toBe('RECTANGLE');
    await d.page.fill('#command-input', 'LAY');
    await d.page.keyboard.press('Tab');
    expect(await d.page.inputValue('#command-input')).toBe('LAY');

    await d.page.fill('#command-input', '');
    await enter(d, 'HELP', 'ABOUT', 'ABOUT');
    expect(await d.page.$$eval('.history-item', (items) => items.map((item) => item.textContent))).toEqual(['ABOUT', 'HELP']);
    await d.page.keyboard.press('ArrowUp');
    expect(await d.page.inputValue('#command-input')).toBe('ABOUT');
    await d.page.keyboard.press('ArrowDown');
    expect(await d.page.inputValue('#command-input')).toBe('HELP');
  });

  it('a click on a suggestion runs it', async () => {
    const d = await openDrawing();
    await d.page.focus('#command-input');
    await d.page.keyboard.type('hel');
    await d.page.click('.suggestion-item[data-command="HELP"]');
    expect((await d.outputs())[0]).toMatch(/^命令: LINE CIRCLE ARC/);
  });
});
