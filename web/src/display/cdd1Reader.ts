// Reads the binary display delta (CDD1), the engine's answer to "what changed
// since this version" in the pieces the CDB1 list is made of. Little-endian:
//
//   0  u32  magic 0x31444443 ("CDD1")
//   4  u32  flags: bit 0 a full resync, the others zero
//   8  u64  the data version
//  16  u32  R, the byte length of the removed ids
//  20  u32  C, the byte length of the CDB1 stream
//  24       the removed ids, a UTF-8 JSON array of strings of R bytes, then
//           zero bytes up to a multiple of 8
//           the upserted records as a CDB1 stream of C bytes, ending the answer
//
// The stream starts on a multiple of 8 so that its numbers are read in place.
// Any answer that fails a check gives null, and the caller asks for the JSON
// delta instead.
import { asBytes, readCdb1 } from './cdb1Reader';
import type { DisplayDelta } from './displayRecord';

export const CDD1_MAGIC = 0x31444443;
const HEADER_BYTES = 24;

/** The delta a CDD1 answer holds, or null when it fails any check. */
export function readCdd1(input: unknown): DisplayDelta | null {
  const bytes = asBytes(input);
  if (!bytes || bytes.byteLength < HEADER_BYTES) return null;
  const header = new DataView(bytes.buffer, bytes.byteOffset, HEADER_BYTES);
  if (header.getUint32(0, true) !== CDD1_MAGIC) return null;
  const flags = header.getUint32(4, true);
  if ((flags & ~1) !== 0) return null;
  const version = Number(header.getBigUint64(8, true));
  const idBytes = header.getUint32(16, true);
  const streamBytes = header.getUint32(20, true);
  const streamAt = HEADER_BYTES + Math.ceil(idBytes / 8) * 8;
  if (streamAt + streamBytes !== bytes.byteLength) return null;

  let removed: unknown;
  try {
    removed = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(HEADER_BYTES, HEADER_BYTES + idBytes)));
  } catch {
    return null;
  }
  if (!Array.isArray(removed) || !removed.every((id) => typeof id === 'string')) return null;
  const upserted = readCdb1(bytes.subarray(streamAt));
  if (!upserted) return null;
  return { version, fullResync: (flags & 1) !== 0, removed: removed as string[], upserted };
}
