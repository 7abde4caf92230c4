// The side panels on the built page in headless Chromium, used as a user
// would: real clicks, double clicks, key presses and the browser's own
// prompt, confirm and alert boxes (answered through Playwright) against the
// real engine module.
import type { Dialog, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type EngineLayer = { name: string; color: string; visible: boolean; frozen: boolean; locked: boolean; linetype: string; lineweight: number | null; current: boolean };
type PanelBridge = {
  layers(): EngineLayer[];
  addLayer(name: string): { status: string };
  entityJson(id: string): Record<string, unknown> | null;
  getEntitiesByType(type: string): string[];
  selectionIds(): string[];
  displayList(): { id: string; layer: string }[];
  xrefCommand(op: string, args: string): { status: string; message?: string };
};
const engineLayers = (d: Drawing) => d.run((h) => (h.bridge as unknown as PanelBridge).layers());
const layerOf = async (d: Drawing, name: string) => (await engineLayers(d)).find((layer) => layer.name === name);
const rowNames = (page: Page) => page.$$eval('.layer-item', (rows) => rows.map((row) => (row as HTMLElement).dataset.layerId));
const row = (name: string) => `.layer-item[data-layer-id="${name}"]`;

/**
 * Answers the page's next dialogs in order (a text or null for a prompt,
 * true or false for a confirm, true for an alert) and records each as
 * "type: message".
 */
function answerDialogs(page: Page, answers: (string | boolean | null)[]): string[] {
  const seen: string[] = [];
  const handler = async (dialog: Dialog) => {
    seen.push(`${dialog.type()}: ${dialog.message()}`);
    const answer = answers.shift();
    if (answers.length === 0) page.off('dialog', handler);
    if (dialog.type() === 'prompt' && typeof answer === 'string') await dialog.accept(answer);
    else if (dialog.type() === 'confirm' && answer === true) await dialog.accept();
    else if (dialog.type() === 'alert') await dialog.accept();
    else await dialog.dismiss();
  };
  page.on('dialog', handler);
  return seen;
}

/** A click with Shift held. */
async function shiftClick(page: Page, p: { x: number; y: number }): Promise<void> {
  await page.keyboard.down('Shift');
  await page.mouse.click(p.x, p.y);
  await page.keyboard.up('Shift');
}

/** Types the lines on the command line (typed points take no object snap), then Escape. */
async function typeLines(d: Drawing, lines: string[]): Promise<void> {
  for (const line of lines) {
    await d.page.fill('#command-input', line);
    await d.page.press('#command-input', 'Enter');
  }
  await d.page.keyboard.press('Escape');
}

const drawLine = (d: Drawing, from: [number, number], to: [number, number]) => typeLines(d, ['LINE', from.join(','), to.join(',')]);

describe('the layer panel on the page', () => {
  it('lists layer "0" as current, with its controls and tooltips, and without a delete button', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await page.textContent('.layer-header')).toBe('图层+');
    expect(await page.getAttribute('.layer-add-btn', 'title')).toBe('新建图层');
    expect(await rowNames(page)).toEqual(['0']);
    expect(await page.getAttribute(row('0'), 'class')).toBe('layer-item current');
    expect(await page.$$eval(`${row('0')} [title]`, (els) => els.map((el) => el.getAttribute('title')))).toEqual([
      '颜色: #FFFFFF', '单击设为当前，双击重命名', '线型', '线宽', '可打印', '隐藏图层', '锁定图层', '冻结图层',
    ]);
    expect(await page.$$eval(`${row('0')} .layer-linetype option`, (els) => els.map((el) => el.textContent))).toEqual([
      'Continuous', 'Dashed', 'Center', 'Phantom', 'Hidden',
    ]);
    expect(await page.$$eval(`${row('0')} .layer-lineweight option`, (els) => els.length)).toBe(23);
    // The engine gives no lineweight for the default: the panel shows 0.25.
    expect(await page.$eval(`${row('0')} .layer-lineweight`, (el) => (el as HTMLSelectElement).selectedOptions[0]?.textContent)).toBe('0.25 mm');
    expect(await page.$$(`${row('0')} .layer-btn.delete`)).toHaveLength(0);
  });

  it('adds a layer through the prompt, refuses a name taken in another case and ignores a cancelled or empty answer', async () => {
    const d = await openDrawing();
    const { page } = d;
    const seen = answerDialogs(page, [' Walls ', 'walls', true, null, '   ']);
    for (let i = 0; i < 4; i++) await page.click('.layer-add-btn');
    expect(seen).toEqual(['prompt: 请输入图层名称:', 'prompt: 请输入图层名称:', 'alert: 图层名称已存在', 'prompt: 请输入图层名称:', 'prompt: 请输入图层名称:']);
    expect((await engineLayers(d)).map((layer) => layer.name)).toEqual(['0', 'Walls']);
    expect(await rowNames(page)).toEqual(['0', 'Walls']);
    expect(await page.$$(`${row('Walls')} .layer-btn.delete`)).toHaveLength(1);
  });

  it('makes a layer current, draws on it, hides, shows and locks it, and changes its linetype, lineweight, plot switch and colour', async () => {
    const d = await openDrawing();
    const { page } = d;
    answerDialogs(page, ['Walls']);
    await page.click('.layer-add-btn');
    await page.click(`${row('Walls')} .layer-name`);
    expect(await d.run((h) => h.sysvar('CLAYER'))).toBe('Walls');
    expect((await layerOf(d, 'Walls'))?.current).toBe(true);
    expect(await page.getAttribute(row('Walls'), 'class')).toBe('layer-item current');
    expect(await page.getAttribute(row('0'), 'class')).toBe('layer-item');
    expect(await page.textContent('.status-layer')).toContain('Walls');

    await drawLine(d, [0, 0], [10, 0]);
    const [id] = await d.run((h) => (h.bridge as unknown as PanelBridge).getEntitiesByType('LINE'));
    expect(await d.run((h) => (h.bridge as unknown as PanelBridge).displayList().map((r) => r.layer))).toEqual(['Walls']);
    expect(id).toBeTruthy();

    await page.click(`${row('Walls')} .layer-btn.visibility`);
    expect((await layerOf(d, 'Walls'))?.visible).toBe(false);
    expect(await page.getAttribute(row('Walls'), 'class')).toBe('layer-item current hidden');
    expect(await page.getAttribute(`${row('Walls')} .layer-btn.visibility`, 'title')).toBe('显示图层');
    expect(await d.run((h) => (h.bridge as unknown as PanelBridge).displayList().length)).toBe(0);
    await page.click(`${row('Walls')} .layer-btn.visibility`);
    expect((await layerOf(d, 'Walls'))?.visible).toBe(true);
    expect(await d.run((h) => (h.bridge as unknown as PanelBridge).displayList().length)).toBe(1);

    await page.click(`${row('Walls')} .layer-btn.lock`);
    expect((await layerOf(d, 'Walls'))?.locked).toBe(true);
    expect(await page.getAttribute(`${row('Walls')} .layer-btn.lock`, 'title')).toBe('解锁图层');
    await page.click(`${row('Walls')} .layer-btn.freeze`);
    expect((await layerOf(d, 'Walls'))?.frozen).toBe(true);
    expect(await page.getAttribute(`${row('Walls')} .layer-btn.freeze`, 'title')).toBe('解冻图层');

    await page.selectOption(`${row('Walls')} .layer-linetype`, 'Dashed');
    await page.selectOption(`${row('Walls')} .layer-lineweight`, { label: '0.35 mm' });
    expect(await layerOf(d, 'Walls')).toMatchObject({ linetype: 'Dashed', lineweight: 0.35 });
    await page.click(`${row('Walls')} .layer-btn.plot`);
    expect(await page.getAttribute(`${row('Walls')} .layer-btn.plot`, 'class')).toBe('layer-btn plot');
    expect(await page.getAttribute(`${row('Walls')} .layer-btn.plot`, 'title')).toBe('不打印');

    // The swatch opens the browser's colour chooser through an invisible colour input.
    await page.evaluate(() => document.addEventListener('click', (e) => ((window as unknown as { opened?: string }).opened = (e.target as HTMLElement).className), true));
    await page.click(`${row('Walls')} .layer-color`);
    expect(await page.evaluate(() => (window as unknown as { opened?: string }).opened)).toBe('layer-color-input');
    // What the chooser does when a colour is picked.
    await page.$eval('input.layer-color-input', (el) => {
      (el as HTMLInputElement).value = '#ff8000';
      el.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect((await layerOf(d, 'Walls'))?.color).toBe('#FF8000');
    // The panel takes the engine's layers when the next frame is drawn.
    await d.run((h) => (h as unknown as { renderSync(): void }).renderSync());
    expect(await page.getAttribute(`${row('Walls')} .layer-color`, 'title')).toBe('颜色: #FF8000'); // as the engine holds it: the panel follows the engine
    expect(await d.outputs()).not.toContainEqual(expect.stringContaining('失败'));
  });

  it('renames through the prompt, refuses layer "0", and ignores a cancelled or unchanged answer', async () => {
    const d = await openDrawing();
    const { page } = d;
    const seen = answerDialogs(page, ['Walls', true, null, 'Walls', ' Doors ']);
    await page.click('.layer-add-btn');
    await page.dblclick(`${row('0')} .layer-name`);
    await page.dblclick(`${row('Walls')} .layer-name`);
    await page.dblclick(`${row('Walls')} .layer-name`);
    await page.dblclick(`${row('Walls')} .layer-name`);
    expect(seen).toEqual([
      'prompt: 请输入图层名称:', 'alert: 默认图层 0 不可重命名', 'prompt: 重命名图层', 'prompt: 重命名图层', 'prompt: 重命名图层',
    ]);
    expect((await engineLayers(d)).map((layer) => layer.name)).toEqual(['0', 'Doors']);
    expect(await rowNames(page)).toEqual(['0', 'Doors']);
  });

  it('deletes after the confirmation; a refusal is printed and the row comes back', async () => {
    const d = await openDrawing();
    const { page } = d;
    const seen = answerDialogs(page, ['A', 'B', false, true, true]);
    await page.click('.layer-add-btn');
    await page.click('.layer-add-btn');
    await page.click(`${row('B')} .layer-name`);
    await page.click(`${row('A')} .layer-btn.delete`);
    expect(await rowNames(page)).toEqual(['0', 'A', 'B']);
    await page.click(`${row('A')} .layer-btn.delete`);
    await page.click(`${row('B')} .layer-btn.delete`);
    expect(seen.slice(2)).toEqual(['confirm: 确定要删除图层 "A" 吗？', 'confirm: 确定要删除图层 "A" 吗？', 'confirm: 确定要删除图层 "B" 吗？']);
    expect((await engineLayers(d)).map((layer) => layer.name)).toEqual(['0', 'B']);
    expect(await d.outputs()).toContain('删除图层失败: 不能删除当前图层');
    expect(await rowNames(page)).toEqual(['0', 'B']);
    expect(await page.getAttribute(row('B'), 'class')).toBe('layer-item current');
  });

  it('shows names from the drawing as text, never as markup', async () => {
    const d = await openDrawing();
    const { page } = d;
    const name = '<img src=x onerror="window.ran=1">"L1"';
    answerDialogs(page, [name]);
    await page.click('.layer-add-btn');
    expect(await page.$$('.layer-list img')).toHaveLength(0);
    expect(await page.$$eval('.layer-name', (els) => els.map((el) => el.textContent))).toEqual(['0', name]);
    expect(await page.evaluate(() => (window as unknown as { ran?: number }).ran)).toBeUndefined();
  });
});

describe('the property panel on the page', () => {
  it('shows the selection: nothing, one line, then a line and a circle with a count per type and varying rows', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await page.textContent('.property-empty')).toBe('未选择实体');
    expect(await page.textContent('.property-title')).toBe('属性');

    await d.run((h) => void (h.bridge as unknown as PanelBridge).addLayer('Walls'));
    await drawLine(d, [0, 0], [10, 0]);
    await d.run((h) => void h.executeCommand('SETVAR', { name: 'CLAYER', value: 'Walls' }));
    await typeLines(d, ['CIRCLE', '20,0', '3']);

    const onLine = d.at(5, 0);
    await page.mouse.click(onLine.x, onLine.y);
    expect(await page.textContent('.property-title')).toBe('属性');
    expect(await page.textContent('.property-type-icon')).toBe('╱');
    expect(await page.textContent('.property-type-name')).toBe('Line');
    expect(await page.$$eval('.property-group-header', (els) => els.map((el) => el.textContent))).toEqual(['常规', '几何']);
    expect(await page.$eval('.property-row[data-key="x1"] input', (el) => (el as HTMLInputElement).value)).toBe('0');

    const onCircle = d.at(23, 0);
    await shiftClick(page, onCircle);
    expect(await d.run((h) => h.selectionCount())).toBe(2);
    expect(await page.textContent('.property-title')).toBe('属性（2 个对象）');
    expect(await page.$$eval('.type-count', (els) => els.map((el) => el.textContent))).toEqual(['╱ Line: 1', '○ Circle: 1']);
    expect(await page.getAttribute('.property-row[data-key="layer"]', 'class')).toBe('property-row property-varies');
    expect(await page.$eval('.property-row[data-key="layer"] input', (el) => [(el as HTMLInputElement).value, (el as HTMLInputElement).placeholder, el.className])).toEqual([
      '', '*VARIES*', 'property-input varies-input',
    ]);
    // A line's end points are not a circle's: only the general rows are merged in.
    expect(await page.$$eval('.property-row', (els) => els.map((el) => (el as HTMLElement).dataset.key))).toContain('x1');
  });

  it('moves both lines when x1 is changed to 5; a read-only key cannot be edited; a bad number changes nothing', async () => {
    const d = await openDrawing();
    const { page } = d;
    await drawLine(d, [0, 0], [10, 0]);
    await drawLine(d, [0, 5], [10, 5]);
    const [a, b] = [d.at(5, 0), d.at(5, 5)];
    await page.mouse.click(a.x, a.y);
    await shiftClick(page, b);
    expect(await page.textContent('.property-title')).toBe('属性（2 个对象）');
    expect(await page.getAttribute('.property-row[data-key="y1"]', 'class')).toBe('property-row property-varies');

    await page.fill('.property-row[data-key="x1"] input', '5');
    await page.press('.property-row[data-key="x1"] input', 'Enter');
    const lines = () => d.run((h) => {
      const bridge = h.bridge as unknown as PanelBridge;
      return bridge.getEntitiesByType('LINE').map((id) => [bridge.entityJson(id)?.x1, bridge.entityJson(id)?.y1]);
    });
    expect(await lines()).toEqual([[5, 0], [5, 5]]);
    expect(await page.$eval('.property-row[data-key="x1"] input', (el) => (el as HTMLInputElement).value)).toBe('5');

    const readonly = '.property-row[data-key="linetype_scale"] input';
    expect(await page.getAttribute(readonly, 'readonly')).not.toBeNull();
    await page.click(readonly);
    await page.keyboard.type('7');
    await page.keyboard.press('Enter');
    expect(await page.$eval(readonly, (el) => (el as HTMLInputElement).value)).toBe('1');

    // A number field that does not hold a number reports nothing.
    await page.fill('.property-row[data-key="x2"] input', '');
    await page.press('.property-row[data-key="x2"] input', 'Enter');
    expect(await d.run((h) => (h.bridge as unknown as PanelBridge).getEntitiesByType('LINE').map((id) => (h.bridge as unknown as PanelBridge).entityJson(id)?.x2))).toEqual([10, 10]);
    expect(await d.outputs()).not.toContainEqual(expect.stringContaining('属性更新失败'));
  });

  it('closes with ×', async () => {
    const d = await openDrawing();
    await d.page.click('.property-close');
    expect(await d.page.$eval('#property-panel-container', (el) => getComputedStyle(el).display)).toBe('none');
  });
});

describe('the external-reference panel on the page', () => {
  const showPanel = (page: Page) => page.evaluate(() => void (document.getElementById('xref-panel')!.hidden = false));

  it('is a hidden floating box at first, with an empty list', async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await page.$$eval('#xref-panel-container #xref-panel.xref-panel', (els) => els.length)).toBe(1);
    expect(await page.isHidden('#xref-panel')).toBe(true);
    await showPanel(page);
    expect(await page.$eval('#xref-panel', (el) => {
      const style = getComputedStyle(el);
      return [style.position, style.top, style.right, style.width];
    })).toEqual(['fixed', '120px', '20px', '320px']);
    expect(await page.textContent('.xref-panel-header')).toBe('外部参照');
    expect(await page.textContent('.xref-list')).toBe('没有附加的外部参照');
  });

  it('attaches and overlays through "name=path" prompts, ignores bad answers, reloads, clips and detaches after the confirmation', async () => {
    const d = await openDrawing();
    const { page } = d;
    await showPanel(page);
    const seen = answerDialogs(page, ['=x.dxf', 'base=', null, 'base = a=b.dxf', 'grid=/plans/grid.dxf', false, true]);
    for (let i = 0; i < 4; i++) await page.click('.xref-attach');
    await page.click('.xref-overlay');
    expect(seen.slice(0, 5)).toEqual([
      ...Array(4).fill('prompt: XREF ATTACH — 输入 XREF 名称和路径 (格式: name=path):'),
      'prompt: XREF OVERLAY — 输入 XREF 名称和路径 (格式: name=path):',
    ]);
    expect(await page.getAttribute('.xref-overlay', 'title')).toBe('XREF OVERLAY — 不加载嵌套参照');
    expect(await page.$$eval('.xref-item', (els) => els.map((el) => [(el as HTMLElement).dataset.xrefName, el.querySelector('.xref-name')?.textContent, el.querySelector('.xref-path')?.textContent]))).toEqual([
      ['base', '📎base', 'a=b.dxf'],
      ['grid', '📎grid [覆盖]', '/plans/grid.dxf'],
    ]);

    await page.click('.xref-reload');
    const newest = async () => (await d.outputs())[0];
    expect(await newest()).toMatch(/^XREF RELOAD/);
    await page.click('.xref-item[data-xref-name="base"] .xref-clip');
    expect(await newest()).toBe('XCLIP: 未找到外部参照 "base"');
    expect(await page.getAttribute('.xref-clip', 'title')).toBe('XCLIP: 设置剪裁边界');

    await page.click('.xref-item[data-xref-name="base"] .xref-detach');
    await page.click('.xref-item[data-xref-name="base"] .xref-detach');
    expect(seen.slice(5)).toEqual(['confirm: 确定要分离 "base" 吗？', 'confirm: 确定要分离 "base" 吗？']);
    expect(await page.$$eval('.xref-item', (els) => els.map((el) => (el as HTMLElement).dataset.xrefName))).toEqual(['grid']);
  });
});

describe('the object-snap settings panel on the page', () => {
  it("shows the nine modes as a new drawing's OSMODE 39 has them; the slider writes APERTURE, \"全选\" 1015, \"默认\" 39, \"启用\" off 0 and on again the sum", async () => {
    const d = await openDrawing();
    const { page } = d;
    expect(await page.$$eval('.snap-mode-item', (els) => els.map((el) => `${(el as HTMLElement).dataset.mode}:${el.className.includes('enabled') ? 1 : 0}`))).toEqual([
      'endpoint:1', 'midpoint:1', 'center:1', 'intersection:1', 'perpendicular:0', 'tangent:0', 'nearest:0', 'quadrant:0', 'insertion:0',
    ]);
    expect(await page.$$eval('.snap-label', (els) => els.map((el) => el.textContent))).toEqual(['端点', '中点', '圆心', '交点', '垂足', '切点', '最近点', '象限点', '插入点']);
    const osmode = () => d.run((h) => h.sysvar('OSMODE'));

    await page.focus('#aperture-size');
    await page.keyboard.press('ArrowRight');
    expect(await page.textContent('#aperture-size + .snap-param-value')).toBe('11px');
    expect(await osmode()).toBe(39);
    expect(Number(await d.run((h) => h.sysvar('APERTURE')))).toBe(11);

    await page.click('.snap-quick-btn:has-text("全选")');
    expect(await osmode()).toBe(1015);
    await page.click('.snap-quick-btn:has-text("默认")');
    expect(await osmode()).toBe(39);

    await page.click('#osnap-toggle');
    expect(await osmode()).toBe(0);
    expect(await page.getAttribute('.status-toggle[data-toggle="osnap"]', 'class')).toBe('status-toggle');
    await page.click('#osnap-toggle');
    expect(await osmode()).toBe(39);
    expect(await page.getAttribute('.status-toggle[data-toggle="osnap"]', 'class')).toBe('status-toggle active');

    await page.click('#snap-quadrant');
    expect(await osmode()).toBe(55);
    await page.click('.snap-quick-btn:has-text("清除")');
    expect(await osmode()).toBe(0);
    expect(await page.getAttribute('.status-toggle[data-toggle="osnap"]', 'class')).toBe('status-toggle');

    // Cleared, then the defaults: the four modes checked, snapping on everywhere.
    await page.click('.snap-quick-btn:has-text("默认")');
    expect(await osmode()).toBe(39);
    expect(await page.isChecked('#osnap-toggle')).toBe(true);
    expect(await page.getAttribute('.status-toggle[data-toggle="osnap"]', 'class')).toBe('status-toggle active');

    // Off from the status bar and on again brings the last set back.
    await page.click('.status-toggle[data-toggle="osnap"]');
    expect(await osmode()).toBe(0);
    await page.click('.status-toggle[data-toggle="osnap"]');
    expect(await osmode()).toBe(39);
  });
});
