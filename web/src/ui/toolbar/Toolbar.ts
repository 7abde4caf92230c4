// The toolbar under the menu bar: one row of labelled groups of buttons,
// scrolled sideways by its arrows when the window is narrower. A button with
// a command reports its id (the controller looks the command up and runs
// it); a toggle button flips its "active" state and reports it.
import { containerOf, makeElement } from '../dom';
import { ToolbarScroller } from './toolbarScroller';
import { defaultToolbarGroups, toolbarCommandForItem, toolbarTooltip, type ToolbarGroup, type ToolbarItem } from './toolbarGroups';

export class Toolbar {
  private readonly container: HTMLElement;
  private readonly doc: Document;
  private readonly groups: ToolbarGroup[] = defaultToolbarGroups();
  private onClickCallback: ((itemId: string) => void) | null = null;
  private onToggleCallback: ((itemId: string, on: boolean) => void) | null = null;

  constructor(container: HTMLElement | string, doc: Document = document) {
    this.doc = doc;
    this.container = containerOf(container, doc);
    this.render();
  }

  onClick(callback: (itemId: string) => void): void {
    this.onClickCallback = callback;
  }

  onToggle(callback: (itemId: string, on: boolean) => void): void {
    this.onToggleCallback = callback;
  }

  getCommandForItem(itemId: string): string | undefined {
    return toolbarCommandForItem(this.groups, itemId);
  }

  getGroups(): ToolbarGroup[] {
    return this.groups.map((group) => ({ ...group, items: [...group.items] }));
  }

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private render(): void {
    const bar = this.element('div', 'toolbar-bar');
    for (const group of this.groups) {
      const box = this.element('div', 'toolbar-group');
      box.dataset.group = group.id;
      const items = this.element('div', 'toolbar-items');
      for (const item of group.items) items.appendChild(this.button(item));
      box.append(this.element('div', 'toolbar-group-label', group.label), items);
      bar.appendChild(box);
    }
    const scroller = new ToolbarScroller(this.doc, bar);
    this.container.replaceChildren(scroller.element);
    // The arrows follow the row's width once the row is laid out on the page.
    this.doc.defaultView?.requestAnimationFrame?.(() => scroller.update());
  }

  private button(item: ToolbarItem): HTMLElement {
    const button = this.element('button', 'toolbar-btn') as HTMLButtonElement;
    button.type = 'button';
    button.dataset.item = item.id;
    button.title = toolbarTooltip(item);
    button.append(this.element('span', 'toolbar-icon', item.icon), this.element('span', 'toolbar-text', item.label));
    // The focus stays where it was: a focused button would take the next Enter or Space as another click.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (item.toggle) {
        this.onToggleCallback?.(item.id, button.classList.toggle('active'));
        return;
      }
      if (item.command) this.onClickCallback?.(item.id);
    });
    return button;
  }
}
