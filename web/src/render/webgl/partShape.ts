// What the geometry of a part of the WebGL picture owes to the view it was
// built with. Most of a large drawing is thin solid lines, whose vertices are
// the same at any view, and small circles, which keep their few segments
// until they grow or shrink past a step on screen. A part made only of such
// records, none of them left out for lying outside the view, shows right at
// another view as it is: after a pan or zoom only the other parts need
// building again.
import type { Box } from '../../geometry/spaces';
import type { ViewSnapshot } from '../canvas/view';
import { circleSegments } from './tessellate';

export interface PartShape {
  /** Some geometry is sized in pixels: thick or dashed lines, points, text, fills, annotations, curves cut to the view. */
  scaled: boolean;
  /** Radii of the circles and arcs drawn, smallest and largest (none: Infinity, -Infinity). */
  curveMin: number;
  curveMax: number;
  /** The world box outside which records were left out or cut off, or null when none was. */
  cut: Box | null;
}

export const newPartShape = (): PartShape => ({ scaled: false, curveMin: Infinity, curveMax: -Infinity, cut: null });

export function noteCurve(shape: PartShape, radius: number): void {
  if (radius < shape.curveMin) shape.curveMin = radius;
  if (radius > shape.curveMax) shape.curveMax = radius;
}

/** Records outside `box` were left out, or cut to it. */
export function noteCut(shape: PartShape, box: Box): void {
  const c = shape.cut;
  shape.cut = c ? { minX: Math.max(c.minX, box.minX), minY: Math.max(c.minY, box.minY), maxX: Math.min(c.maxX, box.maxX), maxY: Math.min(c.maxY, box.maxY) } : { ...box };
}

const inside = (inner: Box, outer: Box): boolean =>
  inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX && inner.maxY <= outer.maxY;

/**
 * Whether a part built with `from` is what building it with `to` would give,
 * for a view whose visible world box (with the viewport test's margin) is
 * `toBox`. Both views have the same buffer and pixel ratio.
 */
export function shapeHolds(shape: PartShape, from: ViewSnapshot, to: ViewSnapshot, toBox: Box): boolean {
  if (shape.cut && !inside(toBox, shape.cut)) return false;
  if (from.scale === to.scale) return true;
  if (shape.scaled) return false;
  if (shape.curveMax < shape.curveMin) return true;
  // Segment counts only grow with the radius on screen: every curve keeps its
  // count when the smallest and the largest have one count at both views.
  const count = circleSegments(shape.curveMin, from);
  return count === circleSegments(shape.curveMax, from) && count === circleSegments(shape.curveMin, to) && count === circleSegments(shape.curveMax, to);
}
