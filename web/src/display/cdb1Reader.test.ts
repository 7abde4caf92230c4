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
});
