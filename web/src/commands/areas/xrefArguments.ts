// Reads the arguments of XREF's sub-commands: "name=path" after ATTACH and
// OVERLAY, and the depth after NESTPROBE.

/** The name and path of "name=path", split at the first "=" and trimmed; null when either is empty. */
export function readNamePath(text: string): { name: string; path: string } | null {
  const at = text.indexOf('=');
  if (at < 0) return null;
  const name = text.slice(0, at).trim();
  const path = text.slice(at + 1).trim();
  return name !== '' && path !== '' ? { name, path } : null;
}

/** NESTPROBE's depth: the given digits, or the first depth over the limit; null for anything but digits. */
export function readProbeDepth(text: string | undefined, otherwise: number): bigint | null {
  if (text === undefined) return BigInt(otherwise);
  return /^\d+$/.test(text) ? BigInt(text) : null;
}
