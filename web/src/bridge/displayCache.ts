// The cached display list and the data version it belongs to, kept up to date
// by deltas. Records are told apart by their id together with the block
// reference that produced them, because the records of a block's content carry
// the block entity's own id once for every reference to that block.
import { isObject } from './parseAnswer';
import type { DisplayDelta, DisplayRecord } from './types';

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

/** The list with a delta applied: removed ids (and their expansions) dropped, upserts replaced in place or appended. */
export function applyDelta(list: readonly DisplayRecord[], delta: DisplayDelta): DisplayRecord[] {
  const removed = new Set(delta.removed);
  const kept = list.filter(
    (r) => !removed.has(r.id) && !(typeof r.insert_id === 'string' && r.insert_id !== '' && removed.has(r.insert_id)),
  );
  const position = new Map<string, number>();
  kept.forEach((record, index) => {
    const key = recordKey(record);
    if (!position.has(key)) position.set(key, index);
  });
  for (const record of delta.upserted) {
    const key = recordKey(record);
    const index = position.get(key);
    if (index === undefined) {
      position.set(key, kept.length);
      kept.push(record);
    } else {
      kept[index] = record;
    }
  }
  return kept;
}

export interface CachedList {
  version: number;
  list: DisplayRecord[];
}
