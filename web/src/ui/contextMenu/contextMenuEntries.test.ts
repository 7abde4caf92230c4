import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { contextMenuEntries, type ContextMenuEntry } from './contextMenuEntries';

afterEach(() => setLocale('zh-CN', false));

const SHARED = 'paste select_all separator3 zoom_extents zoom_previous zoom_window pan_live separator4 osnap snap grid separator5 options';
const ids = (entries: ContextMenuEntry[]) => entries.map((e) => e.id).join(' ');
const row = (e: ContextMenuEntry) => [e.label, e.icon ?? '', e.shortcut ?? '', e.command ?? ''];

describe('the context menu contents', () => {
  it('with options: a heading with the command, the options and Cancel, nothing else', () => {
    const entries = contextMenuEntries({
      x: 0,
      y: 0,
      activeCommand: 'FILLET',
      commandOptions: [
        { keyword: 'A', label: 'Add' },
        { keyword: 'D', label: '' },
      ],
      selectionCount: 3,
    });
    expect(ids(entries)).toBe('__cmd_header__ __cmd_sep__ __opt_A__ __opt_D__ __cmd_sep2__ cancel');
    expect(entries[0]).toMatchObject({ label: 'FILLET', disabled: true });
    expect(entries.slice(2, 4).map(row)).toEqual([
      ['Add', '', 'A', '__OPTION__:A'],
      ['D', '', 'D', '__OPTION__:D'],
    ]);
    expect(row(entries[5]!)).toEqual(['取消', '✕', 'Esc', 'CANCEL']);
  });

  it('names the heading "命令选项" without a command', () => {
    expect(contextMenuEntries({ x: 0, y: 0, commandOptions: [{ keyword: 'E', label: 'E' }] })[0]!.label).toBe('命令选项');
  });

  it('with a selection: the editing entries, then the shared ones', () => {
    for (const request of [{ selectionCount: 2 }, { selectionCount: 0, entityId: 'e1' }]) {
      const entries = contextMenuEntries({ x: 0, y: 0, ...request });
      expect(ids(entries)).toBe(`copy move rotate scale mirror separator1 properties erase separator2 ${SHARED}`);
      expect(entries.slice(0, 5).map(row)).toEqual([
        ['复制', '📋', 'Ctrl+C', 'COPY'],
        ['移动', '✥', 'M', 'MOVE'],
        ['旋转', '↻', 'RO', 'ROTATE'],
        ['缩放', '⤢', 'SC', 'SCALE'],
        ['镜像', '⇔', 'MI', 'MIRROR'],
      ]);
      expect(entries.slice(6, 8).map(row)).toEqual([
        ['特性', '📋', 'PR', 'PROPERTIES'],
        ['删除', '✕', 'Del', 'ERASE'],
      ]);
    }
  });

  it('with nothing selected: Enter and Cancel, then the shared ones with the object-snap sub-menu', () => {
    const entries = contextMenuEntries({ x: 0, y: 0, selectionCount: 0 });
    expect(ids(entries)).toBe(`enter cancel separator0 ${SHARED}`);
    expect(row(entries[0]!)).toEqual(['确认 / 重复上一命令', '↵', 'Enter', '__ENTER__']);
    const shared = entries.slice(3);
    expect(shared.filter((e) => !e.separator && !e.submenu).map(row)).toEqual([
      ['粘贴', '📋', 'Ctrl+V', 'PASTE'],
      ['全选', '☐', 'Ctrl+A', 'SELECT_ALL'],
      ['范围缩放', '⊡', 'ZE', 'ZOOM E'],
      ['上一个视图', '←', 'Z P', 'ZOOM P'],
      ['窗口缩放', '⛶', 'Z W', 'ZOOM W'],
      ['实时平移', '✥', '空格拖动', 'PAN'],
      ['捕捉', '⊞', '', 'SNAP'],
      ['栅格', '▦', '', 'GRID'],
      ['选项', '⚙', '', 'OPTIONS'],
    ]);
    const osnap = shared.find((e) => e.id === 'osnap')!;
    expect([osnap.label, osnap.icon]).toEqual(['对象捕捉', '◎']);
    expect(osnap.submenu!.map((e) => [e.id, e.label, e.command ?? ''])).toEqual([
      ['osnap_endpoint', '端点', 'OSNAP END'],
      ['osnap_midpoint', '中点', 'OSNAP MID'],
      ['osnap_center', '圆心', 'OSNAP CEN'],
      ['osnap_intersection', '交点', 'OSNAP INT'],
      ['osnap_separator', '', ''],
      ['osnap_settings', '设置...', 'OSNAP'],
    ]);
  });

  it('is English in English', () => {
    setLocale('en', false);
    const labels = contextMenuEntries({ x: 0, y: 0 }).filter((e) => !e.separator).map((e) => e.label);
    expect(labels.filter((label) => /[\u4e00-\u9fff]/.test(label))).toEqual([]);
    expect(labels[0]).toBe('Confirm / Repeat last command');
  });
});
