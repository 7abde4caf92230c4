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
});
