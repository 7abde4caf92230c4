// English of the texts that tell a typed line was refused by the running
// command's prompt, and what that prompt takes instead.
export const TYPING_TRANSLATIONS: Readonly<Record<string, string>> = {
  ' 不接受 ': ' does not take ',
  '；可输入: ': '; it takes: ',
  '可输入: ': 'It takes: ',
  '；按 Esc 退出 ': '; Esc leaves ',
  '点 (x,y、@dx,dy 或距离)': 'a point (x,y, @dx,dy or a distance)',
  '数值': 'a number',
  '选项 ': 'an option ',
  '键入文字': 'typed text',
  '回车': 'Enter',
  ' 或 ': ' or ',
};
