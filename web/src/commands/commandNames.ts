// The command names the page goes by, all read from the engine's command
// table (names, aliases as they stand after ALIASEDIT or a PGP import,
// categories, descriptions, and which commands the page performs) through
// one bound query. The table is read again at every use, so an alias change
// takes effect at once for typing, the menus' words and completion alike.

/** One row of the engine's command table. */
export interface EngineCommandRow {
  name: string;
  aliases: string[];
  category: string;
  description: string;
  /** Registered without a factory: the page performs it. */
  page: boolean;
}

const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);

/** The rows of the engine's answer that have a name; anything else in it is skipped. */
export function engineCommandRows(answer: readonly unknown[]): EngineCommandRow[] {
  const rows: EngineCommandRow[] = [];
  for (const item of answer) {
    if (typeof item !== 'object' || item === null) continue;
    const row = item as Record<string, unknown>;
    if (typeof row.name !== 'string' || row.name === '') continue;
    rows.push({
      name: row.name.toUpperCase(),
      aliases: texts(row.aliases).map((alias) => alias.toUpperCase()),
      category: typeof row.category === 'string' ? row.category : '',
      description: typeof row.description === 'string' ? row.description : '',
      page: row.page === true,
    });
  }
  return rows;
}

export interface CommandTableSource {
  commandTable(): unknown[];
}

export class CommandNames {
  constructor(private readonly engine: CommandTableSource) {}

  rows(): EngineCommandRow[] {
    return engineCommandRows(this.engine.commandTable());
  }

  /** The command a name or alias stands for (upper case), or null when the engine knows neither. */
  resolve(word: string): string | null {
    const typed = word.trim().toUpperCase();
    if (typed === '') return null;
    for (const row of this.rows()) if (row.name === typed || row.aliases.includes(typed)) return row.name;
    return null;
  }
}
