// The controller's answer to the object-snap settings panel: OSMODE becomes
// the sum of the bits of the modes that are on (0 when object snap is off),
// and the status bar's object-snap toggle shows the panel's switch. The
// panel's bits are written unchanged; the engine reads OSMODE in its own
// order.
import type { EngineBridge } from '../bridge/engineBridge';
import type { ToggleStates } from './drawingAids';
import { osmodeOf, type SnapSettings } from '../ui/panels/snapModes';

export interface SnapHost {
  bridge: Pick<EngineBridge, 'setOsmode'>;
  statusBar: { setToggleStates(states: Partial<ToggleStates>): void } | null;
  render(): void;
}

export function answerSnapSettings(host: SnapHost, settings: SnapSettings): void {
  host.bridge.setOsmode(osmodeOf(settings));
  host.statusBar?.setToggleStates({ osnap: settings.osnapEnabled });
  host.render();
}
