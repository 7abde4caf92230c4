// The menu bar: nine drop-down menus across the top of the page. A label
// click opens its drop-down (or closes it again), the pointer moving onto
// another label while one is open opens that one instead, and an item click
// runs the item's command and closes every drop-down, as does any other
// click on the page. The language items switch the language themselves
// (always reloading); every other command goes to the controller.
import { setLocale } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import { closeOnEscape } from '../escapeCloses';
import { commandForItem, defaultMenus, isSeparator, menuAction, type Menu, type MenuEntry } from './menus';

export class MenuBar {
  private readonly container: HTMLElement;
  private readonly doc: Document;
  private menus: Menu[] = defaultMenus();
  private onCommandCallback: ((command: string) => void) | null = null;
  private readonly closeOnPageClick = () => this.closeAll();

  constructor(container: HTMLElement | string, doc: Document = document) {
    this.doc = doc;
    this.container = containerOf(container, doc);
    this.container.classList.add('menu-bar');
    this.render();
    doc.addEventListener('click', this.closeOnPageClick);
  }

  onCommand(callback: (command: string) => void): void {
    this.onCommandCallback = callback;
  }

  getCommandForItem(itemId: string): string | undefined {
    return commandForItem(this.menus, itemId);
  }

  addMenu(menu: Menu): void {
    this.menus.push({ ...menu, items: [...menu.items] });
    this.render();
  }

  addMenuItem(menuId: string, item: MenuEntry): void {
    const menu = this.menus.find((m) => m.id === menuId);
    if (!menu) return;
    menu.items.push(item);
    this.render();
  }

  removeMenu(menuId: string): void {
    this.menus = this.menus.filter((m) => m.id !== menuId);
    this.render();
  }

  getMenus(): Menu[] {
    return this.menus.map((menu) => ({ ...menu, items: [...menu.items] }));
  }

  dispose(): void {
    this.doc.removeEventListener('click', this.closeOnPageClick);
    this.container.replaceChildren();
    this.container.classList.remove('menu-bar');
  }

  // ---- elements ---------------------------------------------------------------

  private render(): void {
    // The account button sits at the bar's right end; it is kept across rebuilds.
    const kept = [...this.container.children].filter((child) => !child.classList.contains('menu-item'));
    this.container.replaceChildren(...this.menus.map((menu) => this.menuElement(menu)), ...kept);
  }

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private menuElement(menu: Menu): HTMLElement {
    const root = this.element('div', 'menu-item');
    root.dataset.menu = menu.id;
    const label = this.element('div', 'menu-label', menu.label);
    const dropdown = this.element('div', 'menu-dropdown');
    dropdown.hidden = true;
    for (const entry of menu.items) dropdown.appendChild(this.entryElement(entry));

    label.addEventListener('click', (event) => {
      // The page's own click would close the drop-down just opened.
      event.stopPropagation();
      const wasOpen = !dropdown.hidden;
      this.closeAll();
      dropdown.hidden = wasOpen;
      root.classList.toggle('open', !wasOpen);
      if (!wasOpen) closeOnEscape(this.doc, () => this.anyOpen(), () => this.closeAll());
    });
    root.addEventListener('mouseenter', () => {
      if (!this.anyOpen() || !dropdown.hidden) return;
      this.closeAll();
      dropdown.hidden = false;
      root.classList.add('open');
    });
    root.append(label, dropdown);
    return root;
  }

  private entryElement(entry: MenuEntry): HTMLElement {
    if (isSeparator(entry)) return this.element('div', 'menu-separator');
    const row = this.element('div', 'menu-dropdown-item');
    row.dataset.item = entry.id;
    row.appendChild(this.element('span', 'menu-item-label', entry.label));
    if (entry.shortcut) row.appendChild(this.element('span', 'menu-item-shortcut', entry.shortcut));
    row.addEventListener('click', (event) => {
      event.stopPropagation();
      this.closeAll();
      this.run(entry.command);
    });
    return row;
  }

  private run(command: string): void {
    const action = menuAction(command);
    if ('locale' in action) setLocale(action.locale);
    else this.onCommandCallback?.(action.command);
  }

  private anyOpen(): boolean {
    return [...this.container.querySelectorAll<HTMLElement>('.menu-dropdown')].some((dropdown) => !dropdown.hidden);
  }

  private closeAll(): void {
    for (const dropdown of this.container.querySelectorAll<HTMLElement>('.menu-dropdown')) dropdown.hidden = true;
    for (const menu of this.container.querySelectorAll('.menu-item.open')) menu.classList.remove('open');
  }
}
