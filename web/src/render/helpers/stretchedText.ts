// Aligned and fit single-line text: drawn from its first point to its second
// (the record's x, y), aligned text scaling its height to that run, fit text
// its width. Both renderers place such a text through this one rule.
import type { Geometry } from '../canvas/recordValues';
import { decodeTextCodes } from './textCodes';

/** Alignments that stretch a text between two points. */
const ALIGNED = 3;
const FIT = 5;

/**
 * The record drawn as a plain left-aligned text at its first point, turned
 * along the run, with the height (aligned) or width factor (fit) that makes
 * it span the run; null for any other text. `measureEm` gives the width of
 * decoded text in units of its height.
 */
export function stretchedText(g: Geometry, measureEm: (text: string) => number): Geometry | null {
  const alignH = Math.round(Number(g.alignmentH));
  if (alignH !== ALIGNED && alignH !== FIT) return null;
  const { firstX, firstY, x, y } = g;
  if (typeof firstX !== 'number' || typeof firstY !== 'number' || typeof x !== 'number' || typeof y !== 'number') return null;
  const dx = x - firstX;
  const dy = y - firstY;
  const run = Math.hypot(dx, dy);
  const text = typeof g.text === 'string' ? decodeTextCodes(g.text) : '';
  const height = typeof g.height === 'number' && g.height > 0 ? g.height : 2.5;
  const rawFactor = typeof g.widthFactor === 'number' && Math.abs(g.widthFactor) >= 1e-6 ? g.widthFactor : 1;
  const natural = measureEm(text) * height * Math.abs(rawFactor);
  if (!(run > 1e-12) || !(natural > 0) || !Number.isFinite(run / natural)) return null;
  const k = run / natural;
  return {
    ...g,
    x: firstX,
    y: firstY,
    rotation: Math.atan2(dy, dx),
    height: alignH === ALIGNED ? height * k : height,
    widthFactor: alignH === FIT ? rawFactor * k : rawFactor,
    alignmentH: 0,
    alignmentV: 0,
  };
}
