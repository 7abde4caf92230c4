// The toolbar's six groups of buttons as data: id, label, icon (a short text
// or symbol), the shortcut shown in the tooltip and the command each sends.
// Labels are translated when the table is built.
import { t } from '../../i18n';

export interface ToolbarItem {
  id: string;
  label: string;
  icon: string;
  shortcut?: string;
  command?: string;
  /** A toggle button keeps an "active" state instead of sending a command. */
  toggle?: boolean;
}

export interface ToolbarGroup {
  id: string;
  label: string;
  items: ToolbarItem[];
}

const button = (id: string, label: string, icon: string, command?: string, shortcut?: string): ToolbarItem => ({
  id,
  label,
  icon,
  ...(shortcut === undefined ? {} : { shortcut }),
  ...(command === undefined ? {} : { command }),
});

/** The default groups, in order, in the page's language. */
export function defaultToolbarGroups(): ToolbarGroup[] {
  return [
    {
      id: 'file',
      label: t('文件'),
      items: [
        button('new', t('新建'), '📄', 'NEW', 'Ctrl+N'),
        button('open', t('打开'), '📂', 'OPEN', 'Ctrl+O'),
        button('save', t('保存'), '💾', 'SAVE', 'Ctrl+S'),
        button('saveas', t('另存为'), '💾', 'SAVEAS', 'Ctrl+Shift+S'),
        button('export', t('导出'), '📤', 'EXPORT'),
        button('import', t('导入'), '📥', 'IMPORT'),
        button('plot', t('打印'), '🖨️', 'PLOT', 'Ctrl+P'),
      ],
    },
    {
      id: 'draw',
      label: t('绘图'),
      items: [
        button('line', t('直线'), '╱', 'LINE', 'L'),
        button('circle', t('圆'), '○', 'CIRCLE', 'C'),
        button('arc', t('圆弧'), '◠', 'ARC', 'A'),
        button('polyline', t('多段线'), '⌇', 'POLYLINE'),
        button('rectangle', t('矩形'), '▭', 'RECTANGLE'),
        button('polygon', t('多边形'), '⬡', 'POLYGON'),
        button('ellipse', t('椭圆'), '⬭', 'ELLIPSE'),
        button('spline', t('样条曲线'), '∿', 'SPLINE'),
        button('point', t('点'), '•', 'POINT'),
        button('xline', t('构造线'), '┄', 'XLINE'),
        button('hatch', t('填充'), '▤', 'HATCH', 'H'),
        button('text', t('文字'), 'T', 'TEXT'),
        button('dimension', t('标注'), '↕', 'DIMLINEAR'),
      ],
    },
    {
      id: 'modify',
      label: t('修改'),
      items: [
        button('erase', t('删除'), '✕', 'ERASE', 'E'),
        button('copy', t('复制'), '⧉', 'COPY'),
        button('move', t('移动'), '✥', 'MOVE', 'M'),
        button('rotate', t('旋转'), '↻', 'ROTATE'),
        button('scale', t('缩放'), '⤢', 'SCALE'),
        button('mirror', t('镜像'), '⇔', 'MIRROR'),
        button('offset', t('偏移'), '⇶', 'OFFSET', 'O'),
        button('trim', t('修剪'), '✂', 'TRIM'),
        button('extend', t('延伸'), '→', 'EXTEND'),
        button('fillet', t('圆角'), '⌒', 'FILLET', 'F'),
        button('chamfer', t('倒角'), '∠', 'CHAMFER'),
        button('break', t('打断'), t('断'), 'BREAK'),
        button('array', t('阵列'), '⊞', 'ARRAY'),
        button('explode', t('分解'), '💥', 'EXPLODE', 'X'),
      ],
    },
    {
      id: 'layer',
      label: t('图层'),
      items: [
        button('layer-manage', t('图层管理'), '☰', 'LAYER'),
        button('layer-current', t('当前图层'), '●'),
        button('layer-on', t('打开所有'), '👁', 'LAYON'),
        button('layer-freeze', t('冻结'), '❄', 'LAYFREEZE'),
        button('layer-lock', t('锁定'), '🔒', 'LAYLOCK'),
        button('layer-isolate', t('隔离'), '◎', 'LAYISO'),
      ],
    },
    {
      id: 'properties',
      label: t('属性'),
      items: [
        button('color', t('颜色'), '🎨', 'COLOR'),
        button('linetype', t('线型'), '━', 'LINETYPE'),
        button('lineweight', t('线宽'), '▬', 'LWEIGHT'),
        button('properties-panel', t('属性面板'), '📋', 'PROPERTIES'),
      ],
    },
    {
      id: 'view',
      label: t('视图'),
      items: [
        button('zoom-extents', t('范围缩放'), '⊡', 'ZOOM E', 'ZE'),
        button('zoom-window', t('窗口缩放'), '⊞', 'ZOOM W', 'ZW'),
        button('zoom-in', t('放大'), '🔍+', 'ZOOM IN', '+'),
        button('zoom-out', t('缩小'), '🔍-', 'ZOOM OUT', '-'),
        button('regen', t('重生成'), '⟳', 'REGEN', 'RE'),
      ],
    },
  ];
}

/** The tooltip: the label, with the shortcut in brackets when there is one. */
export const toolbarTooltip = (item: ToolbarItem): string => (item.shortcut ? `${item.label} (${item.shortcut})` : item.label);

/** The command of the first item with this id in group order, or undefined. */
export function toolbarCommandForItem(groups: readonly ToolbarGroup[], itemId: string): string | undefined {
  for (const group of groups) {
    const found = group.items.find((entry) => entry.id === itemId);
    if (found) return found.command;
  }
  return undefined;
}
