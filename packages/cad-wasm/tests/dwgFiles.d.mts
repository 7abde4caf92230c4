/** A one-line DWG in the engine reader's layout. */
export function oneLineDwgFile(): Uint8Array;
