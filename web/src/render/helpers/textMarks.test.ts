import { describe, expect, it } from 'vitest';
import { isRich, richMTextLines } from './index';
import { stretchedText } from './stretchedText';
import { toleranceCells } from './tolerance';

// One em per character: the run's length in units of the height.
const perCharacter = (text: string) => [...text].length;

describe('underline and overline codes', () => {
  it.each([
    ['%%uunder%%u plain', [['under', true, false], [' plain', false, false]]],
    ['%%Oover', [['over', false, true]]],
    ['a%%u%%ob%%oc', [['a', false, false], ['b', true, true], ['c', true, false]]],
  ] as const)('%s', (input, runs) => {
    const lines = richMTextLines(input, 1);
    expect(isRich(lines)).toBe(true);
    expect(lines[0]?.runs.map((r) => [r.text, r.style.underline, r.style.overline])).toEqual(runs);
  });
});

describe('tolerancing font', () => {
  it.each([
    ['{\\Fgdt;n}12', '⌀12'],
    ['{\\fGDT|b0|i0;j}%%v', '⌖%%v'],
    ['{\\Fgdt;b}{\\Fgdt;f}{\\Fgdt;r}{\\Fgdt;g}', '⊥∥◎⌭'],
    ['n{\\Famgdt.shx;e}n', 'n○n'],
  ])('%s draws %s', (input, text) => {
    expect(richMTextLines(input, 1)[0]?.text).toBe(text);
  });
});

describe('stretchedText', () => {
  const record = { x: 40, y: 40, firstX: 10, firstY: 0, text: 'ABCDE', height: 2, widthFactor: 1, alignmentV: 0 };

  it('aligned text spans its two points by its height', () => {
    const g = stretchedText({ ...record, alignmentH: 3 }, perCharacter);
    // 50 along the run, 5 em: 10 high, width factor kept.
    expect(g).toMatchObject({ x: 10, y: 0, height: 10, widthFactor: 1, alignmentH: 0, alignmentV: 0 });
    expect(g?.rotation).toBeCloseTo(Math.atan2(40, 30));
  });

  it('fit text spans its two points by its width', () => {
    const g = stretchedText({ ...record, alignmentH: 5 }, perCharacter);
    expect(g).toMatchObject({ x: 10, y: 0, height: 2, widthFactor: 5 });
  });

  it.each([
    ['another alignment', { ...record, alignmentH: 1 }],
    ['no first point', { ...record, alignmentH: 3, firstX: undefined }],
    ['both points the same', { ...record, alignmentH: 5, firstX: 40, firstY: 40 }],
    ['an empty text', { ...record, alignmentH: 3, text: '' }],
  ])('%s is left as it is', (_, g) => {
    expect(stretchedText(g, perCharacter)).toBeNull();
  });
});

describe('toleranceCells', () => {
  it('frames each part of each row, the tolerancing letters as symbols', () => {
    const cells = toleranceCells('{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA%%vB^J{\\Fgdt;b}%%v0.1%%vC', perCharacter);
    expect(cells.map((c) => c.text)).toEqual(['⌖', '⌀0.5Ⓜ', 'A', 'B', '⊥', '0.1', 'C']);
    // Side by side in a row two heights tall, the second row below the first.
    expect(cells.slice(0, 4).map((c) => [c.x, c.y, c.w, c.h])).toEqual([
      [0, -1, 2, 2],
      [2, -1, 6, 2],
      [8, -1, 2, 2],
      [10, -1, 2, 2],
    ]);
    expect(cells[4]).toMatchObject({ x: 0, y: -3 });
    expect(cells[1]?.textX).toBeCloseTo(2.5);
  });

  it('draws nothing for an empty code', () => {
    expect(toleranceCells('', perCharacter)).toEqual([]);
  });
});
