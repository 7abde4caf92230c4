// Segments and the even-odd inside test the renderers share.
import type { XY } from '../../geometry/spaces';

export interface Segment<P extends XY = XY> {
  a: P;
  b: P;
}

/** Even-odd ray casting along +x. */
export function pointInPolygon(point: XY, polygon: readonly XY[]): boolean {
  let inside = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const pi = polygon[i] as XY;
    const pj = polygon[j] as XY;
    if (pi.y > point.y !== pj.y > point.y) {
      const crossX = ((pj.x - pi.x) * (point.y - pi.y)) / (pj.y - pi.y + 1e-12) + pi.x;
      if (point.x < crossX) inside = !inside;
    }
  }
  return inside;
}
