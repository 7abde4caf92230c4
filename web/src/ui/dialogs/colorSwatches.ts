// The colour dialog's palette: ByLayer, ByBlock and colour numbers 1 to 20,
// each with the swatch, name and index the dialog shows, and the CECOLOR
// text it writes.
import { ACI_BASIC_SWATCHES } from '../statusBar/statusFormat';

export type ColorChoice = 'ByLayer' | 'ByBlock' | number;

export const PALETTE_NUMBERS: readonly number[] = Array.from({ length: 20 }, (_, i) => i + 1);

/** The swatch of a colour number of the palette: the basic colours, 10 as red as 1, then ten hues. */
export function paletteSwatch(index: number): string {
  if (index === 10) return ACI_BASIC_SWATCHES[1]!;
  return ACI_BASIC_SWATCHES[index] ?? `hsl(${36 * (index - 11)}, 70%, 50%)`;
}

/** The preview's name of a choice. */
export const choiceName = (choice: ColorChoice): string => (typeof choice === 'number' ? `ACI ${choice}` : choice);

/** The preview's index text after "索引: ". */
export const choiceIndex = (choice: ColorChoice): string => (typeof choice === 'number' ? String(choice) : '-');

/** CECOLOR's value for a choice, in the spelling the engine reads. */
export const cecolorValue = (choice: ColorChoice): string => String(choice);
