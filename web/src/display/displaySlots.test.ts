import { describe, expect, it } from 'vitest';
import type { DisplayDelta, DisplayRecord } from './displayRecord';
import { DisplaySlots } from './displaySlots';

const rec = (id: string, extra: Partial<DisplayRecord> = {}): DisplayRecord => ({ id, type: 'Line', layer: '0', color: '#ffffff', ...extra });
const delta = (removed: string[], upserted: DisplayRecord[]): DisplayDelta => ({ version: 0, fullResync: false, removed, upserted });
const ids = (slots: DisplaySlots) => slots.slots.map((r) => r?.id ?? null);

describe('DisplaySlots', () => {
  it('changes the slots a delta names and no other: replaced in place, added at the end, removed left empty', () => {
    const list = [rec('a'), rec('b'), rec('c')];
    const slots = new DisplaySlots(list);
    const c2 = rec('c', { x1: 9 });
    const changes = slots.apply(delta(['b'], [c2, rec('d')]));
    expect(ids(slots)).toEqual(['a', null, 'c', 'd']);
    expect(changes.map((c) => [c.slot, c.record?.id ?? null])).toEqual([
      [1, null],
      [2, 'c'],
      [3, 'd'],
    ]);
    expect(slots.slots[2]).toBe(c2);
    expect(slots.records().map((r) => r.id)).toEqual(['a', 'c', 'd']);
    expect(slots.size).toBe(3);
    expect(slots.revision).toBe(1);
  });

  it('empties the records of an erased block reference and refills a reference under the same ids in their old slots', () => {
    const slots = new DisplaySlots([rec('a'), rec('member', { insert_id: 'ref1' }), rec('member', { insert_id: 'ref2' }), rec('attrib', { insert_id: 'ref2' })]);
    slots.apply(delta(['ref2'], [rec('member', { insert_id: 'ref2', x1: 5 })]));
    expect(slots.slots.map((r) => (r ? [r.id, r.insert_id, r.x1] : null))).toEqual([
      ['a', undefined, undefined],
      ['member', 'ref1', undefined],
      ['member', 'ref2', 5],
      null,
    ]);
  });

  it('puts records whose removal is undone back in their slots, in the drawing order, and new records after the last', () => {
    const slots = new DisplaySlots([rec('a'), rec('b'), rec('c'), rec('d')]);
    slots.apply(delta(['b', 'c'], []));
    // Deltas name their records in the order of their ids, not of the list.
    const changes = slots.apply(delta([], [rec('c', { x1: 3 }), rec('new'), rec('b', { x1: 2 })]));
    expect(ids(slots)).toEqual(['a', 'b', 'c', 'd', 'new']);
    expect(slots.records().map((r) => r.x1 ?? null)).toEqual([null, 2, 3, null, null]);
    expect(changes.map((c) => [c.slot, c.record?.id, c.before])).toEqual([
      [2, 'c', null],
      [4, 'new', null],
      [1, 'b', null],
    ]);
    // Found by their ids again, as any record.
    slots.apply(delta(['b'], []));
    expect(ids(slots)).toEqual(['a', null, 'c', 'd', 'new']);
  });

  it('tells a reader what changed since its revision, and null once it cannot', () => {
    const slots = new DisplaySlots([rec('a'), rec('b')]);
    slots.apply(delta([], [rec('c')]));
    slots.apply(delta(['a'], []));
    expect(slots.changesSince(2)).toEqual([]);
    expect(slots.changesSince(1)!.map((c) => [c.slot, c.record?.id ?? null])).toEqual([[0, null]]);
    expect(slots.changesSince(0)!.map((c) => [c.slot, c.record?.id ?? null])).toEqual([
      [2, 'c'],
      [0, null],
    ]);
    expect(slots.changesSince(3)).toBeNull();
  });

  it('a removed record that comes back takes its slot again, and a record put twice in one delta counts once', () => {
    const slots = new DisplaySlots([rec('a')]);
    slots.apply(delta(['a'], []));
    slots.apply(delta([], [rec('a', { x1: 1 }), rec('a', { x1: 2 })]));
    expect(ids(slots)).toEqual(['a']);
    expect(slots.slots[0]?.x1).toBe(2);
    expect(slots.changesSince(1)).toHaveLength(1);
  });

  it('a held record named twice in one delta, another between: one change each, the last record in the first one\'s place', () => {
    const a = rec('a');
    const slots = new DisplaySlots([a, rec('b')]);
    const changes = slots.apply(delta([], [rec('a', { x1: 1 }), rec('c'), rec('a', { x1: 2 })]));
    expect(ids(slots)).toEqual(['a', 'b', 'c']);
    expect(changes.map((c) => [c.slot, c.record?.x1 ?? null, c.before])).toEqual([
      [0, 2, a],
      [2, null, null],
    ]);
    // The next delta finds the record by its id as before.
    slots.apply(delta(['a'], []));
    expect(ids(slots)).toEqual([null, 'b', 'c']);
  });

  it('finds the records a selection names, by their ids or their block reference, in list order, as a walk finds them', () => {
    const slots = new DisplaySlots([rec('a'), rec('member', { insert_id: 'ref1' }), rec('b'), rec('attrib', { insert_id: 'ref1' }), rec('c')]);
    slots.apply(delta(['b'], [rec('d'), rec('a', { x1: 3 })]));
    const walk = (ids: Set<string>) => slots.records().filter((r) => ids.has(r.id) || (r.insert_id !== undefined && ids.has(r.insert_id)));
    for (const ids of [new Set(['d', 'a']), new Set(['ref1', 'c']), new Set(['member', 'ref1']), new Set(['b', 'nothing']), new Set<string>()]) {
      expect(slots.recordsNamed(ids), [...ids].join()).toEqual(walk(ids));
    }
  });

  it('maps its slots in slices; a delta or a selection before the last slice finds every record all the same', () => {
    const many = Array.from({ length: 10_000 }, (_, i) => rec(`r${i}`, i % 1000 === 7 ? { insert_id: 'ref' } : {}));
    const sliced = new DisplaySlots(many.slice());
    let asked = 0;
    expect(sliced.indexSlotsWhile(() => ++asked < 2)).toBe(false);
    const whole = new DisplaySlots(many.slice());
    whole.indexSlots();
    const late = new Set(['r9999', 'ref', 'r5']);
    expect(sliced.recordsNamed(late)).toEqual(whole.recordsNamed(late));
    const edit = delta(['r9000', 'ref'], [rec('r9500', { x1: 4 }), rec('r12')]);
    const changes = (slots: DisplaySlots) => slots.apply(edit).map((c) => [c.slot, c.record?.id ?? null, c.before?.id ?? null]);
    const after = new DisplaySlots(many.slice());
    expect(after.indexSlotsWhile(() => false)).toBe(false);
    expect(changes(after)).toEqual(changes(whole));
    expect(ids(after)).toEqual(ids(whole));
    // Mapped whole, the slots a delta adds are mapped as they come, not twice.
    expect(after.indexSlotsWhile(() => false)).toBe(true);
    after.apply(delta(['r12'], []));
    expect(after.recordsNamed(new Set(['r12']))).toEqual([]);
  });

  it('finds what a delta names in or out of list order, and a known id under another reference takes a slot of its own', () => {
    const slots = new DisplaySlots(['a', 'b', 'c', 'd', 'e'].map((id) => rec(id)));
    const changes = slots.apply(delta(['d', 'b'], [rec('e', { x1: 1 }), rec('a', { x1: 1 }), rec('x'), rec('c', { x1: 1 })]));
    expect(changes.map((c) => [c.slot, c.record?.id ?? null])).toEqual([
      [3, null],
      [1, null],
      [4, 'e'],
      [0, 'a'],
      [5, 'x'],
      [2, 'c'],
    ]);
    expect(slots.slots.map((r) => (r ? `${r.id}${r.x1 ?? ''}` : null))).toEqual(['a1', null, 'c1', null, 'e1', 'x']);
    // The id a reference's content carries, placed by a second reference: a new slot, then found there.
    slots.apply(delta([], [rec('a', { insert_id: 'ref2' })]));
    slots.apply(delta([], [rec('a', { insert_id: 'ref2', x1: 7 }), rec('a', { x1: 2 })]));
    expect(slots.slots.map((r) => (r ? `${r.id}${r.insert_id ?? ''}${r.x1 ?? ''}` : null))).toEqual(['a2', null, 'c1', null, 'e1', 'x', 'aref27']);
    expect(slots.recordsNamed(new Set(['ref2'])).map((r) => r.x1)).toEqual([7]);
  });
});
