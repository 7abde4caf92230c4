// The frame every modal dialog of the workspace shares: one overlay element
// on the page body holding the dialog box, closed by a press on the backdrop
// or on a button marked data-dismiss, and the page services a dialog asks
// its questions through. Dialog bodies are static markup (translated as a
// block); values from the drawing or a file are written into the built
// elements afterwards, never into the markup, so they cannot become markup.
import type { EngineBridge } from '../../bridge/engineBridge';
import { tRawHtml } from '../../i18n';
import { closeElementOnEscape } from '../escapeCloses';
import { windowDialogs, type PanelDialogs } from '../panels/panelDialogs';

/** The system variables a dialog reads and writes. */
export type DialogSysvars = Pick<EngineBridge, 'setSysvar' | 'getSysvarValue' | 'getSysvarString'>;

/** The page a dialog is shown on, and the question boxes of its window. */
export interface DialogPage extends Pick<PanelDialogs, 'prompt' | 'alert'> {
  readonly document: Document;
}

/** The page of a document (the current one by default). */
export function dialogPageOf(doc: Document = document): DialogPage {
  return { document: doc, ...windowDialogs(doc) };
}

export interface OpenOverlay {
  readonly overlay: HTMLElement;
  readonly box: HTMLElement;
  /** The one element of the box the selector names; a missing one is a fault in the dialog's markup. */
  find<T extends HTMLElement = HTMLElement>(selector: string): T;
  remove(): void;
}

/**
 * Puts a dialog's overlay on the page body; `onBackdrop` runs on a press on
 * the backdrop itself, not on one that started inside the box, and on Escape.
 */
export function mountOverlay(doc: Document, overlay: HTMLElement, onBackdrop: () => void): void {
  overlay.addEventListener('mousedown', (event) => {
    if (event.target === overlay) onBackdrop();
  });
  doc.body.appendChild(overlay);
  closeElementOnEscape(overlay, onBackdrop);
}

/**
 * Adds an overlay of the class `overlayClass` to the page body with a box of
 * the class `boxClass` built from the translated markup; `onBackdrop` runs on
 * a press on the overlay outside the box.
 */
export function openOverlay(doc: Document, overlayClass: string, boxClass: string, markup: string, onBackdrop: () => void): OpenOverlay {
  const overlay = doc.createElement('div');
  overlay.className = overlayClass;
  const box = doc.createElement('div');
  box.className = boxClass;
  box.innerHTML = tRawHtml(markup);
  overlay.appendChild(box);
  mountOverlay(doc, overlay, onBackdrop);
  return {
    overlay,
    box,
    find<T extends HTMLElement>(selector: string): T {
      const found = box.querySelector<T>(selector);
      if (!found) throw new Error(`dialog element ${selector} missing`);
      return found;
    },
    remove: () => overlay.remove(),
  };
}

/**
 * A dialog shown as one overlay: made when shown, removed when closed, and
 * rebuilt from the engine's values at every showing.
 */
export abstract class OverlayDialog {
  protected open: OpenOverlay | null = null;

  constructor(
    protected readonly sysvars: DialogSysvars,
    /** Called after the dialog has applied a change: the controller redraws or refreshes the layer display. */
    protected readonly onApply: () => void,
    protected readonly page: DialogPage = dialogPageOf(),
  ) {}

  protected abstract readonly overlayClass: string;
  protected abstract readonly boxClass: string;
  protected abstract readonly markup: string;
  /** Fills the new box with the current values and wires its controls. */
  protected abstract build(open: OpenOverlay): void;

  get isOpen(): boolean {
    return this.open !== null;
  }

  /** Shows the dialog; does nothing while it is open. */
  show(): void {
    if (this.open) return;
    const open = openOverlay(this.page.document, this.overlayClass, this.boxClass, this.markup, () => this.hide());
    this.open = open;
    for (const button of open.box.querySelectorAll('[data-dismiss]')) button.addEventListener('click', () => this.hide());
    this.build(open);
  }

  hide(): void {
    this.open?.remove();
    this.open = null;
  }

  close(): void {
    this.hide();
  }
}
