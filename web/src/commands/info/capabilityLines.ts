// What the product does and does not do, in eleven lines (LIMITATIONS).

export const CAPABILITY_LINES: readonly string[] = [
  '═══ Quillmar 能力与限制（H.3）═══',
  '定位: 日常二维绘图与出图工具，不是完整的专业 CAD 套件。',
  '能做: 画改图/标注/图层/布局、DXF 交换、PDF/SVG 出图预览。',
  '不做: 全版本 DWG（引擎自带读取器只读 AC1015 子集）、PC3/CTB/STB、REFEDIT、完整 LISP、三维、路径与关联阵列、动态块拉伸与翻转。',
  'DWG: AC1015 子集；请另存 R2000 DXF 以提高兼容。SAVE 默认 DXF AC1027。',
  '打印: 无 PC3/CTB；PAGESETUP+PLOT 预览/PDF/SVG。',
  'XREF: ATTACH/OVERLAY/DETACH/LIST/BIND 可用；浏览器 RELOAD 仅恢复 Loaded；嵌套深度上限见 XREFNEST / XREFMATRIX。',
  'EXPLODE: 与显示路径对齐（变换/ByBlock/隐藏层/dynvis）；XCLIP 不 bake — 见 EXPLODEMATRIX。',
  '夹点: 多选时只编辑命中对象（非联合拉伸/非拒绝）— 见 GRIPINFO。',
  'SPLINEDIT: 支持移点/增删/阶数；Close/Fit/Join 等未实现会 Error — 见 SPLINEDITMATRIX。',
  '文档: .kernel-maturity/PRODUCT_LIMITATIONS.md',
];
