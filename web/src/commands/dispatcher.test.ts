import { describe, expect, it } from 'vitest';
import type { CommandWords } from './commandWords';
import { CommandDispatcher, type HandlerArea } from './dispatcher';

type Log = string[];
const record = (tag: string) => (words: CommandWords, log: Log) => void log.push(`${tag}:${words.typed.join(' ')}`);

const view: HandlerArea<Log> = { name: 'view', rows: [{ words: ['ZOOM', 'Z'], run: record('zoom') }] };
const settings: HandlerArea<Log> = { name: 'settings', rows: [{ words: ['LTSCALE'], run: record('ltscale') }] };

describe('CommandDispatcher', () => {
  it('runs the row of the command word, whatever its case, and passes other words to the fall-through', () => {
    const log: Log = [];
    const dispatcher = new CommandDispatcher([view, settings], log, record('engine'));
    for (const line of ['zoom E', ' Z  w ', 'ltscale 2', 'LINE 0,0', '   ']) dispatcher.execute(line);
    expect(log).toEqual(['zoom:zoom E', 'zoom:Z w', 'ltscale:ltscale 2', 'engine:LINE 0,0']);
    expect(dispatcher.handles('z')).toBe(true);
    expect(dispatcher.handles('LINE')).toBe(false);
  });

  it('refuses a table in which two rows answer to one word, or a word not in upper case', () => {
    const again: HandlerArea<Log> = { name: 'other', rows: [{ words: ['Z'], run: record('other') }] };
    expect(() => new CommandDispatcher([view, again], [])).toThrow('command Z has rows in both view and other');
    const lower: HandlerArea<Log> = { name: 'lower', rows: [{ words: ['pan'], run: record('pan') }] };
    expect(() => new CommandDispatcher([lower], [])).toThrow('command pan of lower is not upper case');
  });

  it('reaches the row of the command an engine alias stands for, with the command word in place of the alias', () => {
    const log: Log = [];
    const aliases = new Map([['LTS', 'LTSCALE'], ['LL', 'LINE']]);
    const seen: string[] = [];
    const words = (tag: string) => (w: CommandWords, into: Log) => void into.push(`${tag}:${w.word} ${w.upper.slice(1).join(' ')}`);
    const dispatcher = new CommandDispatcher([{ name: 'settings', rows: [{ words: ['LTSCALE'], run: words('ltscale') }] }], log, words('engine'), (word) => {
      seen.push(word);
      return aliases.get(word) ?? null;
    });
    for (const line of ['lts 2', 'LL 0,0', 'ltscale 3']) dispatcher.execute(line);
    expect(log).toEqual(['ltscale:LTSCALE 2', 'engine:LL 0,0', 'ltscale:LTSCALE 3']);
    expect(dispatcher.reaches('LTS')).toBe(true);
    expect(dispatcher.reaches('LL')).toBe(false);
    // A word with a row of its own never asks the engine.
    expect(seen).not.toContain('LTSCALE');
  });
});
