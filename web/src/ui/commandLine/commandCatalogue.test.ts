import { describe, expect, it } from 'vitest';
import { textWindowContent } from './TextWindow';
import { commandCatalogue, completion, historyStep, MAX_HISTORY, suggestionsFor, withHistoryEntry, type HistoryEntry } from './commandCatalogue';

// Rows as the engine's command table gives them (a part of it).
const row = (name: string, aliases: string[], category = 'Draw', page = false) => ({ name, aliases, category, description: `${name} 说明`, page });
const engineRows = [
  row('LINE', ['L']), row('RECTANGLE', ['REC']), row('LAYER', ['LA'], 'Layer', true), row('LAYISO', [], 'Layer', true),
  row('LAYUNISO', [], 'Layer', true), row('LAYON', [], 'Layer', true), row('LAYOFF', [], 'Layer', true), row('LAYFREEZE', [], 'Layer', true),
  row('LAYTHAW', [], 'Layer', true), row('LAYLOCK', [], 'Layer', true), row('LAYUNLOCK', [], 'Layer', true), row('LAYMCUR', [], 'Layer', true),
  row('LINETYPE', [], 'Settings', true), row('LWEIGHT', [], 'Settings', true), row('LIMITS', [], 'Settings', true),
  row('COPY', ['CO'], 'Modify'), row('COLOR', [], 'Settings', true), row('HELP', ['?'], 'File', true), row('MATCHPROP', ['MA'], 'Modify'),
  row('SAVE', [], 'File', true), row('SAVEAS', [], 'File', true), row('ABOUT', [], 'File', true),
];
const catalogue = commandCatalogue(engineRows, (text) => `«${text}»`);

describe('the command catalogue', () => {
  it("holds the engine's rows with their translated descriptions, then the page's own commands the engine lacks", () => {
    expect(catalogue.slice(0, engineRows.length).map((entry) => entry.name)).toEqual(engineRows.map((r) => r.name));
    expect(catalogue[0]).toEqual({ name: 'LINE', aliases: ['L'], description: '«LINE 说明»', category: 'Draw' });
    const page = catalogue.slice(engineRows.length);
    expect(page.map((entry) => entry.name)).toContain('QSELECT');
    // ABOUT is taken from the engine's table when the engine has it.
    expect(page.map((entry) => entry.name)).not.toContain('ABOUT');
    expect(page.every((entry) => entry.category === 'Page' && entry.description.startsWith('«'))).toBe(true);
  });
});

describe('suggestions', () => {
  it.each([
    ['l', ['LINE', 'LAYER', 'LAYISO', 'LAYUNISO', 'LAYON', 'LAYOFF', 'LAYFREEZE', 'LAYTHAW', 'LAYLOCK', 'LAYUNLOCK', 'LAYMCUR', 'LINETYPE', 'LWEIGHT', 'LIMITS', 'LISP', 'LAYOUT', 'LIMITATIONS']],
    ['rec', ['RECTANGLE']],
    ['co', ['COPY', 'COLOR']],
    ['la', ['LAYER', 'LAYISO', 'LAYUNISO', 'LAYON', 'LAYOFF', 'LAYFREEZE', 'LAYTHAW', 'LAYLOCK', 'LAYUNLOCK', 'LAYMCUR', 'LAYOUT']],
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
    ['QSE', 'QSELECT'],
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
