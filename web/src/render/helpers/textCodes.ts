// Control codes of single-line text: %% codes and \U+ escapes.

const PERCENT_CODES: Record<string, string> = { c: '⌀', d: '°', p: '±', u: '', o: '' };

/** Reads "\U+XXXX" at `i`; the character and its length, or null when it is not a valid escape. */
export function unicodeEscapeAt(text: string, i: number): { char: string; length: number } | null {
  if (text[i] !== '\\' || (text[i + 1] !== 'U' && text[i + 1] !== 'u') || text[i + 2] !== '+') return null;
  const digits = text.slice(i + 3, i + 7);
  if (!/^[0-9a-fA-F]{4}$/.test(digits)) return null;
  const code = parseInt(digits, 16);
  if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return null;
  return { char: String.fromCodePoint(code), length: 7 };
}

/** Reads a %% code at `i`; the replacement and its length, or null when the text stays. */
export function percentCodeAt(text: string, i: number): { char: string; length: number } | null {
  if (text[i] !== '%' || text[i + 1] !== '%') return null;
  const next = text[i + 2];
  if (next === undefined) return null;
  if (next === '%') return { char: '%', length: 3 };
  const named = PERCENT_CODES[next.toLowerCase()];
  if (named !== undefined) return { char: named, length: 3 };
  const digits = text.slice(i + 2, i + 5);
  if (/^[0-9]{3}$/.test(digits)) {
    const code = Number(digits);
    if (code > 0 && code < 256) return { char: String.fromCharCode(code), length: 5 };
  }
  return null;
}

/** The text with its %% and \U+ codes replaced. */
export function decodeTextCodes(text: string): string {
  let out = '';
  let i = 0;
  while (i < text.length) {
    const code = percentCodeAt(text, i) ?? unicodeEscapeAt(text, i);
    if (code) {
      out += code.char;
      i += code.length;
    } else {
      out += text[i];
      i += 1;
    }
  }
  return out;
}
