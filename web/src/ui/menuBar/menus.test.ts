import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { commandForItem, defaultMenus, isSeparator, menuAction } from './menus';

afterEach(() => setLocale('zh-CN', false));

const ITEM_IDS: Record<string, string> = {
  file: 'new open save saveas sep1 import importdwg export sep2 plot wblock sep3 exit',
  edit: 'undo redo sep1 cut copy paste sep2 selectall',
  view: 'zoom_extents zoom_window zoom_in zoom_out sep1 pan regen sep2 ucs',
  draw: 'line circle arc rectangle polygon polyline ellipse spline point sep1 hatch text dimension dim-angular qdim',
  modify: 'erase copy move rotate scale mirror align offset trim extend fillet chamfer break array array-polar draworder-front draworder-back explode',
  format: 'dimstyle textstyle',
  tools: 'cui aliasedit mlstyle',
  window: 'arrange_icons sep_window close_all',
  help: 'help sep1 lang-zh lang-en sep2 about',
};

describe('the menus', () => {
  it('are the nine menus in order with their labels', () => {
    const menus = defaultMenus();
    expect(menus.map((m) => m.id)).toEqual(Object.keys(ITEM_IDS));
    expect(menus.map((m) => m.label)).toEqual(['文件(F)', '编辑(E)', '视图(V)', '绘图(D)', '修改(M)', '格式(O)', '工具(T)', '窗口(W)', '帮助(H)']);
  });

  it('hold every item and separator in order', () => {
    for (const menu of defaultMenus()) expect(menu.items.map((i) => i.id).join(' '), menu.id).toBe(ITEM_IDS[menu.id]);
    for (const menu of defaultMenus()) {
      for (const entry of menu.items) expect(isSeparator(entry), `${menu.id} ${entry.id}`).toBe(entry.id.startsWith('sep'));
    }
  });

  it('show the shortcut texts and send the commands of the file and view menus', () => {
    const [file, , view] = defaultMenus();
    const rows = (menu: typeof file) => menu!.items.filter((i) => !isSeparator(i)).map((i) => [(i as { label: string }).label, (i as { shortcut?: string }).shortcut ?? '', (i as { command: string }).command]);
    expect(rows(file)).toEqual([
      ['新建', 'Ctrl+N', 'NEW'],
      ['打开', 'Ctrl+O', 'OPEN'],
      ['保存', 'Ctrl+S', 'SAVE'],
      ['另存为', 'Ctrl+Shift+S', 'SAVEAS'],
      ['导入 DXF', '', 'IMPORT'],
      ['导入 DWG', '', 'IMPORTDWG'],
      ['导出', '', 'EXPORT'],
      ['打印', 'Ctrl+P', 'PLOT'],
      ['写块…', '', 'WBLOCK'],
      ['退出', '', 'EXIT'],
    ]);
    expect(rows(view)).toEqual([
      ['范围缩放', 'ZE', 'ZOOM E'],
      ['窗口缩放', 'ZW', 'ZOOM W'],
      ['放大', '+', 'ZOOM IN'],
      ['缩小', '-', 'ZOOM OUT'],
      ['平移', 'P', 'PAN'],
      ['重生成', 'RE', 'REGEN'],
      ['UCS', '', 'UCS'],
    ]);
  });

  it.each([
    ['zoom_extents', 'ZOOM E'],
    ['dimension', 'DIMLINEAR'],
    ['array-polar', 'ARRAYPOLAR'],
    ['close_all', 'WINDOW_CLOSE_ALL'],
    // The first item of that id in menu order: the edit menu's copy, not the modify menu's.
    ['copy', 'CLIPCOPY'],
    ['lang-en', '__LANG_EN__'],
    ['sep1', undefined],
    ['nope', undefined],
  ])('item %s runs %s', (id, command) => {
    expect(commandForItem(defaultMenus(), id)).toBe(command);
  });

  it('are English in English, except the Chinese language name and UCS', () => {
    setLocale('en', false);
    const menus = defaultMenus();
    expect(menus.map((m) => m.label)).toEqual(['File', 'Edit', 'View', 'Draw', 'Modify', 'Format', 'Tools', 'Window', 'Help']);
    const labels = menus.flatMap((m) => m.items.flatMap((i) => ('label' in i ? [i.label] : [])));
    expect(labels.filter((label) => /[\u4e00-\u9fff]/.test(label))).toEqual(['简体中文']);
    expect(labels).toContain('UCS');
    expect(labels).toContain('About Quillmar');
    expect(labels).toContain('Dimension Styles…');
  });

  it('switch the language themselves and send everything else to the controller', () => {
    expect(menuAction('__LANG_ZH__')).toEqual({ locale: 'zh-CN' });
    expect(menuAction('__LANG_EN__')).toEqual({ locale: 'en' });
    expect(menuAction('ZOOM E')).toEqual({ command: 'ZOOM E' });
  });
});
