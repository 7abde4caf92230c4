// The colour dialog (COLOR and the status bar): ByLayer, ByBlock and colour
// numbers 1 to 20; the chosen one becomes the engine's CECOLOR. The choice is
// the dialog's own and is kept across openings, shown marked and previewed.
import { BYLAYER_SWATCH } from '../statusBar/statusFormat';
import { t } from '../../i18n';
import { dialogPageOf, openOverlay, type DialogPage, type DialogSysvars, type OpenOverlay } from './dialogOverlay';
import { cecolorValue, choiceIndex, choiceName, PALETTE_NUMBERS, paletteSwatch, type ColorChoice } from './colorSwatches';

const swatchButton = (n: number): string =>
  `<button type="button" class="color-swatch" data-color="${n}" title="ACI ${n}" style="background:${paletteSwatch(n)}"></button>`;

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">选择颜色</span><button type="button" class="dialog-close" title="关闭">×</button></div>' +
  '<div class="color-special">' +
  `<button type="button" class="color-special-btn" data-color="ByLayer"><span class="color-special-swatch" style="background:${BYLAYER_SWATCH}"></span>ByLayer</button>` +
  '<button type="button" class="color-special-btn" data-color="ByBlock"><span class="color-special-swatch color-byblock-swatch"></span>ByBlock</button></div>' +
  `<div class="color-row">${PALETTE_NUMBERS.slice(0, 10).map(swatchButton).join('')}</div>` +
  `<div class="color-row">${PALETTE_NUMBERS.slice(10).map(swatchButton).join('')}</div>` +
  '<div class="color-preview"><span class="color-preview-swatch"></span><span class="color-preview-name"></span><span class="color-preview-index"></span></div>' +
  '<div class="dialog-buttons"><button type="button" class="dialog-primary color-ok">确定</button><button type="button" class="color-cancel">取消</button></div>';

const choiceOf = (text: string): ColorChoice => (text === 'ByLayer' || text === 'ByBlock' ? text : Number(text));

export class ColorDialog {
  private selected: ColorChoice = 'ByLayer';
  private open: OpenOverlay | null = null;

  constructor(
    private readonly sysvars: DialogSysvars,
    private readonly onApply: () => void,
    private readonly page: DialogPage = dialogPageOf(),
  ) {}

  get isOpen(): boolean {
    return this.open !== null;
  }

  getSelectedColor(): ColorChoice {
    return this.selected;
  }

  show(): void {
    if (this.open) return;
    const open = openOverlay(this.page.document, 'color-dialog-overlay', 'color-dialog', MARKUP, () => this.hide());
    this.open = open;
    for (const button of open.box.querySelectorAll<HTMLElement>('[data-color]')) {
      button.addEventListener('click', () => {
        this.selected = choiceOf(button.dataset.color!);
        this.showChoice();
      });
    }
    open.find('.dialog-close').addEventListener('click', () => this.hide());
    open.find('.color-cancel').addEventListener('click', () => this.hide());
    open.find('.color-ok').addEventListener('click', () => {
      this.sysvars.setSysvar('CECOLOR', cecolorValue(this.selected));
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

  /** Marks the chosen button and shows the choice in the preview. */
  private showChoice(): void {
    const open = this.open;
    if (!open) return;
    const key = String(this.selected);
    for (const button of open.box.querySelectorAll<HTMLElement>('[data-color]')) {
      button.classList.toggle('selected', button.dataset.color === key);
    }
    const swatch = open.find('.color-preview-swatch');
    const choice = this.selected;
    swatch.classList.toggle('color-byblock-swatch', choice === 'ByBlock');
    swatch.style.background = choice === 'ByLayer' ? BYLAYER_SWATCH : choice === 'ByBlock' ? 'transparent' : paletteSwatch(choice);
    open.find('.color-preview-name').textContent = choiceName(choice);
    open.find('.color-preview-index').textContent = t('索引: ') + choiceIndex(choice);
  }
}
