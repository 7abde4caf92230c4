import { describe, expect, it } from 'vitest';
import { applyDelta, asDelta, DisplayListCache, type DisplaySource } from './displayCache';
import type { DisplayRecord } from './displayRecord';
import { encodeCdb1, encodeCdd1 } from '../testing/cdb1Stream';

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

describe('DisplayListCache', () => {
  /**
   * An engine of `list` at version 1; `edit` raises the version with a delta
   * (or a full resync). It answers deltas in JSON, and in CDD1 as `binary`
   * gives them: written from the same delta, or fixed bytes, or none.
   */
  function engine(list: DisplayRecord[], binary: 'written' | Uint8Array | null = null) {
    let version = 1;
    let pending: { removed: string[]; upserted: DisplayRecord[] } | 'full' = { removed: [], upserted: [] };
    let wholeFetches = 0;
    const jsonDeltas: number[] = [];
    const delta = (since: number) =>
      pending === 'full' || since !== version - 1 ? { version, fullResync: true, removed: [], upserted: [] } : { version, fullResync: false, ...pending };
    const source: DisplaySource = {
      dataVersion: () => version,
      delta: (since) => {
        jsonDeltas.push(since);
        return delta(since);
      },
      binaryDelta: (since) => (binary === 'written' ? encodeCdd1(delta(since)) : binary),
      binaryList: () => null,
      recordCount: () => null,
      jsonList: () => {
        wholeFetches++;
        return list.slice();
      },
    };
    const edit = (change: { removed: string[]; upserted: DisplayRecord[] } | 'full', next: DisplayRecord[]) => {
      version++;
      pending = change;
      list = next;
    };
    return { source, edit, wholeFetches: () => wholeFetches, jsonDeltas };
  }

  it.each([
    ['in CDD1', 'written', []],
    ['in JSON when the engine has no binary delta', null, [1]],
    ['in JSON when the binary one does not read', new Uint8Array([0x43, 0x44, 0x44, 0x31, 0, 0, 0, 0]), [1]],
  ] as const)('applies a delta %s to the slots it holds', (_name, binary, jsonDeltas) => {
    const e = engine([rec('a'), rec('b', { x1: 1 }), rec('c')], binary === 'written' ? 'written' : binary);
    const cache = new DisplayListCache(e.source);
    const slots = cache.slots();
    e.edit({ removed: ['a'], upserted: [rec('b', { x1: 5 }), rec('d', { x1: 7 })] }, []);
    expect(cache.slots()).toBe(slots);
    expect(cache.list().map((r) => [r.id, r.x1])).toEqual([
      ['b', 5],
      ['c', undefined],
      ['d', 7],
    ]);
    expect(cache.cached?.version).toBe(2);
    expect(e.wholeFetches()).toBe(1);
    expect(e.jsonDeltas).toEqual(jsonDeltas);
  });

  it('a binary full resync takes the whole list without asking for the JSON delta', () => {
    const e = engine([rec('a')], 'written');
    const cache = new DisplayListCache(e.source);
    cache.slots();
    e.edit('full', [rec('x')]);
    expect(cache.list().map((r) => r.id)).toEqual(['x']);
    expect(e.wholeFetches()).toBe(2);
    expect(e.jsonDeltas).toEqual([]);
  });

  it('applies a delta to the slots it holds: the same slots, one revision on, the removed record gone and the others where they were', () => {
    const a = rec('a');
    const e = engine([a, rec('b'), rec('c')]);
    const cache = new DisplayListCache(e.source);
    const slots = cache.slots();
    e.edit({ removed: ['b'], upserted: [rec('c', { x1: 2 }), rec('d')] }, []);
    expect(cache.slots()).toBe(slots);
    expect(slots.revision).toBe(1);
    expect(cache.list().map((r) => [r.id, r.x1])).toEqual([
      ['a', undefined],
      ['c', 2],
      ['d', undefined],
    ]);
    expect(cache.list()[0]).toBe(a);
    expect(cache.count()).toBe(3);
    expect(cache.cached?.version).toBe(2);
    expect(e.wholeFetches()).toBe(1);
  });

  it('a full resync takes the whole list into new slots', () => {
    const e = engine([rec('a')]);
    const cache = new DisplayListCache(e.source);
    const first = cache.slots();
    e.edit('full', [rec('x'), rec('y')]);
    const second = cache.slots();
    expect(second).not.toBe(first);
    expect(second.epoch).not.toBe(first.epoch);
    expect(cache.list().map((r) => r.id)).toEqual(['x', 'y']);
    expect(e.wholeFetches()).toBe(2);
  });

  it('maps a whole list\'s slots later, in slices, and stops once the list is no longer the cached one', () => {
    const steps: ((more: () => boolean) => boolean)[] = [];
    const e = engine(Array.from({ length: 10_000 }, (_, i) => rec(`r${i}`)));
    const cache = new DisplayListCache(e.source, (step) => void steps.push(step));
    const first = cache.slots();
    expect(steps).toHaveLength(1);
    expect(steps[0]!(() => false)).toBe(false);
    expect(steps[0]!(() => true)).toBe(true);
    e.edit('full', [rec('x')]);
    cache.slots();
    expect(steps).toHaveLength(2);
    // The replaced slots are left as they were: their job ends at once.
    e.edit('full', [rec('y')]);
    cache.slots();
    expect(steps[1]!(() => true)).toBe(true);
    expect(cache.slots()).not.toBe(first);
  });

  it('tells the engine each binary answer was read, before anything else asks it for more', () => {
    const said: string[] = [];
    let version = 1;
    const cache = new DisplayListCache(
      {
        dataVersion: () => version,
        delta: () => null,
        binaryDelta: () => (said.push('delta'), encodeCdd1({ version: 2, fullResync: false, removed: ['a'], upserted: [] })),
        binaryList: () => (said.push('list'), encodeCdb1([rec('a'), rec('b')])),
        readDone: () => void said.push('read'),
        recordCount: () => null,
        jsonList: () => (said.push('json'), []),
      },
      () => {},
    );
    expect(cache.list().map((r) => r.id)).toEqual(['a', 'b']);
    version = 2;
    expect(cache.list().map((r) => r.id)).toEqual(['b']);
    expect(said).toEqual(['list', 'read', 'delta', 'read']);
  });
});
