// The controller's answer to the object-snap settings panel: OSMODE becomes
// the sum of the bits of the modes that are on (0 when object snap is off),
// and the status bar's object-snap toggle shows the panel's switch. The
// panel's bits are written unchanged; the engine reads OSMODE in its own
// order.
import type { EngineBridge } from '../bridge/engineBridge';
import type { ToggleStates } from './drawingAids';
import { osmodeOf, type SnapSettings } from '../ui/panels/snapModes';

export interface SnapHost {
  bridge: Pick<EngineBridge, 'setOsmode' | 'setSysvar'>;
  statusBar: { setToggleStates(states: Partial<ToggleStates>): void } | null;
  render(): void;
}

export function answerSnapSettings(host: SnapHost, settings: SnapSettings): void {
  const osmode = osmodeOf(settings);
  host.bridge.setOsmode(osmode);
  // The aperture slider is how far snaps reach, in pixels.
  host.bridge.setSysvar('APERTURE', String(Math.round(settings.apertureSize)));
  // On with no mode checked snaps nothing: the toggle shows what OSMODE does.
  host.statusBar?.setToggleStates({ osnap: osmode !== 0 });
  host.render();
}

/** The object-snap panel as the engine's OSMODE shows in it. */
export interface SnapPanelView {
  getSettings(): SnapSettings;
  updateSettings(fields: Partial<SnapSettings>): void;
}

/**
 * Shows OSMODE in the panel: 0 turns the panel's switch off and leaves its
 * modes as they were (turning it on again brings them back); any other value
 * turns it on with exactly the modes whose bits are set. Nothing is reported
 * back, so showing the engine never writes to it.
 */
export function showOsmode(panel: SnapPanelView, osmode: number): void {
  const settings = panel.getSettings();
  const osnapEnabled = osmode !== 0;
  const modes = osnapEnabled ? settings.modes.map((mode) => ({ ...mode, enabled: (osmode & mode.bit) !== 0 })) : settings.modes;
  const same = settings.osnapEnabled === osnapEnabled && modes.every((mode, i) => mode.enabled === settings.modes[i]!.enabled);
  if (!same) panel.updateSettings({ osnapEnabled, modes });
}

/** Shows APERTURE (how many pixels snaps reach) on the panel's slider; a value that is no positive number leaves it. */
export function showAperture(panel: SnapPanelView, aperture: number): void {
  if (!Number.isFinite(aperture) || aperture <= 0) return;
  if (panel.getSettings().apertureSize !== aperture) panel.updateSettings({ apertureSize: aperture });
}
