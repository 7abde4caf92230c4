// The feature control frame of a geometric tolerance: its code read into
// rows ("^J" between them) of framed cells ("%%v" between them), each cell's
// text with the tolerancing font's letters as their symbols. Lengths are in
// units of the text height, from the insertion point at the left of the
// first row's middle, y up.
import { richMTextLines } from './richText';

export interface ToleranceCell {
  /** Left, bottom, width and height of the frame. */
  x: number;
  y: number;
  w: number;
  h: number;
  text: string;
  /** Where the text's baseline starts. */
  textX: number;
  textY: number;
}

/** A row is two text heights tall; a cell at least as wide, and a text height wider than its text. */
const ROW = 2;

export function toleranceCells(code: string, measureEm: (text: string) => number): ToleranceCell[] {
  const cells: ToleranceCell[] = [];
  code.split(/\^J|\\P/).forEach((row, r) => {
    const bottom = -ROW / 2 - r * ROW;
    let x = 0;
    for (const part of row.split(/%%v/i)) {
      const text = richMTextLines(part, 1).map((line) => line.text).join(' ').trim();
      if (text === '') continue;
      const w = Math.max(ROW, measureEm(text) + 1);
      cells.push({ x, y: bottom, w, h: ROW, text, textX: x + (w - measureEm(text)) / 2, textY: bottom + 0.5 });
      x += w;
    }
  });
  return cells;
}
