// Multiline text reduced to plain lines, and greedy wrapping of such lines.
import { richMTextLines } from './richText';

export interface PlainLine {
  text: string;
  /** Kept 0 here; renderers measure. */
  advanceEm: number;
}

/**
 * The plain lines of a multiline text: what its rich lines draw, without
 * their styles (a stacked fraction as numerator, separator, denominator).
 */
export function plainMTextLines(text: string): PlainLine[] {
  return richMTextLines(text, 1).map((line) => ({ text: line.text, advanceEm: 0 }));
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
