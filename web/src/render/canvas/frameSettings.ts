// The drawing settings a frame reads once: lineweight display, linetype
// scale, grid, join style and the dimension variables. Several of them
// change the picture without raising the data version, so their fingerprint
// is part of the entity cache key. The frame takes them, with the view, from
// one answer of the engine (FrameState) instead of a query per variable.
import { gatherSettingsValues, type SettingsValues, type VariableSource } from '../../display/frameState';
import { finiteNumber } from '../../values/jsonValues';

export type { FrameState, FrameView, SettingsSource, SettingsValues, VariableSource } from '../../display/frameState';

/** The system variables a frame reads. */
export const FRAME_VARIABLES: readonly string[] = [
  'LWDISPLAY',
  'LWDEFAULT',
  'GRIDMODE',
  'DIMSCALE',
  'DIMDEC',
  'DIMTSZ',
  'DIMASZ',
  'DIMTXT',
  'DIMCLRD',
  'DIMCLRE',
  'DIMCLRT',
  'LTSCALE',
  'JOINSTYLE',
];

export interface DimensionSettings {
  arrowSize: number;
  textHeight: number;
  precision: number;
  colorLine: string | null;
  colorExtension: string | null;
  colorText: string | null;
  tickSize: number;
}

export interface FrameSettings {
  showLineweights: boolean;
  lineweightDefaultMm: number;
  layerLineweights: Map<string, number>;
  ltscale: number;
  gridOn: boolean;
  joinMiter: boolean;
  dim: DimensionSettings;
  /** Everything above that the data version does not cover, as text. */
  fingerprint: string;
}

const positive = (value: unknown, fallback: number): number => {
  const n = finiteNumber(value);
  return n !== null && n > 0 ? n : fallback;
};

function dimColor(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  const text = String(value);
  if (text === '' || /^by(layer|block)$/i.test(text)) return null;
  return text;
}

/** The frame settings of variables and layers read query by query. */
export function readFrameSettings(source: VariableSource): FrameSettings {
  return settingsOf(gatherSettingsValues(source, FRAME_VARIABLES));
}

/** The frame settings of the values one answer gave. */
export function settingsOf(values: SettingsValues): FrameSettings {
  const read = (name: string) => values.sysvars[name] ?? null;
  const lwDisplay = read('LWDISPLAY');
  const lwDefaultRaw = positive(read('LWDEFAULT'), 0.25);
  const gridMode = finiteNumber(read('GRIDMODE'));
  const dimScale = positive(read('DIMSCALE'), 1);
  const precisionRaw = finiteNumber(read('DIMDEC'));
  const tick = finiteNumber(read('DIMTSZ')) ?? 0;
  const dim: DimensionSettings = {
    arrowSize: positive(read('DIMASZ'), 2.5) * dimScale,
    textHeight: positive(read('DIMTXT'), 2.5) * dimScale,
    precision: Math.min(8, Math.max(0, precisionRaw === null || precisionRaw < 0 ? 2 : Math.round(precisionRaw))),
    colorLine: dimColor(read('DIMCLRD')),
    colorExtension: dimColor(read('DIMCLRE')),
    colorText: dimColor(read('DIMCLRT')),
    tickSize: tick > 0 ? tick * dimScale : 0,
  };
  const layerLineweights = new Map<string, number>();
  for (const [name, mm] of Object.entries(values.layerLineweights)) {
    const lw = finiteNumber(mm);
    if (lw !== null && lw > 0) layerLineweights.set(name.toLowerCase(), lw);
  }
  const settings: Omit<FrameSettings, 'fingerprint'> = {
    showLineweights: lwDisplay === null || finiteNumber(lwDisplay) !== 0,
    lineweightDefaultMm: lwDefaultRaw >= 1 ? lwDefaultRaw / 100 : lwDefaultRaw,
    layerLineweights,
    ltscale: positive(read('LTSCALE'), 1),
    gridOn: gridMode !== 0,
    joinMiter: finiteNumber(read('JOINSTYLE')) === 1,
    dim,
  };
  const fingerprint = JSON.stringify([
    settings.showLineweights,
    settings.lineweightDefaultMm,
    [...layerLineweights],
    settings.ltscale,
    settings.gridOn,
    settings.joinMiter,
    dim,
  ]);
  return { ...settings, fingerprint };
}
