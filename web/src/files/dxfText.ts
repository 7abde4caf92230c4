// A DXF file's bytes as the characters they mean. Nearly every file is
// UTF-8 (all of AC1021 and later), read at the platform's speed; the bytes
// of an older file that are not UTF-8 are read in the code page its header
// names, which the engine tells from the header (the one rule the host and
// the engine read files by).

/** How much of a file's start holds its HEADER variables for the code page. */
const HEAD_BYTES = 1 << 16;

/** Tells the TextDecoder label of a file's bytes from the start of the file. */
export type EncodingOf = (head: string) => string;

export function dxfFileText(bytes: Uint8Array, encodingOf: EncodingOf): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    // not UTF-8: read by the header's code page
  }
  // Each byte as one character: the header's names and values are ASCII.
  const head = new TextDecoder('windows-1252').decode(bytes.subarray(0, HEAD_BYTES));
  let label = encodingOf(head);
  try {
    return new TextDecoder(label).decode(bytes);
  } catch {
    label = 'windows-1252';
  }
  return new TextDecoder(label).decode(bytes);
}

/** The chosen or dropped file's text, read as `dxfFileText` reads it. */
export async function readDxfFile(file: File, encodingOf: EncodingOf): Promise<string> {
  return dxfFileText(new Uint8Array(await file.arrayBuffer()), encodingOf);
}
