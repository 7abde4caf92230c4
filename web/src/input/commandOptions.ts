// Option keywords as the engine words them ("圆心(C)", "A/Add") split into the
// keyword sent back as typed text and the label shown to the user.
export interface CommandOption {
  keyword: string;
  label: string;
}

/** Split at the first "/": the key before it, the label after; without one, both are the whole text. */
export function splitOption(text: string): CommandOption {
  const slash = text.indexOf('/');
  if (slash < 0) return { keyword: text, label: text };
  const keyword = text.slice(0, slash);
  const label = text.slice(slash + 1);
  return { keyword, label: label === '' ? keyword : label };
}

/** The option texts of a result or command state (texts only). */
export function optionTexts(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((o): o is string => typeof o === 'string') : [];
}
