// PAGESETUP and PLOT over the real plot engine: the note each prints first,
// what every sub-command prints, the page setup it leaves and the downloads.
import { describe, expect, it } from 'vitest';
import type { PageSetup } from '../../plot/pageSetup';
import type { PlotEntity } from '../../plot/plotEntity';
import { familyContext } from '../../testing/familyContext';
import { EXCHANGE_NOTES } from '../info/exchangeNotes';

const PAGESETUP_NOTE = EXCHANGE_NOTES.PAGESETUP;
const PLOT_NOTE = EXCHANGE_NOTES.PLOT;

const LINE: PlotEntity = { id: 'a', type: 'Line', layer: '0', geometry: {}, start: { x: 0, y: 0 }, end: { x: 100, y: 50 } } as unknown as PlotEntity;

const setupOf = (f: ReturnType<typeof familyContext>): Partial<PageSetup> => {
  const { paperSize, orientation, plotArea, scale, offsetX, offsetY } = f.plot.getPageSetup();
  return { paperSize, orientation, plotArea, scale, offsetX, offsetY };
};
const DEFAULT = { paperSize: { name: 'A4', width: 210, height: 297 }, orientation: 'landscape', plotArea: 'extents', scale: 1, offsetX: 0, offsetY: 0 };

describe('PAGESETUP', () => {
  it.each<[string, string[], Partial<PageSetup>]>([
    ['PAGESETUP PAPER Letter', ['纸张大小已设置为: Letter'], { paperSize: { name: 'Letter', width: 215.9, height: 279.4 } }],
    ['pagesetup paper A3', ['纸张大小已设置为: A3'], { paperSize: { name: 'A3', width: 297, height: 420 } }],
    ['PAGESETUP PAPER B5', ['无效的纸张大小: B5'], {}],
    ['PAGESETUP PAPER', ['用法: PAGESETUP PAPER <A4|A3|A2|A1|A0|Letter|Legal|Tabloid>'], {}],
    ['PAGESETUP ORIENTATION portrait', ['打印方向已设置为: 纵向'], { orientation: 'portrait' }],
    ['PAGESETUP ORIENTATION LandScape', ['打印方向已设置为: 横向'], {}],
    ['PAGESETUP ORIENTATION up', ['用法: PAGESETUP ORIENTATION <portrait|landscape>'], {}],
    ['PAGESETUP SCALE 2.5', ['打印比例已设置为: 1:2.5'], { scale: 2.5 }],
    ['PAGESETUP SCALE 0', ['用法: PAGESETUP SCALE <比例|FIT>'], {}],
    ['PAGESETUP SCALE -1', ['用法: PAGESETUP SCALE <比例|FIT>'], {}],
    ['PAGESETUP SCALE big', ['用法: PAGESETUP SCALE <比例|FIT>'], {}],
    ['PAGESETUP AREA Window', ['打印区域已设置为: window'], { plotArea: 'window' }],
    ['PAGESETUP AREA limits', ['打印区域已设置为: limits'], { plotArea: 'limits' }],
    ['PAGESETUP AREA all', ['用法: PAGESETUP AREA <extents|limits|display|window>'], {}],
    ['PAGESETUP OFFSET 5 -3', ['打印偏移已设置为: 5, -3'], { offsetX: 5, offsetY: -3 }],
    ['PAGESETUP OFFSET 5', ['用法: PAGESETUP OFFSET <X> <Y>'], {}],
    ['PAGESETUP OFFSET x 1', ['用法: PAGESETUP OFFSET <X> <Y>'], {}],
    ['PAGESETUP SIZE', ['未知子命令: SIZE'], {}],
  ])('%s prints the note and %j', (line, printed, changed) => {
    const f = familyContext();
    f.execute(line);
    expect(f.printed).toEqual([PAGESETUP_NOTE, ...printed]);
    expect(setupOf(f)).toEqual({ ...DEFAULT, ...changed });
  });

  it('alone opens the dialog', () => {
    const f = familyContext();
    f.execute('PAGESETUP');
    expect(f.printed).toEqual([PAGESETUP_NOTE, '页面设置对话框已打开']);
    expect(f.events).toEqual(['page setup dialog']);
  });

  it('SHOW prints the heading and five indented lines of the current setup', () => {
    const f = familyContext();
    for (const line of ['PAGESETUP PAPER A3', 'PAGESETUP ORIENTATION portrait', 'PAGESETUP AREA display', 'PAGESETUP SCALE 50', 'PAGESETUP OFFSET 1.5 2']) f.execute(line);
    f.execute('PAGESETUP SHOW');
    expect(f.printed.at(-1)!.split('\n')).toEqual(['当前页面设置:', '  纸张: A3 (297×420mm)', '  方向: 纵向', '  区域: display', '  比例: 1:50', '  偏移: 1.5, 2']);
  });

  it.each(['PAGESETUP', 'PAGESETUP PAPER A3', 'PAGESETUP SHOW'])('%s without the plot engine says it is not there', (line) => {
    const f = familyContext({ plotEntities: null });
    f.execute(line);
    expect(f.printed).toEqual([PAGESETUP_NOTE, 'PAGESETUP: 打印引擎未初始化']);
  });
});

/** Lets the PDF export, which runs after the command returns, finish. */
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('PLOT', () => {
  it.each<[string, string[], string[]]>([
    ['PLOT', ['打印预览: 297×210mm, 1 个实体'], ['plot preview']],
    ['PLOT PREVIEW', ['打印预览已生成: 297×210mm'], ['plot preview']],
    ['PLOT DEVICE', ['用法: PLOT DEVICE <打印机名称>'], []],
    ['PLOT PRINTER Office Laser 2', ['打印设备已设置为: Office Laser 2', '注意: 只能使用系统打印机（打印预览中的“打印”）和基本的 PDF、SVG 导出；此设置不会保存。'], []],
    ['PLOT DWF', ['未知子命令: DWF'], []],
  ])('%s prints the note and %j', (line, printed, events) => {
    const f = familyContext({ plotEntities: [LINE] });
    f.execute(line);
    expect(f.printed).toEqual([PLOT_NOTE, ...printed]);
    expect(f.events).toEqual(events);
    expect(f.downloads).toEqual([]);
    expect(setupOf(f)).toEqual(DEFAULT);
  });

  it.each<[string, string]>([
    ['PLOT SVG', 'output.svg'],
    ['plot svg Plan.SVG', 'Plan.SVG'],
    ['PLOT SVG ../../etc/passwd', '../../etc/passwd'],
  ])('%s downloads the SVG as %s', (line, name) => {
    const f = familyContext({ plotEntities: [LINE] });
    f.execute(line);
    expect(f.printed).toEqual([PLOT_NOTE, `已导出 SVG: ${name}`]);
    expect(f.downloads).toHaveLength(1);
    const [download] = f.downloads;
    expect(download).toMatchObject({ name, type: 'image/svg+xml' });
    expect(String(download!.data)).toMatch(/^<\?xml[\s\S]*<line x1="0" /);
  });

  it.each<[string, string]>([
    ['PLOT PDF', 'output.pdf'],
    ['PLOT PDF sheet-1.pdf', 'sheet-1.pdf'],
  ])('%s downloads the PDF as %s, then prints it with the entity count', async (line, name) => {
    const f = familyContext({ plotEntities: [LINE, LINE] });
    f.execute(line);
    await settled();
    expect(f.printed).toEqual([PLOT_NOTE, `已导出 PDF: ${name}（2 个实体）`]);
    const [download] = f.downloads;
    expect(download).toMatchObject({ name, type: 'application/pdf' });
    expect(download!.data).toBeInstanceOf(Blob);
    expect(await (download!.data as Blob).text()).toMatch(/^%PDF-1\.4/);
  });

  it.each(['PLOT', 'PLOT SVG', 'PLOT PDF', 'PLOT DEVICE x'])('%s without the plot engine says it is not there', async (line) => {
    const f = familyContext({ plotEntities: null });
    f.execute(line);
    await settled();
    expect(f.printed).toEqual([PLOT_NOTE, 'PLOT: 打印引擎未初始化']);
    expect(f.downloads).toEqual([]);
  });
});

describe('a drawing larger than the sheet', () => {
  // An 8.5 × 6 m plan in millimetres, as a new user draws it.
  const PLAN: PlotEntity = { id: 'plan', type: 'Line', layer: '0', geometry: {}, start: { x: 0, y: 0 }, end: { x: 8500, y: 6000 }, bbox: { minX: 0, minY: 0, maxX: 8500, maxY: 6000 } } as unknown as PlotEntity;
  const OFF_SHEET =
    '图形超出图纸: 1:1, 8500×6000mm / 297×210mm。在页面设置中勾选“布满图纸”，或输入 PAGESETUP SCALE FIT，可将图形缩放到图纸。';

  it.each<[string, string[]]>([
    ['PLOT', ['打印预览: 297×210mm, 1 个实体', OFF_SHEET]],
    ['PLOT PREVIEW', ['打印预览已生成: 297×210mm', OFF_SHEET]],
    ['PLOT SVG', [OFF_SHEET, '已导出 SVG: output.svg']],
  ])('%s at 1:1 says the drawing falls off the sheet and how to fit it', (line, printed) => {
    const f = familyContext({ plotEntities: [PLAN] });
    f.execute(line);
    expect(f.printed).toEqual([PLOT_NOTE, ...printed]);
  });

  it('fits on the sheet after PAGESETUP SCALE FIT, and at 1:50, without a word', () => {
    const f = familyContext({ plotEntities: [PLAN] });
    f.execute('PAGESETUP SCALE FIT');
    expect(f.printed.at(-1)).toBe('打印比例已设置为: 布满图纸');
    expect(setupOf(f).scale).toBe(0);
    f.execute('PAGESETUP SHOW');
    expect(f.printed.at(-1)!.split('\n')).toContain('  比例: 布满图纸');
    f.execute('PLOT');
    expect(f.printed.at(-1)).toBe('打印预览: 297×210mm, 1 个实体');
    f.execute('PAGESETUP SCALE 50');
    f.execute('PLOT');
    expect(f.printed.at(-1)).toBe('打印预览: 297×210mm, 1 个实体');
  });
});
