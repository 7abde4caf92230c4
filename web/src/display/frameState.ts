// What the page reads before it draws a frame: the view, the system
// variables the renderers ask for by name and the layers' own lineweights.
// The engine answers it in one call; an engine without that answer is asked
// query by query.
import { finiteNumber } from '../values/jsonValues';

/** The view a frame is drawn in. */
export interface FrameView {
  scale: number;
  offsetX: number;
  offsetY: number;
}

/** The variables a frame asked for and the layers' own lineweights (millimetres, positive ones only). */
export interface SettingsValues {
  sysvars: Record<string, unknown>;
  layerLineweights: Record<string, number>;
}

/** Everything a frame reads before it draws: the view and the settings values. */
export interface FrameState extends SettingsValues {
  view: FrameView;
}

/** Where a frame takes its state from: one call. */
export interface SettingsSource {
  frameState(names: readonly string[]): FrameState;
}

/** Reads variables and layers one query at a time (an engine without the one-call answer). */
export interface VariableSource {
  getSysvarValue(name: string): unknown;
  layers(): Record<string, unknown>[];
}

/** The settings values gathered query by query. */
export function gatherSettingsValues(source: VariableSource, names: readonly string[]): SettingsValues {
  const sysvars: Record<string, unknown> = {};
  for (const name of names) {
    try {
      sysvars[name] = source.getSysvarValue(name);
    } catch {
      sysvars[name] = null;
    }
  }
  const layerLineweights: Record<string, number> = {};
  let layers: Record<string, unknown>[] = [];
  try {
    layers = source.layers();
  } catch {
    layers = [];
  }
  for (const layer of layers) {
    const lw = finiteNumber(layer.lineweight);
    if (typeof layer.name === 'string' && lw !== null && lw > 0) layerLineweights[layer.name] = lw;
  }
  return { sysvars, layerLineweights };
}
