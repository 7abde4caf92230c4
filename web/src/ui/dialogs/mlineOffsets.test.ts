import { describe, expect, it } from 'vitest';
import { formatOffsets, newStyleElements, parseOffsets, readMlineStyles } from './mlineOffsets';

describe('multiline offsets', () => {
  it.each<[string, number[]]>([
    ['1, x, -1', [1, -1]],
    ['-1.5, 0.5, 1.5', [-1.5, 0.5, 1.5]],
    ['1,,2', [1, 2]],
    ['  3 ', [3]],
    ['Infinity, NaN, 1e2', [100]],
    ['', []],
    ['1 2, 4', [4]],
  ])('%j reads as %j', (text, offsets) => {
    expect(parseOffsets(text)).toEqual(offsets);
  });

  it('shows two decimals joined by slashes', () => {
    expect(formatOffsets([-1, 1])).toBe('-1.00 / 1.00');
    expect(formatOffsets([0.125])).toBe('0.13');
    expect(formatOffsets([])).toBe('');
  });

  it('makes elements by layer in the given order', () => {
    expect(newStyleElements([1, -1])).toEqual([
      { offset: 1, color: 256, linetype: 'ByLayer' },
      { offset: -1, color: 256, linetype: 'ByLayer' },
    ]);
  });

  it.each<[string, Record<string, unknown>, { styles: { name: string; offsets: number[] }[]; current: string }]>([
    ['an empty answer', {}, { styles: [], current: 'Standard' }],
    ['an empty current name', { styles: [], current: '' }, { styles: [], current: 'Standard' }],
    [
      'malformed entries',
      { styles: [null, { name: 3 }, { name: 'WALL', elements: [{ offset: 1 }, { offset: 'x' }, 7] }, { name: 'BARE' }], current: 'WALL' },
      { styles: [{ name: 'WALL', offsets: [1, 0, 0] }, { name: 'BARE', offsets: [] }], current: 'WALL' },
    ],
  ])('reads the engine list: %s', (_name, answer, read) => {
    expect(readMlineStyles(answer)).toEqual(read);
  });
});
