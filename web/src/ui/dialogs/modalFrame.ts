// The frame the alias and multiline style dialogs share with the dimension
// style look: a backdrop over the page with a centred box of header (title
// and "×"), a scrolling body, a note and a footer with "关闭". Every closing
// path (button, "×", a press on the backdrop) goes through one callback.
// `FramedDialog` is such a dialog whose body is rebuilt from the engine.
import { engineText, t } from '../../i18n';
import { makeElement } from '../dom';
import { mountOverlay } from './dialogOverlay';

export interface ModalFrame {
  readonly overlay: HTMLElement;
  /** Rebuilt by the dialog; keeps its scroll position across rebuilds. */
  readonly body: HTMLElement;
  remove(): void;
}

export interface ModalFrameOptions {
  title: string;
  note: string;
  /** An extra class on the box (its width). */
  boxClass?: string;
  onClose(): void;
}

export function openModalFrame(doc: Document, options: ModalFrameOptions): ModalFrame {
  const overlay = makeElement(doc, 'div', 'dim-style-overlay');
  const box = makeElement(doc, 'div', `dim-style-dialog ${options.boxClass ?? ''}`.trim());
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-label', options.title);

  const header = makeElement(doc, 'div', 'dim-style-header');
  header.append(makeElement(doc, 'span', 'dim-style-title', options.title));
  const cross = makeElement(doc, 'button', 'dim-style-close', '×');
  cross.setAttribute('type', 'button');
  cross.setAttribute('aria-label', t('关闭'));
  cross.addEventListener('click', () => options.onClose());
  header.append(cross);

  const body = makeElement(doc, 'div', 'dim-style-body');
  const note = makeElement(doc, 'p', 'dim-style-note', options.note);
  const footer = makeElement(doc, 'div', 'dim-style-footer');
  const close = makeElement(doc, 'button', 'dim-style-btn', t('关闭'));
  close.setAttribute('type', 'button');
  close.addEventListener('click', () => options.onClose());
  footer.append(close);

  box.append(header, body, note, footer);
  overlay.append(box);
  mountOverlay(doc, overlay, () => options.onClose());
  return { overlay, body, remove: () => overlay.remove() };
}

/** A button of the given class and text; the click runs the action. */
export function actionButton(doc: Document, className: string, text: string, action: () => void, title?: string): HTMLButtonElement {
  const button = makeElement(doc, 'button', className, text) as HTMLButtonElement;
  button.type = 'button';
  if (title !== undefined) button.title = title;
  button.addEventListener('click', action);
  return button;
}

/** A text field with its placeholder and length limit (0 for none); Enter runs the action. */
export function textField(doc: Document, className: string, placeholder: string, maxLength: number, onEnter?: () => void): HTMLInputElement {
  const input = makeElement(doc, 'input', className) as HTMLInputElement;
  input.type = 'text';
  input.placeholder = placeholder;
  if (maxLength > 0) input.maxLength = maxLength;
  if (onEnter) {
    input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      // The command line listens on the page for keys; this Enter is the dialog's.
      event.stopPropagation();
      onEnter();
    });
  }
  return input;
}

/** A table with a header row; answers its body. */
export function tableWithHeader(doc: Document, className: string, headings: readonly string[]): { table: HTMLElement; rows: HTMLElement } {
  const table = makeElement(doc, 'table', className);
  const head = makeElement(doc, 'thead', '');
  const headRow = makeElement(doc, 'tr', '');
  for (const heading of headings) headRow.append(makeElement(doc, 'th', '', heading));
  head.append(headRow);
  const rows = makeElement(doc, 'tbody', '');
  table.append(head, rows);
  return { table, rows };
}

/** An engine answer that may carry a message. */
export type DialogResult = { status: string; message?: unknown };

/** The engine's message of a refusal, else the fixed text (translated). */
export const refusalText = (result: DialogResult, fallback: string): string =>
  typeof result.message === 'string' && result.message !== '' ? engineText(result.message) : t(fallback);

/**
 * A dialog in the shared frame whose body is rebuilt from the engine after
 * every change, keeping its scroll position.
 */
export abstract class FramedDialog {
  private frame: ModalFrame | null = null;

  protected constructor(
    protected readonly doc: Document,
    private readonly frameOptions: Omit<ModalFrameOptions, 'onClose'>,
  ) {}

  get isOpen(): boolean {
    return this.frame !== null;
  }

  /** Does nothing while open. */
  show(): void {
    if (this.frame) return;
    this.frame = openModalFrame(this.doc, { ...this.frameOptions, onClose: () => this.hide() });
    this.rebuild();
  }

  hide(): void {
    this.frame?.remove();
    this.frame = null;
  }

  protected rebuild(): void {
    const body = this.frame?.body;
    if (!body) return;
    const scroll = body.scrollTop;
    body.replaceChildren(...this.content());
    body.scrollTop = scroll;
  }

  /** The body's content, read anew from the engine. */
  protected abstract content(): HTMLElement[];
}
