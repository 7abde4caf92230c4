import { describe, expect, it } from 'vitest';
import { builtInTextStyles, previewDrawing, styleNumber } from './textStyles';

const standard = () => builtInTextStyles()[0]!;

describe('the text style preview', () => {
  it.each([
    [0, 20], [2.5, 10], [5, 20], [10, 40], [20, 40],
  ])('height %f draws at %i pixels', (height, px) => {
    expect(previewDrawing({ ...standard(), height }).fontPx).toBe(px);
  });

  it('stretches by the width factor, mirrors when backward, flips when upside down and slants by the angle', () => {
    expect(previewDrawing({ ...standard(), widthFactor: 2, isBackward: true, isUpsideDown: true, obliqueAngle: 45 })).toEqual({
      fontPx: 20, scaleX: -2, scaleY: -1, slant: expect.closeTo(1, 10),
    });
    expect(previewDrawing(standard())).toEqual({ fontPx: 20, scaleX: 1, scaleY: 1, slant: 0 });
  });
});

describe('text style fields', () => {
  it.each([['2.5', 2.5], ['', 0], ['abc', 0], ['  ', 0], ['-3', -3], ['1e2', 100]])('%j reads as %f', (text, value) => {
    expect(styleNumber(text)).toBe(value);
  });

  it('has Standard and Annotative built in', () => {
    expect(builtInTextStyles()).toEqual([
      { name: 'Standard', font: 'simplex.shx', height: 0, widthFactor: 1, obliqueAngle: 0, isBackward: false, isUpsideDown: false },
      { name: 'Annotative', font: 'simplex.shx', height: 2.5, widthFactor: 1, obliqueAngle: 0, isBackward: false, isUpsideDown: false },
    ]);
  });
});
