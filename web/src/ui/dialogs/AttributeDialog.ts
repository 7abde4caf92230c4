// The attribute dialog: define mode (ATTDEF) collects attribute definitions,
// edit mode (ATTEDIT) edits attribute values. It styles itself inline and sits
// above everything else on the page. Its close callback is told whether "确定"
// was pressed, so that a cancelled dialog stores nothing.
import { t } from '../../i18n';
import { makeElement } from '../dom';
import { closeElementOnEscape } from '../escapeCloses';
import { actionButton } from './modalFrame';

export interface DialogDefinition {
  tag: string;
  prompt: string;
  default: string;
}

export interface AttributeValue {
  tag: string;
  value: string;
}

/** Runs when the define mode closes; `accepted` is true for "确定". */
export type AttributeDialogClose = (accepted: boolean) => void;
export type AttributeDialogSave = (values: AttributeValue[]) => void;

const OVERLAY_STYLE =
  'position:fixed;inset:0;background:rgba(0,0,0,0.55);z-index:10001;display:flex;align-items:center;justify-content:center;';
const BOX_STYLE =
  'background:#1a1a2e;color:#e0e0f0;border:1px solid #533483;border-radius:6px;width:400px;max-width:94vw;max-height:82vh;' +
  'overflow:auto;padding:14px 16px;font-size:13px;box-shadow:0 8px 32px rgba(0,0,0,0.6);';
const INPUT_STYLE = 'width:100%;padding:4px 6px;margin:2px 0 8px;background:#0a0a1a;color:#e0e0f0;border:1px solid #2e2e50;';
const BUTTON_STYLE = 'padding:4px 14px;margin-left:8px;border:1px solid #533483;border-radius:3px;background:#16213e;color:#e0e0f0;cursor:pointer;';

export class AttributeDialog {
  private overlay: HTMLElement | null = null;
  private definitions: DialogDefinition[] = [];
  private closeCallback: AttributeDialogClose | null = null;
  private saveCallback: AttributeDialogSave | null = null;

  constructor(private readonly doc: Document = document) {}

  onClose(callback: AttributeDialogClose | null): void {
    this.closeCallback = callback;
  }

  onSave(callback: AttributeDialogSave | null): void {
    this.saveCallback = callback;
  }

  get isOpen(): boolean {
    return this.overlay !== null;
  }

  /** A copy of the definitions collected so far. */
  getDefinitions(): DialogDefinition[] {
    return this.definitions.map((definition) => ({ ...definition }));
  }

  showDefine(): void {
    this.definitions = [];
    const box = this.open(t('ATTDEF 定义属性'), () => this.finishDefine(false));
    const tag = this.field(box, t('标记 (Tag)'), t('例如: TITLE'), 'attr-tag');
    const prompt = this.field(box, t('提示 (Prompt)'), t('例如: Enter title'), 'attr-prompt');
    const fallback = this.field(box, t('默认值 (Default)'), t('例如: Drawing Title'), 'attr-default');
    const list = makeElement(this.doc, 'div', 'attr-def-list');
    list.style.cssText = 'margin:8px 0;max-height:200px;overflow:auto;border:1px solid #2e2e50;padding:4px;';
    const add = actionButton(this.doc, 'attr-add', t('添加属性定义'), () => {
      const definition = { tag: tag.value.trim(), prompt: prompt.value.trim(), default: fallback.value.trim() };
      if (definition.tag === '' || definition.prompt === '') return;
      this.definitions.push(definition);
      tag.value = '';
      prompt.value = '';
      fallback.value = '';
      this.fillDefinitionList(list);
    });
    add.style.cssText = BUTTON_STYLE + 'margin-left:0;';
    box.append(add, list);
    this.fillDefinitionList(list);
    this.buttons(box, [
      [t('取消'), 'attr-cancel', () => this.finishDefine(false)],
      [t('确定'), 'attr-ok', () => this.finishDefine(true)],
    ]);
    tag.focus();
  }

  showEdit(values: readonly AttributeValue[]): void {
    const edited = values.map((value) => ({ ...value }));
    const box = this.open(t('ATTEDIT 编辑属性'), () => this.close());
    if (edited.length === 0) {
      const empty = makeElement(this.doc, 'p', 'attr-edit-empty', t('未选中包含属性的块参照'));
      empty.style.cssText = 'color:#9a9ab8;margin:8px 0;';
      box.append(empty);
    }
    for (const value of edited) {
      const input = this.field(box, value.tag, '', 'attr-value');
      input.value = value.value;
      input.addEventListener('input', () => (value.value = input.value));
    }
    this.buttons(box, [
      [t('取消'), 'attr-cancel', () => this.close()],
      [
        t('保存'),
        'attr-save',
        () => {
          const save = this.saveCallback;
          this.close();
          save?.(edited.map((value) => ({ ...value })));
        },
      ],
    ]);
  }

  /** Closes without calling back. */
  close(): void {
    this.overlay?.remove();
    this.overlay = null;
  }

  private finishDefine(accepted: boolean): void {
    const callback = this.closeCallback;
    this.close();
    callback?.(accepted);
  }

  private open(title: string, onBackdrop: () => void): HTMLElement {
    this.close();
    const overlay = makeElement(this.doc, 'div', 'attribute-dialog-overlay');
    overlay.style.cssText = OVERLAY_STYLE;
    const box = makeElement(this.doc, 'div', 'attribute-dialog');
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-label', title);
    box.style.cssText = BOX_STYLE;
    const heading = makeElement(this.doc, 'h3', 'attribute-dialog-title', title);
    heading.style.cssText = 'font-size:15px;margin:0 0 12px;color:#4fc3f7;';
    box.append(heading);
    overlay.append(box);
    overlay.addEventListener('mousedown', (event) => {
      if (event.target === overlay) onBackdrop();
    });
    this.doc.body.append(overlay);
    this.overlay = overlay;
    // Escape is a press on the backdrop: the definition is not taken.
    closeElementOnEscape(overlay, onBackdrop);
    return box;
  }

  private field(box: HTMLElement, label: string, placeholder: string, className: string): HTMLInputElement {
    const wrap = makeElement(this.doc, 'label', 'attr-field');
    wrap.style.cssText = 'display:block;';
    const input = makeElement(this.doc, 'input', className) as HTMLInputElement;
    input.type = 'text';
    input.placeholder = placeholder;
    input.style.cssText = INPUT_STYLE;
    wrap.append(makeElement(this.doc, 'span', 'attr-label', label), input);
    box.append(wrap);
    return input;
  }

  private fillDefinitionList(list: HTMLElement): void {
    if (this.definitions.length === 0) {
      const empty = makeElement(this.doc, 'div', 'attr-def-empty', t('暂无属性定义'));
      empty.style.cssText = 'color:#9a9ab8;padding:4px;';
      list.replaceChildren(empty);
      return;
    }
    list.replaceChildren(
      ...this.definitions.map((definition) => {
        const item = makeElement(this.doc, 'div', 'attr-def-item');
        item.style.cssText = 'display:flex;align-items:center;justify-content:space-between;padding:4px;border-bottom:1px solid #2e2e50;';
        const text = makeElement(this.doc, 'div', '');
        const tag = makeElement(this.doc, 'div', 'attr-def-tag', definition.tag);
        tag.style.cssText = 'font-weight:bold;';
        const detail = makeElement(this.doc, 'div', 'attr-def-detail', `${definition.prompt} = ${definition.default}`);
        detail.style.cssText = 'color:#9a9ab8;font-size:12px;';
        text.append(tag, detail);
        const remove = actionButton(this.doc, 'attr-def-delete', t('删除'), () => {
          this.definitions = this.definitions.filter((other) => other.tag !== definition.tag);
          this.fillDefinitionList(list);
        });
        remove.style.cssText = BUTTON_STYLE + 'color:#ff5252;';
        item.append(text, remove);
        return item;
      }),
    );
  }

  private buttons(box: HTMLElement, buttons: readonly [string, string, () => void][]): void {
    const row = makeElement(this.doc, 'div', 'attr-buttons');
    row.style.cssText = 'display:flex;justify-content:flex-end;margin-top:12px;';
    for (const [text, className, action] of buttons) {
      const button = actionButton(this.doc, className, text, action);
      button.style.cssText = BUTTON_STYLE;
      row.append(button);
    }
    box.append(row);
  }
}
