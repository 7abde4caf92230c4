import { describe, expect, it } from 'vitest';
import { builtInLinetypes, engineLinetypeName, linetypeKey, readLinFile } from './linetypes';

const listedBuiltIns = () => new Set(builtInLinetypes().map((entry) => linetypeKey(entry.name)));
const loaded = (text: string, listed = listedBuiltIns()) => readLinFile(text, listed).map(({ name, description, pattern }) => [name, description, pattern]);

describe('readLinFile', () => {
  it.each<[string, string, string[][]]>([
    ['a header and its pattern line', '*BORDER,Border __ . __\nA,.5,-.25,.5', [['BORDER', 'Border __ . __', 'A,.5,-.25,.5']]],
    ['Windows line ends and padding', '  *BORDER2 , Border (.5x)  \r\n  A,.25,-.125,.25  \r\n', [['BORDER2', 'Border (.5x)', 'A,.25,-.125,.25']]],
    ['a header at the end of the text', '*LAST,Last one', [['LAST', 'Last one', '']]],
    ['a header right after a header', '*ONE,First\n*TWO,Second\nA,1,-1', [['ONE', 'First', ''], ['TWO', 'Second', 'A,1,-1']]],
    ['an empty description', '*BARE,\nA,1', [['BARE', '', 'A,1']]],
    ['comments, blank lines and lines of no form', ';; comment\n\n*NOCOMMA\nA,1\n*,no name\nA,2\nrandom text', []],
    ['names already listed, in any case', '*dashed,Dashed __ __\nA,.5,-.25\n*Continuous,Solid\nA,0', []],
    ['the same name twice in one file', '*TWICE,First\nA,1\n*twice,Second\nA,2', [['TWICE', 'First', 'A,1']]],
  ])('%s', (_what, text, expected) => {
    expect(loaded(text)).toEqual(expected);
  });

  it('keeps markup in names and descriptions as plain text', () => {
    expect(loaded('*<img src=x onerror=alert(1)>,<b>bold</b>\nA,1')).toEqual([['<img src=x onerror=alert(1)>', '<b>bold</b>', 'A,1']]);
  });

  it('adds each new name to the listed set', () => {
    const listed = listedBuiltIns();
    readLinFile('*BORDER,Border\nA,1', listed);
    expect(listed.has('BORDER')).toBe(true);
    expect(readLinFile('*Border,again\nA,2', listed)).toEqual([]);
  });
});

describe('engineLinetypeName', () => {
  it.each([
    ['DASHED', 'Dashed'], ['DOTTED', 'Dotted'], ['CENTER', 'Center'], ['PHANTOM', 'Phantom'], ['hidden', 'Hidden'], ['DASHDOT', 'Dashdot'],
    ['Continuous', 'Continuous'], ['ByLayer', 'ByLayer'], ['BYBLOCK', 'ByBlock'], ['BORDER', 'BORDER'], ['Border2', 'Border2'],
  ])('%s is written as %s', (listed, written) => {
    expect(engineLinetypeName(listed)).toBe(written);
  });
});

describe('the built-in list', () => {
  it('holds the seven linetypes with their descriptions and pictures', () => {
    expect(builtInLinetypes().map(({ name, description, pattern }) => `${name}|${description}|${pattern}`)).toEqual([
      'Continuous|实线|', 'ByLayer|随图层|', 'ByBlock|随块|', 'DASHED|虚线|__ __ __ __', 'DOTTED|点线|. . . . . .',
      'PHANTOM| phantom|__ . . __ . . __', 'CENTER|中心线|__ . __ . __',
    ]);
  });
});
