// Which SPLINEDIT options work (SPLINEDITMATRIX).
import type { Status } from './statusGlyphs';

export interface SplineditRow {
  readonly option: string;
  readonly status: Status;
  readonly detail: string;
}

export const SPLINEDIT_TITLE = '═══ SPLINEDIT 选项矩阵（D.5）═══';
export const SPLINEDIT_LEGEND = '说明: D=可用, P=部分, X=未实现（选中即 Error，不静默）';

export const SPLINEDIT_ROWS: readonly SplineditRow[] = [
  { option: '选样条 / 移控制点', status: 'D', detail: '点击选择 → 点选控制点 → 指定新位置' },
  { option: 'A 添加', status: 'P', detail: '进入加点；交互路径偏最小' },
  { option: 'D 删除', status: 'D', detail: '先选控制点再 D' },
  { option: 'O 阶数', status: 'D', detail: 'O2–O6，如 O3' },
  { option: 'X 退出', status: 'D', detail: '结束命令' },
  { option: 'C 闭合', status: 'X', detail: 'Error：尚未实现' },
  { option: 'F 拟合', status: 'X', detail: 'Error：尚未实现' },
  { option: 'J 合并', status: 'X', detail: 'Error：尚未实现' },
  { option: 'P 转多段线', status: 'X', detail: 'Error：尚未实现' },
  { option: 'R 反转', status: 'X', detail: 'Error：尚未实现' },
  { option: 'U/K/T/W/E', status: 'X', detail: 'Undo/Knot/Tangent/Weight/EditVertex — Error' },
];

export const SPLINEDIT_DOCUMENT = '文档: .kernel-maturity/SPLINEDIT_OPTION_MATRIX.md';
