// The interaction overlay drawn over the cached drawing on every frame.
import type { XY } from '../../geometry/spaces';
import { BACKGROUND, X_AXIS, Y_AXIS } from './colors';
import type { GripPicture } from './gripPicture';
import { GRIP_EDGE, GRIP_FILL, HOT_GRIP_FILL, deviceCanvasSize, gripSquareLeft, gripSquareSize, gripSquareTop } from './gripSquares';
import type { ViewSnapshot } from './view';
import { worldToCss } from './view';

/** A paper-space viewport frame: lower-left corner and size in world units. */
export interface ViewportRect {
  /** The client viewport it shows. */
  id?: string;
  x: number;
  y: number;
  width: number;
  height: number;
  active?: boolean;
  locked?: boolean;
  scale?: number | string;
}

export interface Overlay {
  rubberBand: { x1: number; y1: number; x2: number; y2: number } | null;
  tracking: { trackingLines: { fromX: number; fromY: number; toX: number; toY: number }[] } | null;
  snap: { x: number; y: number; type: string } | null;
  selectionIds: string[];
  /** Each grip with the entity it belongs to, when known. */
  grips: { x: number; y: number; index: number; entityId?: string }[];
  windowRect: { x1: number; y1: number; x2: number; y2: number; crossing: boolean } | null;
  /** CSS pixels. */
  crosshair: { x: number; y: number } | null;
  /** CSS pixels. */
  dynInput: { x: number; y: number; label: string; sub?: string } | null;
  hotGrip: number | null;
  viewportRects?: ViewportRect[];
}

export const emptyOverlay = (): Overlay => ({
  rubberBand: null,
  tracking: null,
  snap: null,
  selectionIds: [],
  grips: [],
  windowRect: null,
  crosshair: null,
  dynInput: null,
  hotGrip: null,
});

function line(ctx: CanvasRenderingContext2D, a: XY, b: XY): void {
  ctx.beginPath();
  ctx.moveTo(a.x, a.y);
  ctx.lineTo(b.x, b.y);
  ctx.stroke();
}

export function paintUcsIcon(ctx: CanvasRenderingContext2D, view: ViewSnapshot): void {
  const x = 28;
  const y = view.heightCss - 28;
  ctx.lineWidth = 1.5;
  ctx.font = '9px monospace';
  ctx.strokeStyle = X_AXIS;
  ctx.fillStyle = X_AXIS;
  line(ctx, { x, y }, { x: x + 16, y });
  ctx.fillText('X', x + 19, y + 3);
  ctx.strokeStyle = Y_AXIS;
  ctx.fillStyle = Y_AXIS;
  line(ctx, { x, y }, { x, y: y - 16 });
  ctx.fillText('Y', x - 3, y - 19);
  if (originMarkerShown(view)) {
    const origin = worldToCss(view, 0, 0);
    ctx.strokeStyle = '#e0e0f0';
    ctx.lineWidth = 1;
    ctx.strokeRect(origin.x - 3, origin.y - 3, 6, 6);
  }
}

/**
 * Whether the overlay's picture depends on the view: something placed in the
 * world (tracking, rubber band, window, grips, snap marker, viewport frames)
 * or the origin marker of the UCS icon, shown while the origin is in view.
 */
export function overlayFollowsView(overlay: Overlay, view: ViewSnapshot): boolean {
  if (overlay.tracking || overlay.rubberBand || overlay.windowRect || overlay.snap || overlay.grips.length > 0 || (overlay.viewportRects?.length ?? 0) > 0) return true;
  return originMarkerShown(view);
}

/** Whether the UCS icon marks the world origin: while the origin is on the canvas. */
function originMarkerShown(view: ViewSnapshot): boolean {
  const origin = worldToCss(view, 0, 0);
  return origin.x >= 0 && origin.x <= view.widthCss && origin.y >= 0 && origin.y <= view.heightCss;
}

/**
 * The grips on the canvas; those off it cost nothing, which a pan over a
 * large selection is mostly made of. Each square is painted in device pixels
 * as an edge-coloured square with the fill inside it, whole pixels only, so
 * it comes out exactly as the kept picture of many grips writes it.
 */
export function paintGrips(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay): void {
  if (overlay.grips.length === 0) return;
  const { side, edge } = gripSquareSize(view.dpr);
  const { width, height } = deviceCanvasSize(view);
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  for (const grip of overlay.grips) {
    const left = gripSquareLeft(view, grip.x, side);
    const top = gripSquareTop(view, grip.y, side);
    if (left >= width || top >= height || left + side <= 0 || top + side <= 0) continue;
    ctx.fillStyle = GRIP_EDGE;
    ctx.fillRect(left, top, side, side);
    ctx.fillStyle = overlay.hotGrip === grip.index ? HOT_GRIP_FILL : GRIP_FILL;
    ctx.fillRect(left + edge, top + edge, side - 2 * edge, side - 2 * edge);
  }
  ctx.restore();
}

/** The overlay in CSS pixels; with `grips`, many grips come from its kept picture. */
export function paintOverlay(ctx: CanvasRenderingContext2D, view: ViewSnapshot, overlay: Overlay, grips?: GripPicture): void {
  const W = (x: number, y: number) => worldToCss(view, x, y);
  ctx.save();
  ctx.lineCap = 'butt';
  if (overlay.tracking) {
    ctx.strokeStyle = '#7c4dff';
    ctx.lineWidth = 1;
    ctx.setLineDash([6, 4]);
    for (const t of overlay.tracking.trackingLines ?? []) line(ctx, W(t.fromX, t.fromY), W(t.toX, t.toY));
    ctx.setLineDash([]);
  }
  if (overlay.rubberBand) {
    const r = overlay.rubberBand;
    ctx.strokeStyle = '#ffd54f';
    ctx.lineWidth = 1.2;
    line(ctx, W(r.x1, r.y1), W(r.x2, r.y2));
  }
  if (overlay.windowRect) {
    const r = overlay.windowRect;
    const a = W(r.x1, r.y1);
    const b = W(r.x2, r.y2);
    const [x, y, w, h] = [Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(b.x - a.x), Math.abs(b.y - a.y)];
    ctx.fillStyle = r.crossing ? 'rgba(0, 229, 255, 0.08)' : 'rgba(255, 255, 255, 0.05)';
    ctx.fillRect(x, y, w, h);
    ctx.strokeStyle = r.crossing ? '#00e5ff' : '#cccccc';
    ctx.setLineDash(r.crossing ? [] : [4, 3]);
    ctx.lineWidth = 1;
    ctx.strokeRect(x, y, w, h);
    ctx.setLineDash([]);
  }
  if (grips) grips.paint(ctx, view, overlay, paintGrips);
  else paintGrips(ctx, view, overlay);
  if (overlay.snap) {
    const s = W(overlay.snap.x, overlay.snap.y);
    ctx.strokeStyle = '#4fc3f7';
    ctx.fillStyle = '#4fc3f7';
    ctx.lineWidth = 1.5;
    ctx.strokeRect(s.x - 6, s.y - 6, 12, 12);
    ctx.font = '9px monospace';
    ctx.fillText(String(overlay.snap.type ?? ''), s.x + 8, s.y - 8);
  }
  if (overlay.crosshair) {
    const { x, y } = overlay.crosshair;
    ctx.strokeStyle = 'rgba(224, 224, 240, 0.55)';
    ctx.lineWidth = 1;
    line(ctx, { x: 0, y }, { x: view.widthCss, y });
    line(ctx, { x, y: 0 }, { x, y: view.heightCss });
    ctx.fillStyle = BACKGROUND;
    ctx.fillRect(x - 5, y - 5, 10, 10);
    ctx.strokeStyle = '#e0e0f0';
    ctx.strokeRect(x - 5, y - 5, 10, 10);
  }
  if (overlay.dynInput) {
    const d = overlay.dynInput;
    ctx.font = '11px monospace';
    const text = d.sub ? `${d.label}  ${d.sub}` : d.label;
    const width = ctx.measureText(text).width + 12;
    const bx = d.x + 14;
    const by = d.y - 26;
    ctx.fillStyle = 'rgba(250, 250, 250, 0.92)';
    ctx.fillRect(bx, by, width, 18);
    ctx.strokeStyle = '#533483';
    ctx.lineWidth = 1;
    ctx.strokeRect(bx, by, width, 18);
    ctx.fillStyle = '#1a1a2e';
    ctx.fillText(d.label, bx + 6, by + 13);
    if (d.sub) {
      ctx.fillStyle = '#666a8f';
      ctx.fillText(d.sub, bx + 6 + ctx.measureText(`${d.label}  `).width, by + 13);
    }
  }
  paintUcsIcon(ctx, view);
  for (const vp of overlay.viewportRects ?? []) {
    const a = W(vp.x, vp.y);
    const b = W(vp.x + vp.width, vp.y + vp.height);
    const [x, y, w, h] = [Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(b.x - a.x), Math.abs(b.y - a.y)];
    if (w < 1 || h < 1) continue;
    ctx.strokeStyle = vp.active ? '#0078d4' : '#888888';
    ctx.lineWidth = vp.active ? 2 : 1;
    ctx.strokeRect(x, y, w, h);
    ctx.font = '10px sans-serif';
    ctx.fillStyle = '#666666';
    ctx.fillText(`${vp.locked ? '🔒 ' : ''}1:${vp.scale ?? ''}`, x + 4, y + 12);
  }
  ctx.restore();
}
