// The colour dialog (COLOR and the status bar): ByLayer, ByBlock and colour
// numbers 1 to 20; the chosen one becomes the engine's CECOLOR. The choice is
// the dialog's own and is kept across openings, shown marked and previewed.
import { BYLAYER_SWATCH } from '../statusBar/statusFormat';
import { t } from '../../i18n';
import { ChoiceDialog } from './choiceDialog';
import type { OpenOverlay } from './dialogOverlay';
import { cecolorValue, choiceIndex, choiceName, PALETTE_NUMBERS, paletteSwatch, type ColorChoice } from './colorSwatches';

const swatchButton = (n: number): string =>
  `<button type="button" class="color-swatch" data-choice="${n}" title="ACI ${n}" style="background:${paletteSwatch(n)}"></button>`;

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">选择颜色</span><button type="button" class="dialog-close" title="关闭" data-dismiss>×</button></div>' +
  '<div class="color-special">' +
  `<button type="button" class="color-special-btn" data-choice="ByLayer"><span class="color-special-swatch" style="background:${BYLAYER_SWATCH}"></span>ByLayer</button>` +
  '<button type="button" class="color-special-btn" data-choice="ByBlock"><span class="color-special-swatch color-byblock-swatch"></span>ByBlock</button></div>' +
  `<div class="color-row">${PALETTE_NUMBERS.slice(0, 10).map(swatchButton).join('')}</div>` +
  `<div class="color-row">${PALETTE_NUMBERS.slice(10).map(swatchButton).join('')}</div>` +
  '<div class="color-preview"><span class="color-preview-swatch"></span><span class="color-preview-name"></span><span class="color-preview-index"></span></div>' +
  '<div class="dialog-buttons"><button type="button" class="dialog-primary color-ok" data-ok>确定</button><button type="button" class="color-cancel" data-dismiss>取消</button></div>';

const choiceOf = (text: string): ColorChoice => (text === 'ByLayer' || text === 'ByBlock' ? text : Number(text));

export class ColorDialog extends ChoiceDialog {
  protected readonly overlayClass = 'color-dialog-overlay';
  protected readonly boxClass = 'color-dialog';
  protected readonly markup = MARKUP;
  protected readonly variable = 'CECOLOR';
  protected chosen = cecolorValue('ByLayer');

  getSelectedColor(): ColorChoice {
    return choiceOf(this.chosen);
  }

  protected showPreview(open: OpenOverlay): void {
    const swatch = open.find('.color-preview-swatch');
    const choice = this.getSelectedColor();
    swatch.classList.toggle('color-byblock-swatch', choice === 'ByBlock');
    swatch.style.background = choice === 'ByLayer' ? BYLAYER_SWATCH : choice === 'ByBlock' ? 'transparent' : paletteSwatch(choice);
    open.find('.color-preview-name').textContent = choiceName(choice);
    open.find('.color-preview-index').textContent = t('索引: ') + choiceIndex(choice);
  }
}
