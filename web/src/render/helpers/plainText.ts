// Multiline text reduced to plain lines, and greedy wrapping of such lines.
import { decodeTextCodes } from './textCodes';

export interface PlainLine {
  text: string;
  /** Kept 0 here; renderers measure. */
  advanceEm: number;
}

const ARGUMENT_CODES = new Set(['A', 'C', 'H', 'W', 'T', 'Q', 'F', 'a', 'c', 'h', 'w', 't', 'q', 'f', 'p']);
const SWITCH_CODES = new Set(['L', 'l', 'O', 'o', 'K', 'k']);

function plainLine(raw: string): string {
  // Literal characters from escapes are kept apart from raw text, so that an
  // escaped backslash never starts a \U+ code when the codes are applied.
  let out = '';
  let pending = '';
  const flush = () => {
    out += decodeTextCodes(pending);
    pending = '';
  };
  let i = 0;
  while (i < raw.length) {
    const ch = raw[i] as string;
    const next = raw[i + 1];
    if (ch !== '\\' || next === undefined) {
      pending += ch;
      i += 1;
      continue;
    }
    if (next === '\\' || next === '{' || next === '}') {
      flush();
      out += next;
      i += 2;
      continue;
    }
    const end = raw.indexOf(';', i + 2);
    if ((next === 'S' || next === 's') && end >= 0) {
      const argument = raw.slice(i + 2, end);
      const cut = argument.search(/[/^]/);
      pending += cut >= 0 ? argument.slice(0, cut) : argument;
      i = end + 1;
      continue;
    }
    if (ARGUMENT_CODES.has(next) && end >= 0) {
      i = end + 1;
      continue;
    }
    if (SWITCH_CODES.has(next)) {
      i += 2;
      continue;
    }
    pending += ch;
    i += 1;
  }
  flush();
  return out;
}

/** The plain lines of a multiline text: split at \P and line breaks, formatting removed. */
export function plainMTextLines(text: string): PlainLine[] {
  const lines: string[] = [];
  let current = '';
  for (let i = 0; i < text.length; i++) {
    const ch = text[i] as string;
    if (ch === '\\' && text[i + 1] === '\\') {
      current += '\\\\';
      i += 1;
    } else if (ch === '\\' && text[i + 1] === 'P') {
      lines.push(current);
      current = '';
      i += 1;
    } else if (ch === '\r' || ch === '\n') {
      if (ch === '\r' && text[i + 1] === '\n') i += 1;
      lines.push(current);
      current = '';
    } else {
      current += ch;
    }
  }
  lines.push(current);
  return lines.map((line) => ({ text: plainLine(line), advanceEm: 0 }));
}

/** Breaks a word wider than `width` between characters, at least one character a piece. */
function breakWord(word: string, width: number, measure: (text: string) => number): string[] {
  const pieces: string[] = [];
  let piece = '';
  for (const ch of word) {
    if (piece !== '' && measure(piece + ch) > width) {
      pieces.push(piece);
      piece = ch;
    } else {
      piece += ch;
    }
  }
  if (piece !== '') pieces.push(piece);
  return pieces;
}

/** Greedy wrapping at blanks; words wider than the width are broken. At least one line results. */
export function wrapPlain(lines: readonly PlainLine[], width: number, measure: (text: string) => number): PlainLine[] {
  if (!(width > 0)) return lines.slice();
  const out: PlainLine[] = [];
  for (const line of lines) {
    if (measure(line.text) <= width) {
      out.push(line);
      continue;
    }
    let current = '';
    for (const word of line.text.split(' ').filter((w) => w !== '')) {
      const candidate = current === '' ? word : `${current} ${word}`;
      if (measure(candidate) <= width) {
        current = candidate;
        continue;
      }
      if (current !== '') out.push({ text: current, advanceEm: 0 });
      if (measure(word) <= width) {
        current = word;
      } else {
        const pieces = breakWord(word, width, measure);
        current = pieces.pop() ?? '';
        for (const piece of pieces) out.push({ text: piece, advanceEm: 0 });
      }
    }
    out.push({ text: current, advanceEm: 0 });
  }
  return out.length > 0 ? out : [{ text: '', advanceEm: 0 }];
}
