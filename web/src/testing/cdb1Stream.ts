// Writes CDB1 streams the way the engine's normal writer does, and CDD1
// deltas around them, for tests and benchmarks that need binary display lists
// before the engine can make them.
import { NUMBER_KEYS } from '../display/cdb1Reader';
import type { DisplayDelta, DisplayRecord } from '../display/displayRecord';

const KIND: Record<string, number> = {
  Line: 1, Circle: 2, Arc: 3, Polyline: 4, Ellipse: 5, Spline: 6, Point: 7, XLine: 8, Ray: 9, Text: 10,
};
const META = ['type', 'layer', 'color', 'handle', 'linetype', 'lineweight', 'visible', 'insert_id'];
const TEXT_G = ['text', 'styleName', 'mirrorX', 'isAttrib', 'tag', 'fontFile'];
const NOT_G = new Set([...META, 'id', 'geometry', 'clip_boundary']);

const num = (v: unknown): number => (typeof v === 'number' ? v : typeof v === 'boolean' ? Number(v) : 0);
type XY = { x?: unknown; y?: unknown; bulge?: unknown };

export function encodeCdb1(records: readonly DisplayRecord[]): Uint8Array {
  const numbers: number[] = [];
  const entries: Record<string, unknown>[] = [];
  for (const record of records) {
    const k = KIND[record.type] ?? 0;
    const o = numbers.length;
    const u = /^\+?[0-9]+$/.test(record.id);
    if (u) numbers.push(Number(record.id));
    const start = numbers.length;
    if (k === 4) {
      const vertices = (record.vertices as XY[] | undefined) ?? [];
      numbers.push(num(record.closed), vertices.length, ...vertices.flatMap((v) => [num(v.x), num(v.y), num(v.bulge)]));
    } else if (k === 6) {
      const control = (record.controlPoints as XY[] | undefined) ?? [];
      const fit = (record.fitPoints as XY[] | undefined) ?? [];
      numbers.push(num(record.degree), control.length, ...control.flatMap((p) => [num(p.x), num(p.y)]));
      numbers.push(fit.length, ...fit.flatMap((p) => [num(p.x), num(p.y)]));
    } else {
      for (const key of NUMBER_KEYS[k] ?? []) numbers.push(num(record[key]));
    }
    const m: Record<string, unknown> = {};
    for (const key of META) if (key in record) m[key] = record[key];
    if (!u && record.id !== '') m.id = record.id;
    const g: Record<string, unknown> = {};
    if (k === 0) for (const [key, value] of Object.entries(record)) if (!NOT_G.has(key)) g[key] = value;
    if (k === 10) for (const key of TEXT_G) if (key in record) g[key] = record[key];
    if ('clip_boundary' in record) g.clip_boundary = record.clip_boundary;
    entries.push({ m, g, k, o, n: numbers.length - start, u });
  }
  const json = new TextEncoder().encode(JSON.stringify(entries));
  const out = new Uint8Array(16 + numbers.length * 8 + json.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x31424443, true);
  view.setUint32(4, entries.length, true);
  view.setUint32(8, numbers.length * 8, true);
  view.setUint32(12, json.length, true);
  numbers.forEach((n, i) => view.setFloat64(16 + i * 8, n, true));
  out.set(json, 16 + numbers.length * 8);
  return out;
}

/** A delta in the engine's CDD1 layout (cdd1Reader.ts), its records as a CDB1 stream. */
export function encodeCdd1(delta: DisplayDelta): Uint8Array {
  const ids = new TextEncoder().encode(JSON.stringify(delta.removed));
  const stream = encodeCdb1(delta.upserted);
  const at = 24 + Math.ceil(ids.length / 8) * 8;
  const out = new Uint8Array(at + stream.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x31444443, true);
  view.setUint32(4, delta.fullResync ? 1 : 0, true);
  view.setBigUint64(8, BigInt(delta.version), true);
  view.setUint32(16, ids.length, true);
  view.setUint32(20, stream.length, true);
  out.set(ids, 24);
  out.set(stream, at);
  return out;
}
