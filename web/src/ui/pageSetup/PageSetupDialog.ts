// The page-setup dialog: paper, orientation, scale (or a fit of the drawing
// to the sheet), plot area and offsets of the dialog's layout (or of the
// current setup when it has none), applied to the plot engine and reported
// through the apply callback. A field that
// holds no number keeps the value stored before, so a cleared or garbled
// field never turns the plot into NaN.
import { t, tRawHtml } from '../../i18n';
import { copySetup, defaultPageSetup, findPaper, STANDARD_PAPERS, type Orientation, type PageSetup, type PlotArea } from '../../plot/pageSetup';
import type { PlotEngine } from '../../plot/PlotEngine';
import '../../files/files.css';
import { closeElementOnEscape } from '../escapeCloses';

export const PAGE_SETUP_TEST_ID = 'page-setup-dialog';

const AREAS: readonly [PlotArea, string][] = [
  ['extents', '范围'],
  ['limits', '图形界限'],
  ['display', '显示'],
  ['window', '窗口'],
];

const paperOptions = STANDARD_PAPERS.map((p) => `<option value="${p.name}">${p.name} (${p.width}×${p.height}mm)</option>`).join('');
const areaOptions = AREAS.map(([value, label]) => `<option value="${value}">${label}</option>`).join('');

const MARKUP =
  '<div class="modal-content" style="max-width:500px">' +
  '<div class="modal-header"><h3>页面设置</h3><button type="button" class="modal-close" data-action="close">×</button></div>' +
  '<div class="modal-body">' +
  '<div class="pagesetup-banner" data-testid="pagesetup-no-ctb-banner"><strong>打印限制（C.3）</strong>' +
  '<p>不支持打印设备配置 (PC3) 和打印样式表 (CTB/STB)。</p>' +
  '<p>此对话框只设置纸张、方向、比例和打印区域；输出请使用打印预览或 PDF、SVG 导出。详见 LIMITATIONS 命令。</p></div>' +
  `<div class="modal-row"><label>纸张大小:</label><select data-field="paper">${paperOptions}</select></div>` +
  '<div class="modal-row"><label>方向:</label>' +
  '<label><input type="radio" name="pagesetup-orientation" value="portrait" data-field="portrait"/>纵向</label>' +
  '<label><input type="radio" name="pagesetup-orientation" value="landscape" data-field="landscape"/>横向</label></div>' +
  '<div class="modal-row"><label>打印比例 (1:):</label><input type="number" min="0.1" step="0.1" data-field="scale"/>' +
  '<label><input type="checkbox" data-field="fit"/>布满图纸</label></div>' +
  `<div class="modal-row"><label>打印区域:</label><select data-field="area">${areaOptions}</select></div>` +
  '<div class="modal-row"><label>偏移 (X, Y):</label><input type="number" step="0.1" data-field="offsetX"/>' +
  '<input type="number" step="0.1" data-field="offsetY"/></div>' +
  '</div>' +
  '<div class="modal-footer"><button type="button" data-action="cancel">取消</button>' +
  '<button type="button" data-action="apply">应用</button><button type="button" data-action="ok">确定</button></div>' +
  '</div>';

/** A decimal typed in a field, or the value kept before when the field holds no finite number. */
export function fieldNumber(text: string, kept: number): number {
  const value = text.trim() === '' ? Number.NaN : Number(text);
  return Number.isFinite(value) ? value : kept;
}

export class PageSetupDialog {
  private layoutName: string | null = null;
  private overlay: HTMLElement | null = null;
  private applyCallback: ((setup: PageSetup) => void) | null = null;

  constructor(
    private readonly plot: PlotEngine,
    private readonly page: Document,
  ) {}

  setLayoutName(name: string | null): void {
    this.layoutName = name;
  }

  onApply(callback: (setup: PageSetup) => void): void {
    this.applyCallback = callback;
  }

  isVisible(): boolean {
    return this.overlay !== null;
  }

  show(): void {
    this.hide();
    const overlay = this.page.createElement('div');
    overlay.className = 'page-setup-dialog modal-overlay';
    overlay.dataset.testid = PAGE_SETUP_TEST_ID;
    overlay.innerHTML = tRawHtml(MARKUP);
    const shown = this.shownSetup();
    this.field<HTMLSelectElement>(overlay, 'paper').value = shown.paperSize.name;
    this.field<HTMLInputElement>(overlay, shown.orientation).checked = true;
    // A setup that fits the drawing to the sheet has no scale of its own (0).
    this.field<HTMLInputElement>(overlay, 'fit').checked = !(shown.scale > 0);
    this.field<HTMLInputElement>(overlay, 'scale').value = String(shown.scale > 0 ? shown.scale : 1);
    this.field<HTMLSelectElement>(overlay, 'area').value = shown.plotArea;
    this.field<HTMLInputElement>(overlay, 'offsetX').value = String(shown.offsetX);
    this.field<HTMLInputElement>(overlay, 'offsetY').value = String(shown.offsetY);
    const on = (action: string, run: () => void) => overlay.querySelector(`[data-action="${action}"]`)!.addEventListener('click', run);
    on('close', () => this.hide());
    on('cancel', () => this.hide());
    on('apply', () => this.apply());
    on('ok', () => {
      this.apply();
      this.hide();
    });
    this.page.body.append(overlay);
    this.overlay = overlay;
    closeElementOnEscape(overlay, () => this.hide());
  }

  hide(): void {
    this.overlay?.remove();
    this.overlay = null;
  }

  /** Takes the fields into the plot engine and reports the resulting setup; nothing without the dialog shown. */
  apply(): PageSetup | null {
    const overlay = this.overlay;
    if (!overlay) return null;
    const kept = this.shownSetup();
    const paperName = this.field<HTMLSelectElement>(overlay, 'paper').value;
    const orientation: Orientation = this.field<HTMLInputElement>(overlay, 'portrait').checked ? 'portrait' : 'landscape';
    const area = this.field<HTMLSelectElement>(overlay, 'area').value as PlotArea;
    const values = {
      orientation,
      plotArea: AREAS.some(([value]) => value === area) ? area : kept.plotArea,
      scale: this.field<HTMLInputElement>(overlay, 'fit').checked ? 0 : fieldNumber(this.field<HTMLInputElement>(overlay, 'scale').value, kept.scale),
      offsetX: fieldNumber(this.field<HTMLInputElement>(overlay, 'offsetX').value, kept.offsetX),
      offsetY: fieldNumber(this.field<HTMLInputElement>(overlay, 'offsetY').value, kept.offsetY),
    };
    let result: PageSetup;
    if (this.layoutName !== null) {
      const base = defaultPageSetup();
      result = { ...base, ...values, paperSize: { ...(findPaper(paperName) ?? base.paperSize) } };
      this.plot.setLayoutPageSetup(this.layoutName, result);
      this.plot.setPageSetup(result);
    } else {
      this.plot.setPaperSize(paperName);
      this.plot.setPageSetup(values);
      result = this.plot.getPageSetup();
    }
    this.applyCallback?.(copySetup(result));
    return result;
  }

  private shownSetup(): PageSetup {
    return this.layoutName !== null ? this.plot.getLayoutPageSetup(this.layoutName) : this.plot.getPageSetup();
  }

  private field<T extends HTMLElement>(overlay: HTMLElement, name: string): T {
    return overlay.querySelector<T>(`[data-field="${name}"]`)!;
  }
}

/** The text printed once a setup is applied. */
export const appliedText = (setup: PageSetup): string => t('页面设置已应用: ') + `${setup.paperSize.name} ${setup.orientation}`;
