// Draws the drawing and the interaction overlay on the page's drawing canvas
// with the 2D canvas interface. The entities are kept in an off-screen canvas
// that is redrawn only when its cache key changes; each frame copies it and
// draws the overlay on top.
import type { DisplayRecord } from '../../display/displayRecord';
import { BACKGROUND } from './colors';
import { drawOrder, type ClipPath } from './clipGroups';
import { paintRecord } from './entityPainter';
import type { FrameContext } from './frameContext';
import { readFrameSettings, type FrameSettings, type SettingsSource } from './frameSettings';
import { paintGrid } from './gridPainter';
import { HatchCache } from './hatchPainter';
import { emptyOverlay, paintOverlay, type Overlay } from './overlayPainter';
import { cssToWorld, textPx, visibleWorldBox, worldLenToCss, worldToCss, type ViewSnapshot } from './view';

/** What the renderer needs from the engine bridge. */
export interface RendererBridge extends SettingsSource {
  view(): { scale: number; offsetX: number; offsetY: number };
  displayList(): DisplayRecord[];
  dataVersion(): number;
  setCanvasSize(width: number, height: number): unknown;
  screenToWorld(x: number, y: number): { x: number; y: number };
}

/** The canvas element as the renderer uses it (a subset of HTMLCanvasElement). */
export interface DrawingCanvas {
  width: number;
  height: number;
  clientWidth: number;
  clientHeight: number;
  getContext(kind: '2d'): CanvasRenderingContext2D | null;
  ownerDocument: { createElement(tag: 'canvas'): HTMLCanvasElement; defaultView?: { devicePixelRatio?: number } | null };
}

export class CanvasRenderer {
  readonly ctx: CanvasRenderingContext2D;
  dpr = 1;
  private entityCanvas: HTMLCanvasElement | null = null;
  private entityCtx: CanvasRenderingContext2D | null = null;
  private entityCacheKey = '';
  private readonly hatch = new HatchCache();
  private overlay: Overlay = emptyOverlay();
  private snapshot: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 0, dpr: 1, widthCss: 1, heightCss: 1 };
  private onBackendFallback: (() => void) | null = null;

  constructor(
    private readonly canvas: DrawingCanvas,
    private readonly bridge: RendererBridge,
  ) {
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error('Canvas 2D context unavailable');
    this.ctx = ctx;
  }

  // ---- sizing -----------------------------------------------------------------

  resize(): void {
    this.syncBufferToCss(true);
  }

  syncBufferToCss(force = false): void {
    const dpr = this.canvas.ownerDocument.defaultView?.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(this.canvas.clientWidth * dpr));
    const height = Math.max(1, Math.round(this.canvas.clientHeight * dpr));
    const changed = width !== this.canvas.width || height !== this.canvas.height || dpr !== this.dpr;
    this.dpr = dpr;
    if (!changed && !force) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.bridge.setCanvasSize(width, height);
  }

  // ---- frame --------------------------------------------------------------------

  render(): void {
    this.syncBufferToCss(false);
    const ctx = this.ctx;
    const view = this.bridge.view();
    this.snapshot = {
      scale: view.scale,
      offsetX: view.offsetX,
      offsetY: view.offsetY,
      dpr: this.dpr,
      widthCss: this.canvas.width / this.dpr,
      heightCss: this.canvas.height / this.dpr,
    };
    const settings = readFrameSettings(this.bridge);
    const entityCtx = this.ensureEntityCanvas();
    const key = this.cacheKey(settings);
    if (key !== this.entityCacheKey) {
      this.redrawEntities(entityCtx, settings);
      this.entityCacheKey = key;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (this.entityCanvas) ctx.drawImage(this.entityCanvas, 0, 0);
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    paintOverlay(ctx, this.snapshot, this.overlay);
  }

  /**
   * The entity cache key: data version, view, size, selection and dpr, then
   * the settings that change the picture without raising the data version.
   */
  private cacheKey(settings: FrameSettings): string {
    const v = this.snapshot;
    return [
      this.safeDataVersion(),
      v.scale.toFixed(4),
      v.offsetX.toFixed(1),
      v.offsetY.toFixed(1),
      v.widthCss.toFixed(0),
      v.heightCss.toFixed(0),
      this.overlay.selectionIds.join(','),
      this.dpr,
      settings.fingerprint,
    ].join('|');
  }

  private safeDataVersion(): number {
    try {
      return this.bridge.dataVersion();
    } catch {
      return -1;
    }
  }

  private ensureEntityCanvas(): CanvasRenderingContext2D {
    if (!this.entityCanvas || this.entityCanvas.width !== this.canvas.width || this.entityCanvas.height !== this.canvas.height) {
      this.entityCanvas = this.entityCanvas ?? this.canvas.ownerDocument.createElement('canvas');
      this.entityCanvas.width = this.canvas.width;
      this.entityCanvas.height = this.canvas.height;
      this.entityCtx = this.entityCanvas.getContext('2d');
      this.entityCacheKey = '';
    }
    if (!this.entityCtx) throw new Error('Canvas 2D context unavailable');
    return this.entityCtx;
  }

  private redrawEntities(ctx: CanvasRenderingContext2D, settings: FrameSettings): void {
    const version = this.safeDataVersion();
    this.hatch.syncVersion(version);
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    ctx.fillStyle = BACKGROUND;
    ctx.fillRect(0, 0, this.snapshot.widthCss, this.snapshot.heightCss);
    if (settings.gridOn) paintGrid(ctx, this.snapshot);
    let list: DisplayRecord[];
    try {
      list = this.bridge.displayList();
    } catch {
      return;
    }
    const frame: FrameContext = {
      ctx,
      view: this.snapshot,
      settings,
      selection: new Set(this.overlay.selectionIds),
      visibleWorld: visibleWorldBox(this.snapshot, 2),
      hatch: this.hatch,
      dataVersion: version,
    };
    const order = drawOrder(list);
    for (const record of order.unclipped) paintRecord(frame, record);
    for (const group of order.groups) {
      ctx.save();
      this.clipTo(ctx, group.clip);
      for (const record of group.records) paintRecord(frame, record);
      ctx.restore();
    }
  }

  private clipTo(ctx: CanvasRenderingContext2D, clip: ClipPath): void {
    ctx.beginPath();
    clip.polygon.forEach((p, i) => {
      const s = worldToCss(this.snapshot, p.x, p.y);
      if (i === 0) ctx.moveTo(s.x, s.y);
      else ctx.lineTo(s.x, s.y);
    });
    ctx.closePath();
    if (clip.inverted) {
      // Everything outside the polygon: the canvas rectangle plus the polygon, even-odd.
      ctx.rect(0, 0, this.snapshot.widthCss, this.snapshot.heightCss);
      ctx.clip('evenodd');
    } else {
      ctx.clip('nonzero');
    }
  }

  // ---- overlay and state ------------------------------------------------------------

  setOverlay(partial: Partial<Overlay>): void {
    this.overlay = { ...this.overlay, ...partial };
  }
  getOverlay(): Overlay {
    return this.overlay;
  }
  getEntityCacheKey(): string {
    return this.entityCacheKey;
  }
  getHatchCacheSize(): number {
    return this.hatch.size;
  }

  // ---- back-end ----------------------------------------------------------------------

  /** The WebGL back-end is not part of this build: the renderer stays on the 2D canvas. */
  enableWebGl(): boolean {
    return false;
  }
  getBackendName(): 'webgl' | 'canvas' {
    return 'canvas';
  }
  getWebGlStats(): null {
    return null;
  }
  setOnBackendFallback(callback: () => void): void {
    this.onBackendFallback = callback;
  }
  dispose(): void {
    this.onBackendFallback = null;
    this.entityCanvas = null;
    this.entityCtx = null;
    this.entityCacheKey = '';
  }

  // ---- coordinates -------------------------------------------------------------------

  screenToWorldCss(x: number, y: number): { x: number; y: number } {
    return this.bridge.screenToWorld(x * this.dpr, y * this.dpr);
  }
  worldToCss(x: number, y: number): { x: number; y: number } {
    return worldToCss(this.snapshot, x, y);
  }
  /** Refreshes the view snapshot and keeps the point on the canvas. */
  worldToScreen(x: number, y: number): { x: number; y: number } {
    const view = this.bridge.view();
    this.snapshot = { ...this.snapshot, scale: view.scale, offsetX: view.offsetX, offsetY: view.offsetY };
    const s = worldToCss(this.snapshot, x, y);
    return {
      x: Math.min(this.snapshot.widthCss, Math.max(0, s.x)),
      y: Math.min(this.snapshot.heightCss, Math.max(0, s.y)),
    };
  }
  worldLenToCss(d: number): number {
    return worldLenToCss(this.snapshot, d);
  }
  textPx(h: unknown): number {
    return textPx(this.snapshot, h);
  }
  cssToWorld(x: number, y: number): { x: number; y: number } {
    return cssToWorld(this.snapshot, x, y);
  }
}
