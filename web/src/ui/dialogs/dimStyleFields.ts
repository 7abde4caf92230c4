// What the dimension style dialog edits: its fields (each one system
// variable), the presets it applies and the defaults it restores.

export interface NumberField {
  readonly kind: 'number';
  readonly label: string;
  readonly variable: string;
  readonly min: number;
  readonly max: number;
  readonly step: number;
  readonly tooltip?: string;
}

export interface ColorField {
  readonly kind: 'color';
  readonly label: string;
  readonly variable: string;
}

export type DimField = NumberField | ColorField;

const num = (label: string, variable: string, min: number, max: number, step: number, tooltip?: string): NumberField => ({
  kind: 'number',
  label,
  variable,
  min,
  max,
  step,
  ...(tooltip === undefined ? {} : { tooltip }),
});

export const DIMENSION_FIELDS: readonly DimField[] = [
  num('全局比例', 'DIMSCALE', 0.1, 100, 0.1, '所有标注尺寸的缩放因子'),
  num('文字高度', 'DIMTXT', 0.5, 50, 0.5),
  num('箭头大小', 'DIMASZ', 0.5, 20, 0.5),
  num('界线起点偏移', 'DIMEXO', 0, 20, 0.125),
  num('界线超出长度', 'DIMEXE', 0, 20, 0.125),
  num('精度（小数位）', 'DIMDEC', 0, 8, 1),
  num('启用公差', 'DIMTOL', 0, 1, 1, '0=关 1=开（对称/极限公差）'),
  num('公差上限 (+)', 'DIMTP', 0, 100, 0.01),
  num('公差下限 (-)', 'DIMTM', -100, 100, 0.01),
  num('公差文字比例', 'DIMTFAC', 0.1, 10, 0.05),
  { kind: 'color', label: '尺寸线颜色', variable: 'DIMCLRD' },
  { kind: 'color', label: '界线颜色', variable: 'DIMCLRE' },
  { kind: 'color', label: '文字颜色', variable: 'DIMCLRT' },
];

export const TEXT_SIZE_FIELD: NumberField = num('文字高度', 'TEXTSIZE', 0.5, 50, 0.5);

export const DIM_COLOR_CHOICES: readonly string[] = [
  'ByLayer',
  'ByBlock',
  ...Array.from({ length: 9 }, (_, i) => String(i + 1)),
  ...Array.from({ length: 6 }, (_, i) => String(250 + i)),
];

export interface DialogPreset {
  readonly name: string;
  readonly label: string;
  /** Variable and the value written to it, in the order they are written. */
  readonly values: readonly (readonly [string, string])[];
}

function preset(name: string, label: string, dimscale: string, metric: boolean): DialogPreset {
  const [txt, exo, exe, dec] = metric ? ['2.5', '0.625', '1.25', '2'] : ['0.18', '0.0625', '0.125', '4'];
  return {
    name,
    label,
    values: [
      ['DIMSCALE', dimscale], ['DIMTXT', txt], ['DIMASZ', txt], ['DIMEXO', exo], ['DIMEXE', exe], ['DIMDEC', dec],
      ['DIMTOL', '0'], ['DIMTP', '0'], ['DIMTM', '0'], ['DIMTFAC', '0.5'],
      ['DIMCLRD', 'ByBlock'], ['DIMCLRE', 'ByBlock'], ['DIMCLRT', 'ByBlock'], ['TEXTSIZE', txt],
    ],
  };
}

/** The presets the dialog applies; the annotative one's scale of 0 lies below the field's minimum (renderers read it as 1). */
export const DIALOG_PRESETS: readonly DialogPreset[] = [
  preset('ISO-25', 'ISO-25（ISO 公制）', '1', true),
  preset('Standard', 'Standard（ANSI 英制）', '1', false),
  preset('Annotative', 'Annotative（注释性）', '0', true),
];

/** "恢复默认": every field but the tolerance ones, and the text style; DIMSTYLE is left as it is. */
export const DIALOG_DEFAULTS: readonly (readonly [string, string])[] = [
  ['DIMSCALE', '1'], ['DIMTXT', '2.5'], ['DIMASZ', '2.5'], ['DIMEXO', '0.625'], ['DIMEXE', '1.25'], ['DIMDEC', '2'],
  ['DIMCLRD', 'ByBlock'], ['DIMCLRE', 'ByBlock'], ['DIMCLRT', 'ByBlock'], ['TEXTSIZE', '2.5'], ['TEXTSTYLE', 'Standard'],
];

/** A number field's value: the variable's number, or 0 when it holds none. */
export function numberShown(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  return Number.isFinite(n) ? n : 0;
}

/** A colour choice's value: the variable's text, or "ByLayer" when it holds none. */
export function colorShown(value: unknown): string {
  return value === null || value === undefined || value === '' ? 'ByLayer' : String(value);
}
