// A dialog that picks one of a fixed set of values for one system variable:
// each choice is an element marked data-choice, the pick is the dialog's own
// (kept across openings and shown marked), and OK writes it.
import { OverlayDialog, type OpenOverlay } from './dialogOverlay';

export abstract class ChoiceDialog extends OverlayDialog {
  /** The system variable OK writes. */
  protected abstract readonly variable: string;
  /** The data-choice text of the picked element; also the value written. */
  protected abstract chosen: string;
  /** Shows the pick in the dialog's preview. */
  protected abstract showPreview(open: OpenOverlay): void;

  protected build(open: OpenOverlay): void {
    for (const element of open.box.querySelectorAll<HTMLElement>('[data-choice]')) {
      element.addEventListener('click', () => {
        this.chosen = element.dataset.choice!;
        this.showChoice(open);
      });
    }
    open.find('[data-ok]').addEventListener('click', () => {
      this.sysvars.setSysvar(this.variable, this.chosen);
      this.onApply();
      this.hide();
    });
    this.showChoice(open);
  }

  private showChoice(open: OpenOverlay): void {
    for (const element of open.box.querySelectorAll<HTMLElement>('[data-choice]')) {
      element.classList.toggle('selected', element.dataset.choice === this.chosen);
    }
    this.showPreview(open);
  }
}
