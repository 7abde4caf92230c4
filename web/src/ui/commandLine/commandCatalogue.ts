// The commands the command line suggests while typing, with their aliases
// (shown and matched here only; the engine resolves aliases itself) and a
// short description. MATCHPROP is listed under modify and again under
// property, as the menus list it.
export interface CatalogueEntry {
  name: string;
  aliases: string[];
  description: string;
  category: string;
}

type Row = [name: string, aliases: string[], description: string];

const GROUPS: [category: string, rows: Row[]][] = [
  ['file', [
    ['NEW', [], '新建文件'], ['OPEN', [], '打开文件'], ['SAVE', [], '保存文件'], ['SAVEAS', [], '另存为'],
    ['EXPORT', [], '导出文件'], ['IMPORT', [], '导入文件'], ['CLOSE', [], '关闭文件'], ['PLOT', ['PRINT'], '打印/绘图'],
  ]],
  ['draw', [
    ['LINE', ['L'], '绘制直线'], ['CIRCLE', ['C'], '绘制圆'], ['ARC', ['A'], '绘制圆弧'], ['POLYLINE', ['PL'], '绘制多段线'],
    ['RECTANGLE', ['REC'], '绘制矩形'], ['POLYGON', ['POL'], '绘制多边形'], ['ELLIPSE', ['EL'], '绘制椭圆'],
    ['SPLINE', ['SPL'], '绘制样条曲线'], ['POINT', ['PO'], '绘制点'], ['XLINE', ['XL'], '绘制构造线'], ['RAY', [], '绘制射线'],
    ['DONUT', ['DO'], '绘制圆环'], ['HATCH', ['H'], '填充图案'], ['BOUNDARY', ['BO'], '创建边界'], ['REGION', ['REG'], '创建面域'],
    ['TABLE', [], '创建表格'],
  ]],
  ['modify', [
    ['ERASE', ['E'], '删除对象'], ['COPY', ['CO'], '复制对象'], ['MOVE', ['M'], '移动对象'], ['ROTATE', ['RO'], '旋转对象'],
    ['SCALE', ['SC'], '缩放对象'], ['MIRROR', ['MI'], '镜像对象'], ['OFFSET', ['O'], '偏移对象'], ['TRIM', ['TR'], '修剪对象'],
    ['EXTEND', ['EX'], '延伸对象'], ['FILLET', ['F'], '圆角'], ['CHAMFER', ['CHA'], '倒角'], ['ARRAY', ['AR'], '阵列'],
    ['EXPLODE', ['X'], '分解对象'], ['STRETCH', ['S'], '拉伸对象'], ['BREAK', ['BR'], '打断对象'], ['JOIN', ['J'], '合并对象'],
    ['PEDIT', ['PE'], '编辑多段线'], ['MATCHPROP', ['MA'], '特性匹配'],
  ]],
  ['layer', [
    ['LAYER', ['LA'], '图层管理'], ['LAYISO', [], '隔离图层'], ['LAYUNISO', [], '取消图层隔离'], ['LAYON', [], '打开所有图层'],
    ['LAYOFF', [], '关闭图层'], ['LAYFREEZE', [], '冻结图层'], ['LAYTHAW', [], '解冻图层'], ['LAYLOCK', [], '锁定图层'],
    ['LAYUNLOCK', [], '解锁图层'], ['LAYMCUR', [], '设为当前图层'],
  ]],
  ['property', [
    ['PROPERTIES', ['PR'], '属性面板'], ['MATCHPROP', ['MA'], '特性匹配'], ['COLOR', ['COL'], '设置颜色'],
    ['LINETYPE', ['LT'], '设置线型'], ['LWEIGHT', ['LW'], '设置线宽'],
  ]],
  ['view', [
    ['ZOOM', ['Z'], '缩放视图'], ['PAN', ['P'], '平移视图'], ['REGEN', ['RE'], '重生成'], ['REDRAW', [], '重画'],
    ['VIEW', ['V'], '命名视图'], ['PLAN', [], '平面视图'],
  ]],
  ['file', [
    ['UNDO', ['U'], '撤销'], ['REDO', [], '重做'], ['UNITS', ['UN'], '图形单位'], ['LIMITS', [], '图形界限'],
    ['DIMSTYLE', ['D'], '标注样式'], ['TEXTSTYLE', ['ST'], '文字样式'], ['SNAP', [], '捕捉设置'], ['GRID', [], '栅格设置'],
    ['ORTHO', [], '正交模式'], ['POLAR', [], '极轴追踪'], ['OSNAP', ['OS'], '对象捕捉设置'], ['OPTIONS', ['OP'], '选项'],
    ['HELP', ['?'], '帮助'],
  ]],
];

/** The catalogue with its descriptions in the page's language. */
export function commandCatalogue(translate: (text: string) => string): CatalogueEntry[] {
  return GROUPS.flatMap(([category, rows]) =>
    rows.map(([name, aliases, description]) => ({ name, aliases: [...aliases], description: translate(description), category })),
  );
}

/** The entries whose name or an alias begins with the typed text (any case). */
export function suggestionsFor(text: string, catalogue: readonly CatalogueEntry[]): CatalogueEntry[] {
  const typed = text.trim().toUpperCase();
  if (typed === '') return [];
  return catalogue.filter((entry) => entry.name.startsWith(typed) || entry.aliases.some((alias) => alias.startsWith(typed)));
}

/** What Tab makes of the typed text: the one match's name, the longer common prefix of several, else the text. */
export function completion(text: string, catalogue: readonly CatalogueEntry[]): string {
  if (text.trim() === '') return text;
  const names = [...new Set(suggestionsFor(text, catalogue).map((entry) => entry.name))];
  if (names.length === 0) return text;
  if (names.length === 1) return names[0]!;
  let prefix = names[0]!;
  for (const name of names) while (!name.startsWith(prefix)) prefix = prefix.slice(0, -1);
  return prefix.length > text.length ? prefix : text;
}

export interface HistoryEntry {
  command: string;
  timestamp: number;
}

export const MAX_HISTORY = 100;

/** The history with a new entry first, unless it repeats the newest. */
export function withHistoryEntry(history: readonly HistoryEntry[], command: string, now: number): HistoryEntry[] {
  if (history[0]?.command === command) return [...history];
  return [{ command, timestamp: now }, ...history].slice(0, MAX_HISTORY);
}

/** The history index after an arrow key: up goes towards newer entries, down towards older, clamped. */
export function historyStep(index: number, key: 'ArrowUp' | 'ArrowDown', length: number): number {
  if (length === 0) return -1;
  const next = key === 'ArrowUp' ? index - 1 : index + 1;
  return Math.min(Math.max(next, 0), length - 1);
}
