// The WebGL entity back-end: turns display records into calls on the
// engine's GPU layers (lines, fills, glyphs) and hands every record it does not draw
// back to the Canvas2D renderer in the hybrid list, in record order. Loaded
// on its own only when the renderer switches to WebGL.
//
// A frame's layers hold the picture without the selection: the selected
// records are drawn again in the selection colour by layers of their own, over
// it. A change of selection then draws only the selected records, over the
// picture put back from its kept copy, and leaves the frame's batches as they are.
//
// A frame of the cache's slots is built in parts of consecutive slots. When
// the next frame has the same view and settings and only some slots changed
// (an edit), only the parts holding them are built and uploaded again, and
// where the buffer still shows the last picture only the rectangle those
// parts covered and cover is drawn again, from the parts that meet it. Each
// part knows what its geometry owes to the view it was built with, so the
// frame that follows a pan or zoom builds again only the parts that would
// come out otherwise.
import type { DisplayRecord } from '../../display/displayRecord';
import { inSlices } from '../../display/idleSlices';
import { DisplaySlots, type SlotChange } from '../../display/displaySlots';
import type { Box } from '../../geometry/spaces';
import type { EngineModule, WebGlEntityLayer, WebGlFillLayer, WebGlLayerExports, WebGlTextLayer } from '../../engine/engineModule';
import type { FrameSettings } from '../canvas/frameSettings';
import { dimensionGeometry } from '../canvas/dimensionPainter';
import { changedBoxes, deviceRectOf } from '../canvas/editDamage';
import { HatchCache } from '../canvas/hatchPainter';
import { isSelected, lineWidth, normalizeColor, SELECTION_COLOR } from '../canvas/recordStyle';
import { geometryOf, num } from '../canvas/recordValues';
import { KeptIndex, recordsOf, type DrawnList } from '../canvas/keptIndex';
import { recordsReaching } from '../canvas/inkReach';
import { INK_MARGIN_CSS } from '../canvas/recordIndex';
import { visibleWorldBox, type ViewSnapshot } from '../canvas/view';
import { inViewport } from '../canvas/viewportTest';
import { drawDimensionGeometry, drawFill, drawMultileaderGeometry, type AnnotationFrame, type Rgb } from './annotations';
import { CanvasGlyphRasterizer } from './canvasGlyphRasterizer';
import { GlyphAtlas, type AtlasCopy, type AtlasTarget } from './glyphAtlas';
import { QuadList } from './glyphText';
import { drawDimensionLabels, drawMultileaderText, drawTextRecord, type TextFrame } from './textRecords';
import { KeptPicture, type BufferRect } from './keptPicture';
import {
  addCounts,
  beginFrame,
  beginOver,
  beginParts,
  beginUpdate,
  beginUpdateInPlace,
  endFrame,
  endInPlace,
  enterPart,
  freeSet,
  layerSet,
  presentOver,
  presentSet,
  type DrawCounts,
  type LayerSet,
  type Rect,
} from './layerSet';
import { drawsAsLines, tessellateRecord, THICK_WIDTH, type SegmentSink, type TessellationView } from './tessellate';
import { ThinStrokes } from './highlightStrokes';
import { RecordLineStyles } from './recordLineStyles';
import { newPartShape, noteCurve, noteCut, shapeHolds, type PartShape } from './partShape';
import { TriangleCache } from './triangulate';
import { MAX_GPU_CLIP_GROUPS, meetOf, scissorOf, splitClipped } from './clipGroups';

export interface FrameInfo {
  drawCalls: number;
  vertices: number;
  buckets: number;
  hybridCount: number;
  textGlyphs: number;
  textDrawCalls: number;
  fillTriangles: number;
  fillDrawCalls: number;
  /**
   * How the picture was last made: built from records, or the kept geometry
   * shown whole, or the last picture moved with strips drawn, or only the
   * highlight drawn anew over the picture; `changed` is a picture of which
   * only the pixels of the parts built again were drawn.
   */
  shown: 'built' | 'changed' | 'whole' | 'moved' | 'selection' | null;
  /** Records drawn in the selection colour over the picture. */
  highlighted: number;
  /** Parts the last built picture holds, and how many of them it built (the others it kept). */
  parts: number;
  partsBuilt: number;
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
  /** Records in the hybrid list whose text the GPU drew: the canvas draws only their geometry. */
  geometryOnly: Set<DisplayRecord>;
  gpuFillIds: Set<string>;
  dimGeomGpuActive: boolean;
  dimTextGpuActive: boolean;
  mleaderGeomGpuActive: boolean;
  mleaderTextGpuActive: boolean;
}

const emptyRouting = (): FrameRouting => ({
  textOnly: new Set(),
  geometryOnly: new Set(),
  gpuFillIds: new Set(),
  dimGeomGpuActive: false,
  dimTextGpuActive: false,
  mleaderGeomGpuActive: false,
  mleaderTextGpuActive: false,
});

/** The glyph layer with the atlas it draws from. */
export interface TextGpu {
  layer: WebGlTextLayer;
  atlas: GlyphAtlas;
}

/** New layers of their own on the back-end's canvas and context (for pan strips, for the highlight), or null when the engine cannot make them. */
export type StripLayerFactory = () => { layer: WebGlEntityLayer; fills: WebGlFillLayer | null; text: WebGlTextLayer | null } | null;

export interface BackendOptions {
  /** False when the page address asks for fillBackend=canvas. */
  fills: boolean;
  /** False when the page address asks for textBackend=canvas. */
  text: boolean;
}

/**
 * Slots a part of the picture holds: an edit builds again the parts of the
 * slots it changed, and draws its pixels again from every part that meets
 * them. A software GPU pays for each segment a part sends, inside those
 * pixels or not, so parts of a few thousand records keep an edit's drawing
 * near what it changed; a whole picture of a million records is then some
 * 250 draw calls, which cost it nothing that shows.
 */
export const PART_SLOTS = 4096;
/** The engine's layers number at most this many parts; later slots all go in the last. */
const MAX_PARTS = 4096;

const partOf = (slot: number): number => Math.min(Math.floor(slot / PART_SLOTS), MAX_PARTS - 1);

/**
 * The buffer rectangles (GL window coordinates) that the changed records of
 * each part covered and cover, grown by as far as their ink reaches: an edit that adds
 * records to a part far from them draws where the records are, not the
 * whole box of the part. Null when a record's ink has no box.
 */
function changeRects(changes: readonly SlotChange[], view: ViewSnapshot, settings: FrameSettings): Rect[] | null {
  const groups = changedBoxes(changes, partOf, settings);
  if (groups === 'unbounded') return null;
  const height = Math.round(view.heightCss * view.dpr);
  const rects: Rect[] = [];
  for (const { before, after, reachCss } of groups.values()) {
    for (const box of [before, after]) {
      const r = box ? deviceRectOf(view, box, reachCss) : null;
      if (r) rects.push([r.minX, height - r.maxY, r.maxX - r.minX, r.maxY - r.minY]);
    }
  }
  return rects;
}

/** What a part of the picture handed to the canvas, and the view and shape it was built with. */
interface BuiltPart {
  routing: FrameRouting;
  hybrid: DisplayRecord[];
  /** Clipped records, for the frame's clip groups. */
  clipped: DisplayRecord[];
  view: ViewSnapshot;
  shape: PartShape;
}

/** Pixels the viewport test grows the view by: records beyond it are left out of a frame. */
const VIEWPORT_MARGIN_CSS = 2;

/**
 * How far the scale may move from the last whole frame's, and the view's
 * centre from that frame's centre (device pixels of the new view), before
 * every part is built again: positions are kept relative to that centre in
 * 32-bit floats, within a hundredth of a pixel inside these ranges.
 */
const KEPT_ZOOM_RANGE = 16;
const KEPT_PAN_RANGE_PX = 65_536;

/** The world point at the middle of a view's canvas. */
const centreOf = (v: ViewSnapshot) => ({ x: ((v.widthCss * v.dpr) / 2 - v.offsetX) / v.scale, y: (v.offsetY - (v.heightCss * v.dpr) / 2) / v.scale });

/** The frame's routing: what every part's says. */
function mergeRouting(parts: readonly (BuiltPart | undefined)[]): FrameRouting {
  const merged = emptyRouting();
  for (const part of parts) {
    if (!part) continue;
    const r = part.routing;
    for (const record of r.textOnly) merged.textOnly.add(record);
    for (const record of r.geometryOnly) merged.geometryOnly.add(record);
    for (const id of r.gpuFillIds) merged.gpuFillIds.add(id);
    merged.dimGeomGpuActive ||= r.dimGeomGpuActive;
    merged.dimTextGpuActive ||= r.dimTextGpuActive;
    merged.mleaderGeomGpuActive ||= r.mleaderGeomGpuActive;
    merged.mleaderTextGpuActive ||= r.mleaderTextGpuActive;
  }
  return merged;
}

const sameView = (a: ViewSnapshot, b: ViewSnapshot): boolean =>
  a.scale === b.scale && a.offsetX === b.offsetX && a.offsetY === b.offsetY && a.dpr === b.dpr && a.widthCss === b.widthCss && a.heightCss === b.heightCss;

const emptyFrame = (): FrameInfo => ({ drawCalls: 0, vertices: 0, buckets: 0, hybridCount: 0, textGlyphs: 0, textDrawCalls: 0, fillTriangles: 0, fillDrawCalls: 0, shown: null, highlighted: 0, parts: 0, partsBuilt: 0 });

const NOTHING_SELECTED: ReadonlySet<string> = new Set();

/** A glyph layer as the atlas sends to it: whole, or rows keeping its height. */
const atlasTarget = (layer: WebGlTextLayer): AtlasTarget => ({
  whole: (bytes, width, height) => layer.upload_atlas(bytes, width, height),
  rows: (bytes, firstRow, rows) => layer.update_atlas_rows(bytes, firstRow, rows),
});

/** `draw` with drawing kept inside `rect`. */
function withScissor(set: LayerSet, rect: Rect, draw: () => DrawCounts): DrawCounts {
  const gl = set.layer.context();
  gl.enable(gl.SCISSOR_TEST);
  try {
    gl.scissor(...rect);
    return draw();
  } finally {
    gl.disable(gl.SCISSOR_TEST);
  }
}

function quiet(step: () => void): void {
  try {
    step();
  } catch {
    // freeing a layer of a lost context may throw; nothing is left to do
  }
}

export class WebGlEntityBackend {
  private layer: WebGlEntityLayer | null;
  /** The layers' context, asked directly whether it is lost (a call into the engine costs more); null where the layer gives none. */
  private readonly gl: WebGL2RenderingContext | null;
  private contextLost = false;
  /** What the main layers keep from the last built frame, read once then: a pan does not change it. */
  private keptGeometry = { any: false, vertices: 0, buckets: 0 };
  private lastFrame: FrameInfo = emptyFrame();
  private readonly colorCache = new Map<string, Rgb>();
  private readonly hatchCache = new HatchCache();
  private readonly triangleCache = new TriangleCache();
  private readonly lostListener = (event: Event) => {
    event.preventDefault();
    this.contextLost = true;
  };
  private readonly quads = new QuadList();
  routing: FrameRouting = emptyRouting();
  joinMiter = false;
  /** The layers whole frames are drawn with (made on the first frame). */
  private main: LayerSet | null = null;
  /** The last picture, which a pan moves; null where the context cannot keep it. */
  private kept: KeptPicture | null = null;
  /** The layers a pan draws its strips with: undefined until the first pan, null when they cannot be had. */
  private strips: LayerSet | null | undefined = undefined;
  /** What the strip glyph layer holds of the atlas (made on its first upload). */
  private stripAtlas: AtlasCopy | null = null;
  /** The layers the highlight is drawn with: undefined until the first selection, null when they cannot be had. */
  private highlight: LayerSet | null | undefined = undefined;
  private highlightAtlas: AtlasCopy | null = null;
  /** The selection the highlight shows (and the strips of a pan draw). */
  private selected: ReadonlySet<string> = NOTHING_SELECTED;
  /** The last frame drew the selection in place, without highlight layers (none could be made). */
  private selectionInPlace = false;
  /** The highlight layers hold geometry that is on the picture. */
  private highlightShown = false;
  /** Records the highlight layers hold. */
  private highlightedCount = 0;
  /** The records, view and options of the last built frame, which the strips are drawn from. */
  private built: { records: DrawnList; view: ViewSnapshot; options: RenderOptions } | null = null;
  /** What each part of the built frame handed to the canvas, by part number. */
  private parts: (BuiltPart | undefined)[] = [];
  /**
   * The slots' state, settings and view the parts show, and the view of the
   * last whole frame; null when no part may be built again alone.
   */
  private partsBuilt: { epoch: number; revision: number; fingerprint: string; view: ViewSnapshot; frameView: ViewSnapshot } | null = null;
  /** The records a frame or strip can show, found by place; those the GPU leaves to the canvas wherever they lie are found by every query. */
  private readonly index = new KeptIndex({ everywhere: (record) => this.leftToCanvas(record) });
  /** The glyph numbers of Text records, per record object (null: the text does not fit the atlas). */
  /** Layers of the clip groups the GPU draws (see clipGroups.ts), kept for the next frames. */
  private readonly clipSets: { set: LayerSet; atlas: AtlasCopy | null; box: Box; records: DisplayRecord[] }[] = [];
  /** How many of `clipSets` the built frame draws. */
  private clipCount = 0;
  private textGlyphs = new WeakMap<DisplayRecord, { color: string; worldPerPixel: number; glyphs: { numbers: Float64Array; glyphs: number } | null }>();

  constructor(
    layer: WebGlEntityLayer,
    private fillLayer: WebGlFillLayer | null,
    private readonly canvas: EventTarget | null = null,
    private text: TextGpu | null = null,
    private readonly makeStripLayers: StripLayerFactory | null = null,
  ) {
    this.layer = layer;
    canvas?.addEventListener('webglcontextlost', this.lostListener);
    let gl: WebGL2RenderingContext | null = null;
    try {
      gl = typeof layer.context === 'function' ? layer.context() : null;
    } catch {
      gl = null;
    }
    this.gl = gl && typeof gl.isContextLost === 'function' ? gl : null;
    try {
      this.kept = KeptPicture.create(gl);
    } catch {
      this.kept = null;
    }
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
    let text: TextGpu | null = null;
    const rasterizer = options.text && module.WebGlTextLayer ? CanvasGlyphRasterizer.create(canvas.ownerDocument ?? null) : null;
    if (rasterizer) {
      try {
        text = { layer: new module.WebGlTextLayer!(layer.context(), canvas.width, canvas.height), atlas: new GlyphAtlas(rasterizer) };
      } catch {
        text = null;
      }
    }
    // The strip layers share the context and take the canvas's size when made.
    const stripLayers: StripLayerFactory = () => {
      try {
        const lines = new module.WebGlEntityLayer!(canvas);
        const gl = lines.context();
        const fills = fill && module.WebGlFillLayer ? new module.WebGlFillLayer(gl, canvas.width, canvas.height) : null;
        const glyphs = text && module.WebGlTextLayer ? new module.WebGlTextLayer(gl, canvas.width, canvas.height) : null;
        return { layer: lines, fills, text: glyphs };
      } catch {
        return null;
      }
    };
    return new WebGlEntityBackend(layer, fill, canvas, text, stripLayers);
  }

  get hasFillLayer(): boolean {
    return this.fillLayer !== null;
  }

  get hasTextLayer(): boolean {
    return this.text !== null;
  }

  /** The glyph atlas, for the page's automation hooks; null without GPU text. */
  get atlas(): GlyphAtlas | null {
    return this.text?.atlas ?? null;
  }

  available(): boolean {
    if (!this.layer || this.contextLost) return false;
    try {
      return this.gl ? !this.gl.isContextLost() : !this.layer.is_context_lost();
    } catch {
      return false;
    }
  }

  frameInfo(): FrameInfo {
    return this.lastFrame;
  }

  resize(width: number, height: number): void {
    // Setting the canvas's size emptied the buffer.
    this.kept?.forget();
    this.kept?.forgetBase();
    this.layer?.resize(width, height);
    this.fillLayer?.resize(width, height);
    this.text?.layer.resize(width, height);
    for (const set of [this.strips, this.highlight, ...this.clipSets.map((entry) => entry.set)]) {
      if (!set) continue;
      set.layer.resize(width, height);
      set.fills?.resize(width, height);
      set.text?.resize(width, height);
    }
  }

  /**
   * Shows the kept geometry with a new view: one clear, then fills, then
   * lines, the order of a full frame. A pan by whole pixels moves the last
   * picture instead and draws only the strips that came into view, from the
   * records found there. False when there is nothing to show.
   */
  presentView(view: { scale: number; offsetX: number; offsetY: number }): boolean {
    const layer = this.layer;
    if (!layer || !this.available()) return false;
    // A drawing of text alone keeps nothing in the line layer and is still shown again.
    if (!this.keptGeometry.any) return false;
    const main = (this.main ??= layerSet(layer, this.fillLayer, this.text?.layer ?? null));
    const moved = this.kept?.moveTo(view) ?? null;
    // Until drawn, the buffer shows no known view.
    this.kept?.forget();
    let counts: DrawCounts;
    if (moved) counts = addCounts(this.drawStrips(moved.strips, moved.rects, view) ?? this.presentInside(main, moved.rects, view), this.presentClips(view, moved.rects));
    else counts = this.withHighlight(addCounts(presentSet(main, view), this.presentClips(view, null)), view);
    this.kept?.showing(view);
    const { vertices, buckets } = this.keptGeometry;
    this.lastFrame = { ...this.lastFrame, ...counts, vertices, buckets, shown: moved ? 'moved' : 'whole' };
    return true;
  }

  /** The kept geometry drawn again inside each rectangle only. */
  private presentInside(set: LayerSet, rects: readonly BufferRect[], view: { scale: number; offsetX: number; offsetY: number }): DrawCounts {
    let counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
    this.kept!.drawInside(rects, (i) => {
      if (i >= 0) counts = addCounts(counts, this.withHighlight(presentSet(set, view), view));
    });
    return counts;
  }

  /** `counts` with the kept highlight drawn again over the picture. */
  private withHighlight(counts: DrawCounts, view: { scale: number; offsetX: number; offsetY: number }): DrawCounts {
    return this.highlightShown && this.highlight ? addCounts(counts, presentOver(this.highlight, view)) : counts;
  }

  /**
   * The uncovered strips drawn from the records the spatial index finds
   * there, on the strip layers, each under its scissor. Null when there are
   * no strip layers or no built frame to take the records from.
   */
  private drawStrips(strips: readonly Box[], rects: readonly BufferRect[], to: { scale: number; offsetX: number; offsetY: number }): DrawCounts | null {
    const built = this.built;
    const set = built ? this.stripSet() : null;
    if (!built || !set || rects.length === 0) return null;
    const view: ViewSnapshot = { ...built.view, scale: to.scale, offsetX: to.offsetX, offsetY: to.offsetY };
    const index = this.index.of(built.records, true)!;
    const found = recordsReaching(index, view, strips, built.options.settings);
    const records: DisplayRecord[] = [];
    for (const position of found) records.push(index.sequence[position]!);
    let counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
    if (records.length === 0) {
      // Nothing comes into view: the strips are only cleared, as a frame of no records would leave them.
      this.kept!.clearInside(rects);
      return counts;
    }
    this.kept!.drawInside(rects, (i) => {
      if (i > 0) {
        counts = addCounts(counts, presentSet(set, view));
        return;
      }
      // The first strip: a frame of the strip layers (its clear kept inside the scissor).
      beginFrame(set, view);
      this.drawRecords(set, records, view, { ...built.options, selectedIds: this.selected }, emptyRouting(), []);
      counts = endFrame(set, (textLayer) => {
        const atlas = this.text?.atlas;
        if (atlas) atlas.upload(atlasTarget(textLayer), (this.stripAtlas ??= atlas.copy()));
      });
    });
    return counts;
  }

  /** The second set of layers on the canvas, made on the first pan; null when the engine cannot give one. */
  private stripSet(): LayerSet | null {
    if (this.strips === undefined) this.strips = this.newLayerSet();
    return this.strips;
  }

  /** The highlight's layers, made on the first selection; null when the engine cannot give them. */
  private highlightSet(): LayerSet | null {
    if (this.highlight === undefined) this.highlight = this.newLayerSet();
    return this.highlight;
  }

  private newLayerSet(): LayerSet | null {
    const made = this.makeStripLayers?.() ?? null;
    return made ? layerSet(made.layer, made.fills, made.text) : null;
  }

  /** Whether a selected id names a record of a clip group the GPU draws. */
  private clippedSelected(selected: ReadonlySet<string>): boolean {
    if (selected.size === 0) return false;
    for (const entry of this.clipSets.slice(0, this.clipCount)) if (entry.records.some((r) => isSelected(r, selected))) return true;
    return false;
  }

  /**
   * The frame's clipped records: the groups the GPU can clip built on layers
   * of their own and drawn over the picture under their scissors; the others
   * added to `hybrid`, for the canvas.
   */
  private buildClips(clipped: DisplayRecord[], view: ViewSnapshot, options: RenderOptions, selected: ReadonlySet<string>, hybrid: DisplayRecord[]): DrawCounts {
    let counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
    const gl = this.gl;
    const split = splitClipped(clipped, selected, gl && this.makeStripLayers ? MAX_GPU_CLIP_GROUPS : 0);
    let count = 0;
    for (const group of split.gpu) {
      if (count >= this.clipSets.length) {
        const set = this.newLayerSet();
        if (!set) {
          hybrid.push(...group.records);
          continue;
        }
        this.clipSets.push({ set, atlas: null, box: group.box, records: [] });
      }
      const entry = this.clipSets[count++]!;
      entry.box = group.box;
      entry.records = group.records;
    }
    // Layers no group uses any more drop what they held.
    for (const entry of this.clipSets.slice(count)) {
      if (entry.records.length === 0) continue;
      entry.records = [];
      beginOver(entry.set, view);
      withScissor(entry.set, [0, 0, 0, 0], () => endFrame(entry.set, () => undefined));
    }
    hybrid.push(...split.canvas);
    this.clipCount = count;
    const height = gl?.drawingBufferHeight ?? 0;
    for (const entry of this.clipSets.slice(0, count)) {
      beginOver(entry.set, view);
      this.drawRecords(entry.set, entry.records, view, options, this.routing, hybrid, entry.set.lines, newPartShape(), { whole: true });
      const upload = (textLayer: WebGlTextLayer) => {
        const atlas = this.text?.atlas;
        if (atlas) atlas.upload(atlasTarget(textLayer), (entry.atlas ??= atlas.copy()));
      };
      counts = addCounts(counts, withScissor(entry.set, scissorOf(entry.box, view, height), () => endFrame(entry.set, upload)));
    }
    return counts;
  }

  /** The clip groups' kept geometry drawn over the picture with `view`, each under its scissor (and inside `within` only, when given). */
  private presentClips(view: { scale: number; offsetX: number; offsetY: number }, within: readonly BufferRect[] | null): DrawCounts {
    let counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
    const height = this.gl?.drawingBufferHeight ?? 0;
    for (const entry of this.clipSets.slice(0, this.clipCount)) {
      const scissor = scissorOf(entry.box, view, height);
      const rects = within ? within.map((r) => meetOf(scissor, [r.x, r.y, r.width, r.height])) : [scissor];
      for (const rect of rects) {
        if (rect[2] <= 0 || rect[3] <= 0) continue;
        counts = addCounts(counts, withScissor(entry.set, rect, () => presentOver(entry.set, view)));
      }
    }
    return counts;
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

  /**
   * Draws the records the GPU handles; answers the hybrid list, or null when
   * WebGL is gone. With an index of the list (the cache's slots at once, a
   * plain list from its second frame on) only the records near the view and
   * those left to the canvas are walked, in list order: the others would
   * draw nothing.
   */
  renderFrame(records: DrawnList, view: ViewSnapshot, options: RenderOptions): DisplayRecord[] | null {
    const layer = this.layer;
    if (!layer || !this.available()) return null;
    // Whether the buffer still shows the last picture, with its highlight or without.
    const showing = this.kept?.isShowing(view) ?? false;
    const baseKept = this.kept?.hasBase(view) ?? false;
    this.kept?.forget();
    const set = (this.main ??= layerSet(layer, this.fillLayer, this.text?.layer ?? null));
    // Without layers of its own the highlight is drawn in place, as part of the picture.
    const highlight = options.selectedIds.size > 0 ? this.highlightSet() : (this.highlight ?? null);
    const wasInPlace = this.selectionInPlace;
    this.selectionInPlace = options.selectedIds.size > 0 && highlight === null;
    this.hatchCache.syncVersion(options.dataVersion);
    this.joinMiter = options.settings.joinMiter;
    const frameOptions = this.selectionInPlace ? options : { ...options, selectedIds: NOTHING_SELECTED };
    const atlas = this.text?.atlas;
    const uploadAtlas = (textLayer: WebGlTextLayer) => atlas?.upload(atlasTarget(textLayer));
    const plan = wasInPlace || this.selectionInPlace ? null : this.partsToBuildAgain(records, view, options);
    const again = plan?.parts ?? null;
    // The parts built again are drawn over the last picture when the buffer
    // shows it without highlight, or the picture without highlight can be put back.
    const inPlace = again !== null && showing && (!this.highlightShown || baseKept) && this.clipCount === 0;
    // With the view unchanged, the pixels to draw again are those the changed records covered and cover.
    const rects = inPlace && plan!.sameView ? changeRects(plan!.changes, view, options.settings) : null;
    if (inPlace && this.highlightShown) this.kept!.restoreBase(view);
    this.kept?.forgetBase();
    if (again && records instanceof DisplaySlots) {
      if (inPlace) beginUpdateInPlace(set, view);
      else beginUpdate(set, view);
      for (const part of again) this.buildPart(set, part, this.recordsOfPart(records, part), view, frameOptions, uploadAtlas);
    } else {
      beginParts(set, view);
      this.buildAllParts(set, records, view, frameOptions, uploadAtlas);
    }
    const frameView = again && this.partsBuilt ? this.partsBuilt.frameView : { ...view };
    this.partsBuilt =
      records instanceof DisplaySlots
        ? { epoch: records.epoch, revision: records.revision, fingerprint: options.settings.fingerprint, view: { ...view }, frameView }
        : null;
    let counts = inPlace ? endInPlace(set, uploadAtlas, rects) : endFrame(set, uploadAtlas);
    this.routing = mergeRouting(this.parts);
    const hybrid = this.parts.flatMap((part) => part?.hybrid ?? []);
    const clipped = this.parts.flatMap((part) => part?.clipped ?? []);
    counts = addCounts(counts, this.buildClips(clipped, view, frameOptions, options.selectedIds, hybrid));
    const partCount = this.parts.reduce((n, part) => (part ? n + 1 : n), 0);
    this.keptGeometry = {
      // A sheet may keep all it shows in its clip groups.
      any: layer.has_geometry() || (set.text?.has_geometry() ?? false) || this.clipCount > 0,
      vertices: layer.vertex_count(),
      buckets: layer.bucket_count(),
    };
    this.lastFrame = {
      ...counts,
      vertices: this.keptGeometry.vertices,
      buckets: this.keptGeometry.buckets,
      hybridCount: hybrid.length,
      textGlyphs: set.text ? set.text.glyph_count() : 0,
      fillTriangles: set.fills ? set.fills.triangle_count() : 0,
      shown: inPlace ? 'changed' : 'built',
      highlighted: 0,
      parts: partCount,
      // A whole frame builds every part it holds.
      partsBuilt: again ? again.length : partCount,
    };
    this.built = { records, view, options };
    this.selected = options.selectedIds;
    this.highlightShown = false;
    this.highlightedCount = 0;
    if (highlight && !this.selectionInPlace) {
      counts = addCounts(counts, this.drawHighlight(highlight, view));
      this.lastFrame = { ...this.lastFrame, ...counts, highlighted: this.highlightedCount };
    }
    this.kept?.showing(view);
    return hybrid;
  }

  /**
   * The parts to build again for a frame of `slots` with `view`: those
   * holding the slots changed since the parts were built and, when the view
   * moved, those whose geometry would come out otherwise with the new one,
   * in ascending order. Null when the whole frame must be built: other
   * settings, other slots, changes no longer known, another buffer, a scale
   * or a centre too far from the last whole frame's, or more than half the parts to
   * build (building them one by one would cost more than the whole). With
   * them the slots' changes, and whether the view is the one they were built with.
   */
  private partsToBuildAgain(
    records: DrawnList,
    view: ViewSnapshot,
    options: RenderOptions,
  ): { parts: number[]; changes: readonly SlotChange[]; sameView: boolean } | null {
    const built = this.partsBuilt;
    if (!(records instanceof DisplaySlots) || !built || this.built?.records !== records || built.epoch !== records.epoch) return null;
    if (built.fingerprint !== options.settings.fingerprint) return null;
    const changes = records.changesSince(built.revision);
    if (!changes) return null;
    const parts = new Set<number>();
    for (const change of changes) parts.add(partOf(change.slot));
    const unmoved = sameView(built.view, view);
    if (!unmoved) {
      const from = built.frameView;
      if (from.dpr !== view.dpr || from.widthCss !== view.widthCss || from.heightCss !== view.heightCss) return null;
      const ratio = view.scale / from.scale;
      if (!(ratio <= KEPT_ZOOM_RANGE && ratio >= 1 / KEPT_ZOOM_RANGE)) return null;
      const a = centreOf(from);
      const b = centreOf(view);
      if (!(Math.hypot(b.x - a.x, b.y - a.y) * view.scale <= KEPT_PAN_RANGE_PX)) return null;
      const seen = visibleWorldBox(view, VIEWPORT_MARGIN_CSS);
      this.parts.forEach((part, p) => {
        if (part && !shapeHolds(part.shape, part.view, view, seen)) parts.add(p);
      });
    }
    const partCount = partOf(Math.max(records.slots.length - 1, 0)) + 1;
    if (parts.size > 1 && parts.size * 2 > partCount) return null;
    return { parts: [...parts].sort((a, b) => a - b), changes, sameView: unmoved };
  }

  /** The records of a part's slots, in list order. */
  private recordsOfPart(slots: DisplaySlots, part: number): DisplayRecord[] {
    const held = slots.slots;
    const end = part === MAX_PARTS - 1 ? held.length : Math.min(held.length, (part + 1) * PART_SLOTS);
    const records: DisplayRecord[] = [];
    for (let slot = part * PART_SLOTS; slot < end; slot++) {
      const record = held[slot];
      if (record) records.push(record);
    }
    return records;
  }

  /**
   * Every part of a new frame from the records near the view (and those the
   * canvas draws wherever they lie); a plain list is one part. A part that
   * holds records the index left out is marked as cut to the view.
   */
  private buildAllParts(set: LayerSet, records: DrawnList, view: ViewSnapshot, options: RenderOptions, uploadAtlas: (text: WebGlTextLayer) => void): void {
    this.parts = [];
    const index = this.index.forWholeFrame(records, inSlices);
    const box = visibleWorldBox(view, INK_MARGIN_CSS);
    const seen = visibleWorldBox(view, VIEWPORT_MARGIN_CSS);
    if (!(records instanceof DisplaySlots)) {
      this.buildPart(set, 0, index?.queryInListOrder([box]) ?? records, view, options, uploadAtlas, index ? seen : null);
      return;
    }
    const held = records.slots;
    const near = index?.querySlots([box]) ?? null;
    // Only when the index left records out is each part asked whether it did.
    const leftAny = near !== null && near.length < records.size;
    const partCount = held.length === 0 ? 0 : partOf(held.length - 1) + 1;
    let next = 0;
    for (let part = 0; part < partCount; part++) {
      const start = part * PART_SLOTS;
      const end = part === MAX_PARTS - 1 ? held.length : Math.min(held.length, start + PART_SLOTS);
      const batch: DisplayRecord[] = [];
      let left = false;
      if (near) {
        for (; next < near.length && near[next]! < end; next++) {
          const record = held[near[next]!];
          if (record) batch.push(record);
        }
        if (leftAny) {
          let heldCount = 0;
          for (let slot = start; slot < end; slot++) if (held[slot]) heldCount++;
          left = heldCount > batch.length;
        }
      } else {
        for (let slot = start; slot < end; slot++) {
          const record = held[slot];
          if (record) batch.push(record);
        }
      }
      if (batch.length > 0 || left) this.buildPart(set, part, batch, view, options, uploadAtlas, left ? seen : null);
    }
  }

  /** One part of the picture built from its records, anew. */
  private buildPart(
    set: LayerSet,
    part: number,
    records: readonly DisplayRecord[],
    view: ViewSnapshot,
    options: RenderOptions,
    uploadAtlas: (text: WebGlTextLayer) => void,
    leftOutside: Box | null = null,
  ): void {
    enterPart(set, part, uploadAtlas);
    const built: BuiltPart = { routing: emptyRouting(), hybrid: [], clipped: [], view: { ...view }, shape: newPartShape() };
    if (leftOutside) noteCut(built.shape, leftOutside);
    this.drawRecords(set, records, view, options, built.routing, built.hybrid, set.lines, built.shape, { clipped: built.clipped });
    this.parts[part] = built;
  }

  /**
   * Whether the frame hands the record to the canvas wherever it lies, as
   * `drawRecords` does without a viewport test: clipped records, kinds the
   * GPU does not draw, and text or annotations without the layers for them.
   */
  private leftToCanvas(record: DisplayRecord): boolean {
    if (record.visible === false) return false;
    if (record.clip_boundary !== undefined && record.clip_boundary !== null) return true;
    const type = record.type;
    const text = this.text !== null;
    if ((type === 'Text' && text) || drawsAsLines(record)) return false;
    const fills = this.fillLayer !== null;
    const annotated = type === 'Dimension' || type === 'MLeader' || (fills && (type === 'Hatch' || type === 'Solid'));
    return !annotated || (!fills && !text);
  }

  /**
   * Shows another selection over the picture the GPU canvas shows with
   * `view`: the picture without highlight put back (from its kept copy, else
   * from the kept geometry), then the selected records drawn over it on the
   * highlight layers. The frame's batches are not touched. False when it
   * cannot be done (no frame built, no highlight layers, a lost context): the
   * caller builds the frame anew.
   */
  showSelection(selected: ReadonlySet<string>, view: ViewSnapshot): boolean {
    const layer = this.layer;
    const main = this.main;
    if (!layer || !main || !this.built || this.selectionInPlace || !this.available()) return false;
    const highlight = selected.size > 0 ? this.highlightSet() : (this.highlight ?? null);
    if (selected.size > 0 && !highlight) return false;
    this.selected = selected;
    let counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
    // A clip group with a selected record is the canvas's to draw, with its highlight: the frame is built again.
    if (this.clippedSelected(selected)) return false;
    if (this.highlightShown && !this.kept?.restoreBase(view)) {
      if (!this.keptGeometry.any) return false;
      counts = addCounts(presentSet(main, view), this.presentClips(view, null));
    }
    this.highlightShown = false;
    if (highlight) counts = addCounts(counts, this.drawHighlight(highlight, view));
    this.kept?.showing(view);
    this.lastFrame = { ...this.lastFrame, ...counts, shown: 'selection', highlighted: this.highlightedCount };
    return true;
  }

  /**
   * The selected records of the built frame drawn over the picture (which
   * shows no highlight) in the selection colour; the picture is kept first
   * so that the next change of selection can put it back.
   */
  private drawHighlight(set: LayerSet, view: ViewSnapshot): DrawCounts {
    const built = this.built!;
    const selected = this.selected;
    const list = built.records;
    let records: DisplayRecord[] = [];
    // A selection of part of a large drawing is found by its ids, not by a walk of every record.
    if (list instanceof DisplaySlots && selected.size * 4 < list.size) records = list.recordsNamed(selected);
    else if (selected.size > 0) for (const record of recordsOf(list)) if (isSelected(record, selected)) records.push(record);
    if (records.length > 0 && !this.kept?.hasBase(view)) this.kept?.keepBase(view);
    beginOver(set, view);
    const strokes = new ThinStrokes(set.lines, 1 / Math.max(view.scale, 1e-9));
    this.drawRecords(set, records, view, { ...built.options, selectedIds: selected }, emptyRouting(), [], strokes);
    const counts = endFrame(set, (textLayer) => {
      const atlas = this.text?.atlas;
      if (atlas) atlas.upload(atlasTarget(textLayer), (this.highlightAtlas ??= atlas.copy()));
    });
    this.highlightedCount = records.length;
    this.highlightShown = records.length > 0;
    return counts;
  }

  /**
   * Sends the records to the set's batches: line kinds tessellated, text
   * placed, fills and annotations drawn; what the GPU leaves goes to `hybrid`.
   */
  private drawRecords(
    set: LayerSet,
    records: Iterable<DisplayRecord>,
    view: ViewSnapshot,
    options: RenderOptions,
    routing: FrameRouting,
    hybrid: DisplayRecord[],
    lines: SegmentSink = set.lines,
    shape: PartShape = newPartShape(),
    clips: { clipped?: DisplayRecord[]; whole?: boolean } = {},
  ): void {
    // A clip group's geometry is kept whole: its scissor, not the view, bounds what shows of it.
    const cull = clips.whole !== true;
    const { settings } = options;
    const { triangles, glyphs } = set;
    const textFrame: TextFrame | null =
      this.text && glyphs
        ? { atlas: this.text.atlas, quads: this.quads, batch: glyphs, worldPerPixel: 1 / Math.max(view.scale, 1e-9), color: (text) => this.parseColor(text) }
        : null;
    // Curves and infinite lines are cut to the view grown by its own size, so a pan shows them until the rebuild.
    const grow = Math.max(view.widthCss, view.heightCss);
    const cover: Box = visibleWorldBox(view, grow);
    const seen = visibleWorldBox(view, VIEWPORT_MARGIN_CSS);
    const tv: TessellationView = { scale: view.scale, dpr: view.dpr, cover };
    const perUnitCss = view.scale / view.dpr;
    const styles = new RecordLineStyles(settings, view, (text) => this.parseColor(text));
    const annotation: AnnotationFrame | null = triangles
      ? {
          lines,
          fills: triangles,
          triangles: this.triangleCache,
          hatch: this.hatchCache,
          perUnitCss,
          cover: seen,
          dim: settings.dim,
          color: (text) => this.parseColor(text),
        }
      : null;
    for (const record of records) {
      if (record.visible === false) continue;
      try {
        if (cull && record.clip_boundary !== undefined && record.clip_boundary !== null) {
          (clips.clipped ?? hybrid).push(record);
          continue;
        }
        const type = record.type;
        if (type === 'Text' && textFrame) {
          if (cull && !inViewport(record, view, VIEWPORT_MARGIN_CSS)) {
            noteCut(shape, seen);
            continue;
          }
          shape.scaled = true;
          const colorText = isSelected(record, options.selectedIds) ? SELECTION_COLOR : normalizeColor(record.color);
          if (!this.drawText(textFrame, record, colorText)) hybrid.push(record);
          continue;
        }
        if (!drawsAsLines(record)) {
          const annotated = type === 'Dimension' || type === 'MLeader' || (annotation !== null && (type === 'Hatch' || type === 'Solid'));
          if (!annotated || (!annotation && !textFrame)) hybrid.push(record);
          else if (!cull || inViewport(record, view, VIEWPORT_MARGIN_CSS)) {
            shape.scaled = true;
            this.drawAnnotated(annotation, textFrame, record, options, view, routing, hybrid);
          } else noteCut(shape, seen);
          continue;
        }
        if (cull && !inViewport(record, view, VIEWPORT_MARGIN_CSS)) {
          noteCut(shape, seen);
          continue;
        }
        const { style, dashed } = styles.of(record, isSelected(record, options.selectedIds));
        if (style.width > THICK_WIDTH || dashed) shape.scaled = true;
        if (type === 'Circle' || type === 'Arc') noteCurve(shape, num(geometryOf(record).r, 0));
        else if (type === 'Ellipse' || type === 'XLine' || type === 'Ray') noteCut(shape, cover);
        else if (type === 'Point') shape.scaled = true;
        tessellateRecord(lines, record, tv, style);
      } catch {
        // a record the back-end cannot read draws nothing
      }
    }
  }

  /**
   * A Text record's glyphs, laid out once per record object, colour and
   * scale: a record keeps its object while its data holds, and the atlas
   * keeps every glyph where it placed it, so the numbers stay right for the
   * rebuilds and pan strips that draw it again. False when the text does not
   * fit the atlas.
   */
  private drawText(frame: TextFrame, record: DisplayRecord, colorText: string): boolean {
    const known = this.textGlyphs.get(record);
    if (known && known.color === colorText && known.worldPerPixel === frame.worldPerPixel) {
      if (known.glyphs) frame.batch.addNumbers(known.glyphs.numbers, known.glyphs.glyphs);
      return known.glyphs !== null;
    }
    const mark = frame.batch.mark();
    const fits = drawTextRecord(frame, geometryOf(record), colorText);
    this.textGlyphs.set(record, { color: colorText, worldPerPixel: frame.worldPerPixel, glyphs: fits ? frame.batch.since(mark) : null });
    return fits;
  }

  /**
   * Fills, dimensions and multileaders: geometry on the fill and line layers
   * when there is a fill layer, text on the glyph layer when there is one;
   * what is left goes to the hybrid list, marked for the part the canvas draws.
   */
  private drawAnnotated(
    frame: AnnotationFrame | null,
    text: TextFrame | null,
    record: DisplayRecord,
    options: RenderOptions,
    view: ViewSnapshot,
    routing: FrameRouting,
    hybrid: DisplayRecord[],
  ): void {
    const g = geometryOf(record);
    const selected = isSelected(record, options.selectedIds);
    const base = selected ? SELECTION_COLOR : normalizeColor(record.color);
    const width = lineWidth(record, options.settings, selected) * view.dpr;
    let geometryOnGpu = false;
    let hasText: boolean;
    let textOnGpu = false;
    switch (record.type) {
      case 'Hatch':
      case 'Solid':
        if (frame && drawFill(frame, record, g, base, width)) routing.gpuFillIds.add(record.id);
        else hybrid.push(record);
        return;
      case 'Dimension': {
        const labels = frame
          ? drawDimensionGeometry(frame, g, base, selected, width)
          : dimensionGeometry(g, options.settings.dim, base, selected, view.scale / view.dpr).labels;
        geometryOnGpu = frame !== null;
        routing.dimGeomGpuActive ||= geometryOnGpu;
        hasText = labels.length > 0;
        textOnGpu = hasText && text !== null && drawDimensionLabels(text, labels);
        routing.dimTextGpuActive ||= textOnGpu;
        break;
      }
      default:
        hasText = frame ? drawMultileaderGeometry(frame, g, base, width) : typeof g.text === 'string' && g.text !== '';
        geometryOnGpu = frame !== null;
        routing.mleaderGeomGpuActive ||= geometryOnGpu;
        textOnGpu = hasText && text !== null && drawMultileaderText(text, g, base);
        routing.mleaderTextGpuActive ||= textOnGpu;
    }
    if (geometryOnGpu && (textOnGpu || !hasText)) return;
    hybrid.push(record);
    if (geometryOnGpu) routing.textOnly.add(record);
    else if (textOnGpu) routing.geometryOnly.add(record);
  }

  dispose(): void {
    this.canvas?.removeEventListener('webglcontextlost', this.lostListener);
    this.kept?.dispose();
    this.kept = null;
    if (this.strips) freeSet(this.strips);
    this.strips = null;
    if (this.highlight) freeSet(this.highlight);
    this.highlight = null;
    for (const entry of this.clipSets) freeSet(entry.set);
    this.clipSets.length = 0;
    this.clipCount = 0;
    this.main = null;
    this.built = null;
    this.index.forget();
    const fill = this.fillLayer;
    const layer = this.layer;
    this.fillLayer = null;
    this.layer = null;
    const text = this.text;
    this.text = null;
    if (text) {
      quiet(() => text.layer.free_resources());
      quiet(() => text.layer.delete());
    }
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
