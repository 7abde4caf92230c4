// English texts of the information tables, the exchange notes, write-block
// and the external-reference commands, keyed like the main table (which
// takes them in). Glyphs, status letters and the document lines have no
// entries: they are shown as written in both languages.
export const INFORMATION_TRANSLATIONS: Readonly<Record<string, string>> = {
  // capability lines
  '═══ Quillmar 能力与限制（H.3）═══': '═══ Quillmar capabilities and limits (H.3) ═══',
  '定位: 日常二维绘图与出图工具，不是完整的专业 CAD 套件。':
    'Scope: an everyday 2D drafting and plotting tool, not a complete professional CAD suite.',
  '能做: 画改图/标注/图层/布局、DXF 交换、PDF/SVG 出图预览。':
    'Does: drawing and editing, dimensions, layers, layouts, DXF exchange, PDF/SVG plot preview.',
  '不做: 全版本 DWG（引擎自带读取器只读 AC1015 子集）、PC3/CTB/STB、REFEDIT、完整 LISP、三维、路径与关联阵列、动态块拉伸与翻转。':
    "Does not: DWG of every version (the engine's own reader reads the AC1015 subset only), PC3/CTB/STB, REFEDIT, full LISP, 3D, path and associative arrays, dynamic-block stretch and flip.",
  'DWG: AC1015 子集；请另存 R2000 DXF 以提高兼容。SAVE 默认 DXF AC1027。':
    'DWG: AC1015 subset; save as R2000 DXF for better compatibility. SAVE writes DXF AC1027 by default.',
  '打印: 无 PC3/CTB；PAGESETUP+PLOT 预览/PDF/SVG。': 'Plot: no PC3/CTB; PAGESETUP+PLOT preview/PDF/SVG.',
  'XREF: ATTACH/OVERLAY/DETACH/LIST/BIND 可用；浏览器 RELOAD 仅恢复 Loaded；嵌套深度上限见 XREFNEST / XREFMATRIX。':
    'XREF: ATTACH/OVERLAY/DETACH/LIST/BIND available; in the browser RELOAD only restores Loaded; nesting depth limit in XREFNEST / XREFMATRIX.',
  'EXPLODE: 与显示路径对齐（变换/ByBlock/隐藏层/dynvis）；XCLIP 不 bake — 见 EXPLODEMATRIX。':
    'EXPLODE: aligned with the display path (transform/ByBlock/hidden layers/dynvis); XCLIP is not baked — see EXPLODEMATRIX.',
  '夹点: 多选时只编辑命中对象（非联合拉伸/非拒绝）— 见 GRIPINFO。':
    'Grips: with several selected only the hit object is edited (no joint stretch, no refusal) — see GRIPINFO.',
  'SPLINEDIT: 支持移点/增删/阶数；Close/Fit/Join 等未实现会 Error — 见 SPLINEDITMATRIX。':
    'SPLINEDIT: move/add/delete points and degree supported; Close/Fit/Join and others are not implemented and give an Error — see SPLINEDITMATRIX.',

  // exchange notes
  '交换提示: 打开 DXF/DWG（DWG=AC1015 子集）。不支持的版本/实体会失败或静默跳过 — 详见 LIMITATIONS / DWGIMPORT。':
    'Exchange note: opens DXF/DWG (DWG = AC1015 subset). Unsupported versions/entities fail or are skipped silently — see LIMITATIONS / DWGIMPORT.',
  'IMPORT 限制: DXF 优先；DWG 为 AC1015 子集。矩阵见 DWGIMPORT / LIMITATIONS。':
    'IMPORT limits: DXF preferred; DWG is the AC1015 subset. Matrix in DWGIMPORT / LIMITATIONS.',
  '保存提示: SAVE 只写出 DXF R2013（AC1027），不写任何 DWG 版本；复杂实体往返后可能丢失细节。':
    'Save note: SAVE writes DXF R2013 (AC1027) only, no DWG version; complex entities may lose detail on a round trip.',
  '另存提示: SAVEAS 写出 DXF R2013（AC1027）。交换首选 DXF；DWG 请先另存为 R2000 再导入。':
    'Save-as note: SAVEAS writes DXF R2013 (AC1027). DXF is the preferred exchange format; save a DWG as R2000 before importing it.',
  '打印限制: 无绘图仪配置文件（PC3）与 CTB/STB 打印样式表；只有纸张、比例、区域，以及预览、PDF 与 SVG 输出。':
    'Plot limits: no plotter configuration files (PC3) and no CTB/STB plot style tables; paper, scale and area only, with preview, PDF and SVG output.',
  '页面设置限制: 无绘图仪配置文件（PC3）与 CTB/STB 打印样式表；只设纸张、方向、比例、区域与偏移，输出见 PLOT 预览/PDF/SVG。':
    'Page setup limits: no plotter configuration files (PC3) and no CTB/STB plot style tables; sets paper, orientation, scale, area and offset only, output through PLOT preview/PDF/SVG.',
  '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。':
    'Browser limit: RELOAD only sets the state back to Loaded and does not parse the DXF/DWG on disk or network again; re-reading by the desktop host is a separate matter. See XREFMATRIX.',

  // DWG import matrix
  '═══ DWG 导入支持矩阵（诚实标注）═══': '═══ DWG import support matrix (honest labels) ═══',
  '版本支持': 'Versions',
  'AC1015（R2000）子集；AC1014 部分；AC1013、AC1018 及更新版本只读文件头':
    'AC1015 (R2000) subset; AC1014 in part; AC1013, AC1018 and later only as far as the header',
  'LINE/CIRCLE/ARC/TEXT/DIM 基础支持': 'LINE/CIRCLE/ARC/TEXT/DIM basic support',
  '块参照': 'Block references',
  'INSERT 基础支持': 'INSERT basic support',
  '基础图层信息': 'Basic layer information',
  '复杂实体': 'Complex entities',
  'SPLINE/HATCH/3D 不支持': 'SPLINE/HATCH/3D not supported',
  '嵌套加载上限 16；浏览器 ATTACH 不展开 — 见 XREFNEST': 'Nested loading limited to 16; browser ATTACH does not expand — see XREFNEST',
  'Web 原生': 'Web native',
  'WASM 接线未完成（见 GAP.DWG.1）': 'WASM wiring not finished (see GAP.DWG.1)',
  '说明: P=部分支持, X=不支持, D=完整支持': 'Legend: P=partial support, X=not supported, D=full support',
  '桌面端: 由引擎自带的 DWG 读取器读取（AC1015 子集）': "Desktop: read by the engine's own DWG reader (AC1015 subset)",
  'Web 端需 WASM 接线（GAP.DWG.1 待实现）': 'The web version needs WASM wiring (GAP.DWG.1 to be done)',

  // external-reference behaviour matrix
  '═══ XREF 行为矩阵（C.1 · 诚实标注）═══': '═══ XREF behaviour matrix (C.1 · honest labels) ═══',
  '登记 name=path，状态 Loaded；嵌套参照不展开': 'Registers name=path, state Loaded; nested references are not expanded',
  '路径为逻辑字符串；不保证可读真实文件': 'The path is a logical string; reading a real file is not guaranteed',
  '同 ATTACH，标记 overlay（不加载嵌套）': 'As ATTACH, marked overlay (nested references not loaded)',
  'overlay 为明示的缩减子集：只登记，不拉嵌套': 'Overlay is a stated, reduced subset: it registers only and never pulls nested references',
  '列出已附加参照 name/path/state': 'Lists attached references name/path/state',
  '前端 + WASM 记录表': 'Front end + WASM record table',
  '按名移除记录；失败时明示未找到': 'Removes the record by name; a failure says it was not found',
  '可观察失败信息': 'Failure messages are visible',
  '按名或全部：state→Loaded；缺名失败': 'By name or all: state→Loaded; a missing name fails',
  'state→Unloaded（几何可隐藏）': 'state→Unloaded (geometry may be hidden)',
  '不删除登记': 'The registration is kept',
  '绑定为本地块定义': 'Binds as a local block definition',
  '依赖已登记的定义；背后无完整的外部 DWG 库': 'Depends on registered definitions; no full outside DWG library behind it',
  '嵌套深度': 'Nesting depth',
  '内核嵌套加载最多 16 层，超过即失败': "The engine's nested loading stops at 16 levels and fails beyond",
  '浏览器 ATTACH 仅登记、不展开子参照；OVERLAY 永不拉嵌套 — 见 XREFNEST':
    'Browser ATTACH only registers and does not expand child references; OVERLAY never pulls nested ones — see XREFNEST',
  '无在位编辑外部参照': 'No in-place editing of external references',
  '见 PRODUCT_LIMITATIONS / PX': 'See PRODUCT_LIMITATIONS / PX',
  '嵌套深度摘要: 允许 0..=16；超限 Error — 详询 XREFNEST / XREF_NEST_DEPTH_POLICY.md':
    'Nesting depth summary: 0..=16 allowed; beyond is an Error — see XREFNEST / XREF_NEST_DEPTH_POLICY.md',

  // nesting-depth policy
  'XREF 嵌套深度策略（C.4）': 'XREF nesting depth policy (C.4)',
  '上限: 16（允许 depth 0..=16；max-depth-16）': 'Limit: 16 (depth 0..=16 allowed; max-depth-16)',
  '策略: ': 'Policy: ',
  '内核允许 depth 0..=16；depth>16 固定 Error。浏览器产品路径不展开嵌套；OVERLAY 跳过子参照。':
    'The engine allows depth 0..=16; depth>16 is always an Error. The browser product path does not expand nesting; OVERLAY skips child references.',
  '超限示例: ': 'Over-limit example: ',
  'XREF 嵌套深度超限（当前 ': 'XREF nesting depth over the limit (current ',
  '，上限 16）— 见 XREFNEST / XREFMATRIX': ', limit 16) — see XREFNEST / XREFMATRIX',
  '浏览器: ': 'Browser: ',
  '浏览器 ATTACH/RELOAD 不调用 load_nested；深度策略在内核嵌套加载路径生效。':
    "Browser ATTACH/RELOAD do not call load_nested; the depth policy applies on the engine's nested loading path.",
  '不做: ': 'Not doing: ',
  '无上限的嵌套深度': 'Nesting depth without a limit',
  '借助外部 DWG 库完整读取嵌套参照': 'Full reading of nested references through an outside DWG library',

  // EXPLODE matrix
  '═══ EXPLODE ↔ 显示语义对照（D.3）═══': '═══ EXPLODE ↔ display semantics (D.3) ═══',
  '说明: D=对齐, P=部分/诚实差异, X=不做': 'Legend: D=aligned, P=partial/stated difference, X=not doing',
  '   显示: ': '   Display: ',
  '   分解: ': '   Explode: ',
  '   证据: ': '   Evidence: ',
  'INSERT 变换 T·R·S·T(-base)': 'INSERT transform T·R·S·T(-base)',
  '展开时应用组合矩阵': 'The combined matrix is applied on expansion',
  '同矩阵写入子实体': 'The same matrix is written into the children',
  '块放置矩阵由显示展开与 EXPLODE 共用': 'One block placement matrix serves the display expansion and EXPLODE',
  '图层 0 → INSERT 图层': 'Layer 0 → INSERT layer',
  '子实体层 0 继承 INSERT 层': "Children on layer 0 inherit the INSERT's layer",
  '同 inherit': 'Same inherit',
  '块放置的属性继承规则（两路共用）': "Block placement's property inheritance rules (shared by both paths)",
  'ByBlock / ACI0 颜色': 'ByBlock / ACI0 colour',
  '继承 INSERT 色': "Inherits the INSERT's colour",
  '不可见 / 冻结层子实体': 'Invisible children / children on frozen layers',
  '跳过 (entity_hidden)': 'Skipped (entity_hidden)',
  '跳过 (entity_hidden_like_display)': 'Skipped (entity_hidden_like_display)',
  'EXPLODE 采用与显示相同的隐藏判定': 'EXPLODE uses the same hidden test as the display',
  '动态块 visibility': 'Dynamic block visibility',
  '按当前可见状态过滤': 'Filtered by the current visibility state',
  '同 dynvis 过滤': 'Same dynvis filter',
  '动态块当前可见状态，显示与 EXPLODE 同一过滤': "The dynamic block's current visibility state, one filter for display and EXPLODE",
  'ATTRIB（可见）': 'ATTRIB (visible)',
  '显示属性文字': 'Attribute text shown',
  '变为 TEXT': 'Becomes TEXT',
  'EXPLODE 将可见属性写为 TEXT': 'EXPLODE writes visible attributes as TEXT',
  '不显示': 'Not shown',
  '跳过': 'Skipped',
  '属性标志 0x01 在两路均检查': 'Attribute flag 0x01 is checked on both paths',
  '可显示参照': 'The reference can be shown',
  '拒绝 XrefNotAllowed': 'Refused XrefNotAllowed',
  'EXPLODE 拒绝外部参照块': 'EXPLODE refuses external-reference blocks',
  'JSON 盖戳裁剪（显示）': 'Clip stamped in the JSON (display)',
  '不 bake；子实体完整范围 + 命令行提示': 'Not baked; children keep their full extent + a command-line note',
  '显示记录的 clip_boundary；EXPLODE 只提示': "The display record's clip_boundary; EXPLODE only notes it",
  '弧段渲染': 'Arc segments drawn',
  'bulge→Arc 实体': 'bulge→Arc entities',
  '多段线按段分解，bulge 段成 Arc': 'Polylines explode segment by segment, bulge segments become Arcs',

  // multi-grip policy
  '多选夹点策略（D.4）': 'Multi-grip policy (D.4)',
  '选定: ': 'Chosen: ',
  '回显: ': 'Echo: ',
  '多选时拖拽某个夹点 → 只修改该夹点所属实体；其余选中对象保持选中但不一起拉伸。':
    'Dragging a grip with several selected → only the entity owning that grip changes; the other selected objects stay selected but are not stretched with it.',
  '拒绝：多选时禁用夹点 — 不采用（影响改图效率）': 'Rejected: disabling grips when several are selected — not adopted (slows editing)',
  '拒绝：一次拖拽联合拉伸全部选中对象 — 不采用（易误改）': 'Rejected: one drag stretching all selected objects together — not adopted (error-prone)',
  '单实体：拖拽=Stretch；Ctrl+点击夹点循环 Move/Rotate/Scale/Mirror。':
    'Single entity: drag=Stretch; Ctrl+click a grip to cycle Move/Rotate/Scale/Mirror.',

  // SPLINEDIT matrix
  '═══ SPLINEDIT 选项矩阵（D.5）═══': '═══ SPLINEDIT option matrix (D.5) ═══',
  '说明: D=可用, P=部分, X=未实现（选中即 Error，不静默）': 'Legend: D=available, P=partial, X=not implemented (choosing it gives an Error, never silence)',
  '选样条 / 移控制点': 'Pick spline / move control point',
  '点击选择 → 点选控制点 → 指定新位置': 'Click to select → pick a control point → give the new position',
  'A 添加': 'A Add',
  '进入加点；交互路径偏最小': 'Enters adding points; the interaction is minimal',
  'D 删除': 'D Delete',
  '先选控制点再 D': 'Pick the control point first, then D',
  'O 阶数': 'O Order',
  'O2–O6，如 O3': 'O2–O6, e.g. O3',
  '结束命令': 'Ends the command',
  'C 闭合': 'C Close',
  'Error：尚未实现': 'Error: not implemented yet',
  'F 拟合': 'F Fit',
  'J 合并': 'J Join',
  'P 转多段线': 'P to Polyline',
  'R 反转': 'R Reverse',

  // write-block
  'Usage: 先选择对象后 WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]':
    'Usage: select objects, then WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]',
  'WBLOCK NAME=: 请先选择要写入块定义的对象': 'WBLOCK NAME=: select the objects for the block definition first',
  '注册块失败: ': 'Registering the block failed: ',
  '已注册块定义: ': 'Block definition registered: ',
  '写块失败: ': 'Write block failed: ',
  '已写出块 ': 'Wrote block ',
  '已写出 ': 'Wrote ',
  ' 个对象 → ': ' objects → ',
  '并注册块 ': 'and registered block ',

  // external references
  'XREF 面板已显示': 'XREF panel shown',
  'XREF 面板未初始化': 'XREF panel not initialised',
  'Usage: XREF NESTPROBE [depth]  （非负整数；默认 17）': 'Usage: XREF NESTPROBE [depth]  (a non-negative integer; default 17)',
  'XREF NESTPROBE: 深度 ': 'XREF NESTPROBE: depth ',
  ' ≤ 上限 16（未超限；内核在 depth>16 时报错，试 17）': ' ≤ limit 16 (within the limit; the engine fails at depth>16, try 17)',
  '无外部参照': 'No external references',
  '已附加 ': 'Attached ',
  ' 个外部参照:': ' external references:',
  'XREF RELOAD 失败: ': 'XREF RELOAD failed: ',
  '未找到 ': 'Not found: ',
  '全部': 'all',
  '（无参照）': '(no references)',
  ' → 块 ': ' → block ',
  ' [overlay，不加载嵌套]': ' [overlay, nested references not loaded]',
  'XREF DETACH 失败: ': 'XREF DETACH failed: ',
};
