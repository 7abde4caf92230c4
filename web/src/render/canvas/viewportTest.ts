// Whether a record can show on the canvas: its box in CSS pixels against the
// canvas grown by a margin. Records it cannot judge are drawn.
import type { DisplayRecord } from '../../display/displayRecord';
import type { XY } from '../../geometry/spaces';
import { ellipsePoints, plainMTextLines } from '../helpers';
import { LINE_SPACING } from '../helpers/textLayout';
import { geometryOf, isNumber, num, points, type Geometry } from './recordValues';
import { textPx, worldToCss, type ViewSnapshot } from './view';

function boxOf(view: ViewSnapshot, pts: readonly XY[], margin: number): boolean {
  if (pts.length === 0) return true;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const p of pts) {
    const s = worldToCss(view, p.x, p.y);
    minX = Math.min(minX, s.x);
    maxX = Math.max(maxX, s.x);
    minY = Math.min(minY, s.y);
    maxY = Math.max(maxY, s.y);
  }
  return maxX >= -margin && minX <= view.widthCss + margin && maxY >= -margin && minY <= view.heightCss + margin;
}

/**
 * `boxOf` of a box's two corners, without building them: every frame asks
 * it of each line and circle. The view's mapping keeps the order of
 * coordinates (y turned over), so the corners map to the same extremes.
 */
function worldBoxShows(view: ViewSnapshot, minX: number, minY: number, maxX: number, maxY: number, margin: number): boolean {
  const x1 = (minX * view.scale + view.offsetX) / view.dpr;
  const x2 = (maxX * view.scale + view.offsetX) / view.dpr;
  const y1 = (-maxY * view.scale + view.offsetY) / view.dpr;
  const y2 = (-minY * view.scale + view.offsetY) / view.dpr;
  return Math.max(x1, x2) >= -margin && Math.min(x1, x2) <= view.widthCss + margin && Math.max(y1, y2) >= -margin && Math.min(y1, y2) <= view.heightCss + margin;
}

/**
 * The corners of a text's whole block: lines are at most one em per character
 * wide and 5/3 em apart, so a long text is kept while any of it may show.
 */
export function textCorners(g: Geometry): XY[] {
  const height = num(g.height, 2.5) > 0 ? num(g.height, 2.5) : 2.5;
  const lines = plainMTextLines(typeof g.text === 'string' ? g.text : '');
  const longest = Math.max(1, ...lines.map((l) => [...l.text].length));
  const reference = num(g.referenceWidth) > 0 ? num(g.referenceWidth) / height : 0;
  const widthEm = reference > 0 ? Math.min(reference, longest) : longest;
  const wrapped = reference > 0 ? Math.ceil(longest / Math.max(reference, 1e-9)) * lines.length : lines.length;
  const heightEm = (wrapped - 1) * LINE_SPACING + 1;
  const factor = Math.abs(num(g.widthFactor, 1)) > 1e-6 ? Math.abs(num(g.widthFactor, 1)) : 1;
  const w = widthEm * height * factor;
  const h = heightEm * height + height;
  const rotation = num(g.rotation);
  const c = Math.cos(rotation);
  const s = Math.sin(rotation);
  const x = num(g.x);
  const y = num(g.y);
  return [
    [-w, -h],
    [w, -h],
    [w, h],
    [-w, h],
  ].map(([u, v]) => ({ x: x + (u as number) * c - (v as number) * s, y: y + (u as number) * s + (v as number) * c }));
}

export function inViewport(record: DisplayRecord, view: ViewSnapshot, margin = 2): boolean {
  const g = geometryOf(record);
  const type = record.type;
  if (isNumber(g.x1) && isNumber(g.x2)) {
    const y1 = num(g.y1);
    const y2 = num(g.y2);
    return worldBoxShows(view, Math.min(g.x1, g.x2), Math.min(y1, y2), Math.max(g.x1, g.x2), Math.max(y1, y2), margin);
  }
  if (type === 'XLine' || type === 'Ray') return true;
  if (isNumber(g.cx) && isNumber(g.cy)) {
    const cx = num(g.cx);
    const cy = num(g.cy);
    if (isNumber(g.width) && isNumber(g.height)) {
      const hw = num(g.width) / 2;
      const hh = num(g.height) / 2;
      return worldBoxShows(view, Math.min(cx - hw, cx + hw), Math.min(cy - hh, cy + hh), Math.max(cx - hw, cx + hw), Math.max(cy - hh, cy + hh), margin);
    }
    if (type === 'Ellipse') {
      const pts = ellipsePoints<XY>(cx, cy, num(g.mx), num(g.my), num(g.ratio, 1), num(g.startParam), num(g.endParam, 2 * Math.PI));
      return pts.length > 0 && boxOf(view, pts, margin);
    }
    const r = Math.abs(num(g.r, num(g.rx)));
    return worldBoxShows(view, cx - r, cy - r, cx + r, cy + r, margin);
  }
  const outline = points(g.boundary).length > 0 ? points(g.boundary) : points(g.outerLoop);
  if (outline.length > 0) return boxOf(view, outline, margin);
  if (isNumber(g.x) && isNumber(g.y)) {
    if (type === 'Text') return boxOf(view, textCorners(g), margin);
    const half = Math.max(20, 3 * textPx(view, g.height));
    const s = worldToCss(view, num(g.x), num(g.y));
    return s.x + half >= -margin && s.x - half <= view.widthCss + margin && s.y + half >= -margin && s.y - half <= view.heightCss + margin;
  }
  const list = Array.isArray(g.vertices) ? points(g.vertices) : points(g.points);
  if (list.length > 0) return boxOf(view, list, margin);
  return true;
}
