// The menu bar's nine menus as data: every item with its id, label, the
// shortcut text it shows and the command it sends. Labels are translated when
// the table is built; the locale never changes without a reload.
import { t } from '../../i18n';

export interface MenuCommandItem {
  id: string;
  label: string;
  /** Shown beside the label only; the keys themselves belong to the shortcut table. */
  shortcut?: string;
  command: string;
}

export interface MenuSeparator {
  id: string;
  separator: true;
}

export type MenuEntry = MenuCommandItem | MenuSeparator;

export interface Menu {
  id: string;
  label: string;
  items: MenuEntry[];
}

export const LANG_ZH = '__LANG_ZH__';
export const LANG_EN = '__LANG_EN__';

export const isSeparator = (entry: MenuEntry): entry is MenuSeparator => 'separator' in entry && entry.separator === true;

const item = (id: string, label: string, command: string, shortcut?: string): MenuCommandItem =>
  shortcut === undefined ? { id, label, command } : { id, label, shortcut, command };
const sep = (id: string): MenuSeparator => ({ id, separator: true });

/** The default menus, in order, in the page's language. */
export function defaultMenus(): Menu[] {
  return [
    {
      id: 'file',
      label: t('文件(F)'),
      items: [
        item('new', t('新建'), 'NEW', 'Ctrl+N'),
        item('open', t('打开'), 'OPEN', 'Ctrl+O'),
        item('save', t('保存'), 'SAVE', 'Ctrl+S'),
        item('saveas', t('另存为'), 'SAVEAS', 'Ctrl+Shift+S'),
        sep('sep1'),
        item('import', t('导入 DXF'), 'IMPORT'),
        item('importdwg', t('导入 DWG'), 'IMPORTDWG'),
        item('export', t('导出'), 'EXPORT'),
        sep('sep2'),
        item('plot', t('打印'), 'PLOT', 'Ctrl+P'),
        item('wblock', t('写块…'), 'WBLOCK'),
        sep('sep3'),
        item('exit', t('退出'), 'EXIT'),
      ],
    },
    {
      id: 'edit',
      label: t('编辑(E)'),
      items: [
        item('undo', t('撤销'), 'UNDO', 'Ctrl+Z'),
        item('redo', t('重做'), 'REDO', 'Ctrl+Y'),
        sep('sep1'),
        item('cut', t('剪切'), 'CLIPCUT', 'Ctrl+X'),
        item('copy', t('复制'), 'CLIPCOPY', 'Ctrl+C'),
        item('paste', t('粘贴'), 'CLIPPASTE', 'Ctrl+V'),
        sep('sep2'),
        item('selectall', t('全选'), 'SELECT_ALL', 'Ctrl+A'),
      ],
    },
    {
      id: 'view',
      label: t('视图(V)'),
      items: [
        item('zoom_extents', t('范围缩放'), 'ZOOM E', 'ZE'),
        item('zoom_window', t('窗口缩放'), 'ZOOM W', 'ZW'),
        item('zoom_in', t('放大'), 'ZOOM IN', '+'),
        item('zoom_out', t('缩小'), 'ZOOM OUT', '-'),
        sep('sep1'),
        item('pan', t('平移'), 'PAN', 'P'),
        item('regen', t('重生成'), 'REGEN', 'RE'),
        sep('sep2'),
        item('ucs', 'UCS', 'UCS'),
      ],
    },
    {
      id: 'draw',
      label: t('绘图(D)'),
      items: [
        item('line', t('直线'), 'LINE', 'L'),
        item('circle', t('圆'), 'CIRCLE', 'C'),
        item('arc', t('圆弧'), 'ARC', 'A'),
        item('rectangle', t('矩形'), 'RECTANGLE', 'REC'),
        item('polygon', t('多边形'), 'POLYGON', 'POL'),
        item('polyline', t('多段线'), 'POLYLINE', 'PL'),
        item('ellipse', t('椭圆'), 'ELLIPSE', 'EL'),
        item('spline', t('样条曲线'), 'SPLINE', 'SPL'),
        item('point', t('点'), 'POINT', 'PO'),
        sep('sep1'),
        item('hatch', t('填充'), 'HATCH', 'H'),
        item('text', t('文字'), 'TEXT'),
        item('dimension', t('线性标注'), 'DIMLINEAR'),
        item('dim-angular', t('角度标注'), 'DIMANGULAR'),
        item('qdim', t('快速标注'), 'QDIM'),
      ],
    },
    {
      id: 'modify',
      label: t('修改(M)'),
      items: [
        item('erase', t('删除'), 'ERASE', 'E'),
        item('copy', t('复制'), 'COPY', 'CO'),
        item('move', t('移动'), 'MOVE', 'M'),
        item('rotate', t('旋转'), 'ROTATE', 'RO'),
        item('scale', t('缩放'), 'SCALE', 'SC'),
        item('mirror', t('镜像'), 'MIRROR', 'MI'),
        item('align', t('对齐'), 'ALIGN', 'AL'),
        item('offset', t('偏移'), 'OFFSET', 'O'),
        item('trim', t('修剪'), 'TRIM', 'TR'),
        item('extend', t('延伸'), 'EXTEND', 'EX'),
        item('fillet', t('圆角'), 'FILLET', 'F'),
        item('chamfer', t('倒角'), 'CHAMFER', 'CHA'),
        item('break', t('打断'), 'BREAK', 'BR'),
        item('array', t('矩形阵列'), 'ARRAY', 'AR'),
        item('array-polar', t('环形阵列'), 'ARRAYPOLAR'),
        item('draworder-front', t('置于顶层'), 'DRAWORDERFRONT'),
        item('draworder-back', t('置于底层'), 'DRAWORDERBACK'),
        item('explode', t('分解'), 'EXPLODE', 'X'),
      ],
    },
    {
      id: 'format',
      label: t('格式(O)'),
      items: [item('dimstyle', t('标注样式(D)…'), 'DIMSTYLE'), item('textstyle', t('文字样式(T)…'), 'TEXTSTYLE')],
    },
    {
      id: 'tools',
      label: t('工具(T)'),
      items: [
        item('cui', t('自定义用户界面(C)…'), 'CUI'),
        item('aliasedit', t('编辑别名(E)…'), 'ALIASEDIT'),
        item('mlstyle', t('多线样式(M)…'), 'MLSTYLE'),
      ],
    },
    {
      id: 'window',
      label: t('窗口(W)'),
      items: [item('arrange_icons', t('排列图标(A)'), 'WINDOW_ARRANGE_ICONS'), sep('sep_window'), item('close_all', t('关闭所有'), 'WINDOW_CLOSE_ALL')],
    },
    {
      id: 'help',
      label: t('帮助(H)'),
      items: [
        item('help', t('帮助主题'), 'HELP', 'F1'),
        sep('sep1'),
        // Each language's name is shown in that language.
        item('lang-zh', '简体中文', LANG_ZH),
        item('lang-en', 'English', LANG_EN),
        sep('sep2'),
        item('about', t('关于 Quillmar'), 'ABOUT'),
      ],
    },
  ];
}

/** The command of the first item with this id in menu order, or undefined. */
export function commandForItem(menus: readonly Menu[], itemId: string): string | undefined {
  for (const menu of menus) {
    for (const entry of menu.items) if (entry.id === itemId && !isSeparator(entry)) return entry.command;
  }
  return undefined;
}

/** What running a menu command means: a language switch (always reloading) or a command for the controller. */
export function menuAction(command: string): { locale: 'zh-CN' | 'en' } | { command: string } {
  if (command === LANG_ZH) return { locale: 'zh-CN' };
  if (command === LANG_EN) return { locale: 'en' };
  return { command };
}
