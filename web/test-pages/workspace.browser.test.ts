// The menu bar, toolbar, status bar, shortcut keys and context menu on the
// built page in headless Chromium, used as a user would: real clicks, hovers
// and key presses against the real engine module. Keys the browser keeps for
// itself (Ctrl+W) are dispatched to the document instead of pressed.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

const openMenus = (page: Page) =>
  page.$$eval('.menu-item', (menus) => menus.filter((m) => !(m.querySelector('.menu-dropdown') as HTMLElement).hidden).map((m) => (m as HTMLElement).dataset.menu));
const command = (d: Drawing) => d.run((h) => h.bridge.commandState());
const texts = (page: Page, selector: string) => page.$$eval(selector, (els) => els.map((el) => el.textContent ?? ''));
/** Starts recording the details of a page event; answers a reader of what was recorded. */
async function recordPageEvents(page: Page, type: string): Promise<() => Promise<unknown[]>> {
  await page.evaluate((t) => {
    const seen: unknown[] = [];
    (window as unknown as Record<string, unknown>)[`seen:${t}`] = seen;
    document.addEventListener(t, (event) => seen.push((event as CustomEvent).detail));
  }, type);
  return () => page.evaluate((t) => (window as unknown as Record<string, unknown[]>)[`seen:${t}`]!, type);
}
const toggleText = (page: Page, name: string) => page.textContent(`.status-toggle[data-toggle="${name}"]`);

describe('the menu bar on the page', () => {
  it('shows the nine menus; a label opens its drop-down, hovering switches it, an item runs its command and closes it', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await texts(page, '.menu-label')).toEqual(['文件(F)', '编辑(E)', '视图(V)', '绘图(D)', '修改(M)', '格式(O)', '工具(T)', '窗口(W)', '帮助(H)']);
    expect(await openMenus(page)).toEqual([]);
    // No hover switching while every drop-down is closed.
    await page.hover('.menu-item[data-menu="file"] .menu-label');
    expect(await openMenus(page)).toEqual([]);

    await page.click('.menu-item[data-menu="draw"] .menu-label');
    expect(await openMenus(page)).toEqual(['draw']);
    expect(await texts(page, '.menu-item[data-menu="draw"] .menu-dropdown-item[data-item="line"] span')).toEqual(['直线', 'L']);
    await page.hover('.menu-item[data-menu="modify"] .menu-label');
    expect(await openMenus(page)).toEqual(['modify']);
    await page.hover('.menu-item[data-menu="draw"] .menu-label');
    expect(await openMenus(page)).toEqual(['draw']);

    await page.click('.menu-dropdown-item[data-item="line"]');
    expect(await openMenus(page)).toEqual([]);
    expect(await command(d)).toMatchObject({ status: 'active', command: 'LINE' });
    expect(await d.prompt()).toContain('指定');
  });

  it('closes a drop-down on a second label click or any click on the page; the label click never reaches the page', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.evaluate(() => {
      (window as unknown as { pageClicks: number }).pageClicks = 0;
      document.addEventListener('click', () => (window as unknown as { pageClicks: number }).pageClicks++);
    });
    await page.click('.menu-item[data-menu="view"] .menu-label');
    await page.click('.menu-item[data-menu="view"] .menu-label');
    expect(await openMenus(page)).toEqual([]);
    expect(await page.evaluate(() => (window as unknown as { pageClicks: number }).pageClicks)).toBe(0);
    await page.click('.menu-item[data-menu="view"] .menu-label');
    expect(await openMenus(page)).toEqual(['view']);
    await page.click('#command-line-container');
    expect(await openMenus(page)).toEqual([]);

    // A view item zooms and the status bar shows the new scale.
    await page.click('.menu-item[data-menu="view"] .menu-label');
    await page.click('.menu-dropdown-item[data-item="zoom_in"]');
    expect((await d.run((h) => h.bridge.view())).scale).toBeCloseTo(12.5, 9);
    expect(await page.textContent('.status-zoom')).toBe('1250%');
  });

  it('switches to English and back, reloading even when the language stays', async () => {
    const d = await openDrawing();
    const { page } = d;
    const pick = async (item: string) => {
      await page.click('.menu-item[data-menu="help"] .menu-label');
      await Promise.all([page.waitForEvent('load'), page.click(`.menu-dropdown-item[data-item="${item}"]`)]);
      await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    };
    await pick('lang-en');
    expect(await texts(page, '.menu-label')).toEqual(['File', 'Edit', 'View', 'Draw', 'Modify', 'Format', 'Tools', 'Window', 'Help']);
    expect(await texts(page, '.menu-item[data-menu="help"] .menu-item-label')).toEqual(['Help Topics', '简体中文', 'English', 'About Quillmar']);
    expect(await page.getAttribute('.toolbar-btn[data-item="line"]', 'title')).toBe('Line (L)');
    expect(await page.getAttribute('.status-toggle[data-toggle="grid"]', 'title')).toBe('Grid (F7)');
    expect(await page.evaluate(() => localStorage.getItem('vantrel.locale'))).toBe('en');

    await page.evaluate(() => ((window as unknown as { beforeReload: boolean }).beforeReload = true));
    await pick('lang-en');
    expect(await page.evaluate(() => 'beforeReload' in window)).toBe(false);
    expect(await page.textContent('.menu-label')).toBe('File');

    await pick('lang-zh');
    expect(await page.textContent('.menu-label')).toBe('文件(F)');
  });
});

describe('the toolbar on the page', () => {
  it('shows six groups with tooltips; a button starts its command, the current-layer button does nothing', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await texts(page, '.toolbar-group-label')).toEqual(['文件', '绘图', '修改', '图层', '属性', '视图']);
    expect(await page.getAttribute('.toolbar-btn[data-item="line"]', 'title')).toBe('直线 (L)');
    expect(await page.getAttribute('.toolbar-btn[data-item="polyline"]', 'title')).toBe('多段线');
    expect(await page.$$eval('.toolbar-btn.active', (buttons) => buttons.length)).toBe(0);

    const before = (await d.outputs()).length;
    await page.click('.toolbar-btn[data-item="layer-current"]');
    expect((await d.outputs()).length).toBe(before);
    expect(await command(d)).toMatchObject({ status: 'idle' });

    await page.click('.toolbar-btn[data-item="line"]');
    expect(await command(d)).toMatchObject({ status: 'active', command: 'LINE' });
    // The button keeps no focus, so Escape and Enter go to the drawing.
    await page.keyboard.press('Escape');
    expect(await command(d)).toMatchObject({ status: 'idle' });
  });
});

describe('shortcut keys on the page', () => {
  it('L and Enter start LINE (a typed letter goes to the command line, Shift too), Ctrl+Z undoes, Ctrl+W (dispatched) reaches CLOSE', async () => {
    const d = await openDrawing();
    const { page } = d;
    const p = d.at(5, 5);
    await page.mouse.move(p.x, p.y);
    await page.keyboard.press('Shift+L');
    expect(await command(d)).toMatchObject({ status: 'idle' });
    expect(await page.inputValue('#command-input')).toBe('L');
    await page.keyboard.press('Enter');
    expect(await command(d)).toMatchObject({ status: 'active', command: 'LINE' });
    await page.mouse.click(p.x, p.y);
    const q = d.at(15, 5);
    await page.mouse.click(q.x, q.y);
    expect(await d.run((h) => h.entityCount())).toBe(1);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+z');
    expect(await d.run((h) => h.entityCount())).toBe(0);

    await page.evaluate(() => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'w', ctrlKey: true, bubbles: true, cancelable: true })));
    expect((await d.outputs())[0]).toBe('CLOSE：桌面版暂未实现');
  });

  it('F7 and F8 flip grid and ortho, also while typing in the command line, and the status bar follows', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await d.run((h) => h.sysvar('GRIDMODE'))).toBe(0);
    expect(await toggleText(page, 'grid')).toBe('○栅格');
    await page.keyboard.press('F7');
    expect(await d.run((h) => h.sysvar('GRIDMODE'))).toBe(1);
    expect(await toggleText(page, 'grid')).toBe('●栅格');
    expect((await d.outputs())[0]).toBe('栅格 开');
    await page.keyboard.press('F8');
    expect(await d.run((h) => h.sysvar('ORTHOMODE'))).toBe(1);
    expect(await page.getAttribute('.status-toggle[data-toggle="ortho"]', 'class')).toBe('status-toggle active');

    await page.click('#command-input');
    await page.keyboard.type('li');
    await page.keyboard.press('F7');
    expect(await d.run((h) => h.sysvar('GRIDMODE'))).toBe(0);
    expect(await page.inputValue('#command-input')).toBe('li');
  });

  it('Backspace starts ERASE from the empty command line only; with text in it, it edits the text', async () => {
    const d = await openDrawing();
    const { page } = d;
    const sent = await recordPageEvents(page, 'shortcut:command');
    await page.click('#command-input');
    await page.keyboard.type('ab');
    await page.keyboard.press('Backspace');
    expect(await page.inputValue('#command-input')).toBe('a');
    await page.keyboard.press('Backspace');
    expect(await sent()).toEqual([]);
    await page.keyboard.press('Backspace');
    expect(await sent()).toEqual([{ command: 'ERASE', key: 'Backspace' }]);
    // The command reached the dispatcher, which started ERASE in the engine.
    expect(await d.run((h) => h.bridge.commandState().command)).toBe('ERASE');
  });
});

describe('the context menu on the page', () => {
  it('offers Enter and Cancel with nothing selected, the editing entries with a selection, and runs a chosen entry', async () => {
    const d = await openDrawing();
    const { page } = d;
    const p = d.at(20, 20);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    expect(await page.getAttribute('.context-menu', 'class')).toBe('context-menu visible');
    const ids = () => page.$$eval('.context-menu > [data-id]', (items) => items.map((item) => (item as HTMLElement).dataset.id));
    expect(await ids()).toEqual(['enter', 'cancel', 'paste', 'select_all', 'zoom_extents', 'zoom_previous', 'zoom_window', 'pan_live', 'osnap', 'snap', 'grid', 'options']);
    await page.click('.context-menu-item[data-id="grid"]');
    expect(await page.$('.context-menu')).toBeNull();
    expect(await d.run((h) => h.sysvar('GRIDMODE'))).toBe(1);

    await d.run((h) => void h.executeCommand('LINE', { points: [[0, 0], [10, 0]] }));
    const on = d.at(5, 0);
    await page.mouse.click(on.x, on.y);
    await page.mouse.click(on.x, on.y, { button: 'right' });
    expect((await ids()).slice(0, 7)).toEqual(['copy', 'move', 'rotate', 'scale', 'mirror', 'properties', 'erase']);
    const chosen = await recordPageEvents(page, 'contextmenu:command');
    await page.click('.context-menu-item[data-id="erase"]');
    expect(await chosen()).toEqual([{ command: 'ERASE', id: 'erase' }]);
    expect(await page.$('.context-menu')).toBeNull();
  });

  it('shows the command\'s options under its name and sends a chosen one to the command', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.click('.toolbar-btn[data-item="trim"]');
    expect(await command(d)).toMatchObject({ command: 'TRIM', options: ['Edge', 'Fence'] });
    const p = d.at(20, 20);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    expect(await texts(page, '.context-menu > .context-menu-item .menu-label')).toEqual(['TRIM', 'Edge', 'Fence', '取消']);
    expect(await page.getAttribute('.context-menu-item[data-id="__cmd_header__"]', 'class')).toBe('context-menu-item disabled');
    expect(await d.prompt()).toMatch(/Edge=无$/);
    await page.click('.context-menu-item[data-id="__opt_Edge__"]');
    expect(await d.prompt()).toMatch(/Edge=延伸$/);

    await page.mouse.click(p.x, p.y, { button: 'right' });
    await page.click('.context-menu-item[data-id="cancel"]');
    expect(await command(d)).toMatchObject({ status: 'idle' });
  });

  it('opens above and left of the pointer near the bottom-right corner, shows the snap sub-menu on hover, hides on Escape or a click elsewhere', async () => {
    const d = await openDrawing();
    const { page } = d;
    const canvas = (await page.locator('#canvas').boundingBox())!;
    const corner = { x: canvas.x + canvas.width - 5, y: canvas.y + canvas.height - 5 };
    await page.mouse.click(corner.x, corner.y, { button: 'right' });
    let box = (await page.locator('.context-menu').boundingBox())!;
    expect(box.x).toBeCloseTo(corner.x, 0);
    expect(box.y + box.height).toBeCloseTo(corner.y, 0);
    await page.keyboard.press('Escape');
    // The side panel keeps the canvas from the window's right edge, so the
    // menu is asked for there the way the canvas asks for it.
    const edge = await page.evaluate(() => ({ x: innerWidth - 5, y: innerHeight - 5 }));
    await page.evaluate(({ x, y }) => {
      const init = { clientX: x, clientY: y, button: 2, bubbles: true, cancelable: true };
      document.getElementById('canvas')!.dispatchEvent(new MouseEvent('contextmenu', init));
    }, edge);
    box = (await page.locator('.context-menu').boundingBox())!;
    expect(box.x + box.width).toBeCloseTo(edge.x, 0);
    expect(box.y + box.height).toBeCloseTo(edge.y, 0);
    await page.keyboard.press('Escape');
    const middle = d.at(20, 20);
    await page.mouse.click(middle.x, middle.y, { button: 'right' });

    await page.hover('.context-menu-item[data-id="osnap"]');
    expect(await texts(page, '.context-submenu .menu-label')).toEqual(['端点', '中点', '圆心', '交点', '设置...']);
    const osnap = await d.run((h) => h.sysvar('OSNAPOVERRIDE'));
    await page.click('.context-submenu .context-menu-item[data-id="osnap_endpoint"]');
    expect(await page.$('.context-menu')).toBeNull();
    // Any entry of the sub-menu toggles object snap.
    expect((await d.outputs())[0]).toMatch(/^OSNAP [开关]$/);
    expect(await d.run((h) => h.sysvar('OSNAPOVERRIDE'))).not.toBe(osnap);

    await page.mouse.click(corner.x, corner.y, { button: 'right' });
    await page.keyboard.press('Escape');
    expect(await page.$('.context-menu')).toBeNull();
    await page.mouse.click(corner.x, corner.y, { button: 'right' });
    await page.click('.status-zoom');
    expect(await page.$('.context-menu')).toBeNull();
  });
});

describe('the status bar on the page', () => {
  it('shows coordinates in place on every pointer move, the toggles, polar angle, current properties, zoom and space', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await page.getAttribute('#status-bar-container > #status-bar', 'class')).toBe('status-bar');
    expect(await texts(page, '.status-toggle')).toEqual(['○栅格', '○捕捉', '○正交', '○极轴', '●对象捕捉']);
    expect(await page.$$eval('.status-toggle', (b) => b.map((x) => x.getAttribute('title')))).toEqual(['栅格 (F7)', '捕捉 (F9)', '正交 (F8)', '极轴 (F10)', '对象捕捉 (F3)']);
    expect(await texts(page, '.status-right .status-value')).toEqual(['0', 'ByLayer', 'ByLayer', 'ByLayer', '100%']);

    await page.evaluate(() => ((document.querySelector('.status-toggle') as HTMLElement & { marked?: boolean }).marked = true));
    const p = d.at(12.5, -3);
    await page.mouse.move(p.x, p.y);
    await page.waitForFunction(() => document.getElementById('status-coords')?.textContent === 'X: 12.5000  Y: -3.0000');
    expect(await page.evaluate(() => (document.querySelector('.status-toggle') as HTMLElement & { marked?: boolean }).marked)).toBe(true);

    await page.click('.status-toggle[data-toggle="polar"]');
    expect(await d.run((h) => h.sysvar('POLARMODE'))).toBe(1);
    expect(await texts(page, '.status-polar-angle')).toEqual(['0.0°']);
    expect(await page.textContent('.status-bar')).toContain('极轴角度');
    await page.keyboard.press('F10');
    expect(await texts(page, '.status-polar-angle')).toEqual([]);

    await page.click('.status-space');
    expect(await page.textContent('.status-space')).toBe('PSPACE');
    expect((await d.outputs())[0]).toBe('PSPACE - TILEMODE=0 图纸空间模式');
    await page.click('.status-space');
    expect(await page.textContent('.status-space')).toBe('MSPACE');
    expect((await d.outputs())[0]).toBe('MSPACE - TILEMODE=1 模型空间模式');
  });

  it('opens the colour, linetype and lineweight dialogs from the setting buttons; the layer button does nothing', async () => {
    const d = await openDrawing();
    const { page } = d;
    for (const setting of ['color', 'linetype', 'lineweight']) {
      await page.click(`.status-item[data-setting="${setting}"]`);
      expect(await page.$$eval('body > [class$="-dialog-overlay"]', (els) => els.map((el) => el.className)), setting).toEqual([`${setting}-dialog-overlay`]);
      await page.click(`.${setting}-dialog-overlay .dialog-close`);
    }
    const printed = (await d.outputs()).length;
    await page.click('.status-item[data-setting="layer"]');
    expect((await d.outputs()).length).toBe(printed);
    expect(await page.$$eval('body > [class$="-overlay"]', (els) => els.length)).toBe(0);
  });
});
