// Pointer and keyboard input on the built page in headless Chromium against
// the real engine module, driven by real mouse and keyboard events: window
// and crossing selection, the wheel, the one-shot snap override, DIST, the
// Escape texts, the right button during LINE, a refused ARC step and typed
// answers gathered in the command line.
import { describe, expect, it } from 'vitest';
import { canvasPixel, click, drawingPages, type Drawing, type Hooks } from './drawingPage';

const openDrawing = drawingPages();

async function drag(d: Drawing, from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
  await d.page.mouse.move(from.x, from.y);
  await d.page.mouse.down();
  await d.page.mouse.move(to.x, to.y, { steps: 4 });
  await d.page.mouse.up();
}


describe('selection by window on the page', () => {
  it('selects both lines with a crossing drag leftwards and one with a window drag rightwards', async () => {
    const d = await openDrawing();
    await d.run((h) => {
      h.executeCommand('LINE', { points: [[0, 0], [10, 0]] });
      h.executeCommand('LINE', { points: [[0, 5], [10, 5]] });
    });
    expect(await d.run((h) => h.entityCount())).toBe(2);

    await drag(d, d.at(11, 6), d.at(5, -1));
    expect(await d.run((h) => h.selectionCount())).toBe(2);
    expect((await d.outputs())[0]).toBe('选择 2 个对象 (交叉)');
    // Both lines show in the selection colour, with their grips.
    expect(await canvasPixel(d, 125, 400)).toEqual([0x00, 0xe5, 0xff]);
    expect(await canvasPixel(d, 125, 350)).toEqual([0x00, 0xe5, 0xff]);
    expect(await d.run((h) => h.overlay().grips.length)).toBe(6);

    await d.page.keyboard.press('Escape');
    expect(await d.run((h) => h.selectionCount())).toBe(0);
    expect((await d.outputs())[0]).toBe('已清除选择');

    await drag(d, d.at(-1, -1), d.at(11, 1));
    expect(await d.run((h) => h.selectionCount())).toBe(1);
    expect((await d.outputs())[0]).toBe('选择 1 个对象 (窗口)');
  });

  it('treats a release 6 pixels from the press as a click and 7 as a window', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.executeCommand('LINE', { points: [[0, 0], [10, 0]] }));
    const start = d.at(20, 20);
    await drag(d, start, { x: start.x - 6, y: start.y });
    expect(await d.outputs()).not.toContain('选择 0 个对象 (交叉)');
    await drag(d, start, { x: start.x - 7, y: start.y });
    expect((await d.outputs())[0]).toBe('选择 0 个对象 (交叉)');
  });
});

describe('the idle snap marker on the page', () => {
  it('marks the line end nearest the pointer while nothing runs, and nothing with OSMODE 0', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.executeCommand('LINE', { points: [[0, 0], [10, 0]] }));
    const near = d.at(9.6, 0.3);
    await d.page.mouse.move(near.x, near.y);
    await d.page.waitForFunction(() => (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks.overlay().snap !== null);
    expect(await d.run((h) => h.overlay().snap)).toMatchObject({ x: 10, y: 0, type: 'endpoint' });

    await d.run((h) => h.executeCommand('SETVAR', { name: 'OSMODE', value: '0' }));
    await d.page.mouse.move(near.x + 1, near.y);
    await d.page.waitForFunction(() => (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks.overlay().snap === null);
  });
});

describe('the wheel on the page', () => {
  it('zooms by 0.9 with Ctrl and the wheel down, and pans with the plain wheel', async () => {
    const d = await openDrawing();
    const point = d.at(5, 5);
    await d.page.mouse.move(point.x, point.y);
    await d.page.keyboard.down('Control');
    await d.page.mouse.wheel(0, 100);
    await d.page.keyboard.up('Control');
    await d.page.waitForFunction(() => (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks.bridge.view().scale !== 10);
    const zoomed = await d.run((h) => h.bridge.view());
    expect(zoomed.scale).toBeCloseTo(9, 9);

    await d.page.mouse.wheel(0, 40);
    await d.page.waitForFunction((y) => (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks.bridge.view().offsetY !== y, zoomed.offsetY);
    const panned = await d.run((h) => h.bridge.view());
    expect(panned.scale).toBeCloseTo(9, 9);
    expect(panned.offsetY - zoomed.offsetY).toBeCloseTo(-40, 6);
  });
});

describe('the one-shot snap override on the page', () => {
  it('opens with Shift and the right button, sets OSMODE 32 for INT until the next pick, then restores it', async () => {
    const d = await openDrawing();
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39);
    const point = d.at(5, 5);
    await d.page.mouse.move(point.x, point.y);
    await d.page.keyboard.down('Shift');
    await d.page.mouse.click(point.x, point.y, { button: 'right' });
    await d.page.keyboard.up('Shift');
    const menu = d.page.locator('.osnap-override-menu');
    await menu.waitFor();
    expect(await menu.textContent()).toContain('OSNAP Override');
    expect(await d.page.$$eval('.osnap-override-item', (items) => items.map((item) => (item as HTMLElement).dataset.mode))).toEqual([
      'END', 'MID', 'CEN', 'PER', 'TAN', 'INT', 'INS', 'EXT',
    ]);

    await d.page.click('.osnap-override-item[data-mode="INT"]');
    expect(await menu.count()).toBe(0);
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(32);
    expect((await d.outputs())[0]).toBe('临时捕捉: 交点 (Intersection)');

    await click(d, d.at(2, 2));
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39);
    await click(d, d.at(3, 3));
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39);
  });

  it('stays 8 pixels inside the window near its corner, and closes on Escape', async () => {
    const d = await openDrawing();
    await d.page.evaluate(() => document.dispatchEvent(new CustomEvent('osnap-override:show', { detail: { x: 1275, y: 795 } })));
    const box = (await d.page.locator('.osnap-override-menu').boundingBox())!;
    expect(box.width).toBeGreaterThanOrEqual(160);
    expect(box.x + box.width).toBeCloseTo(1280 - 8, 0);
    expect(box.y + box.height).toBeCloseTo(800 - 8, 0);
    await d.page.keyboard.press('Escape');
    expect(await d.page.locator('.osnap-override-menu').count()).toBe(0);
  });
});

describe('client picks on the page', () => {
  it('DIST between (0, 0) and (3, 4) prints 5.0000 with its offsets and flashes 5.000', async () => {
    const d = await openDrawing();
    await d.page.evaluate(() => document.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'DIST' } })));
    expect(await d.prompt()).toBe('DIST: 指定第一点: ');
    expect(await d.page.textContent('.dynamic-input-overlay .dynamic-prompt')).toBe('DIST: 指定第一点: ');
    await click(d, d.at(0, 0));
    expect(await d.prompt()).toBe('DIST: 指定第二点: ');
    await click(d, d.at(3, 4));
    expect((await d.outputs()).slice(0, 2)).toEqual(['距离 5.000', 'DIST = 5.0000  (ΔX=3.0000 ΔY=4.0000)']);
    expect(await d.prompt()).toBe('命令: ');
    expect(await d.page.isVisible('.dynamic-input-overlay')).toBe(false);
  });
});

describe('keys and the right button during commands on the page', () => {
  it('Escape cancels a command, then clears the selection', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.bridge.beginCommand('LINE'));
    await d.page.keyboard.press('Escape');
    expect((await d.outputs())[0]).toBe('命令已取消');
    expect(await d.run((h) => h.bridge.commandState().status)).toBe('idle');
    await d.page.keyboard.press('Escape');
    expect((await d.outputs())[0]).toBe('已清除选择');
  });

  it('a right click during LINE goes to the command as Enter and opens no menu', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.bridge.beginCommand('LINE'));
    await click(d, d.at(0, 0));
    const before = await d.outputs();
    await click(d, d.at(5, 0), { button: 'right' });
    expect(await d.page.locator('.osnap-override-menu, .context-menu').count()).toBe(0);
    // LINE ignores the right button: the command stays, nothing is drawn.
    expect(await d.run((h) => h.bridge.commandState().command)).toBe('LINE');
    expect(await d.run((h) => h.entityCount())).toBe(0);
    expect(await d.outputs()).toEqual(before);
    await click(d, d.at(5, 0));
    expect(await d.run((h) => h.entityCount())).toBe(1);
  });

  it('a collinear third ARC click prints the refusal and the command stays', async () => {
    const d = await openDrawing();
    await d.run((h) => void h.bridge.beginCommand('ARC'));
    await click(d, d.at(0, 0));
    await click(d, d.at(5, 0));
    await click(d, d.at(10, 0));
    expect((await d.outputs())[0]).toBe('三点共线，无法创建圆弧');
    expect(await d.run((h) => h.bridge.commandState().command)).toBe('ARC');
    expect(await d.run((h) => h.entityCount())).toBe(0);
  });

  it('letters and digits typed idle or during a command gather in the command-line field', async () => {
    const d = await openDrawing();
    await d.page.keyboard.type('12');
    expect(await d.page.inputValue('#command-input')).toBe('12');
    await d.page.keyboard.press('Escape');
    expect(await d.page.inputValue('#command-input')).toBe('');
    await d.page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await d.run((h) => void h.bridge.beginCommand('LINE'));
    await d.page.keyboard.type('10');
    expect(await d.page.inputValue('#command-input')).toBe('10');
    expect(await d.page.evaluate(() => document.activeElement?.id)).toBe('command-input');
  });
});
