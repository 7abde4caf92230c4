// Layout constants and offsets of text blocks, in units of the text height (em).
import type { Stack } from './richText';

export const LINE_SPACING = 5 / 3;
export const STACK_SIZE = 0.7;
export const NUMERATOR_BASELINE = 0.32;
export const DENOMINATOR_BASELINE = -0.52;
export const FRACTION_BAR = 0.22;
export const SLASH_GLYPH = -0.1;
export const DECORATION_WIDTH = 0.06;
export const UNDERLINE = -0.08;
export const OVERLINE = 0.82;
export const STRIKE = 0.3;

/** Width in em of a stacked fraction, given a measure of plain text in em. */
export function stackWidth(stack: Stack, measure: (text: string) => number): number {
  const widest = Math.max(measure(stack.num), measure(stack.den)) * STACK_SIZE;
  return widest + (stack.kind === 'tolerance' ? 0 : 0.2);
}

/** Baseline of line n relative to the first, in em (y up). */
export function lineAdvance(n: number): number {
  return -n * LINE_SPACING;
}

/**
 * Height of the first baseline above the anchor, in em with y up like
 * `lineAdvance`, for DXF alignments (horizontal 4 = middle; vertical 1 bottom,
 * 2 middle, 3 top): top hangs the block below the anchor, bottom stands it on
 * the anchor, middle centres it.
 */
export function verticalBlockOffset(alignmentH: number, alignmentV: number, lineCount: number, spacing = LINE_SPACING): number {
  const n = Math.max(1, lineCount);
  if (alignmentH === 4 || alignmentV === 2) return (1 + (n - 1) * spacing) / 2 - 0.8;
  if (alignmentV === 3) return -0.8;
  if (alignmentV === 1) return (n - 1) * spacing + 0.2;
  return 0;
}

/** Where a line of `width` starts relative to the anchor. */
export function horizontalBlockOffset(alignmentH: number, width: number): number {
  if (alignmentH === 1 || alignmentH === 4) return -width / 2;
  if (alignmentH === 2) return -width;
  return 0;
}
