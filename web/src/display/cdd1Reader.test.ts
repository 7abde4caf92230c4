import { describe, expect, it } from 'vitest';
import { encodeCdb1, encodeCdd1 } from '../testing/cdb1Stream';
import { readCdb1 } from './cdb1Reader';
import { readCdd1 } from './cdd1Reader';
import type { DisplayRecord } from './displayRecord';

const line = (id: string, x2: number): DisplayRecord => ({ id, type: 'Line', layer: '0', color: '#ffffff', x1: 0, y1: 0, x2, y2: 1 });

function corrupt(bytes: Uint8Array, change: (view: DataView, bytes: Uint8Array) => void): Uint8Array {
  const copy = bytes.slice();
  change(new DataView(copy.buffer), copy);
  return copy;
}

describe('readCdd1', () => {
  // "ids-1" is 9 bytes of JSON: the stream after it starts past 7 zero bytes.
  const delta = { version: 2 ** 40 + 3, fullResync: false, removed: ['ids-1'], upserted: [line('a', 4), line('b', 5)] };
  const answer = encodeCdd1({ ...delta, removed: ['ids'] });

  it('reads the version, the flag, the removed ids and the records of the stream', () => {
    const read = readCdd1(encodeCdd1(delta));
    expect(read).toMatchObject({ version: delta.version, fullResync: false, removed: ['ids-1'] });
    expect(read?.upserted).toEqual(readCdb1(encodeCdb1(delta.upserted)));
    expect(readCdd1(encodeCdd1({ version: 7, fullResync: true, removed: [], upserted: [] }))).toEqual({
      version: 7, fullResync: true, removed: [], upserted: [],
    });
  });

  it('reads a stream that does not start on a multiple of 8 in memory', () => {
    const shifted = new Uint8Array(answer.byteLength + 1);
    shifted.set(answer, 1);
    expect(readCdd1(shifted.subarray(1))).toEqual(readCdd1(answer));
  });

  it.each([
    ['a CDB1 list', encodeCdb1([line('a', 1)])],
    ['a short header', answer.subarray(0, 20)],
    ['an unknown flag', corrupt(answer, (v) => v.setUint32(4, 2, true))],
    ['ids running past the stream', corrupt(answer, (v) => v.setUint32(16, 40, true))],
    ['a stream shorter than its length', answer.subarray(0, answer.byteLength - 1)],
    ['ids that are not a list of strings', encodeCdd1({ ...delta, removed: [3] as unknown as string[] })],
    ['a damaged stream', corrupt(answer, (_v, b) => (b[b.byteLength - 1] = 0x7b))],
    ['not bytes', 'CDD1'],
  ])('refuses %s', (_name, input) => {
    expect(readCdd1(input)).toBeNull();
  });
});
