// Reads WBLOCK's arguments, the rest of the line as typed: NAME=, BLOCK= and
// FILE= in any case, each value running to the next blank; without any "=",
// the whole text is the file name. File names are only download names.

export interface WriteBlockArguments {
  /** The download name, ".dxf" appended when missing. */
  file: string;
  /** Whether FILE= named the file. */
  fileGiven: boolean;
  /** NAME=: a block to define from the selection first. */
  name: string | null;
  /** BLOCK=: an existing block to write instead of the selection. */
  block: string | null;
}

export const DEFAULT_WBLOCK_FILE = 'wblock.dxf';

const withDxf = (name: string): string => (/\.dxf$/i.test(name) ? name : `${name}.dxf`);

/** The value after `key=`; undefined without the key, "" for a key with nothing after it. */
function valueOf(text: string, key: string): string | undefined {
  const match = new RegExp(`(?:^|\\s)${key}=(\\S*)`, 'i').exec(text);
  return match ? (match[1] ?? '') : undefined;
}

/** The arguments, or null when they are malformed (a key without a value, an "=" that names no key). */
export function readWriteBlockArguments(text: string): WriteBlockArguments | null {
  const trimmed = text.trim();
  const file = valueOf(trimmed, 'FILE');
  const name = valueOf(trimmed, 'NAME');
  const block = valueOf(trimmed, 'BLOCK');
  if (file === '' || name === '' || block === '') return null;
  const keyed = file !== undefined || name !== undefined || block !== undefined;
  if (!keyed && trimmed.includes('=')) return null;
  const plainName = !keyed && trimmed !== '' ? trimmed : undefined;
  return {
    file: withDxf(file ?? plainName ?? DEFAULT_WBLOCK_FILE),
    fileGiven: file !== undefined,
    name: name ?? null,
    block: block ?? null,
  };
}
