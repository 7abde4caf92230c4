// The external-reference nesting-depth policy (XREFNEST, XREF NEST).

export const XREF_NEST_POLICY = {
  id: 'max-depth-16',
  title: 'XREF 嵌套深度策略（C.4）',
  maxDepth: 16,
  firstOverLimit: 17,
  limitLine: '上限: 16（允许 depth 0..=16；max-depth-16）',
  summary: '内核允许 depth 0..=16；depth>16 固定 Error。浏览器产品路径不展开嵌套；OVERLAY 跳过子参照。',
  browserNote: '浏览器 ATTACH/RELOAD 不调用 load_nested；深度策略在内核嵌套加载路径生效。',
  nonGoals: ['无上限的嵌套深度', 'REFEDIT', '借助外部 DWG 库完整读取嵌套参照'],
  document: '文档: .kernel-maturity/XREF_NEST_DEPTH_POLICY.md',
} as const;
