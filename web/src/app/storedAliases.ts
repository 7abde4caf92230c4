// The user's own command aliases, kept in local storage by the alias editor
// and given back to the engine at start-up.
export const ALIAS_STORAGE_KEY = 'vantrel.cui.aliases.v1';

export interface StoredAlias {
  alias: string;
  command: string;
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
  return parsed.filter(
    (entry): entry is StoredAlias =>
      typeof entry === 'object' && entry !== null && typeof entry.alias === 'string' && typeof entry.command === 'string',
  );
}

/** Re-adds every stored alias; answers how many the engine accepted. */
export function restoreStoredAliases(
  engine: { aliasAdd(alias: string, command: string): { status: string } },
  storage: Pick<Storage, 'getItem'> | null,
): number {
  let accepted = 0;
  for (const entry of readStoredAliases(storage)) {
    if (engine.aliasAdd(entry.alias, entry.command).status === 'ok') accepted += 1;
  }
  return accepted;
}
