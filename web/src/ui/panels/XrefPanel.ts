// The external-reference panel: a floating box with attach, overlay and
// reload buttons and a row per attached reference (clip, detach). Actions go
// to the controller, which answers through the engine and lists the
// references again.
//
// Names and paths come from the drawing and enter the page as text.
import { t } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import { windowDialogs, type PanelDialogs } from './panelDialogs';
import { parseNamePath, type XrefEntry, type XrefOperation } from './xrefEntries';

export type XrefActionCallback = (operation: XrefOperation, name: string, path?: string) => void;

const PANEL_ID = 'xref-panel';

export class XrefPanel {
  private readonly box: HTMLElement;
  private readonly list: HTMLElement;
  private readonly doc: Document;
  private readonly dialogs: PanelDialogs;
  private xrefs: XrefEntry[] = [];
  private onActionCallback: XrefActionCallback | null = null;

  constructor(container: HTMLElement | string, doc: Document = document, dialogs: PanelDialogs = windowDialogs(doc)) {
    this.doc = doc;
    this.dialogs = dialogs;
    const parent = containerOf(container, doc);
    const existing = parent.querySelector<HTMLElement>(`#${PANEL_ID}, .${PANEL_ID}`);
    this.box = existing ?? makeElement(doc, 'div', PANEL_ID);
    this.box.classList.add(PANEL_ID);
    this.box.id = PANEL_ID;
    this.box.hidden = true;

    const header = makeElement(doc, 'div', 'xref-panel-header');
    header.append(makeElement(doc, 'span', 'xref-panel-title', t('外部参照')));
    const toolbar = makeElement(doc, 'div', 'xref-panel-toolbar');
    toolbar.append(
      this.button('xref-attach', t('附加'), '', () => this.askNamePath('ATTACH')),
      this.button('xref-overlay', t('覆盖'), t('XREF OVERLAY — 不加载嵌套参照'), () => this.askNamePath('OVERLAY')),
      this.button('xref-reload', t('重载'), '', () => this.report('RELOAD', '')),
    );
    this.list = makeElement(doc, 'div', 'xref-list');
    this.box.replaceChildren(header, toolbar, this.list);
    if (!existing) parent.append(this.box);
    this.renderList();
  }

  onXrefAction(callback: XrefActionCallback): void {
    this.onActionCallback = callback;
  }

  show(): void {
    this.box.hidden = false;
    this.renderList();
  }

  hide(): void {
    this.box.hidden = true;
  }

  toggle(): void {
    if (this.box.hidden) this.show();
    else this.hide();
  }

  isVisible(): boolean {
    return !this.box.hidden;
  }

  updateXrefs(xrefs: readonly XrefEntry[]): void {
    this.xrefs = xrefs.map((xref) => ({ ...xref }));
    this.renderList();
  }

  getXrefs(): XrefEntry[] {
    return this.xrefs.map((xref) => ({ ...xref }));
  }

  destroy(): void {
    this.box.remove();
    this.onActionCallback = null;
  }

  private report(operation: XrefOperation, name: string, path?: string): void {
    this.onActionCallback?.(operation, name, path);
  }

  private askNamePath(operation: 'ATTACH' | 'OVERLAY'): void {
    const answer = this.dialogs.prompt(`XREF ${operation}` + t(' — 输入 XREF 名称和路径 (格式: name=path):'));
    const parsed = parseNamePath(answer);
    if (parsed) this.report(operation, parsed.name, parsed.path);
  }

  private button(className: string, text: string, title: string, action: () => void): HTMLElement {
    const button = makeElement(this.doc, 'button', `xref-btn ${className}`, text);
    if (title) button.title = title;
    button.addEventListener('click', action);
    return button;
  }

  private renderList(): void {
    if (this.xrefs.length === 0) {
      this.list.replaceChildren(makeElement(this.doc, 'div', 'xref-empty', t('没有附加的外部参照')));
      return;
    }
    this.list.replaceChildren(...this.xrefs.map((xref) => this.row(xref)));
  }

  private row(xref: XrefEntry): HTMLElement {
    const doc = this.doc;
    const row = makeElement(doc, 'div', 'xref-item');
    row.dataset.xrefName = xref.name;
    const info = makeElement(doc, 'div', 'xref-info');
    const name = makeElement(doc, 'div', 'xref-name');
    name.append(makeElement(doc, 'span', 'xref-icon', '📎'), makeElement(doc, 'span', 'xref-name-text', xref.name));
    if (xref.isOverlay) name.append(makeElement(doc, 'span', 'xref-overlay-mark', t(' [覆盖]')));
    info.append(name, makeElement(doc, 'div', 'xref-path', xref.path));
    const actions = makeElement(doc, 'div', 'xref-actions');
    actions.append(
      this.button('xref-clip', t('裁剪'), t('XCLIP: 设置剪裁边界'), () => this.report('XCLIP_NEW', xref.name)),
      this.button('xref-detach', t('分离'), '', () => {
        if (this.dialogs.confirm(t`确定要分离 ${`"${xref.name}"`} 吗？`)) this.report('DETACH', xref.name);
      }),
    );
    row.append(info, actions);
    return row;
  }
}
