// The alias editor (CUI, ALIASEDIT): the engine's command aliases with add
// and remove, PGP export and import, and the stored copy written whenever the
// list changes or the dialog closes. Names reach the page as text only: they
// may come from a PGP file.
import { t } from '../../i18n';
import { engineAliases, type AliasEngine } from '../../app/storedAliases';
import { makeElement } from '../dom';
import { actionButton, FramedDialog, refusalText, tableWithHeader, textField, type DialogResult } from './modalFrame';

export interface AliasEditorBridge extends AliasEngine {
  aliasExportPgp(): string;
  aliasImportPgp(text: string): DialogResult;
}

export interface AliasEditorServices {
  /** Writes the engine's list to the page's storage. */
  saveAliases(): void;
  alert(text: string): void;
  /** Offers a text as a file download. */
  download(text: string, fileName: string): void;
  document: Document;
}

export const PGP_FILE_NAME = 'vantrel.pgp';

export class AliasEditorDialog extends FramedDialog {
  constructor(
    private readonly bridge: AliasEditorBridge,
    /** Runs after every save (a redraw). */
    private readonly callback: () => void,
    private readonly services: AliasEditorServices,
  ) {
    super(services.document, {
      title: t('自定义用户界面 — 命令别名'),
      note: t('别名立即生效（命令行输入别名即执行目标命令）。列表跨会话保存在本地，') + t('页面启动时自动回放。目标命令必须已注册。'),
      boxClass: 'dim-style-dialog-narrow',
    });
  }

  /** Saves the list and closes. */
  override hide(): void {
    if (this.isOpen) this.save();
    super.hide();
  }

  private save(): void {
    this.services.saveAliases();
    this.callback();
  }

  /** Saves, then shows the list anew. */
  private changed(): void {
    this.save();
    this.rebuild();
  }

  protected content(): HTMLElement[] {
    const doc = this.doc;
    return [this.aliasTable(doc), this.addRow(doc), this.pgpGroup(doc)];
  }

  private aliasTable(doc: Document): HTMLElement {
    const { table, rows } = tableWithHeader(doc, 'alias-table', [t('别名'), t('命令'), '']);
    const aliases = engineAliases(this.bridge).sort((a, b) => (a.alias < b.alias ? -1 : a.alias > b.alias ? 1 : 0));
    if (aliases.length === 0) {
      const row = makeElement(doc, 'tr', 'alias-empty');
      const cell = makeElement(doc, 'td', '', t('（暂无自定义别名）'));
      cell.setAttribute('colspan', '3');
      row.append(cell);
      rows.append(row);
    }
    for (const { alias, command } of aliases) {
      const row = makeElement(doc, 'tr', 'alias-row');
      const remove = makeElement(doc, 'td', '');
      remove.append(actionButton(doc, 'dim-style-btn alias-delete', t('删除'), () => this.remove(alias), t('删除别名')));
      row.append(makeElement(doc, 'td', 'alias-cell', alias), makeElement(doc, 'td', 'cmd-cell', command), remove);
      rows.append(row);
    }
    return table;
  }

  private addRow(doc: Document): HTMLElement {
    const row = makeElement(doc, 'div', 'alias-add-row');
    const add = () => this.add(aliasField.value, commandField.value);
    const aliasField = textField(doc, 'alias-input', t('别名（如 CC）'), 32, add);
    const commandField = textField(doc, 'alias-command-input', t('目标命令（如 CIRCLE）'), 32, add);
    row.append(aliasField, commandField, actionButton(doc, 'dim-style-btn alias-add', t('添加'), add));
    return row;
  }

  private pgpGroup(doc: Document): HTMLElement {
    const group = makeElement(doc, 'fieldset', 'alias-pgp');
    group.append(makeElement(doc, 'legend', '', t('PGP 文件导入 / 导出')));
    const picker = doc.createElement('input');
    picker.type = 'file';
    picker.accept = '.pgp,.txt';
    picker.className = 'alias-pgp-file';
    picker.style.display = 'none';
    picker.addEventListener('change', () => void this.importFile(picker));
    group.append(
      actionButton(doc, 'dim-style-btn alias-export', t('导出 PGP 文件'), () =>
        this.services.download(this.bridge.aliasExportPgp(), PGP_FILE_NAME),
      ),
      actionButton(doc, 'dim-style-btn alias-import', t('导入 PGP 文件'), () => picker.click()),
      picker,
    );
    return group;
  }

  private add(alias: string, command: string): void {
    const name = alias.trim();
    const target = command.trim();
    if (name === '' || target === '') return;
    const result = this.bridge.aliasAdd(name, target);
    if (result.status === 'ok') this.changed();
    else this.services.alert(refusalText(result, '添加失败'));
  }

  private remove(alias: string): void {
    if (this.bridge.aliasRemove(alias).status === 'ok') this.changed();
  }

  private async importFile(picker: HTMLInputElement): Promise<void> {
    const file = picker.files?.[0];
    if (!file) return;
    let result: DialogResult;
    try {
      result = this.bridge.aliasImportPgp(await file.text());
    } catch {
      result = { status: 'error' };
    }
    picker.value = '';
    if (result.status === 'ok') this.changed();
    else this.services.alert(refusalText(result, '导入失败'));
  }
}
