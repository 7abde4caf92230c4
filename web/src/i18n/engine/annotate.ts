// English of the text, field and table commands' prompts, option labels and
// messages, keyed by the engine's Chinese text; "{}" marks a value.
export const ANNOTATE_TRANSLATIONS: Readonly<Record<string, string>> = {
  // TEXT
  '指定文字插入点或 [对正(J)/样式(S)]（样式={} 对正=H{}V{}）:':
    'Specify text insertion point or [Justify(J)/Style(S)] (style={} justify=H{}V{}):',
  '对正(J)': 'Justify(J)',
  '样式(S)': 'Style(S)',
  '对正': 'Justify',
  '样式': 'Style',
  '输入对正 [L/C/R/TL/TC/TR/ML/MC/MR/BL/BC/BR]:': 'Enter justification [L/C/R/TL/TC/TR/ML/MC/MR/BL/BC/BR]:',
  '输入样式名 <Standard>:': 'Enter style name <Standard>:',
  '指定文字高度 <{}>:': 'Specify text height <{}>:',
  '指定文字旋转角度 <{}>:': 'Specify text rotation angle <{}>:',
  '输入文字:': 'Enter text:',
  '样式 = {}': 'Style = {}',
  '请指定插入点，或 J/S': 'Specify the insertion point, or J/S',
  '无效对正代码': 'Invalid justification code',
  '对正 = H{} V{}': 'Justify = H{} V{}',
  '请先指定文字插入点': 'Specify the text insertion point first',
  '左': 'Left',
  '中': 'Center',
  '右': 'Right',
  '顶左': 'Top left',
  '顶中': 'Top center',
  '顶右': 'Top right',
  '中左': 'Middle left',
  '正中': 'Middle center',
  '中右': 'Middle right',
  '底左': 'Bottom left',
  '底中': 'Bottom center',
  '底右': 'Bottom right',

  // MTEXT
  '指定多行文字插入点': 'Specify multiline text insertion point',
  '输入多行文字内容': 'Enter the multiline text',
  '请先指定多行文字插入点': 'Specify the multiline text insertion point first',

  // FIELD
  '选择字段 [日期(D)/时间(T)/文件名(F)/路径(P)]:': 'Choose a field [Date(D)/Time(T)/File name(F)/Path(P)]:',
  '日期(D)': 'Date(D)',
  '时间(T)': 'Time(T)',
  '文件名(F)': 'File name(F)',
  '路径(P)': 'Path(P)',
  '日期': 'Date',
  '时间': 'Time',
  '文件名': 'File name',
  '路径': 'Path',
  '指定插入点（代码 {} → 预览「{}」）:': 'Specify insertion point (code {} → preview "{}"):',
  '请指定插入点': 'Specify the insertion point',
  '字段代码 {}；求值预览「{}」。指定插入点。': 'Field code {}; evaluated preview "{}". Specify the insertion point.',
  '未知字段。可用: DATE / TIME / FILENAME / FILEPATH': 'Unknown field. Available: DATE / TIME / FILENAME / FILEPATH',
  '请先选择字段类型': 'Choose the field type first',

  // TABLE
  '指定表格插入点': 'Specify table insertion point',
  '行数 R<n> / 列数 C<n>（当前 {}行×{}列）': 'Rows R<n> / Columns C<n> (now {} rows × {} columns)',
  '行列数必须在 1 到 1000 之间': 'The numbers of rows and columns must be between 1 and 1000',
};
