// The command dispatcher: every action that names a command (a typed line, a
// menu item, a toolbar button, a shortcut, a host menu event) arrives here as
// one line. The command word picks a row of the handler table, which is made
// of one list of rows per area (areas/); a word that no row names goes to the
// fall-through, the engine's command machinery. A new page command is one row.
import { commandWords, type CommandWords } from './commandWords';

export type CommandHandler<Context> = (words: CommandWords, context: Context) => void;

/** The words a handler answers to (upper case) and the handler. */
export interface HandlerRow<Context> {
  readonly words: readonly string[];
  readonly run: CommandHandler<Context>;
}

/** The rows of one area: view, settings, client picks, engine commands under fixed names, ... */
export interface HandlerArea<Context> {
  readonly name: string;
  readonly rows: readonly HandlerRow<Context>[];
}

export class CommandDispatcher<Context> {
  private readonly table = new Map<string, { area: string; run: CommandHandler<Context> }>();

  constructor(
    areas: readonly HandlerArea<Context>[],
    private readonly context: Context,
    private readonly fallThrough: CommandHandler<Context> = () => undefined,
  ) {
    for (const area of areas) {
      for (const row of area.rows) {
        for (const word of row.words) {
          // Two rows for one word would leave one of them dead without a sign.
          const taken = this.table.get(word);
          if (taken) throw new Error(`command ${word} has rows in both ${taken.area} and ${area.name}`);
          if (word !== word.toUpperCase()) throw new Error(`command ${word} of ${area.name} is not upper case`);
          this.table.set(word, { area: area.name, run: row.run });
        }
      }
    }
  }

  /** Whether a row answers to the command word. */
  handles(word: string): boolean {
    return this.table.has(word.toUpperCase());
  }

  /** Runs one command line; an empty line does nothing. */
  execute(line: string): void {
    const words = commandWords(line);
    if (words.line === '') return;
    const row = this.table.get(words.word);
    (row ? row.run : this.fallThrough)(words, this.context);
  }
}
