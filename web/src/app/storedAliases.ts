// The user's own command aliases, kept in local storage by the alias editor
// and given back to the engine at start-up. The engine holds built-in and
// user aliases alike, so the page stores the engine's whole table, plus an
// entry with an empty command for each alias of the start-up table the user
// removed: replayed as a removal, it keeps the removal across reloads.
export const ALIAS_STORAGE_KEY = 'vantrel.cui.aliases.v1';

export interface StoredAlias {
  alias: string;
  command: string;
}

/** What the alias storage needs of the engine. */
export interface AliasEngine {
  aliasList(): unknown[];
  aliasAdd(alias: string, command: string): { status: string };
  aliasRemove(alias: string): { status: string };
}

const isAlias = (entry: unknown): entry is StoredAlias =>
  typeof entry === 'object' &&
  entry !== null &&
  typeof (entry as StoredAlias).alias === 'string' &&
  typeof (entry as StoredAlias).command === 'string';

/** The engine's alias table; malformed entries are passed over. */
export function engineAliases(engine: Pick<AliasEngine, 'aliasList'>): StoredAlias[] {
  return engine
    .aliasList()
    .filter(isAlias)
    .map(({ alias, command }) => ({ alias, command }));
}

/** The stored list; missing, unreadable or not a list counts as empty. */
export function readStoredAliases(storage: Pick<Storage, 'getItem'> | null): StoredAlias[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(storage?.getItem(ALIAS_STORAGE_KEY) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.filter(isAlias);
}

export interface RestoredAliases {
  /** Stored entries that changed the engine's table. */
  restored: number;
  /** The engine's table before the replay. */
  startupTable: StoredAlias[];
}

/**
 * Replays the stored list: an entry with a command is re-added, one without is
 * removed. Entries the engine already holds as stored are re-added silently and
 * not counted, so that a stored copy of the built-in table reports nothing.
 */
export function restoreStoredAliases(engine: AliasEngine, storage: Pick<Storage, 'getItem'> | null): RestoredAliases {
  const startupTable = engineAliases(engine);
  const held = new Map(startupTable.map((entry) => [entry.alias.toUpperCase(), entry.command.toUpperCase()]));
  let restored = 0;
  for (const entry of readStoredAliases(storage)) {
    const key = entry.alias.trim().toUpperCase();
    const command = entry.command.trim().toUpperCase();
    if (command === '') {
      if (held.has(key) && engine.aliasRemove(entry.alias).status === 'ok') {
        held.delete(key);
        restored += 1;
      }
      continue;
    }
    const unchanged = held.get(key) === command;
    if (engine.aliasAdd(entry.alias, entry.command).status !== 'ok') continue;
    if (!unchanged) restored += 1;
    held.set(key, command);
  }
  return { restored, startupTable };
}

/**
 * Stores the engine's table and a removal entry for each start-up alias that is
 * gone; a storage failure is ignored (the aliases then last for this page load).
 */
export function saveAliases(
  engine: Pick<AliasEngine, 'aliasList'>,
  storage: Pick<Storage, 'setItem'> | null,
  startupTable: readonly StoredAlias[],
): void {
  const list = engineAliases(engine);
  const present = new Set(list.map((entry) => entry.alias.toUpperCase()));
  const removed = startupTable
    .filter((entry) => !present.has(entry.alias.toUpperCase()))
    .map((entry) => ({ alias: entry.alias, command: '' }));
  try {
    storage?.setItem(ALIAS_STORAGE_KEY, JSON.stringify([...list, ...removed]));
  } catch {
    // full or refused storage: nothing to tell the user beyond the lost persistence
  }
}
