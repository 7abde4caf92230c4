import { describe, expect, it } from 'vitest';
import { optionTexts, splitOption } from './commandOptions';

describe('option splitting', () => {
  it.each([
    ['A/Add', { keyword: 'A', label: 'Add' }],
    ['D', { keyword: 'D', label: 'D' }],
    ['圆心(C)', { keyword: '圆心(C)', label: '圆心(C)' }],
    ['U/Undo/Back', { keyword: 'U', label: 'Undo/Back' }],
    ['E/', { keyword: 'E', label: 'E' }],
  ])('%s gives %j', (text, option) => {
    expect(splitOption(text)).toEqual(option);
  });

  it('reads only the texts of an option list', () => {
    expect(optionTexts(['A/Add', 3, null, 'D'])).toEqual(['A/Add', 'D']);
    expect(optionTexts(undefined)).toEqual([]);
  });
});
