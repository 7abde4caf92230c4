// Every command line the page offers, read from its own tables: the menu
// bar's items and the aliases shown beside them, the toolbar's buttons, the
// context menus (idle, with a selection, and their sub-menus) and the
// shortcut table. Tests walk this list to show that each one runs.
import { contextMenuEntries, OPTION_PREFIX, type ContextMenuEntry } from '../ui/contextMenu/contextMenuEntries';
import { isSeparator, defaultMenus, LANG_EN, LANG_ZH } from '../ui/menuBar/menus';
import { defaultBindings } from '../ui/shortcuts/bindings';
import { defaultToolbarGroups } from '../ui/toolbar/toolbarGroups';

export interface OfferedCommand {
  /** Where the page offers it: "menu file", "toolbar", "context menu", "shortcut Ctrl+S", ... */
  from: string;
  line: string;
}

/** A shortcut text beside a menu item that is a typed alias rather than keys ("L", "ZE", not "Ctrl+S", "F3" or "+"). */
const isTypedAlias = (text: string): boolean => /^[A-Z][A-Z0-9-]*$/.test(text) && !/^F\d+$/.test(text);

function contextLines(entries: readonly ContextMenuEntry[], from: string): OfferedCommand[] {
  return entries.flatMap((entry) => [
    ...(entry.command && !entry.command.startsWith(OPTION_PREFIX) ? [{ from, line: entry.command }] : []),
    ...contextLines(entry.submenu ?? [], from),
  ]);
}

/** The offered command lines; the language switches reload the page and are left out. */
export function offeredCommands(): OfferedCommand[] {
  const offered: OfferedCommand[] = [];
  for (const menu of defaultMenus()) {
    for (const item of menu.items) {
      if (isSeparator(item) || item.command === LANG_ZH || item.command === LANG_EN) continue;
      offered.push({ from: `menu ${menu.id}`, line: item.command });
      if (item.shortcut !== undefined && isTypedAlias(item.shortcut)) offered.push({ from: `alias shown in menu ${menu.id}`, line: item.shortcut });
    }
  }
  for (const group of defaultToolbarGroups()) for (const item of group.items) if (item.command) offered.push({ from: `toolbar ${group.id}`, line: item.command });
  offered.push(...contextLines(contextMenuEntries({ x: 0, y: 0, selectionCount: 0 }), 'context menu'));
  offered.push(...contextLines(contextMenuEntries({ x: 0, y: 0, selectionCount: 1, entityId: 'x' }), 'context menu with a selection'));
  for (const binding of defaultBindings()) if (binding.command) offered.push({ from: `shortcut ${binding.key}`, line: binding.command });
  return offered;
}
