// Dash patterns that display records carry in drawing units (`dashes`: a
// positive length a dash, a negative one a gap, 0 a dot), made ready to draw
// at one zoom: alternating dash and gap lengths starting with a dash, dots
// one pixel long, and nothing when the pattern is too fine to tell from a
// whole line.

/** A pattern in drawing units, dash first, and where along it a path starts. */
export interface WorldDash {
  readonly pattern: readonly number[];
  readonly offset: number;
}

/** Patterns whose repeat is shorter than this many pixels draw as whole lines. */
export const MIN_PATTERN_PIXELS = 3;

/** The record's pattern at `unitsPerPixel` drawing units to a pixel, or null to draw it whole. */
export function worldDash(dashes: unknown, unitsPerPixel: number): WorldDash | null {
  if (!Array.isArray(dashes) || dashes.length === 0) return null;
  const merged: number[] = []; // alternating, even indices dashes
  let lead = 0; // gaps before the first dash
  for (const raw of dashes) {
    const v = Number(raw);
    if (!Number.isFinite(v)) return null;
    const isGap = v < 0;
    if (merged.length === 0 && isGap) {
      lead += -v;
      continue;
    }
    const wantGap = merged.length % 2 === 1;
    if (isGap === wantGap) merged.push(Math.abs(v));
    else merged[merged.length - 1] = merged[merged.length - 1]! + Math.abs(v);
  }
  if (merged.length === 0) return null;
  if (merged.length % 2 === 1) {
    // Gaps that began the pattern end it; without any the line is whole.
    if (lead === 0) return null;
    merged.push(lead);
  } else merged[merged.length - 1] = merged[merged.length - 1]! + lead;
  const pixel = Math.max(unitsPerPixel, 1e-300);
  for (let i = 0; i < merged.length; i += 2) merged[i] = Math.max(merged[i]!, pixel);
  const total = merged.reduce((a, b) => a + b, 0);
  if (!(total / pixel >= MIN_PATTERN_PIXELS) || !Number.isFinite(total)) return null;
  // The path starts `lead` before the first dash: that far into the last gap.
  return { pattern: merged, offset: lead > 0 ? total - lead : 0 };
}
