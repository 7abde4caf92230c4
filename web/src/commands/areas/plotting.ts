// PAGESETUP and PLOT: the page's plotter from the command line. PAGESETUP
// opens the dialog or changes one field of the current page setup; PLOT
// shows the preview or downloads the plot as SVG or PDF. Each prints its
// limitation note first. File names typed after SVG and PDF are only the
// names the download is offered under.
import { t, tRawHtml } from '../../i18n';
import type { PageSetup, PlotArea } from '../../plot/pageSetup';
import type { SheetOverflow } from '../../plot/PlotEngine';
import type { CommandContext, PlotPort } from '../commandContext';
import type { CommandWords } from '../commandWords';
import { EXCHANGE_NOTES } from '../info/exchangeNotes';
import type { HandlerArea } from '../dispatcher';


const AREAS: readonly PlotArea[] = ['extents', 'limits', 'display', 'window'];

/** A typed number; none for a missing or blank word or one that is not a finite number. */
function numberOf(word: string | undefined): number | null {
  const value = word === undefined || word.trim() === '' ? Number.NaN : Number(word);
  return Number.isFinite(value) ? value : null;
}

const orientationName = (setup: PageSetup): string => t(setup.orientation === 'portrait' ? '纵向' : '横向');

/** SHOW's text: the heading and five indented lines. */
export function pageSetupText(setup: PageSetup): string {
  const { paperSize: paper } = setup;
  return (
    t('当前页面设置:') +
    t('\n  纸张: ') + `${paper.name} (${paper.width}×${paper.height}mm)` +
    t('\n  方向: ') + orientationName(setup) +
    t('\n  区域: ') + setup.plotArea +
    (setup.scale > 0 ? t('\n  比例: 1:') + setup.scale : t('\n  比例: 布满图纸')) +
    t('\n  偏移: ') + `${setup.offsetX}, ${setup.offsetY}`
  );
}

function pageSetup({ upper, typed }: CommandWords, context: CommandContext): void {
  context.flash(t(EXCHANGE_NOTES.PAGESETUP));
  const plotting = context.parts.plotting();
  if (!plotting) {
    context.flash(t('PAGESETUP: 打印引擎未初始化'));
    return;
  }
  const { plot } = plotting;
  const sub = upper[1];
  switch (sub) {
    case undefined:
      if (!plotting.dialog) {
        context.flash(t('PAGESETUP: 打印引擎未初始化'));
        return;
      }
      plotting.dialog.show();
      context.flash(t('页面设置对话框已打开'));
      return;
    case 'PAPER': {
      const name = typed[2];
      if (name === undefined) context.flash(tRawHtml('用法: ' + 'PAGESETUP PAPER <A4|A3|A2|A1|A0|Letter|Legal|Tabloid>'));
      else context.flash(t(plot.setPaperSize(name) ? '纸张大小已设置为: ' : '无效的纸张大小: ') + name);
      return;
    }
    case 'ORIENTATION': {
      const word = upper[2];
      if (word !== 'PORTRAIT' && word !== 'LANDSCAPE') {
        context.flash(tRawHtml('用法: ' + 'PAGESETUP ORIENTATION <portrait|landscape>'));
        return;
      }
      plot.setPageSetup({ orientation: word === 'PORTRAIT' ? 'portrait' : 'landscape' });
      context.flash(t('打印方向已设置为: ') + orientationName(plot.getPageSetup()));
      return;
    }
    case 'SCALE': {
      if (upper[2] === 'FIT') {
        plot.setPageSetup({ scale: 0 });
        context.flash(t('打印比例已设置为: 布满图纸'));
        return;
      }
      const value = numberOf(upper[2]);
      if (value === null || !plot.setScale(value)) {
        context.flash(t('用法: PAGESETUP SCALE <比例|FIT>'));
        return;
      }
      context.flash(t('打印比例已设置为: 1:') + value);
      return;
    }
    case 'AREA': {
      const area = AREAS.find((name) => name.toUpperCase() === upper[2]);
      if (!area) {
        context.flash(tRawHtml('用法: ' + 'PAGESETUP AREA <extents|limits|display|window>'));
        return;
      }
      plot.setPlotArea(area);
      context.flash(t('打印区域已设置为: ') + area);
      return;
    }
    case 'OFFSET': {
      const x = numberOf(upper[2]);
      const y = numberOf(upper[3]);
      if (x === null || y === null) {
        context.flash(tRawHtml('用法: ' + 'PAGESETUP OFFSET <X> <Y>'));
        return;
      }
      plot.setOffset(x, y);
      context.flash(t('打印偏移已设置为: ') + `${x}, ${y}`);
      return;
    }
    case 'SHOW':
      context.flash(pageSetupText(plot.getPageSetup()));
      return;
    default:
      context.flash(t('未知子命令: ') + sub);
  }
}

const mm = (value: number): string => String(Math.round(value));

/** Says so when the drawing falls off the sheet at the chosen scale, and how to fit it. */
function warnOffSheet(offSheet: SheetOverflow | null, setup: PageSetup, context: CommandContext): void {
  if (!offSheet) return;
  const { width, height, sheetWidth, sheetHeight } = offSheet;
  context.flash(
    t('图形超出图纸: ') +
      `1:${setup.scale}, ${mm(width)}×${mm(height)}mm / ${mm(sheetWidth)}×${mm(sheetHeight)}mm` +
      t('。在页面设置中勾选“布满图纸”，或输入 PAGESETUP SCALE FIT，可将图形缩放到图纸。'),
  );
}

/** The SVG or PDF of the drawing as a download, under the typed name or the default. */
async function exportPlot(kind: 'SVG' | 'PDF', fileName: string | undefined, plotting: PlotPort, context: CommandContext): Promise<void> {
  const entities = plotting.entities();
  warnOffSheet(plotting.plot.sheetOverflow(entities), plotting.plot.getPageSetup(), context);
  if (kind === 'SVG') {
    const file = fileName ?? 'output.svg';
    context.download(file, 'image/svg+xml', plotting.plot.exportSVG(entities));
    context.flash(t('已导出 SVG: ') + file);
    return;
  }
  const file = fileName ?? 'output.pdf';
  const pdf = await plotting.plot.exportPDF(entities);
  context.download(file, 'application/pdf', pdf);
  context.flash(t`已导出 PDF: ${file}（${entities.length} 个实体）`);
}

function plotCommand({ upper, typed }: CommandWords, context: CommandContext): void {
  context.flash(t(EXCHANGE_NOTES.PLOT));
  const plotting = context.parts.plotting();
  if (!plotting) {
    context.flash(t('PLOT: 打印引擎未初始化'));
    return;
  }
  const sub = upper[1];
  switch (sub) {
    case undefined: {
      const { preview, count, offSheet } = plotting.preview();
      context.flash(t`打印预览: ${preview.width}×${preview.height}mm, ${count} 个实体`);
      warnOffSheet(offSheet, plotting.plot.getPageSetup(), context);
      return;
    }
    case 'PREVIEW': {
      const { preview, offSheet } = plotting.preview();
      context.flash(t`打印预览已生成: ${preview.width}×${preview.height}mm`);
      warnOffSheet(offSheet, plotting.plot.getPageSetup(), context);
      return;
    }
    case 'SVG':
    case 'PDF':
      exportPlot(sub, typed[2], plotting, context).catch((error: unknown) =>
        context.flash(t('导出失败: ') + (error instanceof Error ? error.message : String(error))),
      );
      return;
    case 'DEVICE':
    case 'PRINTER': {
      const name = typed.slice(2).join(' ');
      if (name === '') {
        context.flash(t('用法: PLOT DEVICE <打印机名称>'));
        return;
      }
      // Nothing is stored: the page plots only through the browser's printing and its own PDF and SVG.
      context.flash(t('打印设备已设置为: ') + name);
      context.flash(t('注意: 只能使用系统打印机（打印预览中的“打印”）和基本的 PDF、SVG 导出；此设置不会保存。'));
      return;
    }
    default:
      context.flash(t('未知子命令: ') + sub);
  }
}

export const plotCommands: HandlerArea<CommandContext> = {
  name: 'plotting',
  rows: [
    { words: ['PAGESETUP'], run: pageSetup },
    { words: ['PLOT'], run: plotCommand },
  ],
};
