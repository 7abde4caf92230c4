// How each external-reference operation behaves, and what the browser adds
// (XREFMATRIX, XREF MATRIX).
import type { Status } from './statusGlyphs';

export interface XrefBehaviourRow {
  readonly op: string;
  readonly status: Status;
  readonly behaviour: string;
  /** null: the reload note. */
  readonly browserNote: string | null;
}

export const XREF_BEHAVIOUR_TITLE = '═══ XREF 行为矩阵（C.1 · 诚实标注）═══';
export const XREF_BEHAVIOUR_LEGEND = '说明: D=可用, P=部分/受限, X=不做';

export const XREF_BEHAVIOUR_ROWS: readonly XrefBehaviourRow[] = [
  { op: 'ATTACH', status: 'P', behaviour: '登记 name=path，状态 Loaded；嵌套参照不展开', browserNote: '路径为逻辑字符串；不保证可读真实文件' },
  { op: 'OVERLAY', status: 'P', behaviour: '同 ATTACH，标记 overlay（不加载嵌套）', browserNote: 'overlay 为明示的缩减子集：只登记，不拉嵌套' },
  { op: 'LIST', status: 'D', behaviour: '列出已附加参照 name/path/state', browserNote: '前端 + WASM 记录表' },
  { op: 'DETACH', status: 'D', behaviour: '按名移除记录；失败时明示未找到', browserNote: '可观察失败信息' },
  { op: 'RELOAD', status: 'P', behaviour: '按名或全部：state→Loaded；缺名失败', browserNote: null },
  { op: 'UNLOAD', status: 'P', behaviour: 'state→Unloaded（几何可隐藏）', browserNote: '不删除登记' },
  { op: 'BIND/INSERT', status: 'P', behaviour: '绑定为本地块定义', browserNote: '依赖已登记的定义；背后无完整的外部 DWG 库' },
  { op: '嵌套深度', status: 'P', behaviour: '内核嵌套加载最多 16 层，超过即失败', browserNote: '浏览器 ATTACH 仅登记、不展开子参照；OVERLAY 永不拉嵌套 — 见 XREFNEST' },
  { op: 'REFEDIT', status: 'X', behaviour: '无在位编辑外部参照', browserNote: '见 PRODUCT_LIMITATIONS / PX' },
];

export const XREF_BEHAVIOUR_DEPTH_SUMMARY = '嵌套深度摘要: 允许 0..=16；超限 Error — 详询 XREFNEST / XREF_NEST_DEPTH_POLICY.md';
export const XREF_BEHAVIOUR_DOCUMENT = '文档: .kernel-maturity/XREF_RELOAD_MATRIX.md';
