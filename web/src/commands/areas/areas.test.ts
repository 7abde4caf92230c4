import { describe, expect, it } from 'vitest';
import type { CommandContext } from '../commandContext';
import { CommandDispatcher } from '../dispatcher';
import { COMMAND_AREAS } from './index';

function dispatcher() {
  const toggled: string[] = [];
  const context = { applyFnToggle: (command: string) => void toggled.push(command) } as unknown as CommandContext;
  return { dispatcher: new CommandDispatcher(COMMAND_AREAS, context), toggled };
}

describe('the command table', () => {
  it('has one row at most for every word', () => {
    expect(() => dispatcher()).not.toThrow();
  });

  it.each(['TOGGLE_OSNAP', 'toggle_grid', 'Toggle_Ortho', 'TOGGLE_SNAP', 'TOGGLE_POLAR', 'TOGGLE_OTRACK', 'TOGGLE_DYN', 'TOGGLE_COORDS', 'TOGGLE_ISOMETRIC'])(
    '%s switches its drawing aid',
    (line) => {
      const { dispatcher: table, toggled } = dispatcher();
      table.execute(line);
      expect(toggled).toEqual([line.toUpperCase()]);
    },
  );
});

describe('the client picks of the command table', () => {
  it.each([
    ['DIST', 'DIST'],
    ['dist', 'DIST'],
    ['ID', 'ID'],
  ])('%s starts the %s pick', (line, kind) => {
    const started: string[] = [];
    const context = { startClientPick: (k: string) => void started.push(k) } as unknown as CommandContext;
    new CommandDispatcher(COMMAND_AREAS, context).execute(line);
    expect(started).toEqual([kind]);
  });
});
