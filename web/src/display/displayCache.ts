// The cached display list and the data version it belongs to, kept up to date
// by deltas. Records are told apart by their id together with the block
// reference that produced them, because the records of a block's content carry
// the block entity's own id once for every reference to that block.
import { isObject } from '../values/jsonValues';
import { cdb1RecordCount, readCdb1 } from './cdb1Reader';
import type { DisplayDelta, DisplayRecord } from './displayRecord';

export function recordKey(record: DisplayRecord): string {
  return `${record.id}\u0000${typeof record.insert_id === 'string' ? record.insert_id : ''}`;
}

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

/**
 * The list with a delta applied: removed ids (and their expansions) dropped,
 * upserts replaced in place or appended. One pass over the list that tests
 * each record's id against the delta's sets: only records the delta names
 * have their key made, so a delta costs little more than walking the list.
 */
export function applyDelta(list: readonly DisplayRecord[], delta: DisplayDelta): DisplayRecord[] {
  const removed = new Set(delta.removed);
  const upserts = new Map<string, DisplayRecord>();
  const upsertedIds = new Set<string>();
  for (const record of delta.upserted) {
    upserts.set(recordKey(record), record);
    upsertedIds.add(record.id);
  }
  const placed = new Set<string>();
  const kept: DisplayRecord[] = [];
  for (const record of list) {
    if (removed.has(record.id)) continue;
    const insertId = record.insert_id;
    if (typeof insertId === 'string' && insertId !== '' && removed.has(insertId)) continue;
    if (!upsertedIds.has(record.id)) {
      kept.push(record);
      continue;
    }
    const key = recordKey(record);
    const next = upserts.get(key);
    if (next === undefined || placed.has(key)) {
      kept.push(record);
    } else {
      kept.push(next);
      placed.add(key);
    }
  }
  for (const [key, record] of upserts) if (!placed.has(key)) kept.push(record);
  return kept;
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
  /** The whole list in CDB1 form, or null when the engine has none or it fails. */
  binaryList(): unknown;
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
  cached: CachedList | null = null;
  // Decoding a large stream costs about as much as writing it; a caller that
  // only counts the records leaves that to whoever draws them.
  private undecoded: UndecodedList | null = null;

  constructor(private readonly source: DisplaySource) {}

  list(): DisplayRecord[] {
    const version = this.source.dataVersion();
    this.decodeWaitingList(version);
    const cache = this.cached;
    if (cache && cache.version === version) return cache.list;
    if (cache) {
      const delta = asDelta(this.source.delta(Math.max(0, cache.version)));
      if (delta && !delta.fullResync) {
        this.cached = { version: delta.version, list: applyDelta(cache.list, delta) };
        return this.cached.list;
      }
    }
    const list = readCdb1(this.source.binaryList()) ?? this.jsonList();
    this.cached = { version, list };
    return list;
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
    if (this.cached || this.undecoded) return this.list().length;
    const counted = this.source.recordCount();
    if (counted !== null) return counted;
    const stream = this.source.binaryList();
    const count = cdb1RecordCount(stream);
    if (count === null) {
      const list = this.jsonList();
      this.cached = { version, list };
      return list.length;
    }
    this.undecoded = { version, stream, count };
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
    this.cached = null;
    this.undecoded = null;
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
    if (records) this.cached = { version: waiting.version, list: records };
    else if (waiting.version === version) this.cached = { version, list: this.jsonList() };
  }
}
