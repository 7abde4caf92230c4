// The lineweight dialog (LWEIGHT and the status bar): the lineweight codes
// with their sample lines; the chosen code becomes the engine's CELWEIGHT.
// The choice is the dialog's own and is kept across openings.
import { dialogPageOf, openOverlay, type DialogPage, type DialogSysvars, type OpenOverlay } from './dialogOverlay';
import { LINEWEIGHT_CODES, lineweightLabel, lineweightSampleWidth } from './lineweights';

const sample = (code: number): string => `<span class="lineweight-sample" style="height:${lineweightSampleWidth(code)}px"></span>`;

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">线宽设置</span><button type="button" class="dialog-close" title="关闭">×</button></div>' +
  '<div class="lineweight-list">' +
  LINEWEIGHT_CODES.map(
    (code) => `<div class="lineweight-item" data-code="${code}">${sample(code)}<span class="lineweight-label">${lineweightLabel(code)}</span></div>`,
  ).join('') +
  '</div>' +
  '<div class="lineweight-preview"><span class="lineweight-preview-line"></span><span class="lineweight-preview-text"></span></div>' +
  '<div class="dialog-buttons"><button type="button" class="dialog-primary lineweight-ok">确定</button><button type="button" class="lineweight-cancel">取消</button></div>';

export class LineweightDialog {
  private selected = -3;
  private open: OpenOverlay | null = null;

  constructor(
    private readonly sysvars: DialogSysvars,
    private readonly onApply: () => void,
    private readonly page: DialogPage = dialogPageOf(),
  ) {}

  get isOpen(): boolean {
    return this.open !== null;
  }

  getSelectedWeight(): number {
    return this.selected;
  }

  show(): void {
    if (this.open) return;
    const open = openOverlay(this.page.document, 'lineweight-dialog-overlay', 'lineweight-dialog', MARKUP, () => this.hide());
    this.open = open;
    for (const item of open.box.querySelectorAll<HTMLElement>('.lineweight-item')) {
      item.addEventListener('click', () => {
        this.selected = Number(item.dataset.code);
        this.showChoice();
      });
    }
    open.find('.dialog-close').addEventListener('click', () => this.hide());
    open.find('.lineweight-cancel').addEventListener('click', () => this.hide());
    open.find('.lineweight-ok').addEventListener('click', () => {
      this.sysvars.setSysvar('CELWEIGHT', String(this.selected));
      this.onApply();
      this.hide();
    });
    this.showChoice();
  }

  hide(): void {
    this.open?.remove();
    this.open = null;
  }

  close(): void {
    this.hide();
  }

  private showChoice(): void {
    const open = this.open;
    if (!open) return;
    for (const item of open.box.querySelectorAll<HTMLElement>('.lineweight-item')) {
      item.classList.toggle('selected', Number(item.dataset.code) === this.selected);
    }
    open.find('.lineweight-preview-line').style.height = `${lineweightSampleWidth(this.selected)}px`;
    open.find('.lineweight-preview-text').textContent = lineweightLabel(this.selected);
  }
}
