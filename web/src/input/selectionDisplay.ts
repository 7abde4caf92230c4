// The engine's selection on the canvas: highlighted entities and their grips
// on the overlay, the property panel fed, and picks that set the selection by
// the PICKADD rules.
import { world, type WorldPoint } from '../geometry/spaces';
import { finiteNumber, isObject } from '../values/jsonValues';
import type { InputPorts } from './inputPorts';
import { pickaddValue, pickTolerance, selectionAfterPick, selectionAfterWindow } from './pointerRules';

export interface EntityGrip {
  x: number;
  y: number;
  index: number;
  type: string;
  entityId: string;
}

/** Grip kinds by the engine's code. */
const GRIP_KINDS = ['Endpoint', 'Midpoint', 'Center', 'Start', 'End'];

export class SelectionDisplay {
  /** The ids last pushed to the panels, joined by commas. */
  lastSyncedKey = '';

  constructor(private readonly ports: InputPorts) {}

  /** The grips of each id, tagged with it, in id order: one engine call for them all where it has one. */
  collectGrips(ids: readonly string[]): EntityGrip[] {
    const numbers = ids.length > 1 ? (this.ports.bridge.gripsForIds?.(ids) ?? null) : null;
    if (numbers) return gripsFromNumbers(numbers, ids);
    const grips: EntityGrip[] = [];
    for (const entityId of ids) {
      for (const grip of this.ports.bridge.gripsFor(entityId)) {
        if (!isObject(grip)) continue;
        const x = finiteNumber(grip.x);
        const y = finiteNumber(grip.y);
        const index = finiteNumber(grip.index);
        if (x === null || y === null || index === null) continue;
        grips.push({ x, y, index, type: typeof grip.type === 'string' ? grip.type : '', entityId });
      }
    }
    return grips;
  }

  /**
   * Pushes the engine's selection to the overlay and the property panel;
   * answers it. `known` is the selection as the engine just answered it,
   * which need not be asked for again (tens of thousands of ids cost).
   */
  syncSelectionUi(known?: readonly string[]): string[] {
    const ids = known ? [...known] : this.ports.bridge.selectionIds();
    this.lastSyncedKey = ids.join(',');
    this.ports.view()?.setOverlay({ selectionIds: ids, grips: this.collectGrips(ids) });
    this.ports.feedPropertyPanel(ids);
    return ids;
  }

  /** The selection shown and announced. */
  showSelection(known?: readonly string[]): string[] {
    const ids = this.syncSelectionUi(known);
    this.ports.selectionChanged(ids);
    return ids;
  }

  /** Sets the selection, then shows it. */
  setSelection(ids: readonly string[]): string[] {
    this.ports.bridge.selectByIds(ids);
    return this.showSelection();
  }

  clear(): void {
    this.ports.bridge.clearSelection();
    this.lastSyncedKey = '';
    this.ports.view()?.setOverlay({ selectionIds: [], grips: [], hotGrip: null });
    this.ports.feedPropertyPanel([]);
    this.ports.selectionChanged([]);
  }

  /**
   * The ids inside a window, or null when the active command took the window.
   * The engine adds a window to its selection, so the selection is emptied
   * first to learn the window's own entities, and put back when a command
   * took it.
   */
  windowContents(a: WorldPoint, b: WorldPoint, crossing: boolean, before: readonly string[]): string[] | null {
    const bridge = this.ports.bridge;
    bridge.selectByIds([]);
    const inWindow = bridge.selectWindow(a.x, a.y, b.x, b.y, crossing);
    if (inWindow === null) bridge.selectByIds(before);
    return inWindow;
  }

  /** A window while idle: the new selection by PICKADD and Shift; null when a command took the window. */
  selectWindow(a: WorldPoint, b: WorldPoint, crossing: boolean, shift: boolean): string[] | null {
    const before = this.ports.bridge.selectionIds();
    const inWindow = this.windowContents(a, b, crossing, before);
    if (inWindow === null) return null;
    const pickadd = pickaddValue(this.ports.bridge.getSysvarNumber('PICKADD'));
    // The engine holds the window's own entities now: a selection of just those need not be sent back.
    const own = unique(inWindow);
    // From nothing selected every rule but Shift's removal selects the window's own (a large window need not be merged in).
    const next = before.length === 0 && !(pickadd === 2 && shift) ? own : selectionAfterWindow(pickadd, shift, before, inWindow);
    if (next === own || sameIds(next, own)) return this.showSelection(own);
    return this.setSelection(next);
  }

  /** The first entity within the pick radius of a point (a crossing square), or null. */
  pickEntity(point: WorldPoint, before: readonly string[]): string | null {
    const tolerance = pickTolerance(this.ports.bridge.view().scale);
    const a = world(point.x - tolerance, point.y - tolerance);
    const b = world(point.x + tolerance, point.y + tolerance);
    return this.windowContents(a, b, true, before)?.[0] ?? null;
  }

  /** A click that picks on the page's side, by PICKADD and Shift. */
  pick(point: WorldPoint, shift: boolean): void {
    const before = this.ports.bridge.selectionIds();
    const hit = this.pickEntity(point, before);
    const pickadd = pickaddValue(this.ports.bridge.getSysvarNumber('PICKADD'));
    this.setSelection(selectionAfterPick(pickadd, shift, before, hit));
  }
}

const unique = (ids: readonly string[]) => (new Set(ids).size === ids.length ? ids : [...new Set(ids)]);
const sameIds = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((id, at) => id === b[at]);

/** Grips from the engine's numbers, five a grip: x, y, index, kind code, the place of its id. */
function gripsFromNumbers(numbers: Float64Array, ids: readonly string[]): EntityGrip[] {
  const grips: EntityGrip[] = new Array(numbers.length / 5);
  for (let at = 0, n = 0; at < numbers.length; at += 5, n++) {
    grips[n] = {
      x: numbers[at]!,
      y: numbers[at + 1]!,
      index: numbers[at + 2]!,
      type: GRIP_KINDS[numbers[at + 3]!] ?? '',
      entityId: ids[numbers[at + 4]!] ?? '',
    };
  }
  return grips;
}
