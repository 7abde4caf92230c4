// Reads the CDB1 binary display list: a 16-byte header, a section of 64-bit
// floats holding the common kinds' geometry, and a JSON array of small entry
// objects. Any stream that fails a check gives null, and the caller uses the
// JSON list instead.
//
// An entry may leave out what the reader can supply: `o` when its numbers
// follow the previous entry's, `u` when false, `n` (never read), `type` when
// its kind code names it, and, for an entity drawn at the top level (no
// `insert_id`), the common keys that hold their defaults: `visible` true,
// `linetype` "continuous", `lineweight` null.
import { isObject } from '../values/jsonValues';
import type { DisplayRecord } from './displayRecord';

export const CDB1_MAGIC = 0x31424443;
const HEADER_BYTES = 16;

/**
 * The geometry of every record whose entry has none: the kinds with numbers
 * carry them on the record itself. One shared, frozen object, not a million
 * empty ones to make and collect.
 */
const NO_GEOMETRY: Record<string, unknown> = Object.freeze({});

const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

/** Numbers read in order from a position, failing instead of running past the section. */
class NumberCursor {
  private index = 0;
  constructor(private readonly numbers: Float64Array) {}

  /** Reads on from `index`. */
  seek(index: number): void {
    this.index = index;
  }

  /** Where the next number would be read. */
  position(): number {
    return this.index;
  }

  next(): number {
    if (this.index >= this.numbers.length) throw new RangeError('past the number section');
    return this.numbers[this.index++] as number;
  }

  count(): number {
    const value = this.next();
    if (!Number.isInteger(value) || value < 0 || value > this.numbers.length) throw new RangeError('bad count');
    return value;
  }

  points(): { x: number; y: number }[] {
    return Array.from({ length: this.count() }, () => ({ x: this.next(), y: this.next() }));
  }
}

/** The number keys of the kinds that carry a fixed set of them, in stream order. */
export const NUMBER_KEYS: Record<number, readonly string[]> = {
  1: ['x1', 'y1', 'x2', 'y2'],
  2: ['cx', 'cy', 'r'],
  3: ['cx', 'cy', 'r', 'startAngle', 'endAngle'],
  5: ['cx', 'cy', 'mx', 'my', 'ratio', 'startParam', 'endParam'],
  7: ['x', 'y'],
  8: ['ox', 'oy', 'dx', 'dy'],
  9: ['ox', 'oy', 'dx', 'dy'],
  10: ['x', 'y', 'height', 'rotation', 'widthFactor', 'alignmentH', 'alignmentV', 'referenceWidth'],
};

/** The type each kind code stands for, when an entry leaves its type out. */
const KIND_TYPES: Record<number, string> = {
  1: 'Line', 2: 'Circle', 3: 'Arc', 4: 'Polyline', 5: 'Ellipse', 6: 'Spline', 7: 'Point', 8: 'XLine', 9: 'Ray', 10: 'Text',
};

function readKind(kind: number, cursor: NumberCursor, record: DisplayRecord): void {
  if (kind === 4) {
    record.closed = cursor.next() !== 0;
    record.vertices = Array.from({ length: cursor.count() }, () => ({
      x: cursor.next(),
      y: cursor.next(),
      bulge: cursor.next(),
    }));
    return;
  }
  if (kind === 6) {
    record.degree = cursor.next();
    record.controlPoints = cursor.points();
    record.fitPoints = cursor.points();
    return;
  }
  for (const key of NUMBER_KEYS[kind] ?? []) record[key] = cursor.next();
}

function numberSection(bytes: Uint8Array, length: number): Float64Array {
  const start = bytes.byteOffset + HEADER_BYTES;
  const count = length / 8;
  // A typed view needs 8-byte alignment and the platform's byte order; otherwise copy.
  if (LITTLE_ENDIAN && start % 8 === 0) return new Float64Array(bytes.buffer, start, count);
  const view = new DataView(bytes.buffer, start, length);
  return Float64Array.from({ length: count }, (_, i) => view.getFloat64(i * 8, true));
}

/** The bytes of an engine answer handed over as bytes, or null. */
export function asBytes(input: unknown): Uint8Array | null {
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  return null;
}

interface Cdb1Layout {
  bytes: Uint8Array;
  count: number;
  numberBytes: number;
  jsonBytes: number;
}

/** The header of a CDB1 stream, when its magic number and section lengths hold. */
function readHeader(input: unknown): Cdb1Layout | null {
  const bytes = asBytes(input);
  if (!bytes || bytes.byteLength < HEADER_BYTES) return null;
  const header = new DataView(bytes.buffer, bytes.byteOffset, HEADER_BYTES);
  if (header.getUint32(0, true) !== CDB1_MAGIC) return null;
  const count = header.getUint32(4, true);
  const numberBytes = header.getUint32(8, true);
  const jsonBytes = header.getUint32(12, true);
  if (numberBytes % 8 !== 0 || HEADER_BYTES + numberBytes + jsonBytes > bytes.byteLength) return null;
  return { bytes, count, numberBytes, jsonBytes };
}

/** The record count a CDB1 stream's header gives, or null when the header fails its checks. */
export function cdb1RecordCount(input: unknown): number | null {
  return readHeader(input)?.count ?? null;
}

/** The records of a CDB1 stream, or null when the stream fails any check. */
export function readCdb1(input: unknown): DisplayRecord[] | null {
  const layout = readHeader(input);
  if (!layout) return null;
  const { bytes, count, numberBytes, jsonBytes } = layout;

  let entries: unknown;
  try {
    const text = new TextDecoder('utf-8', { fatal: true }).decode(
      bytes.subarray(HEADER_BYTES + numberBytes, HEADER_BYTES + numberBytes + jsonBytes),
    );
    entries = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(entries) || entries.length !== count) return null;

  const numbers = numberSection(bytes, numberBytes);
  const cursor = new NumberCursor(numbers);
  const records: DisplayRecord[] = new Array(count);
  let next = 0; // where the numbers after the last entry read begin
  try {
    for (let i = 0; i < count; i++) {
      const entry: unknown = entries[i];
      if (!isObject(entry)) return null;
      const { m, g, k, u } = entry;
      const o = entry.o ?? next;
      if (!isObject(m) || (g !== undefined && !isObject(g))) return null;
      if (typeof k !== 'number' || typeof o !== 'number' || !Number.isInteger(o) || o < 0 || o > numbers.length) return null;
      cursor.seek(o);
      let numericId: string | null = null;
      if (u === true) {
        const value = cursor.next();
        if (!Number.isInteger(value) || value < 0) return null;
        numericId = BigInt(value).toString();
      }
      // The entry's own object becomes the record: copying its keys into a
      // fresh one cost more than the parse. What it leaves out takes the
      // reader's defaults; `g`, then the kind's numbers, go over it.
      const record = m as DisplayRecord;
      const topLevel = m.insert_id === undefined;
      if (m.id === undefined) record.id = numericId ?? '';
      if (m.type === undefined) record.type = KIND_TYPES[k] ?? '';
      if (m.layer === undefined) record.layer = '';
      if (m.color === undefined) record.color = null;
      if (m.visible === undefined) record.visible = true;
      if (m.geometry === undefined) record.geometry = NO_GEOMETRY;
      if (topLevel) {
        if (m.linetype === undefined) record.linetype = 'continuous';
        if (m.lineweight === undefined) record.lineweight = null;
      }
      if (g) Object.assign(record, g);
      readKind(k, cursor, record);
      next = cursor.position();
      records[i] = record;
    }
  } catch {
    return null;
  }
  return records;
}
