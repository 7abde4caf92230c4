// The WebGL entity back-end: turns display records into calls on the
// engine's GPU layers (lines, fills) and hands every record it does not draw
// back to the Canvas2D renderer in the hybrid list, in record order. Loaded
// on its own only when the renderer switches to WebGL.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box } from '../../geometry/spaces';
import type { EngineModule, WebGlEntityLayer, WebGlFillLayer, WebGlLayerExports } from '../../engine/engineModule';
import type { FrameSettings } from '../canvas/frameSettings';
import { HatchCache } from '../canvas/hatchPainter';
import { isSelected, lineWidth, normalizeColor, SELECTION_COLOR } from '../canvas/recordStyle';
import { geometryOf, num } from '../canvas/recordValues';
import { visibleWorldBox, type ViewSnapshot } from '../canvas/view';
import { inViewport } from '../canvas/viewportTest';
import { dashPattern } from '../helpers';
import { SegmentBatch, TriangleBatch } from './batching';
import { drawDimensionGeometry, drawFill, drawMultileaderGeometry, type AnnotationFrame, type Rgb } from './annotations';
import { GPU_LINE_TYPES, tessellateRecord, type TessellationView } from './tessellate';
import { TriangleCache } from './triangulate';

export interface FrameInfo {
  drawCalls: number;
  vertices: number;
  buckets: number;
  hybridCount: number;
  textGlyphs: number;
  textDrawCalls: number;
  fillTriangles: number;
  fillDrawCalls: number;
}

export interface RenderOptions {
  selectedIds: ReadonlySet<string>;
  settings: FrameSettings;
  dataVersion: number;
}

/** The per-frame answer besides the hybrid list. */
export interface FrameRouting {
  /** Records in the hybrid list whose geometry the GPU drew: the canvas draws only their text. */
  textOnly: Set<DisplayRecord>;
  gpuFillIds: Set<string>;
  dimGeomGpuActive: boolean;
  mleaderGeomGpuActive: boolean;
}

export interface BackendOptions {
  /** False when the page address asks for fillBackend=canvas. */
  fills: boolean;
}

const emptyFrame = (): FrameInfo => ({ drawCalls: 0, vertices: 0, buckets: 0, hybridCount: 0, textGlyphs: 0, textDrawCalls: 0, fillTriangles: 0, fillDrawCalls: 0 });

const BACKGROUND_RGB = [18 / 255, 18 / 255, 28 / 255] as const;

function quiet(step: () => void): void {
  try {
    step();
  } catch {
    // freeing a layer of a lost context may throw; nothing is left to do
  }
}

export class WebGlEntityBackend {
  private layer: WebGlEntityLayer | null;
  private contextLost = false;
  private lastFrame: FrameInfo = emptyFrame();
  private readonly colorCache = new Map<string, Rgb>();
  private readonly hatchCache = new HatchCache();
  private readonly triangleCache = new TriangleCache();
  private lineBatch: SegmentBatch | null = null;
  private triangleBatch: TriangleBatch | null = null;
  private readonly lostListener = (event: Event) => {
    event.preventDefault();
    this.contextLost = true;
  };
  routing: FrameRouting = { textOnly: new Set(), gpuFillIds: new Set(), dimGeomGpuActive: false, mleaderGeomGpuActive: false };
  joinMiter = false;

  constructor(
    layer: WebGlEntityLayer,
    private fillLayer: WebGlFillLayer | null,
    private readonly canvas: EventTarget | null = null,
  ) {
    this.layer = layer;
    canvas?.addEventListener('webglcontextlost', this.lostListener);
  }

  /**
   * The layers on `canvas` from the engine module the bridge loaded, or null
   * when WebGL fails; a failing fill layer only leaves fills to the canvas.
   */
  static async create(canvas: HTMLCanvasElement, engineModule: EngineModule | null, options: BackendOptions): Promise<WebGlEntityBackend | null> {
    // A module built without the GPU layers has none of these.
    const module = engineModule as (EngineModule & Partial<WebGlLayerExports>) | null;
    if (!module?.WebGlEntityLayer) return null;
    let layer: WebGlEntityLayer;
    try {
      layer = new module.WebGlEntityLayer(canvas);
    } catch {
      return null;
    }
    let fill: WebGlFillLayer | null = null;
    if (options.fills && module.WebGlFillLayer) {
      try {
        fill = new module.WebGlFillLayer(layer.context(), canvas.width, canvas.height);
      } catch {
        fill = null;
      }
    }
    return new WebGlEntityBackend(layer, fill, canvas);
  }

  get hasFillLayer(): boolean {
    return this.fillLayer !== null;
  }

  available(): boolean {
    if (!this.layer || this.contextLost) return false;
    try {
      return !this.layer.is_context_lost();
    } catch {
      return false;
    }
  }

  frameInfo(): FrameInfo {
    return this.lastFrame;
  }

  resize(width: number, height: number): void {
    this.layer?.resize(width, height);
    this.fillLayer?.resize(width, height);
  }

  /**
   * Shows the kept geometry with a new view: one clear, then fills, then
   * lines, the order of a full frame. False when there is nothing to show.
   */
  presentView(view: { scale: number; offsetX: number; offsetY: number }): boolean {
    const layer = this.layer;
    if (!layer || !this.available() || !layer.has_geometry()) return false;
    layer.set_view(view.scale, view.offsetX, view.offsetY);
    let fillDrawCalls = 0;
    let drawCalls: number;
    if (this.fillLayer?.has_geometry()) {
      this.fillLayer.set_view(view.scale, view.offsetX, view.offsetY);
      const gl = layer.context();
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      fillDrawCalls = this.fillLayer.present();
      drawCalls = layer.present_without_clear();
    } else {
      drawCalls = layer.present();
    }
    this.lastFrame = { ...this.lastFrame, drawCalls, fillDrawCalls, vertices: layer.vertex_count(), buckets: layer.bucket_count() };
    return true;
  }

  /** The colour of a record's colour text (0-1); black shows white, as on the canvas. */
  parseColor(text: string | null | undefined): Rgb {
    const key = text ?? '';
    let rgb = this.colorCache.get(key);
    if (!rgb) {
      const hex = normalizeColor(key);
      const value = /^#[0-9A-F]{6}$/.test(hex) ? parseInt(hex.slice(1), 16) : 0xffffff;
      rgb = { r: ((value >> 16) & 255) / 255, g: ((value >> 8) & 255) / 255, b: (value & 255) / 255 };
      this.colorCache.set(key, rgb);
    }
    return rgb;
  }

  /** Draws the records the GPU handles; answers the hybrid list, or null when WebGL is gone. */
  renderFrame(records: readonly DisplayRecord[], view: ViewSnapshot, options: RenderOptions): DisplayRecord[] | null {
    const layer = this.layer;
    if (!layer || !this.available()) return null;
    const { settings } = options;
    const fills = this.fillLayer;
    const lines = (this.lineBatch ??= new SegmentBatch(layer));
    const triangles = fills ? (this.triangleBatch ??= new TriangleBatch(fills)) : null;
    layer.begin_frame(view.scale, view.offsetX, view.offsetY, ...BACKGROUND_RGB);
    fills?.begin_frame(view.scale, view.offsetX, view.offsetY);
    this.hatchCache.syncVersion(options.dataVersion);
    this.joinMiter = settings.joinMiter;
    const routing: FrameRouting = { textOnly: new Set(), gpuFillIds: new Set(), dimGeomGpuActive: false, mleaderGeomGpuActive: false };
    const hybrid: DisplayRecord[] = [];
    // Curves and infinite lines are cut to the view grown by its own size, so a pan shows them until the rebuild.
    const grow = Math.max(view.widthCss, view.heightCss);
    const cover: Box = visibleWorldBox(view, grow);
    const tv: TessellationView = { scale: view.scale, dpr: view.dpr, cover };
    const perUnitCss = view.scale / view.dpr;
    const worldPerCss = view.dpr / Math.max(view.scale, 1e-9);
    const annotation: AnnotationFrame | null = triangles
      ? {
          lines,
          fills: triangles,
          triangles: this.triangleCache,
          hatch: this.hatchCache,
          perUnitCss,
          cover: visibleWorldBox(view, 2),
          dim: settings.dim,
          color: (text) => this.parseColor(text),
        }
      : null;
    for (const record of records) {
      if (record.visible === false) continue;
      try {
        if (record.clip_boundary !== undefined && record.clip_boundary !== null) {
          hybrid.push(record);
          continue;
        }
        const type = record.type;
        if (!GPU_LINE_TYPES.has(type)) {
          const annotated = type === 'Hatch' || type === 'Solid' || type === 'Dimension' || type === 'MLeader';
          if (!annotation || !annotated) hybrid.push(record);
          else if (inViewport(record, view, 2)) this.drawAnnotated(annotation, record, options, view, routing, hybrid);
          continue;
        }
        if (!inViewport(record, view, 2)) continue;
        const selected = isSelected(record, options.selectedIds);
        const c = selected ? this.parseColor(SELECTION_COLOR) : this.parseColor(record.color);
        const widthDev = lineWidth(record, settings, selected) * view.dpr;
        let dash: number[];
        if (type === 'Viewport') dash = [4, 3];
        else {
          const own = num(geometryOf(record).linetype_scale, num(record.linetype_scale, 1));
          dash = dashPattern(typeof record.linetype === 'string' ? record.linetype : '', 1, settings.ltscale * (own > 0 ? own : 1));
        }
        tessellateRecord(lines, record, tv, {
          ...c,
          dash: (dash[0] ?? 0) * worldPerCss,
          gap: (dash[1] ?? 0) * worldPerCss,
          width: widthDev,
          miter: settings.joinMiter,
        });
      } catch {
        // a record the back-end cannot read draws nothing
      }
    }
    triangles?.flush();
    lines.flush();
    const fillDrawCalls = fills ? fills.end_frame() : 0;
    const drawCalls = layer.end_frame();
    this.routing = routing;
    this.lastFrame = {
      drawCalls,
      vertices: layer.vertex_count(),
      buckets: layer.bucket_count(),
      hybridCount: hybrid.length,
      textGlyphs: 0,
      textDrawCalls: 0,
      fillTriangles: fills ? fills.triangle_count() : 0,
      fillDrawCalls,
    };
    return hybrid;
  }

  private drawAnnotated(frame: AnnotationFrame, record: DisplayRecord, options: RenderOptions, view: ViewSnapshot, routing: FrameRouting, hybrid: DisplayRecord[]): void {
    const g = geometryOf(record);
    const selected = isSelected(record, options.selectedIds);
    const base = selected ? SELECTION_COLOR : normalizeColor(record.color);
    const width = lineWidth(record, options.settings, selected) * view.dpr;
    switch (record.type) {
      case 'Hatch':
      case 'Solid':
        if (drawFill(frame, record, g, base, width)) routing.gpuFillIds.add(record.id);
        else hybrid.push(record);
        return;
      case 'Dimension':
        routing.dimGeomGpuActive = true;
        // Text stays on the canvas: the record goes there too, for its text only.
        if (drawDimensionGeometry(frame, g, base, selected, width)) {
          routing.textOnly.add(record);
          hybrid.push(record);
        }
        return;
      default:
        routing.mleaderGeomGpuActive = true;
        if (drawMultileaderGeometry(frame, g, base, width)) {
          routing.textOnly.add(record);
          hybrid.push(record);
        }
    }
  }

  dispose(): void {
    this.canvas?.removeEventListener('webglcontextlost', this.lostListener);
    const fill = this.fillLayer;
    const layer = this.layer;
    this.fillLayer = null;
    this.layer = null;
    this.lineBatch = null;
    this.triangleBatch = null;
    if (fill) {
      quiet(() => fill.free_resources());
      quiet(() => fill.delete());
    }
    if (layer) {
      quiet(() => layer.free_resources());
      quiet(() => layer.delete());
    }
  }
}
