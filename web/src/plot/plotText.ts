// Text on a plot: the lines of text records and dimension labels placed on
// the sheet. Lines are measured with the widths of Helvetica, the font the
// PDF names (and the SVG asks for first), so both writers put every line at
// the same place and centred or right-aligned text lines up on paper.
import { horizontalBlockOffset, isRich, plainMTextLines, richMTextLines, verticalBlockOffset, wrapPlain } from '../render/helpers';
import { LINE_SPACING } from '../render/helpers/textLayout';
import { num, type Geometry } from '../render/canvas/recordValues';
import type { PlotPoint } from './pageSetup';

/**
 * One line of text on the sheet: `at` is the start of its baseline, `angle`
 * its turn in radians as the sheet shows it (clockwise, the sheet's y
 * pointing down), `height` its size in drawing units and `widthFactor` its
 * horizontal stretch, negative when mirrored.
 */
export interface PlotText {
  kind: 'text';
  text: string;
  at: PlotPoint;
  angle: number;
  height: number;
  widthFactor: number;
}

/** Advance widths of Helvetica in thousandths of the size, for the printable ASCII characters from the blank on. */
const ASCII_WIDTHS = [
  278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // blank to /
  556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0 to ?
  1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ to O
  667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P to _
  333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // ` to o
  556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, // p to ~
];
const OTHER_WIDTHS: Record<string, number> = { '°': 400, '±': 584, 'Ø': 778, '⌀': 778, '×': 584, 'µ': 556, '·': 278, '²': 333, '³': 333 };
const DEFAULT_WIDTH = 556;

/** The width of a line of text in units of its height. */
export function textWidthEm(text: string): number {
  let sum = 0;
  for (const ch of text) {
    const code = ch.codePointAt(0)!;
    sum += code >= 32 && code <= 126 ? ASCII_WIDTHS[code - 32]! : (OTHER_WIDTHS[ch] ?? DEFAULT_WIDTH);
  }
  return sum / 1000;
}

/** How far below a label's point its baseline lies, in units of its height: figures centred on the point. */
const LABEL_DROP = 0.35;

/** `origin` moved by (dx, dy) along a frame turned by `angle` on the sheet. */
function turned(origin: PlotPoint, dx: number, dy: number, angle: number): PlotPoint {
  const c = Math.cos(angle);
  const s = Math.sin(angle);
  return { x: origin.x + dx * c - dy * s, y: origin.y + dx * s + dy * c };
}

/**
 * The lines of a text record (single-line or multiline) as the canvas lays
 * them out: formatting codes removed, wrapped at the reference width, placed
 * by the alignment, turned by the rotation and stretched by the width factor.
 * `at` maps a drawing point to the sheet. No lines without a position, a text
 * or a height above 0.
 */
export function textRecordLines(g: Geometry, at: (p: PlotPoint) => PlotPoint): PlotText[] {
  const text = typeof g.text === 'string' ? g.text : '';
  const x = num(g.x, NaN);
  const y = num(g.y, NaN);
  const height = num(g.height, 2.5);
  if (text === '' || !Number.isFinite(x) || !Number.isFinite(y) || !(height > 0)) return [];
  const rawFactor = num(g.widthFactor, 1);
  const factor = Math.abs(rawFactor) < 1e-6 ? 1 : Math.abs(rawFactor);
  const widthFactor = g.mirrorX === true || rawFactor < 0 ? -factor : factor;
  const alignH = Math.round(num(g.alignmentH));
  const alignV = Math.round(num(g.alignmentV));
  const wrapEm = num(g.referenceWidth) > 0 ? num(g.referenceWidth) / height : 0;
  // Styled text keeps its characters and loses its styles: the plot draws one font, black.
  const rich = richMTextLines(text, height);
  const plain = isRich(rich) ? rich.map((line) => ({ text: line.text, advanceEm: 0 })) : plainMTextLines(text);
  const lines = wrapEm > 0 ? wrapPlain(plain, wrapEm, textWidthEm) : plain;
  const top = -verticalBlockOffset(alignH, alignV, lines.length);
  const origin = at({ x, y });
  const angle = -num(g.rotation);
  const placed: PlotText[] = [];
  lines.forEach((line, n) => {
    if (line.text.trim() === '') return;
    const dx = horizontalBlockOffset(alignH, textWidthEm(line.text)) * height * widthFactor;
    const dy = (top + n * LINE_SPACING) * height;
    placed.push({ kind: 'text', text: line.text, at: turned(origin, dx, dy, angle), angle, height, widthFactor });
  });
  return placed;
}

/** A dimension label centred on its point (on the sheet), turned so it never reads upside down. */
export function labelLine(text: string, centre: PlotPoint, angle: number, height: number): PlotText {
  const width = textWidthEm(text) * height;
  // No turn is written as 0, never −0.
  const turn = angle === 0 ? 0 : angle;
  return { kind: 'text', text, at: turned(centre, -width / 2, LABEL_DROP * height, turn), angle: turn, height, widthFactor: 1 };
}

/** The corners of the box a line of text covers on the sheet, from a little below its baseline to its top. */
export function textCorners(line: PlotText): PlotPoint[] {
  const width = textWidthEm(line.text) * line.height * line.widthFactor;
  const below = 0.25 * line.height;
  const above = -line.height;
  return [
    turned(line.at, 0, below, line.angle),
    turned(line.at, width, below, line.angle),
    turned(line.at, width, above, line.angle),
    turned(line.at, 0, above, line.angle),
  ];
}
