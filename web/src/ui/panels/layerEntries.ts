// The layer panel's rows as data: an entry per layer, the linetype and
// lineweight choices, and the entry made from a layer of the engine's list.

export interface LayerEntry {
  /** The layer's name: the panel names a layer by it in every report. */
  id: string;
  name: string;
  /** "#" and six hexadecimal digits. */
  color: string;
  linetype: string;
  /** Millimetres. */
  lineweight: number;
  visible: boolean;
  locked: boolean;
  frozen: boolean;
  current: boolean;
  plot: boolean;
}

/** What the panel reports to the controller for one layer. */
export type LayerChange = 'create' | 'delete' | 'rename' | 'visible' | 'frozen' | 'locked' | 'color' | 'linetype' | 'lineweight' | 'plot';

export const LINETYPE_CHOICES: readonly string[] = ['Continuous', 'Dashed', 'Center', 'Phantom', 'Hidden'];

/** Millimetres. */
export const LINEWEIGHT_CHOICES: readonly number[] = [
  0.05, 0.09, 0.13, 0.15, 0.18, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.53, 0.6, 0.7, 0.8, 0.9, 1, 1.06, 1.2, 1.4, 1.58, 2, 2.11,
];

export const DEFAULT_LINETYPE = 'Continuous';
export const DEFAULT_LINEWEIGHT = 0.25;
export const DEFAULT_LAYER_COLOR = '#ffffff';
export const ZERO_LAYER = '0';

const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;

/** The lineweight choice within 0.001 of a value, if any. */
export function lineweightChoice(value: number): number | undefined {
  return LINEWEIGHT_CHOICES.find((choice) => Math.abs(choice - value) <= 0.001 + 1e-9);
}

/** A lineweight choice as shown: "0.25 mm". */
export const lineweightText = (mm: number): string => `${mm} mm`;

/** A new layer as the panel adds it before the engine has answered. */
export function newLayerEntry(name: string): LayerEntry {
  return {
    id: name,
    name,
    color: DEFAULT_LAYER_COLOR,
    linetype: DEFAULT_LINETYPE,
    lineweight: DEFAULT_LINEWEIGHT,
    visible: true,
    locked: false,
    frozen: false,
    current: false,
    plot: true,
  };
}

/** The fields a layer of the engine's list gives an entry; `plot` stays with the panel. */
export function engineLayerFields(layer: Record<string, unknown>): Omit<LayerEntry, 'plot'> | null {
  if (typeof layer.name !== 'string') return null;
  return {
    id: layer.name,
    name: layer.name,
    color: typeof layer.color === 'string' && HEX_COLOR.test(layer.color) ? layer.color : DEFAULT_LAYER_COLOR,
    linetype: typeof layer.linetype === 'string' && layer.linetype !== '' ? layer.linetype : DEFAULT_LINETYPE,
    lineweight: typeof layer.lineweight === 'number' && Number.isFinite(layer.lineweight) ? layer.lineweight : DEFAULT_LINEWEIGHT,
    visible: layer.visible !== false,
    locked: layer.locked === true,
    frozen: layer.frozen === true,
    current: layer.current === true,
  };
}

/** True when applying the fields would change the entry. */
export function changesEntry(entry: LayerEntry, fields: Partial<LayerEntry>): boolean {
  for (const key of Object.keys(fields) as (keyof LayerEntry)[]) {
    if (fields[key] !== undefined && fields[key] !== entry[key]) return true;
  }
  return false;
}

/** A layer name equal to one of the names, ignoring case. */
export function nameTaken(name: string, names: Iterable<string>): boolean {
  const lower = name.toLowerCase();
  for (const other of names) if (other.toLowerCase() === lower) return true;
  return false;
}
