// The text window: the whole command history and every printed text in one
// scrolling overlay above the page (F2). Made on first use; Escape or its
// close button hides it.
import { t } from '../../i18n';
import { closeOnEscape } from '../escapeCloses';

/** The window's lines: the history oldest first, then the outputs oldest first. */
export function textWindowContent(historyNewestFirst: readonly string[], outputs: readonly string[]): string {
  const lines = [...historyNewestFirst].reverse().concat(outputs);
  return lines.length === 0 ? t('(无命令历史)') : lines.join('\n');
}

export class TextWindow {
  private overlay: HTMLElement | null = null;
  private content: HTMLElement | null = null;
  private output = '';
  private visible = false;

  constructor(private readonly doc: Document = document) {}

  private build(): void {
    const doc = this.doc;
    const overlay = doc.createElement('div');
    overlay.className = 'text-window-overlay';
    overlay.style.cssText =
      'position:fixed;inset:0;z-index:10000;background:rgba(0,0,0,0.75);display:none;flex-direction:column;padding:24px;box-sizing:border-box';
    const header = doc.createElement('div');
    header.className = 'text-window-header';
    header.style.cssText = 'display:flex;justify-content:space-between;align-items:center;color:#fff;margin-bottom:8px';
    const title = doc.createElement('span');
    title.className = 'text-window-title';
    title.textContent = t('文本窗口 - 命令历史');
    const close = doc.createElement('button');
    close.className = 'text-window-close';
    close.type = 'button';
    close.textContent = '×';
    close.addEventListener('click', () => this.hide());
    header.append(title, close);
    const content = doc.createElement('pre');
    content.className = 'text-window-content';
    content.style.cssText =
      'flex:1;overflow:auto;margin:0;padding:12px;background:#1e1e1e;color:#ddd;font-family:monospace;font-size:13px;line-height:1.5;white-space:pre-wrap;word-break:break-word';
    overlay.append(header, content);
    doc.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && this.visible) {
        event.stopPropagation();
        this.hide();
      }
    });
    doc.body.appendChild(overlay);
    this.overlay = overlay;
    this.content = content;
  }

  /** Shows the given lines when hidden, hides when shown. */
  toggle(lines?: string): void {
    if (this.visible) this.hide();
    else {
      if (lines !== undefined) this.setOutput(lines);
      this.show();
    }
  }

  refreshContent(lines: string): void {
    this.setOutput(lines);
  }

  show(): void {
    if (!this.overlay) this.build();
    if (!this.visible) closeOnEscape(this.overlay!.ownerDocument, () => this.visible, () => this.hide());
    this.visible = true;
    this.overlay!.style.display = 'flex';
    this.writeContent();
  }

  hide(): void {
    this.visible = false;
    if (this.overlay) this.overlay.style.display = 'none';
  }

  isVisible(): boolean {
    return this.visible;
  }

  setOutput(text: string): void {
    this.output = text;
    this.writeContent();
  }

  appendOutput(text: string): void {
    this.setOutput(this.output === '' ? text : `${this.output}\n${text}`);
  }

  updateFromHistory(lines: readonly string[]): void {
    this.setOutput(lines.join('\n'));
  }

  private writeContent(): void {
    if (!this.content) return;
    this.content.textContent = this.output;
    this.content.scrollTop = this.content.scrollHeight;
  }
}
