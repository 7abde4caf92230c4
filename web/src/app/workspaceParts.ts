// The workspace's strips and menus as the controller sees them: the menu
// bar, the toolbar, the status bar, the shortcut table and the context menu,
// each made in the page when its container exists, and the wiring of their
// reports to the controller's commands and drawing aids.
import type { StyleDialogKind } from '../commands/commandContext';
import type { ContextMenuRequest } from '../input/inputPorts';
import { ContextMenu } from '../ui/contextMenu/ContextMenu';
import { OPTION_PREFIX } from '../ui/contextMenu/contextMenuEntries';
import { MenuBar } from '../ui/menuBar/MenuBar';
import { ShortcutManager } from '../ui/shortcuts/ShortcutManager';
import { StatusBar, type StatusSetting } from '../ui/statusBar/StatusBar';
import { Toolbar } from '../ui/toolbar/Toolbar';
import type { StatusToggle, ToggleStates } from './drawingAids';

/** What the controller shows on the status bar and hears from it. */
export interface StatusBarPort {
  setToggleStates(states: Partial<ToggleStates>): void;
  setCurrentLayer(name: string): void;
  updateCoords(x: number, y: number): void;
  updateZoom(scale: number): void;
  updateSpaceMode(mode: string): void;
  setCurrentColor(value: string): void;
  setCurrentLinetype(value: string): void;
  setCurrentLineweight(value: string): void;
  onToggle(callback: (name: StatusToggle, on: boolean) => void): void;
  onSetting(callback: (setting: StatusSetting) => void): void;
  onSpaceSwitch(callback: (tileMode: 0 | 1) => void): void;
}

export interface Workspace {
  menuBar: { onCommand(callback: (command: string) => void): void } | null;
  toolbar: { onClick(callback: (itemId: string) => void): void; getCommandForItem(itemId: string): string | undefined } | null;
  statusBar: StatusBarPort | null;
  shortcuts: { dispose(): void } | null;
  contextMenu: { show(request: ContextMenuRequest): void; dispose(): void } | null;
}

export const NO_WORKSPACE: Workspace = { menuBar: null, toolbar: null, statusBar: null, shortcuts: null, contextMenu: null };

/** The parts in the browser's page, each where its container exists; none without a page. */
export function browserWorkspace(): Workspace {
  const doc = globalThis.document;
  if (!doc) return NO_WORKSPACE;
  const where = (id: string) => doc.getElementById(id);
  const menuContainer = where('menu-bar-container');
  const toolbarContainer = where('toolbar-container');
  const statusContainer = where('status-bar-container');
  return {
    menuBar: menuContainer ? new MenuBar(menuContainer, doc) : null,
    toolbar: toolbarContainer ? new Toolbar(toolbarContainer, doc) : null,
    statusBar: statusContainer ? new StatusBar(statusContainer, doc) : null,
    shortcuts: new ShortcutManager(doc),
    contextMenu: new ContextMenu(doc),
  };
}

/** What the workspace's reports go to. */
export interface WorkspaceTarget {
  execute(line: string): void;
  applyToggle(name: StatusToggle, on: boolean): void;
  openStyleDialog(kind: StyleDialogKind): void;
}

/** The dialogs the status bar's setting buttons open; the layer button does nothing. */
export const SETTING_DIALOGS: Readonly<Record<StatusSetting, StyleDialogKind | null>> = {
  layer: null,
  color: 'color',
  linetype: 'linetype',
  lineweight: 'lineweight',
};

/** Sends the strips' reports to the controller. */
export function wireWorkspace(parts: Workspace, target: WorkspaceTarget): void {
  parts.menuBar?.onCommand((command) => target.execute(command));
  const toolbar = parts.toolbar;
  toolbar?.onClick((itemId) => {
    const command = toolbar.getCommandForItem(itemId);
    if (command) target.execute(command);
  });
  parts.statusBar?.onToggle((name, on) => target.applyToggle(name, on));
  parts.statusBar?.onSetting((setting) => {
    const dialog = SETTING_DIALOGS[setting];
    if (dialog) target.openStyleDialog(dialog);
  });
  parts.statusBar?.onSpaceSwitch((tileMode) => target.execute(`TILEMODE ${tileMode}`));
}

/** A chosen context-menu entry: an option keyword for the active command, or a command line. */
export function contextMenuChoice(command: string): { option: string } | { line: string } {
  return command.startsWith(OPTION_PREFIX) ? { option: command.slice(OPTION_PREFIX.length) } : { line: command };
}

/** The text a current-property variable shows: its value, or "ByLayer" when it has none. */
export function currentPropertyText(value: unknown): string {
  return value === null || value === undefined || value === '' ? 'ByLayer' : String(value);
}
