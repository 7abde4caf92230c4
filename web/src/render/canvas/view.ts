// The view snapshot a frame draws with, and conversions between world units
// and the CSS pixels the 2D context draws in.
import { screen, world, type Box, type ScreenPoint, type WorldPoint } from '../../geometry/spaces';

export interface ViewSnapshot {
  /** Device pixels per drawing unit. */
  scale: number;
  /** Device pixels. */
  offsetX: number;
  offsetY: number;
  dpr: number;
  widthCss: number;
  heightCss: number;
}

export function worldToCss(view: ViewSnapshot, x: number, y: number): ScreenPoint {
  return screen((x * view.scale + view.offsetX) / view.dpr, (-y * view.scale + view.offsetY) / view.dpr);
}

export function cssToWorld(view: ViewSnapshot, sx: number, sy: number): WorldPoint {
  return world((sx * view.dpr - view.offsetX) / view.scale, -(sy * view.dpr - view.offsetY) / view.scale);
}

/** A world length in CSS pixels. */
export function worldLenToCss(view: ViewSnapshot, d: number): number {
  return (d * view.scale) / view.dpr;
}

/** Text height in CSS pixels: at least 0.5, and 2.5 units when the height is not a positive number. */
export function textPx(view: ViewSnapshot, h: unknown): number {
  const height = typeof h === 'number' && h > 0 ? h : 2.5;
  return Math.max(0.5, worldLenToCss(view, height));
}

/** The world box the canvas shows, grown by `marginCss` on every side. */
export function visibleWorldBox(view: ViewSnapshot, marginCss = 0): Box {
  return cssRectToWorld(view, { minX: 0, minY: 0, maxX: view.widthCss, maxY: view.heightCss }, marginCss);
}

/** The world box of a rectangle in CSS pixels, grown by `marginCss` on every side. */
export function cssRectToWorld(view: ViewSnapshot, rect: Box, marginCss = 0): Box {
  const a = cssToWorld(view, rect.minX - marginCss, rect.maxY + marginCss);
  const b = cssToWorld(view, rect.maxX + marginCss, rect.minY - marginCss);
  return { minX: Math.min(a.x, b.x), minY: Math.min(a.y, b.y), maxX: Math.max(a.x, b.x), maxY: Math.max(a.y, b.y) };
}

/** The world boxes of rectangles in device pixels (the strips of a pan), each grown by `marginCss` CSS pixels. */
export function deviceRectsToWorld(view: ViewSnapshot, rects: readonly Box[], marginCss = 0): Box[] {
  const dpr = view.dpr;
  return rects.map((r) => cssRectToWorld(view, { minX: r.minX / dpr, minY: r.minY / dpr, maxX: r.maxX / dpr, maxY: r.maxY / dpr }, marginCss));
}
