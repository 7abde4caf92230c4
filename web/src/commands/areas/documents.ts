// The document commands: NEW starts a fresh drawing in the active document,
// the WINDOW_ words arrange or close the document windows, and the file
// commands open and save drawings, each but EXPORT after its exchange note.
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';
import { printExchangeNote } from '../info/printInfo';

export const documentCommands: HandlerArea<CommandContext> = {
  name: 'documents',
  rows: [
    { words: ['NEW'], run: (_words, context) => context.documents.newDrawing() },
    { words: ['WINDOW_TILE'], run: (_words, context) => context.documents.arrangeWindows('tile') },
    { words: ['WINDOW_CASCADE'], run: (_words, context) => context.documents.arrangeWindows('cascade') },
    { words: ['WINDOW_ARRANGE_ICONS'], run: (_words, context) => context.documents.arrangeWindows('icons') },
    { words: ['WINDOW_CLOSE_ALL'], run: (_words, context) => context.documents.closeAll() },
    {
      words: ['OPEN', 'IMPORT'],
      run: ({ word }, context) => {
        printExchangeNote(word === 'OPEN' ? 'OPEN' : 'IMPORT', context);
        context.files.open();
      },
    },
    {
      words: ['SAVE', 'SAVEAS'],
      run: ({ word }, context) => {
        printExchangeNote(word === 'SAVE' ? 'SAVE' : 'SAVEAS', context);
        context.files.save(word === 'SAVEAS');
      },
    },
    { words: ['EXPORT'], run: (_words, context) => context.files.save(true) },
  ],
};
