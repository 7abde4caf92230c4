// The frame every modal dialog of the workspace shares: one overlay element
// on the page body holding the dialog box, closed by a press on the backdrop,
// and the page services a dialog asks questions through. Dialog bodies are
// static markup (translated as a block); values from the drawing or a file
// are written into the built elements afterwards, never into the markup.
import type { EngineBridge } from '../../bridge/engineBridge';
import { tRawHtml } from '../../i18n';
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
  overlay.addEventListener('mousedown', (event) => {
    if (event.target === overlay) onBackdrop();
  });
  doc.body.appendChild(overlay);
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
