// The one lookup every user-visible text passes through: whole texts,
// templates with inserted values, and blocks of markup.
import { getLocale } from './locale';
import { OVERRIDES, TRANSLATIONS } from './translations';

const CJK = /[\u4e00-\u9fff]/;

/** The English text of a Chinese source text, or the text itself. */
export function tr(text: string): string {
  if (getLocale() === 'zh-CN') return text;
  return OVERRIDES[text] ?? TRANSLATIONS[text] ?? text;
}

/**
 * A plain text, or a template whose literal pieces are translated one by one;
 * inserted values are written as they are, never translated.
 */
export function t(text: string): string;
export function t(pieces: TemplateStringsArray, ...values: unknown[]): string;
export function t(pieces: string | TemplateStringsArray, ...values: unknown[]): string {
  if (typeof pieces === 'string') return tr(pieces);
  let out = tr(pieces[0] ?? '');
  values.forEach((value, i) => {
    out += String(value) + tr(pieces[i + 1] ?? '');
  });
  return out;
}

const escapeHtml = (text: string): string => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

let markupPairs: [string, string][] | null = null;

/** Every Chinese key of both tables, longest first, with its English escaped for markup. */
function markupTable(): [string, string][] {
  if (!markupPairs) {
    const merged = new Map<string, string>(Object.entries(TRANSLATIONS));
    for (const [key, value] of Object.entries(OVERRIDES)) merged.set(key, value);
    markupPairs = [...merged]
      .filter(([key]) => CJK.test(key))
      .sort((a, b) => b[0].length - a[0].length)
      .map(([key, value]) => [key, escapeHtml(value)]);
  }
  return markupPairs;
}

/** Markup built as one block, with every known Chinese text in it replaced, longer texts first. */
export function tRawHtml(markup: string): string {
  if (getLocale() === 'zh-CN') return markup;
  let out = markup;
  for (const [key, english] of markupTable()) {
    if (out.includes(key)) out = out.split(key).join(english);
  }
  return out;
}
