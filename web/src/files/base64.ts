// Bytes to base64 for the host's temporary-file command. The byte string is
// built 32,768 bytes at a time (one call per chunk keeps the argument list
// small) and encoded once: the host's decoder skips "=" wherever it stands,
// so chunks encoded one by one would decode to the wrong bytes.
const CHUNK = 32_768;

export function bytesToBase64(bytes: Uint8Array): string {
  const pieces: string[] = [];
  for (let start = 0; start < bytes.length; start += CHUNK) {
    pieces.push(String.fromCharCode(...bytes.subarray(start, start + CHUNK)));
  }
  return btoa(pieces.join(''));
}
