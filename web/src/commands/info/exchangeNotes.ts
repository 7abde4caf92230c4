// The one-line notes printed before a file, plot or explode command runs, and
// the note after an external-reference reload.

export type ExchangeNoteKind = 'OPEN' | 'IMPORT' | 'SAVE' | 'SAVEAS' | 'PLOT' | 'PAGESETUP' | 'EXPLODE';

export const EXCHANGE_NOTES: Readonly<Record<ExchangeNoteKind, string>> = {
  OPEN: '交换提示: 打开 DXF/DWG（DWG=AC1015 子集）。不支持的版本/实体会失败或静默跳过 — 详见 LIMITATIONS / DWGIMPORT。',
  IMPORT: 'IMPORT 限制: DXF 优先；DWG 为 AC1015 子集。矩阵见 DWGIMPORT / LIMITATIONS。',
  SAVE: '保存提示: SAVE 只写出 DXF R2013（AC1027），不写任何 DWG 版本；复杂实体往返后可能丢失细节。',
  SAVEAS: '另存提示: SAVEAS 写出 DXF R2013（AC1027）。交换首选 DXF；DWG 请先另存为 R2000 再导入。',
  PLOT: '打印限制: 无绘图仪配置文件（PC3）与 CTB/STB 打印样式表；只有纸张、比例、区域，以及预览、PDF 与 SVG 输出。',
  PAGESETUP: '页面设置限制: 无绘图仪配置文件（PC3）与 CTB/STB 打印样式表；只设纸张、方向、比例、区域与偏移，输出见 PLOT 预览/PDF/SVG。',
  EXPLODE: '诚实: XCLIP/clip_boundary 仅作用于显示；EXPLODE 不 bake 裁剪，子实体保留完整定义范围。详见 EXPLODEMATRIX。',
};

/** After a successful XREF RELOAD and in the external-reference behaviour matrix. */
export const XREF_RELOAD_NOTE =
  '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。';
