// The geometric-tolerancing font of other programs ("gdt"): its letters stand
// for the characteristic and modifier symbols, drawn here as those Unicode
// characters in the text's own font.

const SYMBOLS: Record<string, string> = {
  a: '∠', // angularity
  b: '⊥', // perpendicularity
  c: '⏥', // flatness
  d: '⌓', // profile of a surface
  e: '○', // circularity
  f: '∥', // parallelism
  g: '⌭', // cylindricity
  h: '↗', // circular runout
  i: '⌯', // symmetry
  j: '⌖', // position
  k: '⌒', // profile of a line
  l: 'Ⓛ', // least material condition
  m: 'Ⓜ', // maximum material condition
  n: '⌀', // diameter
  p: 'Ⓟ', // projected tolerance zone
  r: '◎', // concentricity
  s: 'Ⓢ', // regardless of feature size
  t: '⌰', // total runout
  u: '⏤', // straightness
};

/** True for the font name (any case, with or without its file ending and "|" options) of the tolerancing font. */
export function isGdtFont(font: string): boolean {
  return /^(am)?gdt(\.shx)?$/i.test(font.split('|')[0]?.trim() ?? '');
}

/** The symbol a letter of the tolerancing font draws; any other character as it is. */
export function gdtSymbol(ch: string): string {
  return SYMBOLS[ch.toLowerCase()] ?? ch;
}
