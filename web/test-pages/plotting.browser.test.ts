// The page-setup dialog and the plot preview on the built page in headless
// Chromium against the real engine: opened through the structured command
// interface (the PAGESETUP and PLOT commands come later), then used with
// real clicks and typing; the engine told the applied setup; the preview's
// SVG parsed by the browser; printing through a stand-in window.print.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type PlotHooks = {
  bridge: { getCurrentLayout(): { page_setup?: { paper_size: string; orientation: string; plot_scale: number } } };
  executeCommand(name: string, args?: object): Record<string, unknown>;
};
const hooks = <T,>(d: Drawing, fn: (h: PlotHooks) => T): Promise<T> => d.run(fn as never);
const texts = (page: Page, selector: string) => page.$$eval(selector, (all) => all.map((el) => (el.textContent ?? '').trim()));
const DIALOG = '[data-testid="page-setup-dialog"]';
const PREVIEW = '[data-testid="plot-preview-dialog"]';

async function openPageSetup(d: Drawing): Promise<void> {
  expect(await hooks(d, (h) => h.executeCommand('PAGESETUP'))).toEqual({ success: true, dialogOpened: true });
}

describe('the page-setup dialog', () => {
  it('shows the banner, the papers, orientation, scale, area and offsets of the current setup, and its buttons', async () => {
    const d = await openDrawing();
    const { page } = d;
    await openPageSetup(d);
    expect(await page.getAttribute(DIALOG, 'class')).toBe('page-setup-dialog modal-overlay');
    expect(await texts(page, `${DIALOG} h3`)).toEqual(['页面设置']);
    const banner = (await page.textContent('[data-testid="pagesetup-no-ctb-banner"]')) ?? '';
    expect(banner.startsWith('打印限制（C.3）')).toBe(true);
    expect(banner).toContain('LIMITATIONS');
    expect(await texts(page, `${DIALOG} [data-field="paper"] option`)).toEqual([
      'A4 (210×297mm)', 'A3 (297×420mm)', 'A2 (420×594mm)', 'A1 (594×841mm)', 'A0 (841×1189mm)',
      'Letter (215.9×279.4mm)', 'Legal (215.9×355.6mm)', 'Tabloid (279.4×431.8mm)',
    ]);
    expect(await texts(page, `${DIALOG} label:has(input[type=radio])`)).toEqual(['纵向', '横向']);
    expect(await texts(page, `${DIALOG} [data-field="area"] option`)).toEqual(['范围', '图形界限', '显示', '窗口']);
    expect(await texts(page, `${DIALOG} .modal-footer button`)).toEqual(['取消', '应用', '确定']);
    const shown = await page.$eval(DIALOG, (dialog) => {
      const value = (name: string) => (dialog.querySelector(`[data-field="${name}"]`) as HTMLInputElement).value;
      return { paper: value('paper'), landscape: (dialog.querySelector('[data-field="landscape"]') as HTMLInputElement).checked, scale: value('scale'), area: value('area'), x: value('offsetX'), y: value('offsetY') };
    });
    expect(shown).toEqual({ paper: 'A4', landscape: true, scale: '1', area: 'extents', x: '0', y: '0' });
    await page.click(`${DIALOG} [data-action="cancel"]`);
    expect(await page.$$(DIALOG)).toHaveLength(0);
  });

  it('applies A3 landscape to the active layout: printed, and the engine holds the paper', async () => {
    const d = await openDrawing();
    const { page } = d;
    await openPageSetup(d);
    await page.selectOption(`${DIALOG} [data-field="paper"]`, 'A3');
    await page.fill(`${DIALOG} [data-field="scale"]`, '2');
    await page.click(`${DIALOG} [data-action="apply"]`);
    expect((await d.outputs())[0]).toBe('页面设置已应用: A3 landscape');
    expect(await page.$$(DIALOG)).toHaveLength(1);
    expect(await hooks(d, (h) => h.bridge.getCurrentLayout().page_setup)).toMatchObject({ paper_size: 'A3', orientation: 'Landscape', plot_scale: 2 });

    // A cleared scale keeps the stored one; OK applies and closes.
    await page.check(`${DIALOG} [data-field="portrait"]`);
    await page.fill(`${DIALOG} [data-field="scale"]`, '');
    await page.click(`${DIALOG} [data-action="ok"]`);
    expect(await page.$$(DIALOG)).toHaveLength(0);
    expect((await d.outputs())[0]).toBe('页面设置已应用: A3 portrait');
    expect(await hooks(d, (h) => h.bridge.getCurrentLayout().page_setup)).toMatchObject({ paper_size: 'A3', orientation: 'Portrait', plot_scale: 2 });
    expect(await hooks(d, (h) => h.executeCommand('PLOT'))).toMatchObject({ paperSize: 'A3', orientation: 'portrait', pageWidth: 297, pageHeight: 420 });
  });

  it('keeps a setup per layout: the layout\'s own comes back when its tab is chosen again', async () => {
    const d = await openDrawing();
    const { page } = d;
    await page.click('[data-testid="layout-tab-add"]');
    await page.click('[data-testid="layout-tab-layout1"]');
    await openPageSetup(d);
    await page.selectOption(`${DIALOG} [data-field="paper"]`, 'A2');
    await page.click(`${DIALOG} [data-action="ok"]`);
    await page.click('[data-testid="layout-tab-model"]');
    await page.click('[data-testid="layout-tab-layout1"]');
    expect(await hooks(d, (h) => h.executeCommand('PLOT'))).toMatchObject({ paperSize: 'A2', pageWidth: 594, pageHeight: 420 });
    await openPageSetup(d);
    expect(await page.$eval(`${DIALOG} [data-field="paper"]`, (select) => (select as HTMLSelectElement).value)).toBe('A2');
  });
});

describe('the plot preview', () => {
  it('shows the sheet as a parsed SVG with its size and count; print opens the print dialog and closes the window', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('LINE', '0,0', '@100,50');
    await page.keyboard.press('Escape');
    await page.evaluate(() => {
      (window as unknown as { printed: number }).printed = 0;
      window.print = () => void (window as unknown as { printed: number }).printed++;
    });
    expect(await hooks(d, (h) => h.executeCommand('PLOT'))).toEqual({
      paperSize: 'A4', orientation: 'landscape', pageWidth: 297, pageHeight: 210, entityCount: 1, success: true,
    });
    expect(await page.getAttribute(PREVIEW, 'class')).toBe('plot-preview-dialog modal-overlay');
    expect(await texts(page, `${PREVIEW} h3`)).toEqual(['打印预览']);
    expect(await texts(page, `${PREVIEW} .plot-preview-size`)).toEqual(['尺寸: 297×210mm — 1 entities']);
    const sheet = await page.$eval(`${PREVIEW} .plot-preview-sheet`, (box) => {
      const svg = box.querySelector('svg')!;
      const parsed = new DOMParser().parseFromString(new XMLSerializer().serializeToString(svg), 'image/svg+xml');
      const line = svg.querySelector('line')!;
      return {
        namespace: svg.namespaceURI,
        errors: parsed.getElementsByTagName('parsererror').length,
        group: svg.querySelector('g')!.getAttribute('transform'),
        line: ['x1', 'y1', 'x2', 'y2'].map((name) => line.getAttribute(name)),
        shown: svg.getBoundingClientRect().width > 100,
      };
    });
    // Centred at 1:1 and upright: the line's start (0, 0) is at the bottom of its box.
    expect(sheet).toEqual({ namespace: 'http://www.w3.org/2000/svg', errors: 0, group: 'translate(98.5, 80) scale(1)', line: ['0', '50', '100', '0'], shown: true });

    await page.click(`${PREVIEW} [data-action="print"]`);
    expect(await page.evaluate(() => (window as unknown as { printed: number }).printed)).toBe(1);
    expect(await page.$$(PREVIEW)).toHaveLength(0);

    await hooks(d, (h) => h.executeCommand('PLOT'));
    await page.click(`${PREVIEW} [data-action="dismiss"]`);
    expect(await page.$$(PREVIEW)).toHaveLength(0);
  });

  it('of an empty drawing is a blank sheet', async () => {
    const d = await openDrawing();
    expect(await hooks(d, (h) => h.executeCommand('PLOT'))).toMatchObject({ entityCount: 0, success: true });
    expect(await d.page.$$eval(`${PREVIEW} svg g > *`, (all) => all.length)).toBe(0);
    expect(await texts(d.page, `${PREVIEW} .plot-preview-size`)).toEqual(['尺寸: 297×210mm — 0 entities']);
  });
});

describe('a drawing larger than the sheet', () => {
  it('plotted at 1:1 is said to fall off the sheet; the page setup fits it to the sheet', async () => {
    const d = await openDrawing();
    const { page } = d;
    // An 8.5 × 6 m plan, in millimetres.
    await d.enter('LINE', '0,0', '8500,6000');
    await page.keyboard.press('Escape');
    await d.enter('PLOT');
    expect((await d.outputs())[0]).toBe(
      '图形超出图纸: 1:1, 8500×6000mm / 297×210mm。在页面设置中勾选“布满图纸”，或输入 PAGESETUP SCALE FIT，可将图形缩放到图纸。',
    );
    await page.click(`${PREVIEW} [data-action="dismiss"]`);

    await d.enter('PAGESETUP');
    expect(await texts(page, `${DIALOG} label:has([data-field="fit"])`)).toEqual(['布满图纸']);
    await page.check(`${DIALOG} [data-field="fit"]`);
    await page.click(`${DIALOG} [data-action="ok"]`);
    await d.enter('PLOT');
    expect((await d.outputs())[0]).toBe('打印预览: 297×210mm, 1 个实体');
    // Fitted: 90 % of the limiting side.
    const transform = (await page.getAttribute(`${PREVIEW} svg g`, 'transform')) ?? '';
    expect(Number(/scale\(([^)]+)\)/.exec(transform)?.[1])).toBeCloseTo((0.9 * 297) / 8500, 6);
  });
});
