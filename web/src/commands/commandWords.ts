// A command line split into words. The dispatcher reads the command word and
// sub-commands from the upper-cased words and keeps the words as typed for
// what keeps its case (layout, file, reference and layer names, paths).

export interface CommandWords {
  /** The trimmed line. */
  line: string;
  /** The words as typed. */
  typed: string[];
  /** The words of the upper-cased line. */
  upper: string[];
  /** The first upper-cased word ("" for an empty line). */
  word: string;
}

const splitWords = (text: string): string[] => (text === '' ? [] : text.split(/\s+/));

export function commandWords(line: string): CommandWords {
  const trimmed = line.trim();
  const upper = splitWords(trimmed.toUpperCase());
  return { line: trimmed, typed: splitWords(trimmed), upper, word: upper[0] ?? '' };
}
