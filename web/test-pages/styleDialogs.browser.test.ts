// The style, colour and lineweight dialogs on the built page in headless
// Chromium, used as a user would: opened from their commands and from the
// status bar, driven with real clicks and keys, against the real engine.
// The browser's prompt and alert boxes are stubbed in the page.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type StyleBridge = {
  getSysvarValue(name: string): unknown;
  setSysvar(name: string, value: string): unknown;
  getEntitiesByType(type: string): string[];
  entityJson(id: string): Record<string, unknown> | null;
  saveDxfToString(): string;
};

const sysvar = (d: Drawing, name: string) =>
  d.page.evaluate((n) => (window as unknown as { __cad_test_hooks: { bridge: StyleBridge } }).__cad_test_hooks.bridge.getSysvarValue(n), name);
const setSysvar = (d: Drawing, name: string, value: string) =>
  d.page.evaluate(([n, v]) => void (window as unknown as { __cad_test_hooks: { bridge: StyleBridge } }).__cad_test_hooks.bridge.setSysvar(n!, v!), [name, value]);

/** The properties of the last line drawn. */
const lastLine = (d: Drawing) =>
  d.page.evaluate(() => {
    const bridge = (window as unknown as { __cad_test_hooks: { bridge: StyleBridge } }).__cad_test_hooks.bridge;
    const ids = bridge.getEntitiesByType('LINE');
    return bridge.entityJson(ids[ids.length - 1]!);
  });

/** The colour number (group 62) of the last line in the drawing saved as DXF; "absent" when it has none. */
const lastLineDxfColor = (d: Drawing) =>
  d.page.evaluate(() => {
    const bridge = (window as unknown as { __cad_test_hooks: { bridge: StyleBridge } }).__cad_test_hooks.bridge;
    const lines = bridge.saveDxfToString().split(/\r?\n/);
    let color: string | null = null;
    let inLine = false;
    for (let i = 0; i + 1 < lines.length; i += 2) {
      const code = lines[i]!.trim();
      const value = lines[i + 1]!.trim();
      if (code === '0') {
        inLine = value === 'LINE';
        if (inLine) color = 'absent';
      } else if (inLine && code === '62') color = value;
    }
    return color;
  });

async function drawLine(d: Drawing): Promise<void> {
  await d.enter('LINE', '0,0', '10,5');
  await d.page.keyboard.press('Escape');
}

/** Stubs the page's prompt (answers in order) and records alerts and prompts as "kind: message". */
async function stubQuestions(page: Page, answers: (string | null)[]): Promise<void> {
  await page.evaluate((queued) => {
    const w = window as unknown as { __asked: string[]; prompt: (m: string, i?: string) => string | null; alert: (m: string) => void };
    w.__asked = [];
    w.prompt = (message, initial) => {
      w.__asked.push(`prompt: ${message} [${initial ?? ''}]`);
      return queued.length > 0 ? queued.shift()! : null;
    };
    w.alert = (message) => void w.__asked.push(`alert: ${message}`);
  }, answers);
}
const asked = (page: Page) => page.evaluate(() => (window as unknown as { __asked: string[] }).__asked.splice(0));

const texts = (page: Page, selector: string) => page.$$eval(selector, (els) => els.map((el) => (el as HTMLElement).innerText.trim()));
const count = (page: Page, selector: string) => page.$$eval(selector, (els) => els.length);
const classOf = (page: Page, selector: string) => page.getAttribute(selector, 'class');
const fieldValue = (page: Page, variable: string) => page.$eval(`.dim-style-dialog [data-var="${variable}"]`, (el) => (el as HTMLInputElement).value);

/** Replaces a field's text by typing, then leaves it with Tab. */
async function retype(page: Page, selector: string, text: string): Promise<void> {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  if (text !== '') await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}

/** A click on the backdrop, outside the dialog box. */
const clickBackdrop = (page: Page) => page.mouse.click(5, 5);

describe('the dimension style dialog', () => {
  it('shows the engine\'s values with the fields\' ranges and writes each change at once', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('DIMSTYLE');
    expect(await texts(page, '.dim-style-overlay .dialog-title')).toEqual(['标注样式管理器']);
    expect(await page.getAttribute('.dim-style-dialog .dialog-close', 'title')).toBe('关闭');
    expect(await texts(page, '.dim-style-legend')).toEqual(['标注（当前样式: Standard）']);
    expect(await texts(page, '.dim-style-preset option')).toEqual(['ISO-25（ISO 公制）', 'Standard（ANSI 英制）', 'Annotative（注释性）']);
    const fields = await page.$$eval('.dim-style-dialog [data-var]', (els) =>
      els.map((el) => {
        const input = el as HTMLInputElement;
        const row = input.closest('label')!;
        return [row.querySelector('.dim-style-label')?.textContent, input.dataset.var, input.value, input.getAttribute('min'), input.getAttribute('max'), input.getAttribute('step'), row.title];
      }),
    );
    expect(fields).toEqual([
      ['全局比例', 'DIMSCALE', '1', '0.1', '100', '0.1', '所有标注尺寸的缩放因子'],
      ['文字高度', 'DIMTXT', '2.5', '0.5', '50', '0.5', ''],
      ['箭头大小', 'DIMASZ', '2.5', '0.5', '20', '0.5', ''],
      ['界线起点偏移', 'DIMEXO', '0.625', '0', '20', '0.125', ''],
      ['界线超出长度', 'DIMEXE', '1.25', '0', '20', '0.125', ''],
      ['精度（小数位）', 'DIMDEC', '2', '0', '8', '1', ''],
      ['启用公差', 'DIMTOL', '0', '0', '1', '1', '0=关 1=开（对称/极限公差）'],
      ['公差上限 (+)', 'DIMTP', '0', '0', '100', '0.01', ''],
      ['公差下限 (-)', 'DIMTM', '0', '-100', '100', '0.01', ''],
      ['公差文字比例', 'DIMTFAC', '0', '0.1', '10', '0.05', ''],
      ['尺寸线颜色', 'DIMCLRD', 'ByBlock', null, null, null, ''],
      ['界线颜色', 'DIMCLRE', 'ByBlock', null, null, null, ''],
      ['文字颜色', 'DIMCLRT', 'ByBlock', null, null, null, ''],
      ['文字高度', 'TEXTSIZE', '2.5', '0.5', '50', '0.5', ''],
      ['文字样式', 'TEXTSTYLE', 'Standard', null, null, null, ''],
    ]);
    expect(await texts(page, '.dim-style-dialog [data-var="DIMCLRD"] option')).toEqual(['ByLayer', 'ByBlock', '1', '2', '3', '4', '5', '6', '7', '8', '9', '250', '251', '252', '253', '254', '255']);
    expect(await texts(page, '.dim-style-dialog .dialog-note')).toEqual(['修改立即生效并影响后续标注的显示；已有标注重新生成（REGEN）后同步。']);

    await retype(page, '[data-var="DIMTXT"]', '3.5');
    expect(await sysvar(d, 'DIMTXT')).toBe(3.5);
    // An emptied number field writes nothing.
    await retype(page, '[data-var="DIMTXT"]', '');
    expect(await sysvar(d, 'DIMTXT')).toBe(3.5);
    await page.selectOption('[data-var="DIMCLRT"]', '3');
    expect(await sysvar(d, 'DIMCLRT')).toBe(3);
    // A text field is written on Enter too, before it loses the focus.
    await page.click('[data-var="TEXTSTYLE"]', { clickCount: 3 });
    await page.keyboard.type('Notes');
    await page.keyboard.press('Enter');
    expect(await sysvar(d, 'TEXTSTYLE')).toBe('Notes');
    // The keys typed into the dialog reached no command.
    expect((await d.prompt()).trim()).toBe('命令:');

    // Opening again while open changes nothing.
    await d.enter('DDIM');
    expect(await count(page, '.dim-style-overlay')).toBe(1);
    await page.click('.dim-style-ok');
    expect(await count(page, '.dim-style-overlay')).toBe(0);
    await d.enter('D');
    expect(await fieldValue(page, 'DIMTXT')).toBe('3.5');
    expect(await fieldValue(page, 'TEXTSTYLE')).toBe('Notes');
    await page.click('.dim-style-dialog .dialog-close');
    expect(await count(page, '.dim-style-overlay')).toBe(0);
    await d.enter('DIMSTYLE');
    await clickBackdrop(page);
    expect(await count(page, '.dim-style-overlay')).toBe(0);
  });

  it('applies the Standard preset in place, at the same scroll position, and restores the defaults but the tolerances and the style', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.setViewportSize({ width: 1280, height: 500 });
    await d.enter('DIMSTYLE');
    await retype(page, '[data-var="DIMTOL"]', '1');
    await retype(page, '[data-var="DIMTFAC"]', '0.75');
    await page.selectOption('.dim-style-preset', 'Standard');
    const scrolled = await page.$eval('.dim-style-dialog', (box) => {
      box.scrollTop = 60;
      return box.scrollTop;
    });
    expect(scrolled).toBe(60);
    await page.click('.dim-style-apply-preset');
    expect(await count(page, '.dim-style-overlay')).toBe(1);
    expect(await page.$eval('.dim-style-dialog', (box) => box.scrollTop)).toBe(60);
    expect([await sysvar(d, 'DIMTXT'), await sysvar(d, 'DIMDEC'), await sysvar(d, 'DIMSTYLE'), await sysvar(d, 'DIMTOL'), await sysvar(d, 'TEXTSIZE')]).toEqual([0.18, 4, 'Standard', 0, 0.18]);
    expect([await fieldValue(page, 'DIMTXT'), await fieldValue(page, 'DIMDEC'), await fieldValue(page, 'DIMEXE'), await fieldValue(page, 'DIMTOL')]).toEqual(['0.18', '4', '0.125', '0']);
    expect(await page.$eval('.dim-style-preset', (el) => (el as HTMLSelectElement).value)).toBe('Standard');

    await page.selectOption('.dim-style-preset', 'Annotative');
    await page.click('.dim-style-apply-preset');
    expect(await texts(page, '.dim-style-legend')).toEqual(['标注（当前样式: Annotative）']);
    expect(await fieldValue(page, 'DIMSCALE')).toBe('0');

    await retype(page, '[data-var="DIMTOL"]', '1');
    await retype(page, '[data-var="DIMTP"]', '0.2');
    await retype(page, '[data-var="DIMTXT"]', '7');
    await page.click('.dim-style-reset');
    expect(await fieldValue(page, 'DIMTXT')).toBe('2.5');
    expect(await fieldValue(page, 'DIMSCALE')).toBe('1');
    expect([await sysvar(d, 'DIMTOL'), await sysvar(d, 'DIMTP'), await sysvar(d, 'DIMTFAC'), await sysvar(d, 'DIMSTYLE'), await sysvar(d, 'TEXTSTYLE')]).toEqual([1, 0.2, 0.5, 'Annotative', 'Standard']);
  });

  it('shows a style name from the drawing as text', async () => {
    const d = await openDrawing();
    await setSysvar(d, 'DIMSTYLE', '<img src=x onerror="window.__pwned=1">');
    await setSysvar(d, 'TEXTSTYLE', '"><b>x</b>');
    await d.enter('DIMSTYLE');
    expect(await texts(d.page, '.dim-style-legend')).toEqual(['标注（当前样式: <img src=x onerror="window.__pwned=1">）']);
    expect(await fieldValue(d.page, 'TEXTSTYLE')).toBe('"><b>x</b>');
    expect(await count(d.page, '.dim-style-dialog img, .dim-style-dialog b')).toBe(0);
    expect(await d.page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
  });
});

describe('the text style dialog', () => {
  it('lists the styles, adds, renames and makes current, refusing names that are taken', async () => {
    const d = await openDrawing();
    const { page } = d;
    await stubQuestions(page, ['Notes', ' Notes ', 'Annotative', 'Notes', '', 'Labels']);
    await d.enter('TEXTSTYLE');
    expect(await texts(page, '.text-style-dialog .dialog-title')).toEqual(['文字样式管理器']);
    expect(await texts(page, '.ts-item .ts-item-name')).toEqual(['Standard', 'Annotative']);
    expect(await classOf(page, '.ts-item:nth-child(1)')).toBe('ts-item ts-current ts-selected');
    expect(await texts(page, '.ts-current-mark')).toEqual(['当前']);
    expect(await page.getAttribute('.ts-new', 'title')).toBe('新建样式');
    expect(await page.getAttribute('.ts-set-current', 'title')).toBe('设为当前');

    await page.click('.ts-item:nth-child(2)');
    expect(await texts(page, '.ts-detail-title')).toEqual(['样式详情 — Annotative']);
    expect(await page.$eval('.ts-height', (el) => (el as HTMLInputElement).value)).toBe('2.5');
    await page.click('.ts-new');
    expect(await texts(page, '.ts-item .ts-item-name')).toEqual(['Standard', 'Annotative', 'Notes']);
    expect(await classOf(page, '.ts-item:nth-child(3)')).toBe('ts-item ts-selected');
    // The new style is a copy of the one that was selected.
    expect(await page.$eval('.ts-height', (el) => (el as HTMLInputElement).value)).toBe('2.5');
    await page.click('.ts-new');
    await page.click('.ts-rename');
    await page.click('.ts-rename');
    await page.click('.ts-rename');
    expect(await asked(page)).toEqual([
      'prompt: 新样式名称： []',
      'prompt: 新样式名称： []',
      'alert: 样式名已存在',
      'prompt: 新名称： [Notes]',
      'alert: 样式名已存在',
      'prompt: 新名称： [Notes]',
      'prompt: 新名称： [Notes]',
    ]);
    expect(await texts(page, '.ts-item .ts-item-name')).toEqual(['Standard', 'Annotative', 'Notes']);
    await page.click('.ts-rename');
    expect(await texts(page, '.ts-item .ts-item-name')).toEqual(['Standard', 'Annotative', 'Labels']);
    expect(await texts(page, '.ts-detail-name')).toEqual(['Labels']);

    await page.click('.ts-set-current');
    expect(await sysvar(d, 'TEXTSTYLE')).toBe('Labels');
    expect(await classOf(page, '.ts-item:nth-child(3)')).toBe('ts-item ts-current ts-selected');
    expect(await classOf(page, '.ts-item:nth-child(1)')).toBe('ts-item');
    // Cancelling the question does nothing.
    await page.click('.ts-new');
    expect(await count(page, '.ts-item')).toBe(3);
  });

  it('edits the selected style, previews it, and applies its name and fixed height', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.evaluate(() => {
      const w = window as unknown as { __fonts: string[] };
      w.__fonts = [];
      const fill = CanvasRenderingContext2D.prototype.fillText;
      CanvasRenderingContext2D.prototype.fillText = function (this: CanvasRenderingContext2D, text: string, x: number, y: number) {
        if (text === 'ABCabc123') w.__fonts.push(`${this.font}|${this.getTransform().a}|${this.getTransform().d}`);
        return fill.call(this, text, x, y);
      };
    });
    const fonts = () => page.evaluate(() => (window as unknown as { __fonts: string[] }).__fonts.splice(0));
    await d.enter('TEXTSTYLE');
    expect(await fonts()).toEqual(['20px sans-serif|1|1']);
    expect(await page.$eval('.ts-preview', (c) => [(c as HTMLCanvasElement).width, (c as HTMLCanvasElement).height])).toEqual([240, 60]);
    await retype(page, '.ts-height', '20');
    expect((await fonts()).at(-1)).toBe('40px sans-serif|1|1');
    await retype(page, '.ts-width', '2');
    await page.check('.ts-backward');
    await page.check('.ts-upside-down');
    expect((await fonts()).at(-1)).toBe('40px sans-serif|-2|-1');
    // A number that does not parse counts as 0: the preview falls back to 20 pixels.
    await retype(page, '.ts-height', '');
    expect((await fonts()).at(-1)).toBe('20px sans-serif|-2|-1');

    // Height 0 leaves TEXTSIZE alone.
    await page.click('.ts-apply');
    expect([await sysvar(d, 'TEXTSTYLE'), await sysvar(d, 'TEXTSIZE')]).toEqual(['Standard', 2.5]);
    await retype(page, '.ts-height', '5');
    await page.click('.ts-ok');
    expect(await count(page, '.text-style-overlay')).toBe(0);
    expect([await sysvar(d, 'TEXTSTYLE'), await sysvar(d, 'TEXTSIZE')]).toEqual(['Standard', 5]);

    // Edits to a built-in style last; added styles are gone at the next opening.
    await stubQuestions(page, ['Extra']);
    await d.enter('TEXTSTYLE');
    await page.click('.ts-new');
    expect(await count(page, '.ts-item')).toBe(3);
    await clickBackdrop(page);
    await d.enter('TEXTSTYLE');
    expect(await texts(page, '.ts-item .ts-item-name')).toEqual(['Standard', 'Annotative']);
    expect(await page.$eval('.ts-width', (el) => (el as HTMLInputElement).value)).toBe('2');
    expect(await page.$eval('.ts-height', (el) => (el as HTMLInputElement).value)).toBe('5');
    await page.click('.text-style-dialog .dialog-close');
    expect(await count(page, '.text-style-overlay')).toBe(0);
  });
});

const BORDER_LIN = '*BORDER,Border __ . __\nA,.5,-.25,.5\n';

async function loadLin(page: Page, name: string, text: string): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await page.click('.linetype-load');
  await (await chooser).setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
}

describe('the linetype dialog', () => {
  it('lists the linetypes, loads a .lin file and makes the choice current in the engine\'s spelling', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('LINETYPE');
    expect((await d.outputs())[0]).toBe('LINETYPE: 打开线型管理器');
    expect(await texts(page, '.linetype-dialog .dialog-title')).toEqual(['线型管理器']);
    const rows = () => page.$$eval('.linetype-item', (els) => els.map((el) => [...el.children].map((c) => c.textContent).join('|')));
    expect(await rows()).toEqual([
      'Continuous|———', 'ByLayer|(当前)|———', 'ByBlock|———', 'DASHED|__ __ __ __', 'DOTTED|. . . . . .', 'PHANTOM|__ . . __ . . __', 'CENTER|__ . __ . __',
    ]);
    expect(await classOf(page, '.linetype-item:nth-child(2)')).toBe('linetype-item selected current');

    await page.click('.linetype-item:nth-child(4)');
    expect(await texts(page, '.linetype-info-row')).toEqual(['名称: DASHED', '描述: 虚线']);
    expect(await texts(page, '.linetype-info-pattern')).toEqual(['__ __ __ __']);
    await page.click('.linetype-set-current');
    expect(await sysvar(d, 'CELTYPE')).toBe('Dashed');
    expect(await texts(page, '.linetype-current-mark')).toEqual(['(当前)']);
    expect(await classOf(page, '.linetype-item:nth-child(4)')).toBe('linetype-item selected current');
    expect(await texts(page, '#status-bar-container .status-linetype')).toEqual(['Dashed']);

    await loadLin(page, 'border.lin', BORDER_LIN);
    await page.waitForSelector('.linetype-item:nth-child(8)');
    await page.click('.linetype-item:nth-child(8)');
    expect(await texts(page, '.linetype-info-row')).toEqual(['名称: BORDER', '描述: Border __ . __']);
    expect(await texts(page, '.linetype-item:nth-child(8) .linetype-pattern')).toEqual(['A,.5,-.25,.5']);
    // A file with listed names and lines of no form adds nothing; a cancelled choice does nothing.
    await loadLin(page, 'again.lin', '*border,Again\nA,1\n*DASHED,Dashes\nA,.5,-.25\nnonsense\n*NOCOMMA\n');
    await page.click('.linetype-load');
    expect(await count(page, '.linetype-item')).toBe(8);

    await page.click('.linetype-apply');
    expect(await count(page, '.linetype-dialog-overlay')).toBe(0);
    expect(await sysvar(d, 'CELTYPE')).toBe('BORDER');
    // The list, loaded entries included, and the selection are kept.
    await page.click('#status-bar-container [data-setting="linetype"]');
    expect(await count(page, '.linetype-item')).toBe(8);
    expect(await classOf(page, '.linetype-item:nth-child(8)')).toBe('linetype-item selected current');
    await page.click('.linetype-item:nth-child(4)');
    await page.click('.linetype-cancel');
    expect(await sysvar(d, 'CELTYPE')).toBe('BORDER');
    await page.click('#status-bar-container [data-setting="linetype"]');
    await page.click('.linetype-set-current');
    await page.click('.linetype-dialog .dialog-close');
    await drawLine(d);
    expect((await lastLine(d))?.linetype).toBe('dashed');
  });

  it('shows names and descriptions from a .lin file as text', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('LINETYPE');
    await loadLin(page, 'evil.lin', '*<img src=x onerror="window.__pwned=1">,<b>bold</b>\nA,1\n');
    await page.waitForSelector('.linetype-item:nth-child(8)');
    await page.click('.linetype-item:nth-child(8)');
    expect(await texts(page, '.linetype-item:nth-child(8) .linetype-name')).toEqual(['<img src=x onerror="window.__pwned=1">']);
    expect(await texts(page, '.linetype-info-desc')).toEqual(['<b>bold</b>']);
    expect(await count(page, '.linetype-dialog img, .linetype-dialog b')).toBe(0);
    await page.click('.linetype-set-current');
    await page.click('.linetype-cancel');
    await page.click('#status-bar-container [data-setting="linetype"]');
    expect(await count(page, '.linetype-dialog img')).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
  });
});

describe('the colour dialog', () => {
  it('chooses a colour number or ByBlock, keeps the choice across openings and gives it to new lines', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.click('#status-bar-container [data-setting="color"]');
    expect(await texts(page, '.color-dialog .dialog-title')).toEqual(['选择颜色']);
    expect(await page.$$eval('.color-row .color-swatch', (els) => els.map((el) => (el as HTMLElement).title))).toEqual(
      Array.from({ length: 20 }, (_, i) => `ACI ${i + 1}`),
    );
    expect(await page.$$eval('.color-row', (rows) => rows.map((row) => row.children.length))).toEqual([10, 10]);
    expect(await classOf(page, '[data-choice="ByLayer"]')).toBe('color-special-btn selected');
    expect([await texts(page, '.color-preview-name'), await texts(page, '.color-preview-index')]).toEqual([['ByLayer'], ['索引: -']]);

    const background = (selector: string) => page.$eval(selector, (el) => getComputedStyle(el).backgroundColor);
    expect(await background('[data-choice="10"]')).toBe(await background('[data-choice="1"]'));
    expect(await background('[data-choice="10"]')).toBe('rgb(255, 0, 0)');
    await page.click('[data-choice="10"]');
    expect(await texts(page, '.color-preview-name')).toEqual(['ACI 10']);
    expect(await texts(page, '.color-preview-index')).toEqual(['索引: 10']);
    expect(await background('.color-preview-swatch')).toBe('rgb(255, 0, 0)');
    expect(await count(page, '.color-dialog .selected')).toBe(1);
    await page.click('.color-ok');
    expect(await sysvar(d, 'CECOLOR')).toBe('10');
    expect(await texts(page, '#status-bar-container .status-color-text')).toEqual(['ACI 10']);

    // Reopened, the kept choice is marked and previewed: it is what OK writes.
    await d.enter('COLOR');
    expect((await d.outputs())[0]).toBe('COLOR: 打开颜色选择对话框');
    expect(await classOf(page, '[data-choice="10"]')).toBe('color-swatch selected');
    expect(await texts(page, '.color-preview-name')).toEqual(['ACI 10']);
    await page.click('[data-choice="ByBlock"]');
    await page.click('.color-cancel');
    expect(await sysvar(d, 'CECOLOR')).toBe('10');
    await d.enter('COLOR');
    expect(await texts(page, '.color-preview-name')).toEqual(['ByBlock']);
    await page.click('.color-ok');
    expect(await sysvar(d, 'CECOLOR')).toBe('ByBlock');
    await drawLine(d);
    // Colour number 0 is ByBlock in DXF.
    expect(await lastLineDxfColor(d)).toBe('0');
    await d.enter('COLOR');
    await clickBackdrop(page);
    expect(await count(page, '.color-dialog-overlay')).toBe(0);
  });
});

describe('the lineweight dialog', () => {
  it('lists the codes with labels and sample lines, and writes the chosen code', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.click('#status-bar-container [data-setting="lineweight"]');
    expect(await texts(page, '.lineweight-dialog .dialog-title')).toEqual(['线宽设置']);
    const labels = await texts(page, '.lineweight-label');
    expect(labels.slice(0, 5)).toEqual(['ByLayer', 'ByBlock', 'Default', '0.00mm', '0.05mm']);
    expect(labels.at(-1)).toBe('2.11mm');
    expect(labels).toHaveLength(27);
    const heights = await page.$$eval('.lineweight-sample', (els) => els.map((el) => el.getBoundingClientRect().height));
    // Codes up to 0 and thin ones draw 1 pixel; others 3 pixels per millimetre.
    expect([heights[0], heights[3], heights[10], heights[16], heights.at(-1)]).toEqual([1, 1, 1, expect.closeTo(1.8, 1), expect.closeTo(6.33, 1)]);
    expect(await classOf(page, '.lineweight-item[data-choice="-3"]')).toBe('lineweight-item selected');

    await page.click('.lineweight-item[data-choice="35"]');
    expect(await texts(page, '.lineweight-preview-text')).toEqual(['0.35mm']);
    await page.click('.lineweight-ok');
    expect(await sysvar(d, 'CELWEIGHT')).toBe(35);
    expect(await texts(page, '#status-bar-container .status-lineweight')).toEqual(['35']);
    await drawLine(d);
    expect((await lastLine(d))?.lineweight).toBe(0.35);

    await d.enter('LWEIGHT');
    expect((await d.outputs())[0]).toBe('LWEIGHT: 打开线宽设置对话框');
    expect(await classOf(page, '.lineweight-item[data-choice="35"]')).toBe('lineweight-item selected');
    await page.click('.lineweight-item[data-choice="-3"]');
    await page.click('.lineweight-ok');
    expect(await sysvar(d, 'CELWEIGHT')).toBe(-3);
    await d.enter('LWEIGHT');
    await page.click('.lineweight-cancel');
    expect(await count(page, '.lineweight-dialog-overlay')).toBe(0);
  });
});

describe('the dialogs in English', () => {
  it('translate every text of their own and none from the drawing', async () => {
    const d = await openDrawing({ beforeLoad: async (page) => void (await page.addInitScript(() => localStorage.setItem('vantrel.locale', 'en'))) });
    const { page } = d;
    await setSysvar(d, 'DIMSTYLE', '机械');
    const chinese = /[\u4e00-\u9fff]/;
    const shown = async (overlay: string) => {
      const text = await page.$eval(overlay, (el) => {
        const titles = [...el.querySelectorAll('[title]')].map((e) => e.getAttribute('title'));
        const options = [...el.querySelectorAll('option')].map((e) => e.textContent);
        return [(el as HTMLElement).innerText, ...titles, ...options].join('\n');
      });
      return text;
    };
    await d.enter('DIMSTYLE');
    const dim = await shown('.dim-style-overlay');
    expect(dim).toContain('Dimension Style Manager');
    expect(dim).toContain('Dimensions (current style: 机械)');
    expect(dim.replace('机械', '')).not.toMatch(chinese);
    await page.click('.dim-style-ok');

    await d.enter('TEXTSTYLE');
    expect(await shown('.text-style-overlay')).not.toMatch(chinese);
    await page.click('.text-style-dialog .dialog-close');

    await d.enter('LINETYPE');
    await loadLin(page, 'cn.lin', '*GAS,煤气管线 --GAS--\nA,.5,-.25\n');
    await page.waitForSelector('.linetype-item:nth-child(8)');
    await page.click('.linetype-item:nth-child(4)');
    expect(await shown('.linetype-dialog-overlay')).not.toMatch(chinese);
    expect(await texts(page, '.linetype-info-desc')).toEqual(['Dashed line']);
    await page.click('.linetype-item:nth-child(8)');
    expect(await texts(page, '.linetype-info-desc')).toEqual(['煤气管线 --GAS--']);
    await page.click('.linetype-cancel');

    await d.enter('COLOR');
    expect(await shown('.color-dialog-overlay')).not.toMatch(chinese);
    await page.click('.color-cancel');
    await d.enter('LWEIGHT');
    expect(await shown('.lineweight-dialog-overlay')).not.toMatch(chinese);
  });
});
