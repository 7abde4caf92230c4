import { describe, expect, it } from 'vitest';
import { aciColor, dashPattern } from './index';

describe('aciColor', () => {
  it.each([
    [0, '#ffffff'],
    [7, '#ffffff'],
    [1, '#FF0000'],
    [5, '#0000FF'],
    [10, '#FF0000'],
    [11, '#FFAAAA'],
    [12, '#BD0000'],
    [13, '#BD7E7E'],
    [19, '#4F3535'],
    [240, '#FF003F'],
    [250, '#333333'],
    [255, '#FFFFFF'],
  ])('ACI %i is %s', (index, colour) => {
    expect(aciColor(index)).toBe(colour);
  });

  it('has no colour outside 0-255', () => {
    expect(aciColor(256)).toBeUndefined();
    expect(aciColor(-1)).toBeUndefined();
    expect(aciColor(1.5)).toBeUndefined();
  });
});

describe('dashPattern', () => {
  it.each([
    ['dashed', 1, 1, [8, 4]],
    ['dotted', 2, 1, [3, 6]],
    ['continuous', 1, 1, []],
    ['dashed', 1, 0, [0.08, 0.04]],
    ['dashed', 1, Number.NaN, [8, 4]],
  ] as const)('%s with unit %d and scale %d', (linetype, unit, scale, expected) => {
    expect(dashPattern(linetype, unit, scale)).toEqual(expected);
  });
});
