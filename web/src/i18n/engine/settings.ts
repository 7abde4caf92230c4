// English of the settings and view commands' prompts and messages (-LAYER,
// PURGE, LTSCALE, UCS, PLAN, VPOINT, the viewport command), keyed by the
// engine's Chinese text; "{}" marks a value.
export const SETTINGS_TRANSLATIONS: Readonly<Record<string, string>> = {
  // -LAYER
  '图层列表:': 'Layer list:',
  '输入选项 [新建(N)/置为当前(S)/建立(M)/开(ON)/关(OFF)/冻结(F)/解冻(T)/锁定(LO)/解锁(U)/颜色(C)/线型(LT)/列表(?)/退出(X)]:':
    'Enter an option [New(N)/Set(S)/Make(M)/ON/OFF/Freeze(F)/Thaw(T)/LOck(LO)/Unlock(U)/Color(C)/LType(LT)/List(?)/eXit(X)]:',
  '输入图层名:': 'Enter layer name:',
  '输入颜色 ACI (1-255) 或 BYLAYER:': 'Enter color ACI (1-255) or BYLAYER:',
  '输入线型名 (Continuous/Dashed/…/BYLAYER):': 'Enter linetype name (Continuous/Dashed/…/BYLAYER):',
  '无待处理选项': 'No option pending',
  '缺少图层名': 'The layer name is missing',
  '已新建图层: {}': 'Layer created: {}',
  '图层名不能为空': 'The layer name cannot be empty',
  '已创建并置为当前层: {}': 'Created and made current: {}',
  '图层不存在: {}': 'No such layer: {}',
  '当前层 = {}': 'Current layer = {}',
  '已打开: {}': 'Turned on: {}',
  '不能关闭图层 0 或当前层': 'Layer 0 and the current layer cannot be turned off',
  '已关闭: {}': 'Turned off: {}',
  '不能冻结图层 0 或当前层': 'Layer 0 and the current layer cannot be frozen',
  '已冻结: {}': 'Frozen: {}',
  '已解冻: {}': 'Thawed: {}',
  '已锁定: {}': 'Locked: {}',
  '已解锁: {}': 'Unlocked: {}',
  'ACI 须为 1–255': 'ACI must be 1–255',
  '无效颜色': 'Invalid color',
  '图层 {} 颜色 = {}': 'Layer {} color = {}',
  '图层 {} 线型 = {}': 'Layer {} linetype = {}',

  // PURGE, LTSCALE
  '输入要清理的名称 [图层(L)/文字样式(T)/块定义(B)/全部(A)] <全部>: ':
    'Enter names to purge [Layers(L)/Text styles(T)/Blocks(B)/All(A)] <All>: ',
  '未知选项: {}': 'Unknown option: {}',
  '输入新线型比例 <当前: {}>: ': 'Enter new linetype scale <current: {}>: ',
  'LTSCALE 值必须大于 0': 'LTSCALE must be greater than 0',

  // the viewport command
  '选择视口或输入视口名称: ': 'Select a viewport or enter its name: ',
  '输入 XP 比例 (如 1=100XP): ': 'Enter XP scale (e.g. 1=100XP): ',
  '锁定视口 [On/Off] <Off>: ': 'Lock viewport [On/Off] <Off>: ',
  '未找到视口，请重新选择': 'No viewport found, select again',
  '未选择视口': 'No viewport selected',
  '请输入 On 或 Off': 'Enter On or Off',

  // UCS, PLAN, VPOINT
  '输入选项 [W(世界)/O(原点)/3(三点)] <W>:': 'Enter an option [W(World)/O(Origin)/3(3 points)] <W>:',
  '指定新原点:': 'Specify new origin:',
  '指定 X 轴正向上的点:': 'Specify point on positive X axis:',
  '指定 XY 平面上的点:': 'Specify point on the XY plane:',
  '无效选项，请输入 W/O/3': 'Invalid option, enter W/O/3',
  '缺少原点': 'The origin is missing',
  '缺少 X 点': 'The X point is missing',
  '输入选项 [当前 UCS(C)/世界坐标系(W)/命名 UCS(N)] <当前: {}>:': 'Enter an option [Current UCS(C)/World(W)/Named UCS(N)] <current: {}>:',
  '请直接输入 UCS 名称': 'Enter the UCS name directly',
  '未找到 UCS: {}': 'UCS not found: {}',
  '指定观察点或 [旋转(R)] <当前: {}>:': 'Specify a view point or [Rotate(R)] <current: {}>:',
  '旋转(R)': 'Rotate(R)',
  '指定方位角 <{}>:': 'Specify angle in XY plane <{}>:',
  '指定仰角 <{}>:': 'Specify angle from XY plane <{}>:',
  '观察向量不能为零': 'The view direction cannot be zero',
  '无效角度，请输入数字 (度)': 'Invalid angle, enter a number (degrees)',
  '无效输入，请输入 x,y,z 坐标或 [Rotate]': 'Invalid input, enter x,y,z coordinates or [Rotate]',
};
