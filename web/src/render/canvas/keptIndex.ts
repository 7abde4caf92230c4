// The spatial index of the display list a renderer draws, kept in step with
// the list: the cache's slots are indexed when first drawn and their index is
// brought up to date by the slots each delta changes, so an edit costs the
// index what the edit touched and not a new index of the whole drawing. A
// plain list, replaced whole by every change, is indexed only when drawn
// whole a second time or panned.
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { RecordIndex, type IndexOptions } from './recordIndex';

/** A list as the renderers take it: the cache's slots, or a plain list (whose index is made anew whenever the list object changes). */
export type DrawnList = readonly DisplayRecord[] | DisplaySlots;

/** The records of a drawn list in list order. */
export const recordsOf = (list: DrawnList): readonly DisplayRecord[] => (list instanceof DisplaySlots ? list.records() : list);

export class KeptIndex {
  private index: RecordIndex | null = null;
  /** What the index was made from: the slots' epoch and revision, or the plain list. */
  private made: { epoch: number; revision: number } | readonly DisplayRecord[] | null = null;
  /** The plain list last seen without an index. */
  private seenOnce: readonly DisplayRecord[] | null = null;

  constructor(private readonly options: IndexOptions = {}) {}

  /**
   * The index of the list, or null for a plain list seen for the first time
   * when it is not `needed`: a list drawn once and replaced would pay for an
   * index it never uses.
   */
  of(list: DrawnList, needed: boolean): RecordIndex | null {
    if (list instanceof DisplaySlots) return this.ofSlots(list);
    if (this.index && this.made === list) return this.index;
    if (!needed && this.seenOnce !== list) {
      this.seenOnce = list;
      return null;
    }
    return this.make(list, list);
  }

  /** The index as it stands, without bringing it up to date. */
  get current(): RecordIndex | null {
    return this.index;
  }

  forget(): void {
    this.index = null;
    this.made = null;
    this.seenOnce = null;
  }

  private ofSlots(slots: DisplaySlots): RecordIndex {
    const made = this.made;
    if (this.index && made && !Array.isArray(made) && (made as { epoch: number }).epoch === slots.epoch) {
      const mark = made as { epoch: number; revision: number };
      if (mark.revision === slots.revision) return this.index;
      const changes = slots.changesSince(mark.revision);
      if (changes && this.index.update(changes)) {
        mark.revision = slots.revision;
        return this.index;
      }
      // The changes are no longer known, or the index cannot follow them: it is made anew.
    }
    return this.make(slots.slots, { epoch: slots.epoch, revision: slots.revision });
  }

  private make(records: readonly (DisplayRecord | null)[], made: KeptIndex['made']): RecordIndex {
    this.index = new RecordIndex(records, this.options);
    this.made = made;
    return this.index;
  }
}
