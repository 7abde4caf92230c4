// The point picks the page makes itself, without an engine command.
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';

export const clientPickCommands: HandlerArea<CommandContext> = {
  name: 'client picks',
  rows: [
    { words: ['DIST'], run: (_words, context) => context.startClientPick('DIST') },
    { words: ['ID'], run: (_words, context) => context.startClientPick('ID') },
  ],
};
