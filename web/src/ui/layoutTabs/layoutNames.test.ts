import { describe, expect, it } from 'vitest';
import { bumpTrailingNumber, newLayoutName } from './layoutNames';

describe('new layout names', () => {
  it.each([
    [['Model'], 0, undefined, 'Layout1'],
    [['Model', 'Layout1', 'Layout2'], 2, undefined, 'Layout3'],
    // Layout3 is the first candidate and taken: the next free one follows it.
    [['Model', 'Layout1', 'Layout3'], 2, undefined, 'Layout4'],
    [['Model', 'Layout2'], 1, undefined, 'Layout3'],
    [['Model', 'Sheet'], 1, 'Sheet', 'Sheet1'],
    [['Model', 'Sheet', 'Sheet1'], 2, 'Sheet', 'Sheet2'],
    [['Model', 'A9'], 1, 'A9', 'A10'],
    [['Model'], 0, 'Plan', 'Plan'],
  ])('with %j and %i paper layouts, asked for %s, give %s', (taken, paper, wanted, expected) => {
    expect(newLayoutName(taken, paper, wanted)).toBe(expected);
  });

  it('count on in the trailing digits, however long', () => {
    expect(bumpTrailingNumber('Layout09')).toBe('Layout10');
    expect(bumpTrailingNumber('L99999999999999999999')).toBe('L100000000000000000000');
    expect(bumpTrailingNumber('')).toBe('1');
  });
});
