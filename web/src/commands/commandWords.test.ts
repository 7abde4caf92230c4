import { describe, expect, it } from 'vitest';
import { commandWords } from './commandWords';

describe('commandWords', () => {
  it.each([
    ['  zoom  c 10  20 ', { line: 'zoom  c 10  20', typed: ['zoom', 'c', '10', '20'], upper: ['ZOOM', 'C', '10', '20'], word: 'ZOOM' }],
    ['LAYOUT rename Sheet\tPlan', { line: 'LAYOUT rename Sheet\tPlan', typed: ['LAYOUT', 'rename', 'Sheet', 'Plan'], upper: ['LAYOUT', 'RENAME', 'SHEET', 'PLAN'], word: 'LAYOUT' }],
    ['   ', { line: '', typed: [], upper: [], word: '' }],
  ])('splits %j on runs of white space, keeping the typed case beside the upper-cased words', (line, expected) => {
    expect(commandWords(line)).toEqual(expected);
  });
});
