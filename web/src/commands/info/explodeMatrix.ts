// EXPLODE against the display, topic by topic (EXPLODEMATRIX).
import type { Status } from './statusGlyphs';

export interface ExplodeRow {
  readonly topic: string;
  readonly status: Status;
  readonly display: string;
  readonly explode: string;
  /** Where the behaviour is established. */
  readonly reference: string;
}

export const EXPLODE_TITLE = '═══ EXPLODE ↔ 显示语义对照（D.3）═══';
export const EXPLODE_LEGEND = '说明: D=对齐, P=部分/诚实差异, X=不做';

export const EXPLODE_ROWS: readonly ExplodeRow[] = [
  { topic: 'INSERT 变换 T·R·S·T(-base)', status: 'D', display: '展开时应用组合矩阵', explode: '同矩阵写入子实体', reference: '块放置矩阵由显示展开与 EXPLODE 共用' },
  { topic: '图层 0 → INSERT 图层', status: 'D', display: '子实体层 0 继承 INSERT 层', explode: '同 inherit', reference: '块放置的属性继承规则（两路共用）' },
  { topic: 'ByBlock / ACI0 颜色', status: 'D', display: '继承 INSERT 色', explode: '同 inherit', reference: '块放置的属性继承规则（两路共用）' },
  { topic: '不可见 / 冻结层子实体', status: 'D', display: '跳过 (entity_hidden)', explode: '跳过 (entity_hidden_like_display)', reference: 'EXPLODE 采用与显示相同的隐藏判定' },
  { topic: '动态块 visibility', status: 'P', display: '按当前可见状态过滤', explode: '同 dynvis 过滤', reference: '动态块当前可见状态，显示与 EXPLODE 同一过滤' },
  { topic: 'ATTRIB（可见）', status: 'D', display: '显示属性文字', explode: '变为 TEXT', reference: 'EXPLODE 将可见属性写为 TEXT' },
  { topic: 'ATTRIB invisible (flag 0x01)', status: 'D', display: '不显示', explode: '跳过', reference: '属性标志 0x01 在两路均检查' },
  { topic: 'XREF INSERT', status: 'D', display: '可显示参照', explode: '拒绝 XrefNotAllowed', reference: 'EXPLODE 拒绝外部参照块' },
  { topic: 'XCLIP / clip_boundary', status: 'P', display: 'JSON 盖戳裁剪（显示）', explode: '不 bake；子实体完整范围 + 命令行提示', reference: '显示记录的 clip_boundary；EXPLODE 只提示' },
  { topic: 'POLYLINE bulge → Arc', status: 'D', display: '弧段渲染', explode: 'bulge→Arc 实体', reference: '多段线按段分解，bulge 段成 Arc' },
];

export const EXPLODE_DOCUMENT = '文档: .kernel-maturity/EXPLODE_DISPLAY_MATRIX.md';
