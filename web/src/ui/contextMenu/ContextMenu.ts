// The right-click menu the controller asks for over the drawing. It is built
// afresh for each request at the pointer, flipped to the pointer's left or
// above it when it would cross the window's right or bottom edge, and hidden
// by a choice, a click elsewhere or Escape. A chosen entry runs its action or
// is announced as the page event "contextmenu:command".
import type { ContextMenuRequest } from '../../input/inputPorts';
import { makeElement } from '../dom';
import { closeElementOnEscape } from '../escapeCloses';
import { contextMenuEntries, type ContextMenuEntry } from './contextMenuEntries';

export class ContextMenu {
  private box: HTMLElement | null = null;
  private readonly topItems: ContextMenuEntry[] = [];
  private readonly bottomItems: ContextMenuEntry[] = [];
  private readonly onPageClick = (event: Event) => {
    if (this.box && !this.box.contains(event.target as Node)) this.hide();
  };
  private readonly onKey = (event: Event) => {
    if (this.box && (event as KeyboardEvent).key === 'Escape') this.hide();
  };

  constructor(private readonly doc: Document = document) {
    doc.addEventListener('click', this.onPageClick);
    doc.addEventListener('keydown', this.onKey);
  }

  /** Adds an entry shown in every menu from now on, before or after the rest. */
  addCustomItem(entry: ContextMenuEntry, position: 'top' | 'bottom' = 'bottom'): void {
    (position === 'top' ? this.topItems : this.bottomItems).push(entry);
  }

  show(request: ContextMenuRequest): void {
    this.hide();
    const doc = this.doc;
    const box = this.list([...this.topItems, ...contextMenuEntries(request), ...this.bottomItems], 'context-menu visible');
    box.style.left = `${request.x}px`;
    box.style.top = `${request.y}px`;
    doc.body.appendChild(box);
    const rect = box.getBoundingClientRect();
    const view = doc.defaultView;
    if (view && rect.right > view.innerWidth) box.style.left = `${request.x - rect.width}px`;
    if (view && rect.bottom > view.innerHeight) box.style.top = `${request.y - rect.height}px`;
    this.box = box;
    closeElementOnEscape(box, () => this.hide());
  }

  hide(): void {
    this.box?.remove();
    this.box = null;
  }

  isVisible(): boolean {
    return this.box !== null;
  }

  dispose(): void {
    this.hide();
    this.doc.removeEventListener('click', this.onPageClick);
    this.doc.removeEventListener('keydown', this.onKey);
  }

  private element(className: string, text?: string, tag = 'div'): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private list(entries: readonly ContextMenuEntry[], className: string): HTMLElement {
    const box = this.element(className);
    for (const entry of entries) box.appendChild(entry.separator ? this.element('context-menu-separator') : this.entryElement(entry));
    return box;
  }

  private entryElement(entry: ContextMenuEntry): HTMLElement {
    const row = this.element(entry.disabled ? 'context-menu-item disabled' : 'context-menu-item');
    row.dataset.id = entry.id;
    row.append(
      this.element('menu-icon', entry.icon ?? '', 'span'),
      this.element('menu-label', entry.label, 'span'),
      this.element('menu-shortcut', entry.shortcut ?? '', 'span'),
    );
    const submenu = entry.submenu;
    if (submenu) {
      row.appendChild(this.element('submenu-arrow', '▶', 'span'));
      row.addEventListener('mouseenter', () => {
        row.querySelector(':scope > .context-submenu')?.remove();
        row.appendChild(this.list(submenu, 'context-submenu'));
      });
    }
    row.addEventListener('click', (event) => {
      // A click inside a sub-menu is its own entry's, not this one's.
      if (event.target instanceof Node && row.querySelector(':scope > .context-submenu')?.contains(event.target)) return;
      if (entry.disabled || submenu) return;
      this.choose(entry);
    });
    return row;
  }

  private choose(entry: ContextMenuEntry): void {
    if (entry.action) entry.action();
    else if (entry.command !== undefined) {
      this.doc.dispatchEvent(new CustomEvent('contextmenu:command', { detail: { command: entry.command, id: entry.id } }));
    }
    this.hide();
  }
}
