// DWG files in the engine reader's layout, for tests of the bindings and of
// the page's DWG import.

/**
 * AC1015, six section records (the last pointing at the object map), one
 * line object from (1, 2) to (3, 4) and a map with handle 5 at it.
 */
export function oneLineDwgFile() {
  const bytes = new Uint8Array(13 + 54 + 33 + 3);
  bytes.set(new TextEncoder().encode('AC1015'), 0);
  const view = new DataView(bytes.buffer);
  const lineAt = 13 + 54;
  bytes[lineAt] = 1;
  [1, 2, 3, 4].forEach((v, i) => view.setFloat64(lineAt + 1 + 8 * i, v, true));
  const mapAt = lineAt + 33;
  bytes.set([2, 5, lineAt], mapAt);
  view.setUint32(13 + 45 + 1, mapAt, true);
  view.setUint32(13 + 45 + 5, 3, true);
  return bytes;
}

/**
 * A file cut short inside its objects: AC1015, the object map ahead of two
 * line objects, the first from (1, 2) to (3, 4) and whole, the second cut
 * ten bytes in by the end of the file.
 */
export function cutShortDwgFile() {
  const mapAt = 13 + 54;
  const firstLine = mapAt + 5; // past a length byte and two pairs of one-byte steps
  const secondLine = firstLine + 33;
  const bytes = new Uint8Array(secondLine + 10);
  bytes.set(new TextEncoder().encode('AC1015'), 0);
  const view = new DataView(bytes.buffer);
  bytes.set([4, 5, firstLine, 1, 33], mapAt);
  view.setUint32(13 + 45 + 1, mapAt, true);
  view.setUint32(13 + 45 + 5, 5, true);
  bytes[firstLine] = 1;
  [1, 2, 3, 4].forEach((v, i) => view.setFloat64(firstLine + 1 + 8 * i, v, true));
  bytes[secondLine] = 1;
  view.setFloat64(secondLine + 1, 5, true);
  return bytes;
}
