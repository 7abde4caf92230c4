import { describe, expect, it } from 'vitest';
import { ALIAS_STORAGE_KEY, readStoredAliases, restoreStoredAliases, saveAliases, type StoredAlias } from './storedAliases';

const storageWith = (text: string | null) => ({ getItem: (key: string) => (key === ALIAS_STORAGE_KEY ? text : null) });

/** An engine alias table as the engine keeps it: upper-case keys, commands checked against a few factories. */
function fakeEngine(table: Record<string, string> = { L: 'LINE', C: 'CIRCLE' }) {
  const entries = new Map(Object.entries(table));
  const calls: string[] = [];
  return {
    calls,
    entries,
    aliasList: () => [...entries].map(([alias, command]) => ({ alias, command })),
    aliasAdd(alias: string, command: string) {
      calls.push(`add ${alias}=${command}`);
      const key = alias.trim().toUpperCase();
      const target = command.trim().toUpperCase();
      if (!['LINE', 'CIRCLE', 'ARC'].includes(target)) return { status: 'error', message: `Command '${target}' not found` };
      entries.set(key, target);
      return { status: 'ok' };
    },
    aliasRemove(alias: string) {
      calls.push(`remove ${alias}`);
      return { status: entries.delete(alias.trim().toUpperCase()) ? 'ok' : 'error' };
    },
  };
}

function memoryStorage(text: string | null = null) {
  const stored = new Map<string, string>(text === null ? [] : [[ALIAS_STORAGE_KEY, text]]);
  return {
    getItem: (key: string) => stored.get(key) ?? null,
    setItem: (key: string, value: string) => void stored.set(key, value),
    list: (): StoredAlias[] => JSON.parse(stored.get(ALIAS_STORAGE_KEY) ?? 'null'),
  };
}

describe('stored aliases', () => {
  it.each([
    ['nothing stored', null],
    ['unreadable text', '[{'],
    ['not a list', '{"alias":"CC","command":"CIRCLE"}'],
  ])('%s counts as an empty list', (_name, text) => {
    expect(readStoredAliases(storageWith(text))).toEqual([]);
  });

  it('re-adds each stored alias and counts those the engine accepts', () => {
    const engine = fakeEngine({});
    const stored = JSON.stringify([
      { alias: 'CC', command: 'CIRCLE' },
      { alias: 'ZZ', command: 'NOSUCH' },
      { alias: 7, command: 'LINE' },
      { alias: 'LL', command: 'LINE' },
    ]);
    expect(restoreStoredAliases(engine, storageWith(stored)).restored).toBe(2);
    expect(engine.calls).toEqual(['add CC=CIRCLE', 'add ZZ=NOSUCH', 'add LL=LINE']);
  });

  it('copes without storage', () => {
    expect(restoreStoredAliases(fakeEngine(), null)).toEqual({ restored: 0, startupTable: fakeEngine().aliasList() });
  });

  it.each([
    // [stored entries, restored count, engine table after the replay]
    ['the built-in table itself', [{ alias: 'L', command: 'LINE' }, { alias: 'c', command: 'circle' }], 0, { L: 'LINE', C: 'CIRCLE' }],
    ['a changed built-in alias', [{ alias: 'L', command: 'ARC' }], 1, { L: 'ARC', C: 'CIRCLE' }],
    ['a removed built-in alias', [{ alias: 'C', command: '' }], 1, { L: 'LINE' }],
    ['a removal of an alias the engine lacks', [{ alias: 'QQ', command: '' }], 0, { L: 'LINE', C: 'CIRCLE' }],
    ['one alias twice', [{ alias: 'CC', command: 'CIRCLE' }, { alias: 'CC', command: 'CIRCLE' }], 1, { L: 'LINE', C: 'CIRCLE', CC: 'CIRCLE' }],
  ])('counts only entries that change the table: %s', (_name, stored, restored, table) => {
    const engine = fakeEngine();
    expect(restoreStoredAliases(engine, storageWith(JSON.stringify(stored))).restored).toBe(restored);
    expect(Object.fromEntries(engine.entries)).toEqual(table);
  });

  it('saves the whole table with removed start-up aliases, so a reload gives the same table', () => {
    const first = fakeEngine();
    const storage = memoryStorage();
    const { startupTable } = restoreStoredAliases(first, storage);
    first.aliasAdd('cc', 'circle');
    first.aliasRemove('L');
    saveAliases(first, storage, startupTable);
    expect(storage.list()).toEqual([
      { alias: 'C', command: 'CIRCLE' },
      { alias: 'CC', command: 'CIRCLE' },
      { alias: 'L', command: '' },
    ]);

    const second = fakeEngine();
    const again = restoreStoredAliases(second, storage);
    expect(again.restored).toBe(2);
    expect(Object.fromEntries(second.entries)).toEqual({ C: 'CIRCLE', CC: 'CIRCLE' });
    // Saving in the second session keeps the removal of the built-in alias.
    saveAliases(second, storage, again.startupTable);
    expect(storage.list()).toContainEqual({ alias: 'L', command: '' });
  });

  it('ignores a storage failure when saving', () => {
    const refusing = {
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    };
    expect(() => saveAliases(fakeEngine(), refusing, [])).not.toThrow();
    expect(() => saveAliases(fakeEngine(), null, [])).not.toThrow();
  });
});
