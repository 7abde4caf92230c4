// The binding table, its matching rules and the shortcut manager on a
// stand-in page (an event target): key presses in, page events out.
import { describe, expect, it } from 'vitest';
import { bindingText, defaultBindings, findBinding, passesTextField } from './bindings';
import { ShortcutManager } from './ShortcutManager';

const TABLE = [
  'Ctrl+N NEW file', 'Ctrl+O OPEN file', 'Ctrl+S SAVE file', 'Ctrl+Shift+S SAVEAS file', 'Ctrl+P PLOT file', 'Ctrl+W CLOSE file',
  'Ctrl+Z UNDO edit', 'Ctrl+Shift+Z REDO edit', 'Ctrl+Y REDO edit', 'Ctrl+C CLIPCOPY edit', 'Ctrl+V CLIPPASTE edit', 'Ctrl+X CLIPCUT edit',
  'Ctrl+A SELECT_ALL edit', 'F1 HELP system', 'F2 TOGGLE_TEXT system', 'F3 TOGGLE_OSNAP system',
  'F5 TOGGLE_ISOMETRIC system', 'F6 TOGGLE_COORDS system', 'F7 TOGGLE_GRID system', 'F8 TOGGLE_ORTHO system', 'F9 TOGGLE_SNAP system',
  'F10 TOGGLE_POLAR system', 'F11 TOGGLE_OTRACK system', 'F12 TOGGLE_DYN system', 'Delete ERASE modify', 'Backspace ERASE modify',
];

interface Press {
  key: string;
  ctrl?: boolean;
  shift?: boolean;
  alt?: boolean;
  meta?: boolean;
  /** The element with the focus: a text field's tag, id and value. */
  field?: { tagName: string; id?: string; value?: string; type?: string };
}

/** A shortcut manager on a stand-in page; answers the commands it announced and whether the last press was taken. */
function page() {
  const doc = new EventTarget();
  const manager = new ShortcutManager(doc as unknown as Document);
  const sent: { command: string; key: string }[] = [];
  doc.addEventListener('shortcut:command', (event) => void sent.push((event as CustomEvent).detail));
  let passedOn = 0;
  // The window's own key handling: it sees only what the manager lets through.
  const press = (p: Press) => {
    const event = Object.assign(new Event('keydown', { cancelable: true, bubbles: true }), {
      key: p.key, ctrlKey: !!p.ctrl, shiftKey: !!p.shift, altKey: !!p.alt, metaKey: !!p.meta,
    });
    let stopped = false;
    const stop = event.stopPropagation.bind(event);
    event.stopPropagation = () => ((stopped = true), stop());
    if (p.field) Object.defineProperty(event, 'target', { value: p.field });
    doc.dispatchEvent(event);
    if (!stopped) passedOn++;
    return { prevented: event.defaultPrevented, stopped };
  };
  return { manager, sent, press, passedOn: () => passedOn };
}

describe('the binding table', () => {
  it('holds the 26 bindings in matching order, none of them a key that types a character', () => {
    expect(defaultBindings().map((b) => `${bindingText(b)} ${b.command} ${b.category}`)).toEqual(TABLE);
  });

  it.each<[Press, string | undefined]>([
    // Typed letters belong to the command line: "copy" must not start CIRCLE, OFFSET and PAN.
    [{ key: 'l' }, undefined],
    [{ key: 'c' }, undefined],
    [{ key: 'L', shift: true }, undefined],
    [{ key: 'z', ctrl: true }, 'UNDO'],
    [{ key: 'Z', ctrl: true, shift: true }, 'REDO'],
    [{ key: 'y', ctrl: true }, 'REDO'],
    [{ key: 'S', ctrl: true, shift: true }, 'SAVEAS'],
    // The Command key is Meta, not Ctrl.
    [{ key: 's', meta: true }, undefined],
    [{ key: 's', ctrl: true, alt: true }, undefined],
    [{ key: 'F7' }, 'TOGGLE_GRID'],
    [{ key: 'F4' }, undefined],
    [{ key: 'u' }, undefined],
    [{ key: 'Delete' }, 'ERASE'],
  ])('%j matches %s', (press, command) => {
    const found = findBinding(defaultBindings(), {
      key: press.key, ctrlKey: !!press.ctrl, shiftKey: !!press.shift, altKey: !!press.alt, metaKey: !!press.meta,
    });
    expect(found?.command).toBe(command);
  });

  it.each([
    ['F7', { commandLine: false, empty: false }, true],
    ['F12', { commandLine: true, empty: false }, true],
    ['Escape', { commandLine: false, empty: false }, true],
    ['l', { commandLine: true, empty: true }, false],
    ['Backspace', { commandLine: true, empty: true }, true],
    ['Delete', { commandLine: true, empty: true }, true],
    ['Backspace', { commandLine: true, empty: false }, false],
    // Empty fields elsewhere (a property showing differing values) keep their Backspace.
    ['Backspace', { commandLine: false, empty: true }, false],
    ['Delete', { commandLine: false, empty: true }, false],
  ])('in a text field %s (%j) is matched: %s', (key, field, passes) => {
    expect(passesTextField(key, field)).toBe(passes);
  });
});

describe('the shortcut manager', () => {
  it('announces the bound command with its key and takes the press from the page', () => {
    const p = page();
    expect(p.press({ key: 'F1' })).toEqual({ prevented: true, stopped: true });
    expect(p.sent).toEqual([{ command: 'HELP', key: 'F1' }]);
    expect(p.press({ key: 'Z', ctrl: true, shift: true })).toEqual({ prevented: true, stopped: true });
    expect(p.press({ key: 'y', ctrl: true })).toEqual({ prevented: true, stopped: true });
    expect(p.sent.slice(1)).toEqual([{ command: 'REDO', key: 'Z' }, { command: 'REDO', key: 'y' }]);
  });

  it('leaves a key no binding holds to the page', () => {
    const p = page();
    expect(p.press({ key: 'u' })).toEqual({ prevented: false, stopped: false });
    expect(p.press({ key: 'L', shift: true })).toEqual({ prevented: false, stopped: false });
    for (const key of ['l', 'p', 'z', 'f', 'A']) expect(p.press({ key })).toEqual({ prevented: false, stopped: false });
    expect(p.sent).toEqual([]);
    expect(p.passedOn()).toBe(7);
  });

  it('lets text fields keep their keys but for the function keys, Escape and erasing from the empty command line', () => {
    const p = page();
    const commandLine = (value: string) => ({ tagName: 'INPUT', id: 'command-input', value, type: 'text' });
    p.press({ key: 'l', field: commandLine('') });
    p.press({ key: 'Backspace', field: commandLine('ab') });
    p.press({ key: 'Backspace', field: { tagName: 'INPUT', id: 'prop-layer', value: '' } });
    p.press({ key: 'Delete', field: { tagName: 'TEXTAREA', value: '' } });
    expect(p.sent).toEqual([]);
    p.press({ key: 'F7', field: commandLine('li') });
    p.press({ key: 'Backspace', field: commandLine('') });
    // A checkbox is no text field.
    p.press({ key: 'Delete', field: { tagName: 'INPUT', type: 'checkbox' } });
    expect(p.sent.map((s) => s.command)).toEqual(['TOGGLE_GRID', 'ERASE', 'ERASE']);
  });

  it('holds the file keys held with Ctrl in a text field, and leaves the field its editing keys', () => {
    const p = page();
    const commandLine = { tagName: 'INPUT', id: 'command-input', value: 'LI', type: 'text' };
    expect(p.press({ key: 's', ctrl: true, field: commandLine })).toEqual({ prevented: true, stopped: true });
    p.press({ key: 'S', ctrl: true, shift: true, field: { tagName: 'TEXTAREA', value: '' } });
    p.press({ key: 'o', ctrl: true, field: commandLine });
    expect(p.sent.map((s) => s.command)).toEqual(['SAVE', 'SAVEAS', 'OPEN']);
    for (const key of ['z', 'c', 'v', 'x', 'a']) {
      expect(p.press({ key, ctrl: true, field: commandLine })).toEqual({ prevented: false, stopped: false });
    }
    expect(p.sent).toHaveLength(3);
  });

  it('adds, removes and looks up bindings', () => {
    const { manager, press, sent } = page();
    expect(manager.getShortcutForCommand('REDO')).toBe('Ctrl+Shift+Z');
    expect(manager.getShortcutForCommand('SAVEAS')).toBe('Ctrl+Shift+S');
    expect(manager.getShortcutForCommand('TOGGLE_GRID')).toBe('F7');
    expect(manager.getShortcutForCommand('NOPE')).toBeUndefined();
    expect(manager.getBindingsByCategory('edit').map((b) => b.command)).toEqual(['UNDO', 'REDO', 'REDO', 'CLIPCOPY', 'CLIPPASTE', 'CLIPCUT', 'SELECT_ALL']);

    manager.removeBinding('z', { ctrl: true, shift: true });
    expect(manager.getShortcutForCommand('REDO')).toBe('Ctrl+Y');
    expect(manager.getBindings().filter((b) => b.key === 'Z').map(bindingText)).toEqual(['Ctrl+Z']);
    manager.removeBinding('Z');
    expect(manager.getBindings().filter((b) => b.key === 'Z')).toEqual([]);
    expect(manager.getBindings()).toHaveLength(24);

    let ran = 0;
    manager.addBinding({ key: 'F4', action: () => void ran++, description: 'x', category: 'system' });
    manager.addBinding({ key: 'k', alt: true, command: 'KEEP', description: 'k', category: 'custom' });
    press({ key: 'F4' });
    press({ key: 'K', alt: true });
    expect(ran).toBe(1);
    expect(sent).toEqual([{ command: 'KEEP', key: 'K' }]);
  });

  it('matches nothing while disabled', () => {
    const { manager, press, sent } = page();
    expect(manager.isEnabled()).toBe(true);
    manager.disable();
    expect(manager.isEnabled()).toBe(false);
    expect(press({ key: 'F7' }).stopped).toBe(false);
    manager.enable();
    press({ key: 'F7' });
    expect(sent).toHaveLength(1);
  });
});
