// What a grip drag does while several entities are selected (GRIPINFO).

export const GRIP_POLICY = {
  id: 'hit-only',
  title: '多选夹点策略（D.4）',
  onHit: '多选夹点：仅编辑命中对象（其余保持选中）',
  summary: '多选时拖拽某个夹点 → 只修改该夹点所属实体；其余选中对象保持选中但不一起拉伸。',
  rejected: ['拒绝：多选时禁用夹点 — 不采用（影响改图效率）', '拒绝：一次拖拽联合拉伸全部选中对象 — 不采用（易误改）'],
  modesHint: '单实体：拖拽=Stretch；Ctrl+点击夹点循环 Move/Rotate/Scale/Mirror。',
  document: '文档: .kernel-maturity/MULTI_GRIP_POLICY.md',
} as const;
