// The small rules of canvas input that hold without a page: when a press and
// release make a drag, which way a drag selects, how PICKADD and Shift turn a
// window or a pick into the new selection, the pick and grip tolerance, the
// wheel's zoom step and the distance shown beside the cursor.
import type { WorldPoint, XY } from '../geometry/spaces';

/** A drag is a movement of more than this many page pixels from the press. */
export const DRAG_THRESHOLD_PX = 6;
/** Picks and grips are hit within this many device pixels. */
export const PICK_RADIUS_PX = 8;

/** Page-pixel press and release: more than 6 pixels apart (straight line) is a drag; 6 is still a click. */
export function isDrag(press: XY, release: XY): boolean {
  return Math.hypot(release.x - press.x, release.y - press.y) > DRAG_THRESHOLD_PX;
}

/** A window dragged leftwards selects by crossing. */
export function isCrossing(press: XY, release: XY): boolean {
  return release.x < press.x;
}

/** The pick radius in drawing units at a view scale (device pixels per unit); a scale of 0 counts as 1. */
export function pickTolerance(scale: number): number {
  const usable = Number.isFinite(scale) && scale !== 0 ? Math.abs(scale) : 1;
  return PICK_RADIUS_PX / usable;
}

/** PICKADD as the page reads it: 1 when the engine has none. */
export function pickaddValue(value: number | null): number {
  return value === null ? 1 : value;
}

/**
 * The selection after a window: PICKADD 0 replaces it (Shift adds), PICKADD 2
 * with Shift removes the window's entities, every other case adds them.
 */
export function selectionAfterWindow(pickadd: number, shift: boolean, current: readonly string[], inWindow: readonly string[]): string[] {
  if (pickadd === 0 && !shift) return unique(inWindow);
  if (pickadd === 2 && shift) {
    const removed = new Set(inWindow);
    return current.filter((id) => !removed.has(id));
  }
  return unique([...current, ...inWindow]);
}

/**
 * The selection after a click that hit `hit` (or nothing): Shift toggles the
 * entity; without Shift PICKADD 0 selects it alone and PICKADD 1 or 2 adds
 * it. A miss without Shift clears the selection; with Shift it keeps it.
 */
export function selectionAfterPick(pickadd: number, shift: boolean, current: readonly string[], hit: string | null): string[] {
  if (hit === null) return shift ? [...current] : [];
  if (shift) return current.includes(hit) ? current.filter((id) => id !== hit) : [...current, hit];
  if (pickadd === 0) return [hit];
  return current.includes(hit) ? [...current] : [...current, hit];
}

function unique(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}

/** The wheel with Ctrl or Meta: down (a positive delta) zooms out by 0.9, up zooms in by 1.1. */
export function wheelZoomFactor(deltaY: number): number {
  return deltaY > 0 ? 0.9 : 1.1;
}

/** The distance display beside the cursor: the length (two decimals) and "<" the angle in degrees (one decimal). */
export function distanceLabel(from: XY, to: WorldPoint): { label: string; sub: string } {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const angle = (((Math.atan2(dy, dx) * 180) / Math.PI + 360) % 360).toFixed(1);
  return { label: Math.hypot(dx, dy).toFixed(2), sub: `<${angle}°` };
}
