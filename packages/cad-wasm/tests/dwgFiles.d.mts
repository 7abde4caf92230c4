/** A one-line DWG in the engine reader's layout. */
export function oneLineDwgFile(): Uint8Array;
/** A DWG in the engine reader's layout cut short inside its second and last line object. */
export function cutShortDwgFile(): Uint8Array;
