import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { KeptIndex } from './keptIndex';

const line = (id: string, x: number): DisplayRecord => ({ id, type: 'Line', layer: '0', color: '#ffffff', x1: x, y1: 0, x2: x + 1, y2: 0 });
const BOX = { minX: 9, minY: -1, maxX: 12, maxY: 1 };

describe('KeptIndex', () => {
  it('indexes the cache slots when first drawn and follows their deltas with the same index', () => {
    const slots = new DisplaySlots([line('a', 0), line('b', 10)]);
    const kept = new KeptIndex();
    const index = kept.of(slots, false)!;
    expect(index).not.toBeNull();
    slots.apply({ version: 2, fullResync: false, removed: ['b'], upserted: [line('c', 10)] });
    expect(kept.of(slots, false)).toBe(index);
    expect([...index.query([BOX])].map((p) => index.sequence[p]!.id)).toEqual(['c']);
  });

  it('makes a new index for new slots, and for changes it no longer has', () => {
    const kept = new KeptIndex();
    const first = new DisplaySlots([line('a', 0)]);
    const index = kept.of(first, false);
    expect(kept.of(new DisplaySlots([line('a', 0)]), false)).not.toBe(index);
    const slots = new DisplaySlots([line('a', 0)]);
    const before = kept.of(slots, false)!;
    for (let i = 0; i < 1100; i++) slots.apply({ version: i, fullResync: false, removed: [], upserted: [] });
    const after = kept.of(slots, false)!;
    expect(after).not.toBe(before);
    expect(after.sequence.map((r) => r.id)).toEqual(['a']);
  });

  it('indexes a plain list only when drawn a second time or needed', () => {
    const kept = new KeptIndex();
    const list = [line('a', 0)];
    expect(kept.of(list, false)).toBeNull();
    expect(kept.of(list, false)).not.toBeNull();
    expect(kept.of([line('b', 0)], true)).not.toBeNull();
  });
});
