// The drawing-aid toggles that the function keys, the status bar and typed
// lines name, and the text window's.
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';

export const toggleCommands: HandlerArea<CommandContext> = {
  name: 'toggles',
  rows: [
    {
      words: [
        'TOGGLE_OSNAP',
        'TOGGLE_GRID',
        'TOGGLE_ORTHO',
        'TOGGLE_SNAP',
        'TOGGLE_POLAR',
        'TOGGLE_OTRACK',
        'TOGGLE_DYN',
        'TOGGLE_COORDS',
        'TOGGLE_ISOMETRIC',
      ],
      run: ({ word }, context) => context.applyFnToggle(word),
    },
    { words: ['TOGGLE_TEXT'], run: (_words, context) => context.toggleTextWindow() },
  ],
};
