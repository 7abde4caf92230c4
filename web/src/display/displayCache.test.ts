import { describe, expect, it } from 'vitest';
import { applyDelta, asDelta } from './displayCache';
import type { DisplayRecord } from './displayRecord';

const rec = (id: string, extra: Partial<DisplayRecord> = {}): DisplayRecord => ({ id, type: 'Line', layer: '0', color: '#ffffff', ...extra });

describe('applyDelta', () => {
  it('replaces in place, appends new records and drops removed ones', () => {
    const list = [rec('a'), rec('b'), rec('c')];
    const next = applyDelta(list, { version: 3, fullResync: false, removed: ['b'], upserted: [rec('c', { x1: 9 }), rec('d')] });
    expect(next.map((r) => r.id)).toEqual(['a', 'c', 'd']);
    expect(next[1]?.x1).toBe(9);
  });

  it('drops the expanded records of an erased block reference', () => {
    const list = [rec('a'), rec('in-block', { insert_id: 'ref' }), rec('attrib-ref-TAG', { insert_id: 'ref' })];
    expect(applyDelta(list, { version: 2, fullResync: false, removed: ['ref'], upserted: [] }).map((r) => r.id)).toEqual(['a']);
  });

  it('a delta for one block reference never overwrites the records of another', () => {
    const list = [rec('line-in-block', { insert_id: 'ref1', x1: 0 }), rec('line-in-block', { insert_id: 'ref2', x1: 100 })];
    const moved = rec('line-in-block', { insert_id: 'ref2', x1: 150 });
    const next = applyDelta(list, { version: 2, fullResync: false, removed: ['ref2'], upserted: [moved] });
    expect(next.map((r) => [r.insert_id, r.x1])).toEqual([
      ['ref1', 0],
      ['ref2', 150],
    ]);
    const upsertOnly = applyDelta(list, { version: 2, fullResync: false, removed: [], upserted: [moved] });
    expect(upsertOnly.map((r) => [r.insert_id, r.x1])).toEqual([
      ['ref1', 0],
      ['ref2', 150],
    ]);
  });
});

describe('applyDelta on lists and deltas that name a key twice', () => {
  it('replaces the first record of a key, keeps the later ones, and appends a new key once with its last upsert', () => {
    const list = [rec('a', { x1: 1 }), rec('b'), rec('a', { x1: 2 })];
    const next = applyDelta(list, { version: 2, fullResync: false, removed: [], upserted: [rec('a', { x1: 9 }), rec('n', { x1: 1 }), rec('n', { x1: 5 })] });
    expect(next.map((r) => [r.id, r.x1])).toEqual([
      ['a', 9],
      ['b', undefined],
      ['a', 2],
      ['n', 5],
    ]);
    expect(next[1]).toBe(list[1]);
  });
});

describe('asDelta', () => {
  it.each([
    ['a list', []],
    ['no version', { removed: [], upserted: [] }],
    ['removed not a list', { version: 1, removed: 'x', upserted: [] }],
    ['upserted holding a number', { version: 1, removed: [], upserted: [3] }],
  ])('refuses %s', (_name, value) => {
    expect(asDelta(value)).toBeNull();
  });
});
