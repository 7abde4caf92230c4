// The alias editor and the multiline style dialog, opened from the tools menu
// or by their command words.
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';

export const customisationCommands: HandlerArea<CommandContext> = {
  name: 'customisation',
  rows: [
    { words: ['CUI', 'ALIASEDIT'], run: (_words, context) => context.dialogs.aliasEditor() },
    { words: ['MLSTYLE'], run: (_words, context) => context.dialogs.mlineStyles() },
  ],
};
