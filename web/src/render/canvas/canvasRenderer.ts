// Draws the drawing and the interaction overlay on the page's drawing canvas
// with the 2D canvas interface. The entities are kept in an off-screen canvas
// that is redrawn only when its cache key changes; each frame copies it and
// draws the overlay on top. When only the offsets changed (a pan), the kept
// picture moves and only the strips that came into view are drawn, with the
// records a spatial index of the display list finds there. The picture is
// drawn without the selection; the highlight is a picture of its own drawn
// over it (HighlightPicture), so a change of selection redraws only the
// selected records. It can hand the entities to the WebGL back-end,
// which draws on a canvas above this one; what the back-end leaves (the
// hybrid list) is still drawn here, and the overlay goes on a third canvas.
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { inSlices } from '../../display/idleSlices';
import type { EngineModule } from '../../engine/engineModule';
import type { WebGlEntityBackend } from '../webgl/webGlEntityBackend';
import { BACKGROUND } from './colors';
import { drawOrder, type ClipPath } from './clipGroups';
import { changedWorldBox, deviceRectOf } from './editDamage';
import { recordsReaching } from './inkReach';
import { paintRecord } from './entityPainter';
import type { FrameContext } from './frameContext';
import { FRAME_VARIABLES, settingsOf, type FrameSettings, type SettingsSource } from './frameSettings';
import { paintGrid } from './gridPainter';
import { panShift } from './panShift';
import { HatchCache } from './hatchPainter';
import { GripPicture } from './gripPicture';
import { HighlightPicture, type HighlightRedraw } from './highlightPicture';
import { emptyOverlay, overlayFollowsView, paintOverlay, type Overlay } from './overlayPainter';
import { KeptIndex, recordsOf, type DrawnList } from './keptIndex';
import { INK_MARGIN_CSS, type RecordIndex } from './recordIndex';
import { isSelected } from './recordStyle';
import { SelectionState } from './selectionState';
import { cssToWorld, deviceRectsToWorld, textPx, visibleWorldBox, worldLenToCss, worldToCss, type ViewSnapshot } from './view';
import { inViewport } from './viewportTest';

/** What the renderer needs from the engine bridge. */
export interface RendererBridge extends SettingsSource {
  view(): { scale: number; offsetX: number; offsetY: number };
  displayList(): DisplayRecord[];
  /** The display list as slots that deltas change in place, when the bridge keeps it so: the index then follows the deltas. */
  displaySlots?(): DisplaySlots;
  dataVersion(): number;
  setCanvasSize(width: number, height: number): unknown;
  screenToWorld(x: number, y: number): { x: number; y: number };
  /** The engine module instance, whose GPU layers the WebGL back-end uses. */
  readonly module?: EngineModule | null;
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

interface BuiltFrame {
  view: { scale: number; offsetX: number; offsetY: number };
  width: number;
  height: number;
  dataVersion: number;
  /** The selection's generation (SelectionState). */
  selection: number;
  /** The settings that change the picture without a new data version (join style among them). */
  settings: string;
}

/** The records the GPU path left to the canvas, with the parts it drew of some. */
interface HybridList {
  list: DisplayRecord[];
  textOnly: ReadonlySet<DisplayRecord>;
  geometryOnly: ReadonlySet<DisplayRecord>;
}

interface WebGlState {
  backend: WebGlEntityBackend;
  glCanvas: HTMLCanvasElement;
  overlayCanvas: HTMLCanvasElement;
  overlayCtx: CanvasRenderingContext2D;
  hybrid: DisplayRecord[] | null;
  built: BuiltFrame | null;
  /** The view the GPU canvas shows (built or presented). */
  shown: { scale: number; offsetX: number; offsetY: number } | null;
  rebuildTimer: ReturnType<typeof setTimeout> | null;
  /** When the pending rebuild is due (Date.now() time); each pan moves it on instead of starting a new timer. */
  rebuildDue: number;
  /** What the overlay canvas shows, while it is known. */
  overlayShown: { overlay: Overlay; view: ViewSnapshot } | null;
  /** The drawing canvas shows the background alone (no hybrid records, no grid) at its present size. */
  plainShown: boolean;
}

/** How long after the last pan or zoom the GPU geometry is built anew for the view. */
export const WEBGL_REBUILD_DELAY_MS = 150;

/** The picture the off-screen canvas holds: the cache key without the offsets, and the offsets. */
interface DrawnEntities {
  keyBesidesOffsets: string;
  offsetX: number;
  offsetY: number;
  /** Everything in the key but the data version, and the slots and their revision the picture shows (null: a plain list). */
  keyBesidesData: string;
  slots: DisplaySlots | null;
  revision: number;
}

/** Whether the view shows a record drawn from the view itself, which a kept picture cannot keep. */
const showsRecordsDrawnFromView = (index: RecordIndex, view: ViewSnapshot): boolean =>
  [...index.fromView].some((p) => index.sequence[p]!.visible !== false && inViewport(index.sequence[p]!, view, 2));

/** How the entity layer was last drawn, and how many records were tried. */
export interface EntityRedraw {
  kind: 'full' | 'strips' | 'changed';
  records: number;
}

const NOTHING_SELECTED: ReadonlySet<string> = new Set();

const sameView = (a: { scale: number; offsetX: number; offsetY: number }, b: { scale: number; offsetX: number; offsetY: number }) =>
  Math.abs(a.scale - b.scale) < 1e-9 && Math.abs(a.offsetX - b.offsetX) < 1e-6 && Math.abs(a.offsetY - b.offsetY) < 1e-6;

export class CanvasRenderer {
  readonly ctx: CanvasRenderingContext2D;
  dpr = 1;
  private entityCanvas: HTMLCanvasElement | null = null;
  private entityCtx: CanvasRenderingContext2D | null = null;
  private entityCacheKey = '';
  private drawn: DrawnEntities | null = null;
  /** The canvas a pan draws the moved picture into; then the two change places. */
  private spareCanvas: HTMLCanvasElement | null = null;
  private spareCtx: CanvasRenderingContext2D | null = null;
  private readonly index = new KeptIndex();
  private lastRedraw: EntityRedraw | null = null;
  private readonly hatch = new HatchCache();
  private overlay: Overlay = emptyOverlay();
  private readonly selection = new SelectionState();
  private readonly highlight: HighlightPicture;
  private readonly grips: GripPicture;
  /** The display list this frame already fetched, for the highlight. */
  private frameList: DrawnList | null = null;
  private snapshot: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 0, dpr: 1, widthCss: 1, heightCss: 1 };
  private onBackendFallback: (() => void) | null = null;
  private webgl: WebGlState | null = null;
  private webglRequested = false;
  private fallbackNotified = false;

  constructor(
    private readonly canvas: DrawingCanvas,
    private readonly bridge: RendererBridge,
  ) {
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error('Canvas 2D context unavailable');
    this.ctx = ctx;
    this.highlight = new HighlightPicture(() => canvas.ownerDocument.createElement('canvas'));
    this.grips = new GripPicture(() => canvas.ownerDocument.createElement('canvas'));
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
    if (this.webgl) {
      for (const extra of [this.webgl.glCanvas, this.webgl.overlayCanvas]) {
        extra.width = width;
        extra.height = height;
      }
      this.placeOverCanvas();
      this.webgl.backend.resize(width, height);
      // Setting a canvas's size empties it, even to the same size: draw everything again.
      this.webgl.built = null;
      this.webgl.overlayShown = null;
      this.webgl.plainShown = false;
    }
    this.bridge.setCanvasSize(width, height);
  }

  // ---- frame --------------------------------------------------------------------

  render(): void {
    this.syncBufferToCss(false);
    const ctx = this.ctx;
    const state = this.bridge.frameState(FRAME_VARIABLES);
    const view = state.view;
    this.snapshot = {
      scale: view.scale,
      offsetX: view.offsetX,
      offsetY: view.offsetY,
      dpr: this.dpr,
      widthCss: this.canvas.width / this.dpr,
      heightCss: this.canvas.height / this.dpr,
    };
    const settings = settingsOf(state);
    if (this.webgl) {
      if (this.webgl.backend.available()) {
        this.renderWebGl(settings);
        return;
      }
      // The context was lost: back to 2D for good.
      this.tearDownWebGl();
      this.notifyFallback();
    }
    const entityCtx = this.ensureEntityCanvas();
    this.frameList = null;
    const parts = this.cacheKeyParts(settings);
    const key = parts.join('|');
    const keyBesidesOffsets = [...parts.slice(0, 2), ...parts.slice(4)].join('|');
    const keyBesidesData = parts.slice(1).join('|');
    // The highlight may follow the picture by a move only when the picture itself moved (or stayed).
    let moved = true;
    if (key !== this.entityCacheKey) {
      moved = this.patchEntities(keyBesidesData, settings) || this.panEntities(keyBesidesOffsets, settings);
      if (!moved) this.redrawEntities(this.entityCtx ?? entityCtx, settings);
      this.entityCacheKey = key;
      // What the frame drew from (set by the painting above; TypeScript does not see it change).
      const list = this.frameList as DrawnList | null;
      const slots = list instanceof DisplaySlots ? list : null;
      this.drawn = { keyBesidesOffsets, offsetX: this.snapshot.offsetX, offsetY: this.snapshot.offsetY, keyBesidesData, slots, revision: slots?.revision ?? 0 };
    }
    const highlight = this.selection.selected.size > 0 ? this.highlightPicture(`${keyBesidesOffsets}|${this.selection.generation}`, settings, moved) : null;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (this.entityCanvas) ctx.drawImage(this.entityCanvas, 0, 0);
    if (highlight) ctx.drawImage(highlight, 0, 0);
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    paintOverlay(ctx, this.snapshot, this.overlay, this.grips);
  }

  /**
   * The entity cache key: data version, view, size and dpr, then the
   * settings that change the picture without raising the data version. The
   * selection is not in it: the highlight is drawn over the picture.
   */
  private cacheKeyParts(settings: FrameSettings): (string | number)[] {
    const v = this.snapshot;
    return [
      this.safeDataVersion(),
      v.scale.toFixed(4),
      v.offsetX.toFixed(1),
      v.offsetY.toFixed(1),
      v.widthCss.toFixed(0),
      v.heightCss.toFixed(0),
      this.dpr,
      settings.fingerprint,
    ];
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
      this.forgetEntityPicture();
    }
    if (!this.entityCtx) throw new Error('Canvas 2D context unavailable');
    return this.entityCtx;
  }

  /** The background, the grid and the records: the display list, or the hybrid list when given. */
  private redrawEntities(ctx: CanvasRenderingContext2D, settings: FrameSettings, hybrid?: HybridList): void {
    const version = this.safeDataVersion();
    this.hatch.syncVersion(version);
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    this.paintBackground(ctx, settings);
    let list: DrawnList;
    try {
      list = hybrid ? hybrid.list : (this.frameList = this.drawnList());
    } catch {
      return;
    }
    // The hybrid list is drawn with its highlight in place: it lies under the GPU canvas.
    const frame = this.frameContext(ctx, settings, version, hybrid ? this.selection.selected : NOTHING_SELECTED, hybrid);
    const index = hybrid ? null : this.index.forWholeFrame(list, inSlices);
    if (!index) {
      const order = drawOrder(recordsOf(list));
      for (const record of order.unclipped) paintRecord(frame, record);
      for (const group of order.groups) {
        ctx.save();
        this.clipTo(ctx, group.clip);
        for (const record of group.records) paintRecord(frame, record);
        ctx.restore();
      }
      if (!hybrid) this.lastRedraw = { kind: 'full', records: recordsOf(list).length };
      return;
    }
    // Only the records the index finds near the canvas: a view of a small part
    // of a large drawing costs what that part holds.
    const positions = index.query([visibleWorldBox(this.snapshot, INK_MARGIN_CSS)]);
    this.paintPositions(frame, index, positions);
    this.lastRedraw = { kind: 'full', records: positions.length };
  }

  private paintBackground(ctx: CanvasRenderingContext2D, settings: FrameSettings): void {
    ctx.fillStyle = BACKGROUND;
    ctx.fillRect(0, 0, this.snapshot.widthCss, this.snapshot.heightCss);
    if (settings.gridOn) paintGrid(ctx, this.snapshot);
  }

  private frameContext(ctx: CanvasRenderingContext2D, settings: FrameSettings, version: number, selection: ReadonlySet<string>, hybrid?: HybridList): FrameContext {
    return {
      textOnly: hybrid?.textOnly,
      geometryOnly: hybrid?.geometryOnly,
      ctx,
      view: this.snapshot,
      settings,
      selection,
      visibleWorld: visibleWorldBox(this.snapshot, 2),
      hatch: this.hatch,
      dataVersion: version,
    };
  }

  /** The display list: the bridge's slots when it keeps them, which the index follows delta by delta. */
  private drawnList(): DrawnList {
    return this.bridge.displaySlots?.() ?? this.bridge.displayList();
  }

  /** The records at these positions of the paint order, each clip group inside its clip. */
  private paintPositions(frame: FrameContext, index: RecordIndex, positions: Uint32Array): void {
    const ctx = frame.ctx;
    let group = -1;
    for (const position of positions) {
      const g = index.groupOf[position]!;
      if (g !== group) {
        if (group >= 0) ctx.restore();
        if (g >= 0) {
          ctx.save();
          this.clipTo(ctx, index.clips[g]!);
        }
        group = g;
      }
      paintRecord(frame, index.sequence[position]!);
    }
    if (group >= 0) ctx.restore();
  }

  /**
   * An edit seen with the view the picture was drawn with: only the
   * rectangle the changed records covered and cover is painted again, over
   * the kept picture, from the records found there. False when the picture
   * must be drawn whole: another view or settings, changes no longer known
   * or none, a changed record without a box, a record drawn from the view on the
   * canvas, or a rectangle of more than half the canvas.
   */
  private patchEntities(keyBesidesData: string, settings: FrameSettings): boolean {
    const drawn = this.drawn;
    const ctx = this.entityCtx;
    if (!drawn || !drawn.slots || drawn.keyBesidesData !== keyBesidesData || !ctx) return false;
    let list: DrawnList;
    try {
      list = this.drawnList();
    } catch {
      return false;
    }
    if (list !== drawn.slots) return false;
    // A new data version without a changed record changed something else: drawn whole.
    const changes = list.changesSince(drawn.revision);
    if (!changes || changes.length === 0) return false;
    const changed = changedWorldBox(changes, settings);
    if (changed === 'unbounded') return false;
    const v = this.snapshot;
    const rect = changed ? deviceRectOf(v, changed.box, changed.reachCss) : null;
    const width = this.canvas.width;
    const height = this.canvas.height;
    if (rect && (rect.maxX - rect.minX) * (rect.maxY - rect.minY) * 2 > width * height) return false;
    const index = this.index.of(list, true)!;
    if (showsRecordsDrawnFromView(index, v)) return false;
    this.frameList = list;
    let painted = 0;
    if (rect) {
      const version = this.safeDataVersion();
      this.hatch.syncVersion(version);
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(rect.minX, rect.minY, rect.maxX - rect.minX, rect.maxY - rect.minY);
      ctx.clip();
      ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
      this.paintBackground(ctx, settings);
      const positions = recordsReaching(index, v, [rect], settings);
      this.paintPositions(this.frameContext(ctx, settings, version, NOTHING_SELECTED), index, positions);
      ctx.restore();
      painted = positions.length;
    }
    this.lastRedraw = { kind: 'changed', records: painted };
    return true;
  }

  /**
   * A pan: the kept picture moved by the change of offsets, and only the
   * strips that came into view drawn. False when the picture cannot be moved
   * (another change than the offsets, a move by part of a device pixel or by
   * the whole canvas, a record drawn from the view on the canvas, a list that
   * cannot be read): the layer is then drawn whole.
   */
  private panEntities(keyBesidesOffsets: string, settings: FrameSettings): boolean {
    const drawn = this.drawn;
    const picture = this.entityCanvas;
    if (!drawn || drawn.keyBesidesOffsets !== keyBesidesOffsets || !picture) return false;
    const v = this.snapshot;
    const width = picture.width;
    const height = picture.height;
    const shift = panShift(drawn, v, width, height);
    if (!shift) return false;
    const { sx, sy, strips } = shift;
    let list: DrawnList;
    try {
      list = this.frameList = this.drawnList();
    } catch {
      return false;
    }
    const index = this.index.of(list, true)!;
    if (showsRecordsDrawnFromView(index, v)) return false;
    const spare = this.ensureSpareCanvas(width, height);
    if (!spare) return false;
    spare.ctx.setTransform(1, 0, 0, 1, 0, 0);
    spare.ctx.drawImage(picture, sx, sy);
    [this.entityCanvas, this.spareCanvas] = [spare.canvas, picture];
    [this.entityCtx, this.spareCtx] = [spare.ctx, this.entityCtx];

    const ctx = spare.ctx;
    const version = this.safeDataVersion();
    this.hatch.syncVersion(version);
    ctx.save();
    ctx.beginPath();
    for (const r of strips) ctx.rect(r.minX, r.minY, r.maxX - r.minX, r.maxY - r.minY);
    ctx.clip();
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    this.paintBackground(ctx, settings);
    const positions = recordsReaching(index, v, strips, settings);
    this.paintPositions(this.frameContext(ctx, settings, version, NOTHING_SELECTED), index, positions);
    ctx.restore();
    this.lastRedraw = { kind: 'strips', records: positions.length };
    return true;
  }

  /**
   * The selected records in the selection colour on the highlight's own
   * canvas: drawn anew when the selection or anything but the offsets
   * changed, moved with the picture on a pan.
   */
  private highlightPicture(key: string, settings: FrameSettings, movable: boolean): HTMLCanvasElement | null {
    const v = this.snapshot;
    return this.highlight.update(key, v, this.canvas.width, this.canvas.height, movable, (ctx, strips) => {
      let list: DrawnList;
      try {
        list = this.frameList ?? this.drawnList();
      } catch {
        return 0;
      }
      const index = this.index.of(list, true)!;
      const dpr = this.dpr;
      const boxes = strips ? deviceRectsToWorld(v, strips, INK_MARGIN_CSS) : [visibleWorldBox(v, INK_MARGIN_CSS)];
      const selected = this.selection.selected;
      const found = index.query(boxes);
      const chosen: number[] = [];
      for (const position of found) if (isSelected(index.sequence[position]!, selected)) chosen.push(position);
      const version = this.safeDataVersion();
      this.hatch.syncVersion(version);
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      this.paintPositions(this.frameContext(ctx, settings, version, selected), index, Uint32Array.from(chosen));
      return chosen.length;
    });
  }

  private ensureSpareCanvas(width: number, height: number): { canvas: HTMLCanvasElement; ctx: CanvasRenderingContext2D } | null {
    if (!this.spareCanvas) this.spareCanvas = this.canvas.ownerDocument.createElement('canvas');
    if (this.spareCanvas.width !== width || this.spareCanvas.height !== height || !this.spareCtx) {
      this.spareCanvas.width = width;
      this.spareCanvas.height = height;
      this.spareCtx = this.spareCanvas.getContext('2d');
    }
    return this.spareCtx ? { canvas: this.spareCanvas, ctx: this.spareCtx } : null;
  }

  /** The off-screen picture is to be drawn whole next time. */
  private forgetEntityPicture(): void {
    this.entityCacheKey = '';
    this.drawn = null;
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
    this.selection.update(this.overlay.selectionIds);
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
  getLastEntityRedraw(): EntityRedraw | null {
    return this.lastRedraw;
  }
  getLastHighlightRedraw(): HighlightRedraw | null {
    return this.highlight.lastRedraw();
  }

  // ---- back-end ----------------------------------------------------------------------

  /**
   * Switches the entities to the WebGL back-end: a GPU canvas over the
   * drawing canvas and an overlay canvas above it. False (and the page as it
   * was) when WebGL cannot be had.
   */
  async enableWebGl(): Promise<boolean> {
    if (this.webgl?.backend.available()) return true;
    this.webglRequested = true;
    const page = this.canvas as unknown as HTMLCanvasElement;
    const doc = this.canvas.ownerDocument as Document;
    let glCanvas: HTMLCanvasElement | null = null;
    let overlayCanvas: HTMLCanvasElement | null = null;
    try {
      const parent = page.parentElement;
      if (!parent) return false;
      const { WebGlEntityBackend } = await import('../webgl/webGlEntityBackend');
      glCanvas = this.placedCanvas(doc, 'webgl-entity-layer', 1);
      overlayCanvas = this.placedCanvas(doc, 'canvas-overlay', 2);
      if (doc.defaultView?.getComputedStyle(parent).position === 'static') parent.style.position = 'relative';
      page.after(glCanvas, overlayCanvas);
      const overlayCtx = overlayCanvas.getContext('2d');
      const search = doc.defaultView?.location?.search ?? '';
      const address = new URLSearchParams(search);
      const fills = address.get('fillBackend') !== 'canvas';
      const text = address.get('textBackend') !== 'canvas';
      const backend = overlayCtx ? await WebGlEntityBackend.create(glCanvas, this.bridge.module ?? null, { fills, text }) : null;
      if (!backend || !overlayCtx) throw new Error('WebGL back-end unavailable');
      this.webgl = { backend, glCanvas, overlayCanvas, overlayCtx, hybrid: null, built: null, shown: null, rebuildTimer: null, rebuildDue: 0, overlayShown: null, plainShown: false };
      this.placeOverCanvas();
      this.forgetEntityPicture();
      return true;
    } catch {
      glCanvas?.remove();
      overlayCanvas?.remove();
      return false;
    }
  }

  private placedCanvas(doc: Document, testId: string, z: number): HTMLCanvasElement {
    const c = doc.createElement('canvas');
    c.width = this.canvas.width;
    c.height = this.canvas.height;
    c.dataset.testid = testId;
    Object.assign(c.style, { position: 'absolute', pointerEvents: 'none', zIndex: String(z) });
    return c;
  }

  /** The extra canvases cover the drawing canvas exactly. */
  private placeOverCanvas(): void {
    if (!this.webgl) return;
    const page = this.canvas as unknown as HTMLCanvasElement;
    for (const extra of [this.webgl.glCanvas, this.webgl.overlayCanvas]) {
      Object.assign(extra.style, {
        left: `${page.offsetLeft ?? 0}px`,
        top: `${page.offsetTop ?? 0}px`,
        width: `${this.canvas.clientWidth}px`,
        height: `${this.canvas.clientHeight}px`,
      });
    }
  }

  /**
   * A frame through the GPU: nothing when nothing changed; the kept geometry
   * shown with the new view after a pan or zoom (built anew a moment after
   * the view settles); else a full build, with the hybrid list drawn here.
   */
  private renderWebGl(settings: FrameSettings): void {
    const state = this.webgl!;
    const v = this.snapshot;
    const view = { scale: v.scale, offsetX: v.offsetX, offsetY: v.offsetY };
    const now: Omit<BuiltFrame, 'view'> = {
      width: this.canvas.width,
      height: this.canvas.height,
      dataVersion: this.safeDataVersion(),
      selection: this.selection.generation,
      settings: settings.fingerprint,
    };
    const b = state.built;
    const sameGeometry = b !== null && b.width === now.width && b.height === now.height && b.dataVersion === now.dataVersion && b.settings === now.settings;
    const sameFrame = sameGeometry && b.selection === now.selection;
    const shownHere = state.hybrid !== null && state.shown !== null && sameView(state.shown, view);
    if (sameFrame && shownHere) {
      // nothing to rebuild
    } else if (sameGeometry && shownHere && state.backend.showSelection(this.selection.selected, this.snapshot)) {
      // Only the selection changed: the back-end draws the highlight over its picture.
      b.selection = now.selection;
      if (state.hybrid!.length > 0) this.paintHybrid(settings);
    } else if (sameFrame && state.hybrid && state.backend.presentView(view)) {
      state.shown = view;
      this.paintHybrid(settings);
      this.scheduleRebuild();
    } else if (!this.buildWebGlFrame(settings, view, now)) {
      this.tearDownWebGl();
      this.notifyFallback();
      this.render();
      return;
    }
    this.paintWebGlOverlay(state);
  }

  /**
   * The overlay on its own canvas. A pan or zoom leaves it as it is when it
   * holds nothing placed in the world (a crosshair and the UCS icon only), so
   * a frame that only moved the view does not paint it again.
   */
  private paintWebGlOverlay(state: WebGlState): void {
    const shown = state.overlayShown;
    const v = this.snapshot;
    if (
      shown &&
      shown.overlay === this.overlay &&
      shown.view.dpr === v.dpr &&
      shown.view.widthCss === v.widthCss &&
      shown.view.heightCss === v.heightCss &&
      !overlayFollowsView(this.overlay, shown.view) &&
      !overlayFollowsView(this.overlay, v)
    )
      return;
    const ctx = state.overlayCtx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    paintOverlay(ctx, v, this.overlay, this.grips);
    state.overlayShown = { overlay: this.overlay, view: v };
  }

  private buildWebGlFrame(settings: FrameSettings, view: BuiltFrame['view'], now: Omit<BuiltFrame, 'view'>): boolean {
    const state = this.webgl!;
    this.cancelRebuild();
    let list: DrawnList;
    try {
      list = this.drawnList();
    } catch {
      list = [];
    }
    const hybrid = state.backend.renderFrame(list, this.snapshot, {
      selectedIds: this.selection.selected,
      settings,
      dataVersion: now.dataVersion,
    });
    if (!hybrid) return false;
    state.hybrid = hybrid;
    state.built = { ...now, view };
    state.shown = view;
    this.paintHybrid(settings);
    return true;
  }

  private paintHybrid(settings: FrameSettings): void {
    const state = this.webgl!;
    // With nothing left to the canvas and no grid it shows the background
    // alone, which no pan, zoom or new frame changes.
    const plain = (state.hybrid?.length ?? 0) === 0 && !settings.gridOn;
    if (plain && state.plainShown) return;
    state.plainShown = plain;
    this.ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    const { textOnly, geometryOnly } = state.backend.routing;
    this.redrawEntities(this.ctx, settings, { list: state.hybrid ?? [], textOnly, geometryOnly });
  }

  /**
   * After a pan or zoom the GPU shows geometry built for the old view (cut
   * to it, with its curve steps); it is built anew once the view has rested.
   */
  private scheduleRebuild(): void {
    const state = this.webgl!;
    state.rebuildDue = Date.now() + WEBGL_REBUILD_DELAY_MS;
    // A pan every frame only moves the due time on; the timer, when it fires early, waits the rest.
    if (state.rebuildTimer) return;
    const wait = (ms: number) => {
      state.rebuildTimer = setTimeout(() => {
        state.rebuildTimer = null;
        if (this.webgl !== state) return;
        const left = state.rebuildDue - Date.now();
        if (left > 0) {
          wait(left);
          return;
        }
        state.built = null;
        this.render();
      }, ms);
    };
    wait(WEBGL_REBUILD_DELAY_MS);
  }

  private cancelRebuild(): void {
    if (this.webgl?.rebuildTimer) clearTimeout(this.webgl.rebuildTimer);
    if (this.webgl) this.webgl.rebuildTimer = null;
  }

  private tearDownWebGl(): void {
    const state = this.webgl;
    if (!state) return;
    this.cancelRebuild();
    this.webgl = null;
    state.backend.dispose();
    state.glCanvas.remove();
    state.overlayCanvas.remove();
    this.forgetEntityPicture();
  }

  private notifyFallback(): void {
    if (!this.webglRequested || this.fallbackNotified) return;
    this.fallbackNotified = true;
    this.onBackendFallback?.();
  }

  getBackendName(): 'webgl' | 'canvas' {
    return this.webgl?.backend.available() ? 'webgl' : 'canvas';
  }
  getWebGlStats(): ReturnType<WebGlEntityBackend['frameInfo']> | null {
    return this.webgl?.backend.frameInfo() ?? null;
  }
  setOnBackendFallback(callback: () => void): void {
    this.onBackendFallback = callback;
  }
  dispose(): void {
    this.tearDownWebGl();
    this.onBackendFallback = null;
    this.entityCanvas = null;
    this.entityCtx = null;
    this.spareCanvas = null;
    this.spareCtx = null;
    this.index.forget();
    this.forgetEntityPicture();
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
