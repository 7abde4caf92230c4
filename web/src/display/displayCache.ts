// The cached display list and the data version it belongs to, kept up to date
// by deltas (binary when the engine writes them, else JSON) applied in place
// to its slots (displaySlots.ts). Records are told apart by their id together
// with the block reference that produced them, because the records of a
// block's content carry the block entity's own id once for every reference
// to that block.
import { isObject } from '../values/jsonValues';
import { cdb1RecordCount, readCdb1 } from './cdb1Reader';
import { readCdd1 } from './cdd1Reader';
import type { DisplayDelta, DisplayRecord } from './displayRecord';
import { DisplaySlots } from './displaySlots';
import { inSlices, type IdleRunner } from './idleSlices';

/** A delta answer in usable shape, or null. */
export function asDelta(value: unknown): DisplayDelta | null {
  if (!isObject(value)) return null;
  const { version, fullResync, removed, upserted } = value;
  const versionNumber = typeof version === 'bigint' ? Number(version) : version;
  if (typeof versionNumber !== 'number' || !Number.isFinite(versionNumber)) return null;
  if (!Array.isArray(removed) || !Array.isArray(upserted)) return null;
  if (!removed.every((id) => typeof id === 'string') || !upserted.every(isObject)) return null;
  return {
    version: versionNumber,
    fullResync: fullResync === true,
    removed: removed as string[],
    upserted: upserted as DisplayRecord[],
  };
}

/** The list with a delta applied (a new list; the cache applies deltas to its slots in place). */
export function applyDelta(list: readonly DisplayRecord[], delta: DisplayDelta): DisplayRecord[] {
  const slots = new DisplaySlots(list.slice());
  slots.apply(delta);
  return slots.records();
}

export interface CachedList {
  version: number;
  list: DisplayRecord[];
}

/** Where the cache takes the display list from: the engine, through the bridge. */
export interface DisplaySource {
  /** The drawing's current data version. */
  dataVersion(): number;
  /** The parsed answer of a delta since a version (anything that is not a delta means "fetch it whole"). */
  delta(since: number): unknown;
  /**
   * The same delta in CDD1 form, or null when the engine has none or it
   * fails. Like the whole list below, the engine's bytes hold only until
   * it is called again: read at once, or copied to be kept.
   */
  binaryDelta(since: number): unknown;
  /** The whole list in CDB1 form, or null when the engine has none or it fails. */
  binaryList(): unknown;
  /**
   * The bytes of the last binary answer were read (or copied): the engine
   * may take their memory back now, before the frame drawing them asks it
   * for more.
   */
  readDone?(): void;
  /** How many records the whole list holds, counted by the engine without writing it; null when it cannot. */
  recordCount(): number | null;
  /** The whole list as JSON records. */
  jsonList(): DisplayRecord[];
}

/** A whole list fetched in CDB1 form and not decoded yet, with the count its header gives. */
interface UndecodedList {
  version: number;
  stream: unknown;
  count: number;
}

/**
 * The display list for the current data version: the cached one while the
 * version holds, else brought up to date by a delta, else fetched whole (the
 * CDB1 form when it decodes, the JSON list otherwise).
 */
export class DisplayListCache {
  private current: { version: number; slots: DisplaySlots } | null = null;
  // Decoding a large stream costs about as much as writing it; a caller that
  // only counts the records leaves that to whoever draws them.
  private undecoded: UndecodedList | null = null;

  constructor(
    private readonly source: DisplaySource,
    private readonly whenIdle: IdleRunner = inSlices,
  ) {}

  /** The cached list and its data version, whether current or not. */
  get cached(): CachedList | null {
    const current = this.current;
    return current ? { version: current.version, list: current.slots.records() } : null;
  }

  list(): DisplayRecord[] {
    return this.slots().records();
  }

  /**
   * The list for the current data version as slots: the cached ones while
   * the version holds, else changed in place by a delta, else filled from a
   * whole fetch.
   */
  slots(): DisplaySlots {
    const version = this.source.dataVersion();
    this.decodeWaitingList(version);
    const cache = this.current;
    if (cache && cache.version === version) return cache.slots;
    if (cache) {
      const delta = this.delta(Math.max(0, cache.version));
      if (delta && !delta.fullResync) {
        cache.slots.apply(delta);
        // Mostly empty slots are packed into new ones, which the renderers index anew.
        if (!cache.slots.sparse) {
          this.current = { version: delta.version, slots: cache.slots };
          return cache.slots;
        }
        return this.keep(delta.version, cache.slots.records()).slots;
      }
    }
    const records = readCdb1(this.source.binaryList());
    this.source.readDone?.();
    return this.keep(version, records ?? this.jsonList()).slots;
  }

  /**
   * How many records the list for the current data version holds. Without a
   * list at hand the engine counts them and no list is fetched (the next
   * frame fetches it); an engine that cannot count has the list fetched
   * whole, kept as it wrote it, counted by its header and decoded when its
   * records are first asked for.
   */
  count(): number {
    const version = this.source.dataVersion();
    if (this.undecoded?.version === version) return this.undecoded.count;
    if (this.current || this.undecoded) return this.slots().size;
    const counted = this.source.recordCount();
    if (counted !== null) return counted;
    const stream = this.source.binaryList();
    const count = cdb1RecordCount(stream);
    if (count === null) {
      return this.keep(version, this.jsonList()).slots.size;
    }
    // Kept past the engine's next call, which may replace the bytes or leave them empty.
    this.undecoded = { version, stream: stream instanceof Uint8Array ? stream.slice() : stream, count };
    this.source.readDone?.();
    return count;
  }

  /** Drops the cache and empties the engine's set of touched ids, so the next delta starts from now. */
  invalidate(): void {
    this.forget();
    try {
      this.source.delta(this.source.dataVersion());
    } catch {
      // ignored: the next display list is fetched whole anyway
    }
  }

  /** Drops the cache without asking the engine anything. */
  forget(): void {
    this.current = null;
    this.undecoded = null;
  }

  /**
   * The delta since a version: the CDD1 answer when the engine gives one that
   * reads, else the JSON answer. The binary answer has taken the engine's
   * touched ids even when it does not read, so the JSON answer asked after it
   * is a full resync unless nothing changed: right either way.
   */
  private delta(since: number): DisplayDelta | null {
    const binary = this.source.binaryDelta(since);
    const delta = binary == null ? null : readCdd1(binary);
    this.source.readDone?.();
    return delta ?? asDelta(this.source.delta(since));
  }

  private jsonList(): DisplayRecord[] {
    return this.source.jsonList().filter(isObject);
  }

  /** Turns a list kept undecoded into the cached one; a stream that fails to decode is replaced by the JSON list when it is still current. */
  private decodeWaitingList(version: number): void {
    const waiting = this.undecoded;
    if (!waiting) return;
    this.undecoded = null;
    const records = readCdb1(waiting.stream);
    if (records) this.keep(waiting.version, records);
    else if (waiting.version === version) this.keep(version, this.jsonList());
  }

  private keep(version: number, list: DisplayRecord[]): { version: number; slots: DisplaySlots } {
    const slots = new DisplaySlots(list);
    this.current = { version, slots };
    // The slots' maps serve deltas and selections, not the first picture: a
    // million records take half a second to map, done in slices after it.
    this.whenIdle((more) => this.current?.slots !== slots || slots.indexSlotsWhile(more));
    return this.current;
  }
}
