// The cached display list as numbered slots that deltas change in place: a
// record replaced keeps its slot, a new one takes the next slot at the end, a
// removed one leaves its slot empty, and a removed one that comes back (an
// undo of an erase) takes its old slot again. Applying a delta then costs
// what the delta holds, not what the drawing holds, and the slots a delta
// changed are kept for the renderers, whose indexes follow the list by them.
// The slots, empty ones skipped, are the list in the order a whole fetch
// would give.
import type { DisplayDelta, DisplayRecord } from './displayRecord';

/** One slot a delta changed, what it holds now (null: emptied) and what it held before (null: nothing). */
export interface SlotChange {
  slot: number;
  record: DisplayRecord | null;
  before: DisplayRecord | null;
}

/** How many changed slots are kept for readers that are behind; an older reader starts again from the whole list. */
const KEPT_CHANGES = 65_536;
const KEPT_REVISIONS = 1024;

const insertOf = (record: DisplayRecord): string => (typeof record.insert_id === 'string' ? record.insert_id : '');

/** One key of a record's id and the block reference that made it ('' for none: the id alone). */
const vacatedKey = (id: string, insert: string): string => (insert === '' ? id : `${insert}\n${id}`);

let epochs = 0;

/** Slots put in the maps between two asks whether to go on. */
const LINKED_AT_ONCE = 4096;

export class DisplaySlots {
  private readonly held: (DisplayRecord | null)[];
  /** Changes only with a new set of slots (a whole list, or the slots packed): what was learnt of older slots no longer holds. */
  readonly epoch = ++epochs;
  /** How many deltas the slots have taken. */
  revision = 0;
  private empty = 0;
  /** The packed copy of the slots while some are empty. */
  private dense: DisplayRecord[] | null = null;
  /** The changed slots of each revision, oldest first. */
  private log: { revision: number; changes: SlotChange[] }[] = [];
  private loggedChanges = 0;
  /** Slots by record id, and by the block reference that made them (see `indexSlots`). */
  private byId: Map<string, number | number[]> | null = null;
  private byInsert: Map<string, number[]> | null = null;
  /**
   * The slots emptied by removals, by the id and block reference of the
   * record they held, until a record of that key comes back to them: the
   * engine puts an entity whose erase is undone back in its place in the
   * drawing order, and so do the slots (not after everything else, where it
   * would be drawn over what it was under, in a part of the picture far
   * from it).
   */
  private vacated = new Map<string, number[]>();
  /** How many slots, from the first, the maps hold while they are being filled; `indexed` once they hold all. */
  private linked = 0;
  private indexed = false;
  /** Per slot, the revision whose delta last put a record there, and where in that delta's changes it stands. */
  private putBy = new Int32Array(0);
  private putAt = new Int32Array(0);

  /** The slots take the list itself, which the deltas then change. */
  constructor(list: DisplayRecord[]) {
    this.held = list;
  }

  /** The slots, empty ones as null; read only. */
  get slots(): readonly (DisplayRecord | null)[] {
    return this.held;
  }

  /** How many records the slots hold. */
  get size(): number {
    return this.held.length - this.empty;
  }

  /**
   * The records in list order: the slots themselves while none is empty
   * (which the next delta changes), else a packed copy kept until then.
   */
  records(): DisplayRecord[] {
    if (this.empty === 0) return this.held as DisplayRecord[];
    this.dense ??= this.held.filter((record): record is DisplayRecord => record !== null);
    return this.dense;
  }

  /**
   * The records named by `ids` (as their own id or as the block reference
   * that made them), in list order: found through the slots' maps, so a
   * selection costs what it holds rather than a walk of every slot.
   */
  recordsNamed(ids: ReadonlySet<string>): DisplayRecord[] {
    this.indexSlots();
    const found: number[] = [];
    for (const id of ids) {
      for (const slot of this.slotsOf(id)) found.push(slot);
      // A reference may have made thousands of records: pushed one by one, not spread as arguments.
      for (const slot of this.byInsert!.get(id) ?? []) found.push(slot);
    }
    found.sort((a, b) => a - b);
    const records: DisplayRecord[] = [];
    let last = -1;
    for (const slot of found) {
      if (slot === last) continue;
      last = slot;
      const record = this.held[slot];
      if (record) records.push(record);
    }
    return records;
  }

  /**
   * Whether the slots should be packed into a new set: when more than half
   * are empty, readers walking them would pay for the empty ones.
   */
  get sparse(): boolean {
    return this.empty > 1024 && this.empty * 2 > this.held.length;
  }

  /**
   * The delta applied: removed ids (and the records their block references
   * made) emptied; each upsert replaces the first record of its id and
   * reference, or takes a new slot (a key named twice counts with its last
   * record, in the place of its first).
   */
  apply(delta: DisplayDelta): SlotChange[] {
    this.indexSlots();
    const changes: SlotChange[] = [];
    for (const id of delta.removed) {
      // Copies: emptying a slot takes it out of these lists.
      for (const slot of [...this.slotsOf(id)]) this.put(slot, null, changes);
      if (this.byInsert!.size > 0) for (const slot of [...(this.byInsert!.get(id) ?? [])]) this.put(slot, null, changes);
    }
    const revision = this.revision + 1;
    for (const record of delta.upserted) {
      const insert = insertOf(record);
      let slot = this.slotNamed(record.id, insert);
      if (slot < 0) slot = this.vacatedSlot(record.id, insert);
      if (slot < 0) {
        this.held.push(null);
        this.empty++;
        slot = this.held.length - 1;
      }
      this.upsert(slot, record, revision, changes);
    }
    this.revision = revision;
    this.log.push({ revision: this.revision, changes });
    this.loggedChanges += changes.length;
    while ((this.loggedChanges > KEPT_CHANGES || this.log.length > KEPT_REVISIONS) && this.log.length > 1) {
      this.loggedChanges -= this.log.shift()!.changes.length;
    }
    return changes;
  }

  /** The slots changed since a revision of these slots, in the order they changed; null when they are no longer known. */
  changesSince(revision: number): SlotChange[] | null {
    if (revision === this.revision) return [];
    const oldest = this.log[0]?.revision ?? this.revision + 1;
    if (revision > this.revision || revision < oldest - 1) return null;
    return this.log.slice(revision - oldest + 1).flatMap((entry) => entry.changes);
  }

  private put(slot: number, record: DisplayRecord | null, changes: SlotChange[]): void {
    const before = this.held[slot] ?? null;
    if (before === record) return;
    // A record replaced by one of the same id and reference (an edit) keeps its entries in both maps.
    const same = before !== null && record !== null && before.id === record.id && insertOf(before) === insertOf(record);
    if (before && !same) this.unlink(before, slot);
    if (record && !same) this.link(record, slot);
    if (before && !record) {
      this.empty++;
      const key = vacatedKey(before.id, insertOf(before));
      const slots = this.vacated.get(key);
      if (slots) slots.push(slot);
      else this.vacated.set(key, [slot]);
    }
    if (!before && record) this.empty--;
    this.held[slot] = record;
    this.dense = null;
    changes.push({ slot, record, before });
  }

  /**
   * A record put in its slot by the delta of `revision`. A key the delta
   * named before (same id and reference, so the same slot) is one change:
   * its last record stands in the change the first made.
   */
  private upsert(slot: number, record: DisplayRecord, revision: number, changes: SlotChange[]): void {
    if (this.putBy.length <= slot) this.growMarks(slot);
    if (this.putBy[slot] === revision) {
      this.put(slot, record, []);
      changes[this.putAt[slot]!]!.record = record;
      return;
    }
    const count = changes.length;
    this.put(slot, record, changes);
    if (changes.length > count) {
      this.putBy[slot] = revision;
      this.putAt[slot] = count;
    }
  }

  private growMarks(slot: number): void {
    const length = Math.max(1024, 2 * (slot + 1), this.held.length);
    const by = new Int32Array(length);
    const at = new Int32Array(length);
    by.set(this.putBy);
    at.set(this.putAt);
    this.putBy = by;
    this.putAt = at;
  }

  /** A slot a record of that id and reference was removed from and that is still empty, taken from the list; or -1. */
  private vacatedSlot(id: string, insert: string): number {
    const key = vacatedKey(id, insert);
    const slots = this.vacated.get(key);
    if (!slots) return -1;
    let slot = -1;
    while (slots.length > 0 && slot < 0) {
      const at = slots.shift()!;
      if (this.held[at] === null) slot = at;
    }
    if (slots.length === 0) this.vacated.delete(key);
    return slot;
  }

  /** The first slot (in list order) of the id made by that reference ('' for none), or -1. */
  private slotNamed(id: string, insert: string): number {
    const at = this.byId!.get(id);
    if (at === undefined) return -1;
    if (typeof at === 'number') return insertOf(this.held[at]!) === insert ? at : -1;
    for (const slot of at) if (insertOf(this.held[slot]!) === insert) return slot;
    return -1;
  }

  private slotsOf(id: string): readonly number[] {
    const at = this.byId!.get(id);
    return at === undefined ? [] : typeof at === 'number' ? [at] : at;
  }

  /**
   * Finds the slots of every id, so that a delta finds what it names without
   * a walk of the list. The cache has it done in slices once the list is
   * drawn (`indexSlotsWhile`); whatever needs the maps before then (a
   * delta, a selection) has the rest done at once.
   */
  indexSlots(): void {
    this.indexSlotsWhile(() => true);
  }

  /**
   * Goes on filling the maps, a few thousand slots at a time, while `more()`
   * allows; true once they hold every slot. Until then nothing reads them
   * without calling `indexSlots` first, and no delta changes the slots.
   */
  indexSlotsWhile(more: () => boolean): boolean {
    if (this.indexed) return true;
    this.byId ??= new Map();
    this.byInsert ??= new Map();
    const held = this.held;
    while (this.linked < held.length) {
      const end = Math.min(held.length, this.linked + LINKED_AT_ONCE);
      for (let slot = this.linked; slot < end; slot++) {
        const record = held[slot];
        if (record) this.link(record, slot);
      }
      this.linked = end;
      if (end < held.length && !more()) return false;
    }
    // From now on the slots a delta fills are put in the maps as they change.
    this.indexed = true;
    return true;
  }

  private link(record: DisplayRecord, slot: number): void {
    const byId = this.byId!;
    const at = byId.get(record.id);
    if (at === undefined) byId.set(record.id, slot);
    else if (typeof at === 'number') byId.set(record.id, at < slot ? [at, slot] : [slot, at]);
    else insertSorted(at, slot);
    const insert = insertOf(record);
    if (insert !== '') {
      const list = this.byInsert!.get(insert);
      if (list) insertSorted(list, slot);
      else this.byInsert!.set(insert, [slot]);
    }
  }

  private unlink(record: DisplayRecord, slot: number): void {
    const byId = this.byId!;
    const at = byId.get(record.id);
    if (at === slot) byId.delete(record.id);
    else if (Array.isArray(at)) {
      removeValue(at, slot);
      if (at.length === 1) byId.set(record.id, at[0]!);
    }
    const insert = insertOf(record);
    const list = insert !== '' ? this.byInsert!.get(insert) : undefined;
    if (list) {
      removeValue(list, slot);
      if (list.length === 0) this.byInsert!.delete(insert);
    }
  }
}

function insertSorted(list: number[], value: number): void {
  let i = list.length;
  while (i > 0 && list[i - 1]! > value) i--;
  list.splice(i, 0, value);
}

function removeValue(list: number[], value: number): void {
  const i = list.indexOf(value);
  if (i >= 0) list.splice(i, 1);
}
