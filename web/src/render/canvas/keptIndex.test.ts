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

  describe('for the whole frame of new slots', () => {
    // Twenty thousand lines in rows, a fill and a clip group among them: several slices of each stage.
    const many = () =>
      new DisplaySlots(
        Array.from({ length: 20_000 }, (_, i): DisplayRecord => {
          const record = line(`r${i}`, (i % 100) * 2);
          record.y1 = record.y2 = Math.floor(i / 100);
          if (i === 5) return { ...record, type: 'Solid', vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }] };
          if (i === 7) return { ...record, insert_id: 'ref', clip_boundary: [{ x: -1, y: -1 }, { x: 300, y: -1 }, { x: 300, y: 300 }] };
          return record;
        }),
      );
    const found = (kept: KeptIndex, slots: DisplaySlots) => {
      const index = kept.of(slots, true)!;
      return [...index.query([{ minX: 50, minY: 40, maxX: 90, maxY: 60 }])].map((p) => [index.sequence[p]!.id, index.groupOf[p]]);
    };
    const later = () => {
      const steps: ((more: () => boolean) => boolean)[] = [];
      return { steps, run: (step: (more: () => boolean) => boolean) => void steps.push(step) };
    };
    /** New slots drawn whole once, their index made as far as one slice. */
    const oneSliceIn = () => {
      const slots = many();
      const kept = new KeptIndex();
      const idle = later();
      kept.forWholeFrame(slots, idle.run);
      idle.steps[0]!(() => false);
      return { slots, kept, idle };
    };

    it('draws without an index and makes it later in slices, finding what an index made at once finds', () => {
      const slots = many();
      const kept = new KeptIndex();
      const idle = later();
      expect(kept.forWholeFrame(slots, idle.run)).toBeNull();
      // A second frame before the work is done does not start it twice.
      expect(kept.forWholeFrame(slots, idle.run)).toBeNull();
      expect(idle.steps).toHaveLength(1);
      let slices = 1;
      while (!idle.steps[0]!(() => false)) slices++;
      expect(slices).toBeGreaterThan(3);
      const made = kept.current;
      expect(made).not.toBeNull();
      expect(kept.forWholeFrame(slots, idle.run)).toBe(made);
      expect(found(kept, slots)).toEqual(found(new KeptIndex(), slots));
    });

    it('asked for before the last slice, the index is finished at once', () => {
      const { slots, kept, idle } = oneSliceIn();
      expect(found(kept, slots)).toEqual(found(new KeptIndex(), slots));
      // The slices left find the work done.
      expect(idle.steps[0]!(() => true)).toBe(true);
    });

    it('slots changed before the last slice are indexed as they are when asked for', () => {
      const { slots, kept, idle } = oneSliceIn();
      slots.apply({ version: 2, fullResync: false, removed: ['r4530'], upserted: [{ ...line('new', 70), y1: 50, y2: 50 }] });
      expect(idle.steps[0]!(() => true)).toBe(true);
      expect(kept.current).toBeNull();
      const ids = found(kept, slots).map(([id]) => id);
      expect(ids).toContain('new');
      expect(ids).not.toContain('r4530');
      expect(found(kept, slots)).toEqual(found(new KeptIndex(), slots));
    });
  });
});
