// The page's key bindings as data and the rules that match a key press to
// one: the key compared without regard to case, all four modifiers exactly,
// the first binding in table order winning. Keys typed into a text field stay
// the field's, except Escape, the function keys, the file keys held with Ctrl,
// and Delete or Backspace in the empty command-line field.
import { t } from '../../i18n';

export interface Modifiers {
  ctrl?: boolean;
  shift?: boolean;
  alt?: boolean;
  meta?: boolean;
}

export interface Binding extends Modifiers {
  /** The key name as the browser reports it ("L", "F7", "Delete"). */
  key: string;
  command?: string;
  /** Run instead of announcing a command. */
  action?: () => void;
  description: string;
  category: string;
}

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

type Row = [keys: string, command: string, description: string, category: string];

// "Ctrl" is the Control key itself; the Command key of macOS is Meta. No key
// types a character here without Ctrl or Alt: a typed letter belongs to the
// command line (a drafter types command names without looking where the focus
// is, and a one-letter binding would turn "copy" into CIRCLE, OFFSET and PAN),
// and L, C, E, ... stay one letter and Enter away as the engine's aliases.
const ROWS: readonly Row[] = [
  ['Ctrl+N', 'NEW', '新建文件', 'file'],
  ['Ctrl+O', 'OPEN', '打开文件', 'file'],
  ['Ctrl+S', 'SAVE', '保存文件', 'file'],
  ['Ctrl+Shift+S', 'SAVEAS', '另存为', 'file'],
  ['Ctrl+P', 'PLOT', '打印', 'file'],
  ['Ctrl+W', 'CLOSE', '关闭文件', 'file'],
  ['Ctrl+Z', 'UNDO', '撤销', 'edit'],
  ['Ctrl+Shift+Z', 'REDO', '重做', 'edit'],
  ['Ctrl+Y', 'REDO', '重做', 'edit'],
  ['Ctrl+C', 'CLIPCOPY', '复制到剪贴板', 'edit'],
  ['Ctrl+V', 'CLIPPASTE', '粘贴', 'edit'],
  ['Ctrl+X', 'CLIPCUT', '剪切', 'edit'],
  ['Ctrl+A', 'SELECT_ALL', '全选', 'edit'],
  ['F1', 'HELP', '帮助', 'system'],
  ['F2', 'TOGGLE_TEXT', '切换文本窗口', 'system'],
  ['F3', 'TOGGLE_OSNAP', '切换对象捕捉', 'system'],
  ['F5', 'TOGGLE_ISOMETRIC', '切换等轴测', 'system'],
  ['F6', 'TOGGLE_COORDS', '切换坐标显示', 'system'],
  ['F7', 'TOGGLE_GRID', '切换栅格', 'system'],
  ['F8', 'TOGGLE_ORTHO', '切换正交', 'system'],
  ['F9', 'TOGGLE_SNAP', '切换捕捉', 'system'],
  ['F10', 'TOGGLE_POLAR', '切换极轴', 'system'],
  ['F11', 'TOGGLE_OTRACK', '切换对象追踪', 'system'],
  ['F12', 'TOGGLE_DYN', '切换动态输入', 'system'],
  ['Delete', 'ERASE', '删除', 'modify'],
  ['Backspace', 'ERASE', '删除', 'modify'],
];

/** "Ctrl+Shift+S" as a binding's key and modifiers. */
function parseKeys(keys: string): Pick<Binding, 'key'> & Modifiers {
  const parts = keys.split('+');
  const key = parts.pop()!;
  const binding: Pick<Binding, 'key'> & Modifiers = { key };
  if (parts.includes('Ctrl')) binding.ctrl = true;
  if (parts.includes('Shift')) binding.shift = true;
  if (parts.includes('Alt')) binding.alt = true;
  if (parts.includes('Meta')) binding.meta = true;
  return binding;
}

/** The default table, in matching order, with translated descriptions. */
export function defaultBindings(): Binding[] {
  return ROWS.map(([keys, command, description, category]) => ({ ...parseKeys(keys), command, description: t(description), category }));
}

const sameModifiers = (a: Modifiers, b: Modifiers): boolean =>
  !!a.ctrl === !!b.ctrl && !!a.shift === !!b.shift && !!a.alt === !!b.alt && !!a.meta === !!b.meta;

const sameKey = (binding: Binding, key: string): boolean => binding.key.toLowerCase() === key.toLowerCase();

/** The first binding of the pressed key (any case) with exactly the pressed modifiers. */
export function findBinding(bindings: readonly Binding[], press: KeyPress): Binding | undefined {
  const pressed: Modifiers = { ctrl: press.ctrlKey, shift: press.shiftKey, alt: press.altKey, meta: press.metaKey };
  return bindings.find((binding) => sameKey(binding, press.key) && sameModifiers(binding, pressed));
}

/** A binding's keys as shown to the user: "Ctrl+", "Shift+", "Alt+", "Meta+" as set, then the key. */
export function bindingText(binding: Binding): string {
  return (binding.ctrl ? 'Ctrl+' : '') + (binding.shift ? 'Shift+' : '') + (binding.alt ? 'Alt+' : '') + (binding.meta ? 'Meta+' : '') + binding.key;
}

/** The text field that has the key, as far as matching cares. */
export interface FieldFocus {
  /** The field is the command line's input. */
  commandLine: boolean;
  empty: boolean;
}

const FUNCTION_KEY = /^F\d{1,2}$/;

/**
 * Whether a key pressed in a text field may be matched at all. Delete and
 * Backspace count only in the empty command-line field: elsewhere an empty
 * field (a property showing differing values, a dialog field) would erase
 * the selection the moment the user corrects a typo there.
 */
export function passesTextField(key: string, field: FieldFocus): boolean {
  if (key === 'Escape' || FUNCTION_KEY.test(key)) return true;
  return (key === 'Delete' || key === 'Backspace') && field.commandLine && field.empty;
}

/**
 * Whether a binding holds its key in a text field too: the file keys held with
 * Ctrl (Ctrl+S, Ctrl+O, ...). No field edits with them, the focus is in the
 * command line nearly all the time, and a field would hand Ctrl+S to the
 * browser, which saves the page instead of the drawing.
 */
export function servesTextFields(binding: Binding): boolean {
  return binding.category === 'file' && !!binding.ctrl;
}

/** Whether removing this key (with exactly these modifiers, when given) removes the binding. */
export function removedBy(binding: Binding, key: string, modifiers?: Modifiers): boolean {
  return sameKey(binding, key) && (modifiers === undefined || sameModifiers(binding, modifiers));
}
