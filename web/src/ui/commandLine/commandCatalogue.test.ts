import { describe, expect, it } from 'vitest';
import { textWindowContent } from './TextWindow';
import { commandCatalogue, completion, historyStep, MAX_HISTORY, suggestionsFor, withHistoryEntry, type HistoryEntry } from './commandCatalogue';

const catalogue = commandCatalogue((text) => text);

describe('the command catalogue', () => {
  it('holds 76 entries, MATCHPROP twice', () => {
    expect(catalogue).toHaveLength(76);
    expect(catalogue.filter((entry) => entry.name === 'MATCHPROP')).toHaveLength(2);
    expect(catalogue.find((entry) => entry.name === 'PLOT')).toEqual({ name: 'PLOT', aliases: ['PRINT'], description: '打印/绘图', category: 'file' });
  });
});

describe('suggestions', () => {
  it.each([
    ['l', ['LINE', 'LAYER', 'LAYISO', 'LAYUNISO', 'LAYON', 'LAYOFF', 'LAYFREEZE', 'LAYTHAW', 'LAYLOCK', 'LAYUNLOCK', 'LAYMCUR', 'LINETYPE', 'LWEIGHT', 'LIMITS']],
    ['rec', ['RECTANGLE']],
    ['co', ['COPY', 'COLOR']],
    ['?', ['HELP']],
    ['  ', []],
    ['QQQ', []],
  ])('%j matches names or aliases beginning with it: %j', (text, names) => {
    expect(suggestionsFor(text, catalogue).map((entry) => entry.name)).toEqual(names);
  });
});

describe('completion (Tab)', () => {
  it.each([
    ['REC', 'RECTANGLE'],
    ['rec', 'RECTANGLE'],
    ['LAY', 'LAY'],
    ['LAYU', 'LAYUN'],
    ['LAYUNI', 'LAYUNISO'],
    ['LAYUN', 'LAYUN'],
    ['MA', 'MATCHPROP'],
    ['SAV', 'SAVE'],
    ['QQ', 'QQ'],
    ['', ''],
  ])('%j becomes %j', (text, completed) => {
    expect(completion(text, catalogue)).toBe(completed);
  });
});

describe('history', () => {
  const fill = (count: number): HistoryEntry[] =>
    Array.from({ length: count }, (_, i) => i).reduce<HistoryEntry[]>((history, i) => withHistoryEntry(history, `C${i}`, i), []);

  it('does not repeat the newest entry, but takes an older one again', () => {
    let history = withHistoryEntry([], 'LINE', 1);
    history = withHistoryEntry(history, 'LINE', 2);
    expect(history).toEqual([{ command: 'LINE', timestamp: 1 }]);
    history = withHistoryEntry(withHistoryEntry(history, 'CIRCLE', 3), 'LINE', 4);
    expect(history.map((entry) => entry.command)).toEqual(['LINE', 'CIRCLE', 'LINE']);
  });

  it('keeps the newest 100 of 101', () => {
    const history = fill(101);
    expect(history).toHaveLength(MAX_HISTORY);
    expect(history[0]?.command).toBe('C100');
    expect(history.at(-1)?.command).toBe('C1');
  });

  it.each([
    [-1, 'ArrowUp', 3, 0],
    [-1, 'ArrowDown', 3, 0],
    [0, 'ArrowDown', 3, 1],
    [2, 'ArrowDown', 3, 2],
    [2, 'ArrowUp', 3, 1],
    [0, 'ArrowUp', 3, 0],
    [-1, 'ArrowUp', 0, -1],
  ] as const)('from index %i, %s over %i entries goes to %i', (index, key, length, next) => {
    expect(historyStep(index, key, length)).toBe(next);
  });
});

describe('the text window content', () => {
  it.each([
    [[], [], '(无命令历史)'],
    [['CIRCLE', 'LINE'], ['a', 'b'], 'LINE\nCIRCLE\na\nb'],
    [[], ['only output'], 'only output'],
  ])('history %j (newest first) and outputs %j give %j', (history, outputs, text) => {
    expect(textWindowContent(history, outputs)).toBe(text);
  });
});
