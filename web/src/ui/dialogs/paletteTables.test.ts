import { describe, expect, it } from 'vitest';
import { cecolorValue, choiceIndex, choiceName, PALETTE_NUMBERS, paletteSwatch } from './colorSwatches';
import { LINEWEIGHT_CODES, lineweightLabel, lineweightSampleWidth } from './lineweights';

describe('the colour palette', () => {
  it('numbers 1 to 20', () => {
    expect(PALETTE_NUMBERS).toEqual(Array.from({ length: 20 }, (_, i) => i + 1));
  });

  it.each([
    [1, '#FF0000'], [2, '#FFFF00'], [3, '#00FF00'], [4, '#00FFFF'], [5, '#0000FF'], [6, '#FF00FF'], [7, '#FFFFFF'], [8, '#808080'], [9, '#C0C0C0'],
    [10, '#FF0000'], [11, 'hsl(0, 70%, 50%)'], [12, 'hsl(36, 70%, 50%)'], [16, 'hsl(180, 70%, 50%)'], [20, 'hsl(324, 70%, 50%)'],
  ])('colour %i has the swatch %s', (index, swatch) => {
    expect(paletteSwatch(index)).toBe(swatch);
  });

  it.each<[Parameters<typeof choiceName>[0], string, string, string]>([
    ['ByLayer', 'ByLayer', '-', 'ByLayer'],
    ['ByBlock', 'ByBlock', '-', 'ByBlock'],
    [10, 'ACI 10', '10', '10'],
  ])('%s is shown as %s, index %s, and written as %s', (choice, name, index, written) => {
    expect([choiceName(choice), choiceIndex(choice), cecolorValue(choice)]).toEqual([name, index, written]);
  });
});

describe('the lineweights', () => {
  it('lists the codes from -3 to 211', () => {
    expect(LINEWEIGHT_CODES).toEqual([-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211]);
  });

  it.each([
    [-3, 'ByLayer', 1], [-2, 'ByBlock', 1], [-1, 'Default', 1], [0, '0.00mm', 1], [5, '0.05mm', 1], [25, '0.25mm', 1],
    [35, '0.35mm', 1.05], [53, '0.53mm', 1.59], [100, '1.00mm', 3], [106, '1.06mm', 3.18], [211, '2.11mm', 6.33],
  ])('code %i: label %s, sample %f pixels', (code, label, width) => {
    expect(lineweightLabel(code)).toBe(label);
    expect(lineweightSampleWidth(code)).toBeCloseTo(width, 10);
  });
});
