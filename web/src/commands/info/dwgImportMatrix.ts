// What the DWG import supports, row by row (DWGIMPORT).
import type { Status } from './statusGlyphs';

export interface DwgImportRow {
  readonly category: string;
  readonly status: Status;
  readonly detail: string;
}

export const DWG_IMPORT_TITLE = '═══ DWG 导入支持矩阵（诚实标注）═══';

export const DWG_IMPORT_ROWS: readonly DwgImportRow[] = [
  { category: '版本支持', status: 'P', detail: 'AC1015（R2000）子集；AC1014 部分；AC1013、AC1018 及更新版本只读文件头' },
  { category: '实体类型', status: 'P', detail: 'LINE/CIRCLE/ARC/TEXT/DIM 基础支持' },
  { category: '块参照', status: 'P', detail: 'INSERT 基础支持' },
  { category: '图层', status: 'P', detail: '基础图层信息' },
  { category: '复杂实体', status: 'X', detail: 'SPLINE/HATCH/3D 不支持' },
  { category: '外部参照', status: 'P', detail: '嵌套加载上限 16；浏览器 ATTACH 不展开 — 见 XREFNEST' },
  { category: 'Web 原生', status: 'X', detail: 'WASM 接线未完成（见 GAP.DWG.1）' },
];

/** The lines after the rows and an empty line. */
export const DWG_IMPORT_CLOSING: readonly string[] = [
  '说明: P=部分支持, X=不支持, D=完整支持',
  '桌面端: 由引擎自带的 DWG 读取器读取（AC1015 子集）',
  'Web 端需 WASM 接线（GAP.DWG.1 待实现）',
];
