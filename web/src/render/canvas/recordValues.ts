// Reading display-record values safely: numbers, points and point lists that
// may be missing or malformed in a record.
import type { DisplayRecord } from '../../display/displayRecord';
import type { XY } from '../../geometry/spaces';

export type Geometry = Record<string, unknown>;

/** Geometry keys come from `geometry` when it is a non-empty object, else from the record itself. */
export function geometryOf(record: DisplayRecord): Geometry {
  const g = record.geometry;
  return g && typeof g === 'object' && hasOwnKey(g) ? g : record;
}

/** Whether the object has a key of its own, found without listing them all (every record of every frame asks). */
function hasOwnKey(g: object): boolean {
  for (const key in g) if (Object.prototype.hasOwnProperty.call(g, key)) return true;
  return false;
}

export function num(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/**
 * Whether the value is a finite number. Hot paths read a key by its name
 * and ask this (`isNumber(g.x1)`): a load by a name the engine sees is much
 * faster over records of many shapes than one by a key in a variable.
 */
export function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function point(value: unknown): XY | null {
  if (typeof value !== 'object' || value === null) return null;
  const { x, y } = value as { x?: unknown; y?: unknown };
  return typeof x === 'number' && typeof y === 'number' && Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
}

export function points(value: unknown): XY[] {
  return Array.isArray(value) ? value.map(point).filter((p): p is XY => p !== null) : [];
}

export function loops(value: unknown): XY[][] {
  return Array.isArray(value) ? value.map(points).filter((loop) => loop.length > 0) : [];
}

/** A record's edge list (`edges` of {x1, y1, x2, y2}) as point pairs, leaving out malformed edges. */
export function edgeList(value: unknown): [XY, XY][] {
  if (!Array.isArray(value)) return [];
  const out: [XY, XY][] = [];
  for (const e of value as Record<string, unknown>[]) {
    if (e && isNumber(e.x1) && isNumber(e.y1) && isNumber(e.x2) && isNumber(e.y2)) out.push([{ x: e.x1, y: e.y1 }, { x: e.x2, y: e.y2 }]);
  }
  return out;
}

/** Whether the record is a 3D face: a Solid the engine sends with its visible edges, drawn as lines, not filled. */
export function isFaceRecord(record: DisplayRecord): boolean {
  return record.type === 'Solid' && Array.isArray(geometryOf(record).edges);
}
