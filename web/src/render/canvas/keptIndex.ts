// The spatial index of the display list a renderer draws, kept in step with
// the list: the cache's slots are indexed after their first picture (in
// slices, or at once when needed sooner) and their index is brought up to
// date by the slots each delta changes, so an edit costs the index what the
// edit touched and not a new index of the whole drawing. A plain list,
// replaced whole by every change, is indexed only when drawn whole a second
// time or panned.
import type { IdleRunner } from '../../display/idleSlices';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { IndexMaking, RecordIndex, type Gathered, type IndexOptions } from './recordIndex';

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
  /** The index of a set of slots being made in slices, and the slots' revision it reads. */
  private making: { maker: IndexMaking; epoch: number; revision: number } | null = null;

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

  /**
   * For a frame of the whole list: the index, when one of these slots is
   * made (brought up to date); else null, and the index is made in slices
   * by `whenIdle`. A first picture needs none (the frame tries each record
   * against the view) and costs less without: the index of a million
   * records takes most of a second. Whatever asks for it before the last
   * slice has the rest made at once.
   */
  forWholeFrame(list: DrawnList, whenIdle: IdleRunner): RecordIndex | null {
    if (!(list instanceof DisplaySlots)) return this.of(list, false);
    if (this.holds(list)) return this.ofSlots(list);
    if (this.makingOf(list)) return null;
    const making = { maker: new IndexMaking(list.slots, this.options), epoch: list.epoch, revision: list.revision };
    this.making = making;
    whenIdle((more) => {
      // Dropped, or the slots changed under it: the index is made anew when asked for.
      if (this.making !== making) return true;
      if (list.revision !== making.revision) {
        this.making = null;
        return true;
      }
      const gathered = making.maker.step(more);
      if (!gathered) return false;
      this.madeFrom(list, gathered);
      return true;
    });
    return null;
  }

  /** The index as it stands, without bringing it up to date. */
  get current(): RecordIndex | null {
    return this.index;
  }

  forget(): void {
    this.index = null;
    this.made = null;
    this.seenOnce = null;
    this.making = null;
  }

  /** Whether an index of these slots is made, at any of their revisions. */
  private holds(slots: DisplaySlots): boolean {
    const made = this.made;
    return this.index !== null && made !== null && !Array.isArray(made) && (made as { epoch: number }).epoch === slots.epoch;
  }

  /** The making of an index going on for these slots as they stand, if any. */
  private makingOf(slots: DisplaySlots): KeptIndex['making'] {
    const making = this.making;
    return making && making.epoch === slots.epoch && making.revision === slots.revision ? making : null;
  }

  private madeFrom(slots: DisplaySlots, gathered: Gathered): RecordIndex {
    this.making = null;
    return this.make(slots.slots, { epoch: slots.epoch, revision: slots.revision }, gathered);
  }

  private ofSlots(slots: DisplaySlots): RecordIndex {
    const making = this.makingOf(slots);
    if (making) return this.madeFrom(slots, making.maker.step(() => true)!);
    this.making = null;
    const index = this.index;
    if (index && this.holds(slots)) {
      const mark = this.made as { epoch: number; revision: number };
      if (mark.revision === slots.revision) return index;
      const changes = slots.changesSince(mark.revision);
      if (changes && index.update(changes)) {
        mark.revision = slots.revision;
        return index;
      }
      // The changes are no longer known, or the index cannot follow them: it is made anew.
    }
    return this.make(slots.slots, { epoch: slots.epoch, revision: slots.revision });
  }

  private make(records: readonly (DisplayRecord | null)[], made: KeptIndex['made'], gathered?: Gathered): RecordIndex {
    this.index = new RecordIndex(records, this.options, gathered);
    this.made = made;
    return this.index;
  }
}
