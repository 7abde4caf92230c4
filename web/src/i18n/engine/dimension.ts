// English of the dimension and leader commands' prompts, option labels and
// messages, keyed by the engine's Chinese text; "{}" marks a value.
export const DIMENSION_TRANSLATIONS: Readonly<Record<string, string>> = {
  // linear, aligned, baseline, continued, ordinate
  '指定第一条尺寸界线的起点': 'Specify first extension line origin',
  '指定第二条尺寸界线的起点': 'Specify second extension line origin',
  '指定尺寸线位置': 'Specify dimension line location',
  '指定基线起点': 'Specify baseline origin',
  '指定标注文字位置': 'Specify dimension text location',
  '指定上一标注终点': 'Specify end point of the previous dimension',
  '指定特征点': 'Specify feature location',
  '指定引线端点 (X=沿X轴 / Y=沿Y轴)': 'Specify leader end point (X = along X / Y = along Y)',

  // angular, arc length, radius, diameter, jogged
  '指定第一条边的端点': 'Specify end point of the first side',
  '指定第二条边的端点': 'Specify end point of the second side',
  '指定标注弧线位置': 'Specify dimension arc location',
  '选择圆弧或指定圆心': 'Select an arc or specify the center',
  '指定半径': 'Specify radius',
  '指定起始角度': 'Specify start angle',
  '指定终止角度': 'Specify end angle',
  '指定圆周上的点（确定半径）': 'Specify a point on the circle (sets the radius)',
  '指定圆周上的点（确定直径）': 'Specify a point on the circle (sets the diameter)',
  '指定标注引线位置': 'Specify dimension leader location',
  '指定折弯角度': 'Specify jog angle',
  '指定折弯距离': 'Specify jog distance',

  // leaders, tolerance, quick dimension
  '指定引线箭头位置': 'Specify leader arrowhead location',
  '指定引线下一点或 [右键结束引线]': 'Specify next leader point or [right-click to end the leader]',
  '键入文字内容或点击文字落点': 'Type the text or click where it goes',
  '输入公差规范 (特征;公差;基准)，如 ⊥;0.05;A': 'Enter the tolerance (symbol;tolerance;datum), e.g. ⊥;0.05;A',
  '指定插入点': 'Specify insertion point',
  '选择对象进行快速标注 (已选 {})，右键结束: ': 'Select objects to dimension (quick) ({} selected), right-click to end: ',
  '指定偏移位置: ': 'Specify offset location: ',
  '未命中线段': 'No line there',
  '未能创建标注': 'The dimension could not be made',

  // DIMEDIT, DIMOVERRIDE, editing one dimension
  '输入标注编辑选项 [默认(H)/新建(N)/旋转(R)/倾斜(O)/移动(M)]:': 'Enter dimension edit option [Home(H)/New(N)/Rotate(R)/Oblique(O)/Move(M)]:',
  '默认(H)': 'Home(H)',
  '新建(N)': 'New(N)',
  '倾斜(O)': 'Oblique(O)',
  '移动(M)': 'Move(M)',
  '默认': 'Home',
  '旋转': 'Rotate',
  '倾斜': 'Oblique',
  '移动': 'Move',
  '选择标注对象:': 'Select dimension:',
  '输入新标注文字:': 'Enter new dimension text:',
  '指定角度(度):': 'Specify angle (degrees):',
  '指定文字新位置:': 'Specify new text location:',
  '请输入角度': 'Enter an angle',
  '未找到标注': 'No dimension found',
  '未选择标注': 'No dimension selected',
  '选择要覆盖的标注': 'Select the dimension to override',
  '输入覆盖项 VAR=值（如 DIMTXT=3.5），输入 C 清除全部覆盖': 'Enter an override VAR=value (e.g. DIMTXT=3.5), or C to clear all overrides',
  '无效的覆盖项': 'Invalid override',
};
