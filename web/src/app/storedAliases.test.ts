import { describe, expect, it } from 'vitest';
import { ALIAS_STORAGE_KEY, readStoredAliases, restoreStoredAliases } from './storedAliases';

const storageWith = (text: string | null) => ({ getItem: (key: string) => (key === ALIAS_STORAGE_KEY ? text : null) });

describe('stored aliases', () => {
  it.each([
    ['nothing stored', null],
    ['unreadable text', '[{'],
    ['not a list', '{"alias":"CC","command":"CIRCLE"}'],
  ])('%s counts as an empty list', (_name, text) => {
    expect(readStoredAliases(storageWith(text))).toEqual([]);
  });

  it('re-adds each stored alias and counts those the engine accepts', () => {
    const added: string[] = [];
    const engine = {
      aliasAdd: (alias: string, command: string) => {
        added.push(`${alias}=${command}`);
        return { status: command === 'NOSUCH' ? 'error' : 'ok' };
      },
    };
    const stored = JSON.stringify([
      { alias: 'CC', command: 'CIRCLE' },
      { alias: 'ZZ', command: 'NOSUCH' },
      { alias: 7, command: 'LINE' },
      { alias: 'LL', command: 'LINE' },
    ]);
    expect(restoreStoredAliases(engine, storageWith(stored))).toBe(2);
    expect(added).toEqual(['CC=CIRCLE', 'ZZ=NOSUCH', 'LL=LINE']);
  });

  it('copes without storage', () => {
    expect(restoreStoredAliases({ aliasAdd: () => ({ status: 'ok' }) }, null)).toBe(0);
  });
});
