// Parentheses around an inserted value: full-width in Chinese, a blank and
// ASCII parentheses in English. Used where the value sits alone inside them,
// so that no translation piece can carry the punctuation.
import { getLocale } from './locale';

export function parenthesised(inner: string): string {
  return getLocale() === 'zh-CN' ? `（${inner}）` : ` (${inner})`;
}
