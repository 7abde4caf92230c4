// English texts of the page, keyed by the exact Chinese source text. Keys are
// whole messages and labels, and also the literal pieces of texts built with
// inserted values (with their blanks, line breaks and punctuation), so that a
// template translates piece by piece. A text without an entry stays Chinese.
export const TRANSLATIONS: Readonly<Record<string, string>> = {
  // start-up and the drawing area
  'Quillmar 引擎就绪。输入命令或点击工具栏开始绘图。':
    'Quillmar engine ready. Type a command or click the toolbar to start drawing.',
  '正在加载 CAD 引擎…': 'Loading the CAD engine…',
  '引擎加载失败：': 'Engine failed to load: ',
  '渲染后端: WebGL 不可用，已回退 Canvas2D': 'Render back-end: WebGL unavailable, using Canvas2D',
  '渲染后端: WebGL 上下文丢失，已自动回退 Canvas2D': 'Render back-end: WebGL context lost, switched to Canvas2D',
  '已恢复 ': 'Restored ',
  ' 条自定义别名': ' custom aliases',
  '已选择: ': 'Selected: ',

  // drawing aids
  '关': 'Off',
  '开': 'On',
  '对象捕捉': 'Object Snap',
  '栅格': 'Grid',
  '正交': 'Ortho',
  '捕捉': 'Snap',
  '极轴追踪': 'Polar Tracking',
  '对象追踪 ': 'Object Tracking ',
  '动态输入 ': 'Dynamic Input ',
  '坐标显示：状态栏实时更新': 'Coordinates: updated live in the status bar',
  '等轴测：暂未实现': 'Isometric: not implemented yet',

  // command line
  '命令:': 'Command:',
  '命令: ': 'Command: ',
  '输入命令或别名 (如 LINE, L, CIRCLE, C)...': 'Type a command or alias (e.g. LINE, L, CIRCLE, C)...',
  '键入数值（半径/角度）…': 'Type a value (radius/angle)…',
  '未知命令: ': 'Unknown command: ',
  '（输入 HELP 查看帮助）': '(type HELP for help)',
  '未知子命令: ': 'Unknown subcommand: ',
  '输入 Y 确认，或按 ESC 取消': 'Type Y to confirm, or press ESC to cancel',
  '(无命令历史)': '(no command history)',
  '视口列表:\n': 'Viewport list:\n',
  '\n  偏移: ': '\n  Offset: ',
  ' 个图层': ' layers',

  // canvas input
  'DIST: 指定第一点: ': 'DIST: Specify first point: ',
  'DIST: 指定第二点: ': 'DIST: Specify second point: ',
  'ID: 指定点: ': 'ID: Specify point: ',
  '距离 ': 'Distance ',
  'PICKFIRST=0：请先启动命令再选择': 'PICKFIRST=0: start a command before selecting',
  '命令已取消': 'Command cancelled',
  '已清除选择': 'Selection cleared',
  '重复命令 ': 'Repeat command ',
  '选择 ': 'Selected ',
  ' 个对象': ' objects',
  ' (交叉)': ' (crossing)',
  ' (窗口)': ' (window)',
  '窗口缩放': 'Zoom window',
  '夹点': 'Grip ',
  '编辑': 'edit',
  '完成': ' done',
  '夹点模式: ': 'Grip mode: ',
  '（继续 Ctrl+点击 切换）': ' (Ctrl+click again to switch)',
  '夹点编辑: 拖拽=Stretch, Ctrl+点击切换模式: ': 'Grip edit: drag=Stretch, Ctrl+click switches mode: ',
  '附近无捕捉点': 'No snap points nearby',
  '捕捉 ': 'Snap ',
  '确认': 'Confirm',
  '取消': 'Cancel',
  '临时捕捉: ': 'Temporary snap: ',
  '中点 (Midpoint)': 'Midpoint',
  '圆心 (Center)': 'Center',
  '垂足 (Perpendicular)': 'Perpendicular',
  '切点 (Tangent)': 'Tangent',
  '交点 (Intersection)': 'Intersection',
  '插入点 (Insertion)': 'Insertion',
  '延长点 (Extension)': 'Extension',

  // menus, dialogs and panels
  '文件(F)': 'File',
  '标注样式(D)…': 'Dimension Styles…',
  '关于 Quillmar': 'About Quillmar',
  '确定': 'OK',
  '随图层': 'ByLayer',
  'ISO-25（ISO 公制）': 'ISO-25 (ISO metric)',
  '端点 (Endpoint)': 'Endpoint',
  'X 退出': 'X eXit',
  '多选夹点：仅编辑命中对象（其余保持选中）': 'Multi-grip: only the hit object is edited (others stay selected)',
  '说明: D=可用, P=部分/受限, X=不做': 'Legend: D=available, P=partial/limited, X=not doing',
};

/** Consulted before the main table; empty unless a build needs to correct an entry. */
export const OVERRIDES: Readonly<Record<string, string>> = {};
