// What the handlers of the command table may use: the engine bridge and the
// few controller services that print, redraw and switch the drawing aids.
// The controller hands the dispatcher one of these.
import type { EngineBridge } from '../bridge/engineBridge';

export interface CommandContext {
  readonly bridge: EngineBridge;
  /** Prints a text on the command line (when non-empty) and requests a redraw. */
  flash(text: string): void;
  /** Requests a redraw. */
  render(): void;
  /** The function-key toggle commands (TOGGLE_GRID, TOGGLE_OSNAP, ...). */
  applyFnToggle(command: string): void;
  /** Starts a point pick the page makes itself (DIST, ID). */
  startClientPick(kind: 'DIST' | 'ID'): void;
}
