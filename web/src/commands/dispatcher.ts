// The command dispatcher: every action that names a command (a typed line, a
// menu item, a toolbar button, a shortcut, a host menu event) arrives here as
// one line. The command word picks a row of the handler table, which is made
// of one list of rows per area (areas/); a word that no row names goes to the
// fall-through, the engine's command machinery. A word that is an engine
// alias reaches the row of the command it stands for, so the rows name
// commands only and the engine's alias table is the one place aliases live.
// A new page command is one row.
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
    /** The command an alias stands for, as the engine resolves it; null for none. */
    private readonly resolve: (word: string) => string | null = () => null,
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

  /** Whether a row answers to the command word (itself, not through an alias). */
  handles(word: string): boolean {
    return this.table.has(word.toUpperCase());
  }

  /** The page's words: every word a row answers to. */
  words(): string[] {
    return [...this.table.keys()];
  }

  /** The row a word reaches, with the words it runs with: its own, else that of the command its alias names. */
  private rowFor(words: CommandWords): { run: CommandHandler<Context>; words: CommandWords } | null {
    const own = this.table.get(words.word);
    if (own) return { run: own.run, words };
    const name = this.resolve(words.word);
    const aliased = name !== null && name !== words.word ? this.table.get(name) : undefined;
    if (!aliased) return null;
    return { run: aliased.run, words: { ...words, word: name!, upper: [name!, ...words.upper.slice(1)] } };
  }

  /** Whether a row answers to the word or to the command it is an alias of. */
  reaches(word: string): boolean {
    return this.rowFor(commandWords(word)) !== null;
  }

  /** Runs one command line; an empty line does nothing. */
  execute(line: string): void {
    const words = commandWords(line);
    if (words.line === '') return;
    const row = this.rowFor(words);
    if (row) row.run(row.words, this.context);
    else this.fallThrough(words, this.context);
  }
}
