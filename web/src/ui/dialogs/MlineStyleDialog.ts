// The multiline style dialog (MLSTYLE): lists the engine's multiline styles,
// creates one from a comma-separated list of offsets, removes one and makes
// one current. Style names and descriptions may come from DXF files: they
// reach the page as text only.
import { t } from '../../i18n';
import { makeElement } from '../dom';
import { formatOffsets, newStyleElements, parseOffsets, readMlineStyles } from './mlineOffsets';
import { actionButton, FramedDialog, refusalText, tableWithHeader, textField, type DialogResult } from './modalFrame';

export interface MlineStyleBridge {
  mlstyleList(): Record<string, unknown>;
  mlstyleSet(name: string, description: string, elements: unknown, flags?: number): DialogResult;
  mlstyleRemove(name: string): DialogResult;
  mlstyleSetCurrent(name: string): DialogResult;
}

export interface MlineStyleServices {
  alert(text: string): void;
  document: Document;
}

const STANDARD = 'STANDARD';

export class MlineStyleDialog extends FramedDialog {
  constructor(
    private readonly bridge: MlineStyleBridge,
    /** Runs after every change (a redraw). */
    private readonly callback: () => void,
    private readonly services: MlineStyleServices,
  ) {
    super(services.document, {
      title: t('多线样式管理器'),
      note: t('「置为当前」后 MLINE 命令将按该样式的元素偏移生成平行线。Standard 为默认样式不可删除。'),
      boxClass: 'dim-style-dialog-narrow',
    });
  }

  private changed(): void {
    this.callback();
    this.rebuild();
  }

  protected content(): HTMLElement[] {
    const doc = this.doc;
    return [this.styleTable(doc), this.createGroup(doc)];
  }

  private styleTable(doc: Document): HTMLElement {
    const { table, rows } = tableWithHeader(doc, 'mlstyle-table', [t('样式'), t('元素偏移'), t('线数'), '']);
    const { styles, current } = readMlineStyles(this.bridge.mlstyleList());
    for (const style of styles) {
      const isCurrent = style.name.toUpperCase() === current.toUpperCase();
      const name = makeElement(doc, 'td', 'ml-name', style.name);
      if (isCurrent) name.append(' ', makeElement(doc, 'span', 'ml-cur-mark', '●'));
      const actions = makeElement(doc, 'td', 'ml-actions');
      if (!isCurrent) actions.append(actionButton(doc, 'dim-style-btn ml-set-current', t('置为当前'), () => this.setCurrent(style.name)));
      if (style.name.toUpperCase() !== STANDARD) actions.append(actionButton(doc, 'dim-style-btn ml-delete', t('删除'), () => this.remove(style.name)));
      const row = makeElement(doc, 'tr', 'ml-row');
      row.append(
        name,
        makeElement(doc, 'td', 'ml-offsets', formatOffsets(style.offsets)),
        makeElement(doc, 'td', 'ml-count', String(style.offsets.length)),
        actions,
      );
      rows.append(row);
    }
    return table;
  }

  private createGroup(doc: Document): HTMLElement {
    const group = makeElement(doc, 'fieldset', 'ml-create');
    group.append(makeElement(doc, 'legend', '', t('新建样式')));
    const create = () => this.create(nameField.value, descriptionField.value, offsetsField.value);
    const nameField = textField(doc, 'ml-name-input', t('样式名（如 WALL）'), 32, create);
    const descriptionField = textField(doc, 'ml-desc-input', t('说明（可选）'), 64);
    const offsetsField = textField(doc, 'ml-offsets-input', t('偏移列表，逗号分隔（如 -1.5, 0.5, 1.5）'), 0, create);
    group.append(nameField, descriptionField, offsetsField, actionButton(doc, 'dim-style-btn ml-create-btn', t('创建'), create));
    return group;
  }

  private create(nameText: string, description: string, offsetsText: string): void {
    const name = nameText.trim().toUpperCase();
    if (name === '') {
      this.services.alert(t('请输入样式名'));
      return;
    }
    const offsets = parseOffsets(offsetsText);
    if (offsets.length < 2) {
      this.services.alert(t('至少需要 2 个元素偏移（逗号分隔）'));
      return;
    }
    const result = this.bridge.mlstyleSet(name, description.trim(), newStyleElements(offsets), 0);
    if (result.status !== 'ok') {
      this.services.alert(refusalText(result, '创建失败'));
      return;
    }
    this.bridge.mlstyleSetCurrent(name);
    this.changed();
  }

  private setCurrent(name: string): void {
    if (this.bridge.mlstyleSetCurrent(name).status === 'ok') this.changed();
  }

  private remove(name: string): void {
    const result = this.bridge.mlstyleRemove(name);
    if (result.status !== 'ok') this.services.alert(refusalText(result, '删除失败'));
    this.changed();
  }
}
