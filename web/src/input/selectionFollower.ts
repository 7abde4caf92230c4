// Keeps what the canvas shows of the selection in step with the drawing,
// whatever changed it: a grip drag, a command, UNDO or REDO, a property edit,
// LISP. At each drawn frame, when the drawing or the running command's own
// selection changed since the last frame, the highlight, the grips and the
// property panel are read again, so they show the drawing as it now is. While
// a command gathers entities to act on, those are what is highlighted.
import { commandActive, type InputPorts } from './inputPorts';
import type { SelectionDisplay } from './selectionDisplay';

export class SelectionFollower {
  private shownVersion: number | null = null;
  private shownGathered = '';

  constructor(
    private readonly ports: InputPorts,
    private readonly selection: SelectionDisplay,
  ) {}

  /** Brings the selection's display up to date; cheap when nothing changed. */
  follow(): void {
    const { bridge, state } = this.ports;
    // A grip drag in progress shows its own hot grip until it is let go.
    if (!this.ports.live() || state.gripEdit) return;
    const version = bridge.dataVersion?.() ?? null;
    const gathered = commandActive(bridge.commandState()) ? (bridge.commandSelectionIds?.() ?? []) : [];
    const key = gathered.join(',');
    const changed = version !== this.shownVersion || key !== this.shownGathered;
    this.shownVersion = version;
    this.shownGathered = key;
    if (gathered.length > 0) {
      // A pick that missed shows the engine's (empty) selection: the
      // command's own is put back.
      const view = this.ports.view();
      if (view && (changed || view.getOverlay().selectionIds.join(',') !== key)) view.setOverlay({ selectionIds: gathered, grips: [] });
      return;
    }
    if (changed) this.selection.syncSelectionUi();
  }
}
