// The right-click menu's contents as data, built afresh for each request: the
// active command's options (with a heading and Cancel) alone, or the
// selection entries or the idle entries, each followed by the entries every
// menu shares, object snap with its sub-menu among them.
import { t } from '../../i18n';
import type { ContextMenuRequest } from '../../input/inputPorts';

export interface ContextMenuEntry {
  id: string;
  label: string;
  icon?: string;
  /** Display text only. */
  shortcut?: string;
  command?: string;
  action?: () => void;
  disabled?: boolean;
  separator?: boolean;
  submenu?: ContextMenuEntry[];
}

/** Chosen options travel as this prefix and the keyword; the controller sends the keyword to the active command. */
export const OPTION_PREFIX = '__OPTION__:';

const entry = (id: string, label: string, icon: string, shortcut: string, command: string): ContextMenuEntry => ({ id, label, icon, shortcut, command });
const separator = (id: string): ContextMenuEntry => ({ id, label: '', separator: true });

function cancelEntry(): ContextMenuEntry {
  return entry('cancel', t('取消'), '✕', 'Esc', 'CANCEL');
}

function optionEntries(request: ContextMenuRequest): ContextMenuEntry[] {
  const options = request.commandOptions ?? [];
  return [
    { id: '__cmd_header__', label: request.activeCommand || t('命令选项'), disabled: true },
    separator('__cmd_sep__'),
    ...options.map((option) => ({
      id: `__opt_${option.keyword}__`,
      label: option.label || option.keyword,
      shortcut: option.keyword,
      command: OPTION_PREFIX + option.keyword,
    })),
    separator('__cmd_sep2__'),
    cancelEntry(),
  ];
}

function selectionEntries(): ContextMenuEntry[] {
  return [
    entry('copy', t('复制'), '📋', 'Ctrl+C', 'COPY'),
    entry('move', t('移动'), '✥', 'M', 'MOVE'),
    entry('rotate', t('旋转'), '↻', 'RO', 'ROTATE'),
    entry('scale', t('缩放'), '⤢', 'SC', 'SCALE'),
    entry('mirror', t('镜像'), '⇔', 'MI', 'MIRROR'),
    separator('separator1'),
    entry('properties', t('特性'), '📋', 'PR', 'PROPERTIES'),
    entry('erase', t('删除'), '✕', 'Del', 'ERASE'),
    separator('separator2'),
  ];
}

function idleEntries(): ContextMenuEntry[] {
  return [entry('enter', t('确认 / 重复上一命令'), '↵', 'Enter', '__ENTER__'), cancelEntry(), separator('separator0')];
}

function sharedEntries(): ContextMenuEntry[] {
  const snap = (id: string, label: string, command: string): ContextMenuEntry => ({ id, label, command });
  return [
    entry('paste', t('粘贴'), '📋', 'Ctrl+V', 'PASTE'),
    entry('select_all', t('全选'), '☐', 'Ctrl+A', 'SELECT_ALL'),
    separator('separator3'),
    entry('zoom_extents', t('范围缩放'), '⊡', 'ZE', 'ZOOM E'),
    entry('zoom_previous', t('上一个视图'), '←', 'Z P', 'ZOOM P'),
    entry('zoom_window', t('窗口缩放'), '⛶', 'Z W', 'ZOOM W'),
    entry('pan_live', t('实时平移'), '✥', t('空格拖动'), 'PAN'),
    separator('separator4'),
    {
      id: 'osnap',
      label: t('对象捕捉'),
      icon: '◎',
      submenu: [
        snap('osnap_endpoint', t('端点'), 'OSNAP END'),
        snap('osnap_midpoint', t('中点'), 'OSNAP MID'),
        snap('osnap_center', t('圆心'), 'OSNAP CEN'),
        snap('osnap_intersection', t('交点'), 'OSNAP INT'),
        separator('osnap_separator'),
        snap('osnap_settings', t('设置...'), 'OSNAP'),
      ],
    },
    { id: 'snap', label: t('捕捉'), icon: '⊞', command: 'SNAP' },
    { id: 'grid', label: t('栅格'), icon: '▦', command: 'GRID' },
    separator('separator5'),
    { id: 'options', label: t('选项'), icon: '⚙', command: 'OPTIONS' },
  ];
}

/** The entries for one request, before any custom entries. */
export function contextMenuEntries(request: ContextMenuRequest): ContextMenuEntry[] {
  if ((request.commandOptions ?? []).length > 0) return optionEntries(request);
  const selected = request.entityId !== undefined || (request.selectionCount ?? 0) > 0;
  return [...(selected ? selectionEntries() : idleEntries()), ...sharedEntries()];
}
