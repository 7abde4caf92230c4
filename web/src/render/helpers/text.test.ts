import { describe, expect, it } from 'vitest';
import { decodeTextCodes, isRich, plainMTextLines, richMTextLines, wrapPlain, wrapRich } from './index';

describe('decodeTextCodes', () => {
  it.each([
    ['%%c25', '⌀25'],
    ['%%C25', '⌀25'],
    ['90%%d', '90°'],
    ['%%p0.1', '±0.1'],
    ['%%uunder%%o', 'under'],
    ['100%%%', '100%'],
    ['%%065', 'A'],
    ['%%256', '%%256'],
    ['%%000', '%%000'],
    ['\\U+00B0', '°'],
    ['\\u+00b0', '°'],
    ['\\U+D800', '\\U+D800'],
    ['\\U+12', '\\U+12'],
  ])('%s → %s', (input, output) => {
    expect(decodeTextCodes(input)).toBe(output);
  });
});

describe('plainMTextLines', () => {
  const texts = (text: string) => plainMTextLines(text).map((l) => l.text);

  it.each([
    ['', ['']],
    ['one\\Ptwo', ['one', 'two']],
    ['a\nb\r\nc', ['a', 'b', 'c']],
    ['{\\C1;red} plain', ['red plain']],
    ['\\fArial|b0;Hi\\H2.5;x', ['Hix']],
    ['\\S1/2;"', ['1/2"']],
    ['Формат\\~А4', ['Формат\u00a0А4']],
    ['above\\Xbelow', ['above', 'below']],
    ['{\\fSimSun|b0;主卧室}{\\H2x;big}{\\C1;red}', ['主卧室bigred']],
    ['\\Lunder\\l \\Oover\\o', ['under over']],
    ['\\\\Path', ['\\Path']],
    ['\\{x\\}', ['{x}']],
    ['C:\\temp\\new', ['C:\\temp\\new']],
    ['%%c10', ['⌀10']],
  ])('%s', (input, lines) => {
    expect(texts(input)).toEqual(lines);
  });
});

describe('wrapPlain', () => {
  const measure = (text: string) => text.length;

  it('fills words greedily and keeps lines that fit', () => {
    const lines = wrapPlain([{ text: 'the quick brown fox', advanceEm: 0 }, { text: 'ok', advanceEm: 0 }], 10, measure);
    expect(lines.map((l) => l.text)).toEqual(['the quick', 'brown fox', 'ok']);
  });

  it('splits a word longer than the width into pieces that each fit', () => {
    const lines = wrapPlain([{ text: 'abcdefghij', advanceEm: 0 }], 3, measure);
    expect(lines.map((l) => l.text)).toEqual(['abc', 'def', 'ghi', 'j']);
  });

  it('gives at least one character a piece when nothing fits', () => {
    expect(wrapPlain([{ text: 'ab', advanceEm: 0 }], 0.5, measure).map((l) => l.text)).toEqual(['a', 'b']);
  });

  it('leaves lines alone without a width', () => {
    const lines = [{ text: 'long long line', advanceEm: 0 }];
    expect(wrapPlain(lines, 0, measure)).toEqual(lines);
  });
});

describe('richMTextLines', () => {
  it('a colour group followed by text gives two runs, the first in ACI 1', () => {
    const [line] = richMTextLines('{\\C1;red} rest', 2.5);
    expect(line?.runs.map((r) => [r.text, r.style.colorAci])).toEqual([
      ['red', 1],
      [' rest', null],
    ]);
    expect(line?.text).toBe('red rest');
  });

  it('a stacked 1/2 gives one stacked run of kind bar', () => {
    const [line] = richMTextLines('\\S1/2;', 2.5);
    expect(line?.runs).toEqual([expect.objectContaining({ text: '1/2', stack: { num: '1', den: '2', kind: 'bar' } })]);
  });

  it.each([
    ['\\S+0.1^-0.2;', 'tolerance'],
    ['\\S3#4;', 'slash'],
  ])('%s is stacked as %s', (text, kind) => {
    expect(richMTextLines(text, 1)[0]?.runs[0]?.stack?.kind).toBe(kind);
  });

  it('reads true colour, height, width, font and decorations', () => {
    const [line] = richMTextLines('\\c255;\\H5;\\W0.8;\\FArial;\\L\\O\\Kx', 2.5);
    expect(line?.runs[0]?.style).toEqual({
      colorAci: null,
      trueColor: 0xff0000,
      heightFactor: 2,
      widthFactor: 0.8,
      font: 'Arial',
      underline: true,
      overline: true,
      strike: true,
    });
    expect(richMTextLines('\\H2x;a', 2.5)[0]?.runs[0]?.style.heightFactor).toBe(2);
  });

  it('splits lines at \\P and line breaks and always gives a line', () => {
    expect(richMTextLines('a\\Pb\nc', 1).map((l) => l.text)).toEqual(['a', 'b', 'c']);
    expect(richMTextLines('', 1)).toEqual([{ runs: [], text: '', advanceEm: 0 }]);
  });

  it('an unmatched closing brace restores the default style', () => {
    const [line] = richMTextLines('\\C3;a}b', 1);
    expect(line?.runs.map((r) => r.style.colorAci)).toEqual([3, null]);
  });

  it('isRich tells styled text from plain text', () => {
    expect(isRich(richMTextLines('plain words', 1))).toBe(false);
    expect(isRich(richMTextLines('{\\C1;x}', 1))).toBe(true);
    expect(isRich(richMTextLines('\\S1/2;', 1))).toBe(true);
  });
});

describe('wrapRich', () => {
  const measure = (text: string) => text.length;

  it('wraps on blanks, merges runs of equal style and drops trailing blanks', () => {
    const lines = wrapRich(richMTextLines('{\\C1;red words} and more', 1), 9, measure);
    expect(lines.map((l) => l.text)).toEqual(['red words', 'and more']);
    expect(lines[0]?.runs).toHaveLength(1);
    expect(lines[0]?.runs[0]?.style.colorAci).toBe(1);
  });

  it('never breaks a word that holds a stacked run', () => {
    const lines = wrapRich(richMTextLines('ab\\S123/456;', 1), 3, measure);
    expect(lines.map((l) => l.text)).toEqual(['ab123/456']);
  });

  it('breaks a long plain word between characters', () => {
    expect(wrapRich(richMTextLines('abcdefg', 1), 3, measure).map((l) => l.text)).toEqual(['abc', 'def', 'g']);
  });
});
