// The number of elements of a JSON array text without building its values.
// A clipboard copy of a whole drawing is tens of megabytes of interchange
// text; parsing all of it only to count the entities cost more than the
// engine's export itself. This walks the text once, stepping over strings
// with indexOf, and counts the commas at the top level.

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const COMMA = 0x2c;
const OPEN_ARRAY = 0x5b;
const CLOSE_ARRAY = 0x5d;
const OPEN_OBJECT = 0x7b;
const CLOSE_OBJECT = 0x7d;

const isBlank = (c: number) => c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09;

/** The index of the quote that closes the string opened just before `from`, or -1. */
function stringEnd(text: string, from: number): number {
  let at = from;
  for (;;) {
    const quote = text.indexOf('"', at);
    if (quote < 0) return -1;
    let backslashes = 0;
    while (text.charCodeAt(quote - 1 - backslashes) === BACKSLASH) backslashes++;
    if (backslashes % 2 === 0) return quote;
    at = quote + 1;
  }
}

/**
 * How many elements the array `text` holds, or null when the text is not an
 * array whose brackets and strings close. Only the shape is checked: the
 * text is taken to be JSON as the engine writes it.
 */
export function arrayLength(text: string): number | null {
  let i = 0;
  while (i < text.length && isBlank(text.charCodeAt(i))) i++;
  if (text.charCodeAt(i) !== OPEN_ARRAY) return null;
  let depth = 0;
  let commas = 0;
  let empty = true;
  for (; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === QUOTE) {
      const end = stringEnd(text, i + 1);
      if (end < 0) return null;
      i = end;
      empty = false;
    } else if (c === OPEN_ARRAY || c === OPEN_OBJECT) {
      if (depth > 0) empty = false;
      depth++;
    } else if (c === CLOSE_ARRAY || c === CLOSE_OBJECT) {
      depth--;
      if (depth === 0) {
        if (c !== CLOSE_ARRAY) return null;
        for (i++; i < text.length; i++) if (!isBlank(text.charCodeAt(i))) return null;
        return empty ? 0 : commas + 1;
      }
      if (depth < 0) return null;
    } else if (c === COMMA) {
      if (depth === 1) commas++;
    } else if (!isBlank(c)) {
      empty = false;
    }
  }
  return null;
}
