import { describe, expect, it } from 'vitest';
import { encodeCdb1 } from '../testing/cdb1Stream';
import { readCdb1 } from './cdb1Reader';
import type { DisplayRecord } from './displayRecord';

const meta = { layer: '0', color: '#ffffff', handle: 1, linetype: 'continuous', lineweight: null, visible: true };
const records: DisplayRecord[] = [
  { id: 'a', type: 'Line', ...meta, x1: 0, y1: 1, x2: 2, y2: 3 },
  { id: 'b', type: 'Polyline', ...meta, closed: true, vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 1, y: 0, bulge: 1 }, { x: 1, y: 1, bulge: 0 }] },
  { id: 'c', type: 'Spline', ...meta, degree: 3, controlPoints: [{ x: 0, y: 0 }, { x: 1, y: 2 }, { x: 3, y: 2 }, { x: 4, y: 0 }], fitPoints: [] },
  { id: 'd', type: 'Text', ...meta, x: 5, y: 6, height: 2.5, rotation: 0, widthFactor: 1, alignmentH: 0, alignmentV: 0, referenceWidth: 0, text: 'hi', styleName: 'Standard', mirrorX: false },
  { id: 'e', type: 'Hatch', ...meta, pattern: 'SOLID', boundaries: [[{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }]], patternScale: 1, patternAngleDeg: 0, linetype_scale: 1 },
  { id: 'f', type: 'Line', ...meta, insert_id: 'ref-1', x1: 0, y1: 0, x2: 1, y2: 0, clip_boundary: { type: 'polygonal', vertices: [], inverted: false } },
];

/** A stream of the given entries over the given numbers. */
function streamOf(entries: unknown[], numbers: number[]): Uint8Array {
  const json = new TextEncoder().encode(JSON.stringify(entries));
  const out = new Uint8Array(16 + numbers.length * 8 + json.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x31424443, true);
  view.setUint32(4, entries.length, true);
  view.setUint32(8, numbers.length * 8, true);
  view.setUint32(12, json.length, true);
  numbers.forEach((n, i) => view.setFloat64(16 + 8 * i, n, true));
  out.set(json, 16 + numbers.length * 8);
  return out;
}

function corrupt(stream: Uint8Array, change: (view: DataView, bytes: Uint8Array) => void): Uint8Array {
  const copy = stream.slice();
  change(new DataView(copy.buffer), copy);
  return copy;
}

describe('readCdb1', () => {
  it('reads back each kind, its meta keys and its extra keys', () => {
    const read = readCdb1(encodeCdb1(records));
    expect(read).not.toBeNull();
    const [line, poly, spline, text, hatch, clipped] = read!;
    expect(line).toMatchObject({ id: 'a', type: 'Line', layer: '0', color: '#ffffff', x1: 0, y1: 1, x2: 2, y2: 3, geometry: {} });
    expect(poly).toMatchObject({ closed: true, vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 1, y: 0, bulge: 1 }, { x: 1, y: 1, bulge: 0 }] });
    expect(spline).toMatchObject({ degree: 3, controlPoints: records[2]!.controlPoints, fitPoints: [] });
    expect(text).toMatchObject({ x: 5, y: 6, height: 2.5, text: 'hi', styleName: 'Standard' });
    expect(hatch).toMatchObject({ pattern: 'SOLID', boundaries: records[4]!.boundaries, linetype_scale: 1 });
    expect(clipped).toMatchObject({ insert_id: 'ref-1', clip_boundary: { type: 'polygonal' } });
  });

  it('an empty list is a 16-byte header and "[]"', () => {
    const stream = encodeCdb1([]);
    expect(stream.byteLength).toBe(18);
    expect(readCdb1(stream)).toEqual([]);
  });

  it('reads a numeric id, and a text id in m wins over it', () => {
    const stream = encodeCdb1([{ id: '42', type: 'Point', layer: '', color: null, x: 1, y: 2 }]);
    expect(readCdb1(stream)?.[0]).toMatchObject({ id: '42', x: 1, y: 2 });
    const json = JSON.stringify([{ m: { id: 'text-id', type: 'Point' }, k: 7, o: 0, n: 2, u: true }]);
    const bytes = new TextEncoder().encode(json);
    const out = new Uint8Array(16 + 24 + bytes.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, 0x31424443, true);
    view.setUint32(4, 1, true);
    view.setUint32(8, 24, true);
    view.setUint32(12, bytes.length, true);
    [7, 1, 2].forEach((n, i) => view.setFloat64(16 + 8 * i, n, true));
    out.set(bytes, 40);
    expect(readCdb1(out)?.[0]).toMatchObject({ id: 'text-id', x: 1, y: 2 });
  });

  it('reads a stream that does not start on an 8-byte boundary', () => {
    const stream = encodeCdb1(records);
    const shifted = new Uint8Array(stream.byteLength + 3);
    shifted.set(stream, 3);
    expect(readCdb1(shifted.subarray(3))).toEqual(readCdb1(stream));
  });

  const good = encodeCdb1(records);
  it.each([
    ['fewer than 16 bytes', good.subarray(0, 12)],
    ['a wrong magic number', corrupt(good, (v) => v.setUint32(0, 0x31424444, true))],
    ['a count that differs from the array', corrupt(good, (v) => v.setUint32(4, 5, true))],
    ['a number section that is not whole numbers', corrupt(good, (v) => v.setUint32(8, v.getUint32(8, true) - 4, true))],
    ['sections longer than the stream', corrupt(good, (v) => v.setUint32(12, v.getUint32(12, true) + 1, true))],
    ['a JSON section that does not parse', corrupt(good, (_v, b) => (b[b.length - 1] = 0x7b))],
    ['a vertex count past the numbers', corrupt(good, (v) => v.setFloat64(16 + 8 * 5, 1e6, true))],
    ['something that is not bytes', 'CDB1'],
  ])('rejects %s', (_name, stream) => {
    expect(readCdb1(stream)).toBeNull();
  });

  it('rejects an entry whose first number lies past the section', () => {
    const json = new TextEncoder().encode(JSON.stringify([{ m: { id: 'x', type: 'Line' }, k: 1, o: 0, n: 4, u: false }]));
    const out = new Uint8Array(16 + 8 + json.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, 0x31424443, true);
    view.setUint32(4, 1, true);
    view.setUint32(8, 8, true);
    view.setUint32(12, json.length, true);
    out.set(json, 24);
    expect(readCdb1(out)).toBeNull();
  });

  // The engine leaves out what the reader supplies; each entry must read as
  // the record written in full would.
  const full = { id: 'a', type: 'Line', layer: 'Walls', color: '#ff0000', handle: 7, linetype: 'continuous', lineweight: null, visible: true };
  it.each([
    ['every key written', { m: full, k: 1, o: 0, n: 4, u: false }],
    ['visible, linetype and lineweight at their defaults left out', { m: { id: 'a', type: 'Line', layer: 'Walls', color: '#ff0000', handle: 7 }, k: 1, o: 0 }],
    ['the type left to the kind code', { m: { id: 'a', layer: 'Walls', color: '#ff0000', handle: 7, linetype: 'continuous', lineweight: null }, k: 1, o: 0 }],
    ['o, n and u left out', { m: full, k: 1 }],
  ])('reads an entry with %s', (_name, entry) => {
    expect(readCdb1(streamOf([entry], [0, 1, 2, 3]))).toEqual([{ ...full, geometry: {}, x1: 0, y1: 1, x2: 2, y2: 3 }]);
  });

  it('keeps values that differ from the defaults', () => {
    const entry = { m: { id: 'a', layer: '0', color: '#ffffff', linetype: 'dashed', lineweight: 0.25, visible: false }, k: 7 };
    expect(readCdb1(streamOf([entry], [4, 5]))?.[0]).toMatchObject({ type: 'Point', linetype: 'dashed', lineweight: 0.25, visible: false });
  });

  it('gives block content and attributes no entity defaults', () => {
    const attribute = { m: { id: 'attrib-r-T', type: 'Text', layer: '0', color: '#ffffff', insert_id: 'r' }, g: { text: 'v', isAttrib: true, tag: 'T' }, k: 10 };
    const [read] = readCdb1(streamOf([attribute], [1, 2, 2.5, 0, 1, 0, 0, 0]))!;
    expect(read).not.toHaveProperty('linetype');
    expect(read).not.toHaveProperty('lineweight');
    expect(read).toMatchObject({ id: 'attrib-r-T', type: 'Text', x: 1, y: 2, text: 'v', insert_id: 'r' });
  });

  it('reads an entry without o from where the previous entry ended', () => {
    const entries = [
      { m: { id: 'p' }, k: 4 },
      { m: { id: 'l' }, k: 1 },
      { m: { id: 'q' }, k: 7, o: 0 },
    ];
    const numbers = [1, 2, 0, 0, 0, 5, 5, 0.5, 10, 11, 12, 13];
    const [poly, line, point] = readCdb1(streamOf(entries, numbers))!;
    expect(poly).toMatchObject({ type: 'Polyline', closed: true, vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 5, y: 5, bulge: 0.5 }] });
    expect(line).toMatchObject({ type: 'Line', x1: 10, y1: 11, x2: 12, y2: 13 });
    expect(point).toMatchObject({ type: 'Point', x: 1, y: 2 });
  });
});
