import { describe, expect, it } from 'vitest';
import { worldDash } from './worldDash';

describe('worldDash', () => {
  it.each([
    { dashes: [0.5, -0.25], px: 0.01, pattern: [0.5, 0.25], offset: 0 },
    // Dots become one pixel long.
    { dashes: [0, -0.25], px: 0.01, pattern: [0.01, 0.25], offset: 0 },
    { dashes: [1.25, -0.25, 0.25, -0.25], px: 0.01, pattern: [1.25, 0.25, 0.25, 0.25], offset: 0 },
    // Dashes or gaps side by side are one; a leading gap ends the pattern and sets where a path starts.
    { dashes: [1, 1, -1], px: 0.01, pattern: [2, 1], offset: 0 },
    { dashes: [-1, 2, -1], px: 0.01, pattern: [2, 2], offset: 3 },
  ])('$dashes at $px units a pixel', ({ dashes, px, pattern, offset }) => {
    const dash = worldDash(dashes, px);
    expect(dash?.pattern).toEqual(pattern);
    expect(dash?.offset).toBeCloseTo(offset, 12);
  });

  it.each([
    { dashes: [], why: 'no pattern' },
    { dashes: [1], why: 'no gap' },
    { dashes: [0.5, -0.25], px: 1, why: 'a repeat under three pixels' },
    { dashes: [0.5, Number.NaN], why: 'not a number' },
    { dashes: 'dashed', why: 'not a list' },
  ])('draws whole for $why', ({ dashes, px }) => {
    expect(worldDash(dashes, px ?? 0.01)).toBeNull();
  });
});
