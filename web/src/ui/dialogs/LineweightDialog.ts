// The lineweight dialog (LWEIGHT and the status bar): the lineweight codes
// with their sample lines; the chosen code becomes the engine's CELWEIGHT.
// The choice is the dialog's own and is kept across openings.
import { ChoiceDialog } from './choiceDialog';
import type { OpenOverlay } from './dialogOverlay';
import { LINEWEIGHT_CODES, lineweightLabel, lineweightSampleWidth } from './lineweights';

const sample = (code: number): string => `<span class="lineweight-sample" style="height:${lineweightSampleWidth(code)}px"></span>`;

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">线宽设置</span><button type="button" class="dialog-close" title="关闭" data-dismiss>×</button></div>' +
  '<div class="lineweight-list">' +
  LINEWEIGHT_CODES.map(
    (code) => `<div class="lineweight-item" data-choice="${code}">${sample(code)}<span class="lineweight-label">${lineweightLabel(code)}</span></div>`,
  ).join('') +
  '</div>' +
  '<div class="lineweight-preview"><span class="lineweight-preview-line"></span><span class="lineweight-preview-text"></span></div>' +
  '<div class="dialog-buttons"><button type="button" class="dialog-primary lineweight-ok" data-ok>确定</button><button type="button" class="lineweight-cancel" data-dismiss>取消</button></div>';

export class LineweightDialog extends ChoiceDialog {
  protected readonly overlayClass = 'lineweight-dialog-overlay';
  protected readonly boxClass = 'lineweight-dialog';
  protected readonly markup = MARKUP;
  protected readonly variable = 'CELWEIGHT';
  protected chosen = '-3';

  getSelectedWeight(): number {
    return Number(this.chosen);
  }

  protected showPreview(open: OpenOverlay): void {
    const weight = this.getSelectedWeight();
    open.find('.lineweight-preview-line').style.height = `${lineweightSampleWidth(weight)}px`;
    open.find('.lineweight-preview-text').textContent = lineweightLabel(weight);
  }
}
