// The base64 encoding of DWG bytes for the host's temporary file, at 10 MB
// and 50 MB: the time should grow with the size, about five times.
import { bytesToBase64 } from '../../web/src/files/base64';

function randomBytes(size: number): Uint8Array {
  const bytes = new Uint8Array(size);
  let seed = 12345;
  for (let i = 0; i < size; i++) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    bytes[i] = seed >>> 24;
  }
  return bytes;
}

function medianMs(bytes: Uint8Array, rounds: number): number {
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    bytesToBase64(bytes);
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(rounds / 2)]!;
}

(window as unknown as { runBase64Bench(rounds: number): unknown }).runBase64Bench = (rounds: number) => {
  const small = medianMs(randomBytes(10 * 1024 * 1024), rounds);
  const large = medianMs(randomBytes(50 * 1024 * 1024), rounds);
  return { tenMbMs: small, fiftyMbMs: large, ratio: large / small };
};
