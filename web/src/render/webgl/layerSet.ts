// One set of the engine's GPU layers (lines, fills, glyphs) with the batches
// that feed them, and the order a picture is drawn in: one clear, then fills,
// then lines, then glyphs. The back-end draws whole frames with one set and
// the strips a pan uncovers with a second set on the same canvas, so the
// kept geometry of the first stays for the next pan or zoom. A third set
// draws the selection's highlight over the picture, without clearing it.
//
// Whole frames are built in numbered parts (`beginParts`, `enterPart`), so
// that a later frame of the same view can build some parts again and keep
// the others (`beginUpdate`), and draw again only the pixels those parts
// covered and cover (`beginUpdateInPlace`, `endInPlace`).
import type { WebGlEntityLayer, WebGlFillLayer, WebGlTextLayer } from '../../engine/engineModule';
import { SegmentBatch, TriangleBatch } from './batching';
import { GlyphBatch } from './glyphBatch';

export interface LayerSet {
  layer: WebGlEntityLayer;
  fills: WebGlFillLayer | null;
  text: WebGlTextLayer | null;
  lines: SegmentBatch;
  triangles: TriangleBatch | null;
  glyphs: GlyphBatch | null;
  /** The view of the frame being built; the fill and glyph layers enter it only when it gives them work. */
  view: View;
  /** Whether the fill and glyph layers may still hold geometry of an earlier frame, which a new frame must drop. */
  fillsKept: boolean;
  textKept: boolean;
  /** The frame entered every layer at its start (a frame of parts): the end only flushes and draws. */
  entered: boolean;
}

/** Draw calls of one picture, per layer. */
export interface DrawCounts {
  drawCalls: number;
  fillDrawCalls: number;
  textDrawCalls: number;
}

type View = { scale: number; offsetX: number; offsetY: number };

const BACKGROUND_RGB = [18 / 255, 18 / 255, 28 / 255] as const;

export function layerSet(layer: WebGlEntityLayer, fills: WebGlFillLayer | null, text: WebGlTextLayer | null): LayerSet {
  return {
    layer,
    fills,
    text,
    lines: new SegmentBatch(layer),
    triangles: fills ? new TriangleBatch(fills) : null,
    glyphs: text ? new GlyphBatch(text) : null,
    view: { scale: 1, offsetX: 0, offsetY: 0 },
    fillsKept: true,
    textKept: true,
    entered: false,
  };
}

/**
 * A new frame: the line layer clears the buffer (inside the scissor, when one
 * is set). The fill and glyph layers take their batches only at the end, so
 * they enter the frame there, and not at all when the frame gives them
 * nothing and they hold nothing (a pan strip of lines alone).
 */
export function beginFrame(set: LayerSet, view: View): void {
  set.layer.begin_frame(view.scale, view.offsetX, view.offsetY, ...BACKGROUND_RGB);
  set.view = { scale: view.scale, offsetX: view.offsetX, offsetY: view.offsetY };
  if (set.glyphs) set.glyphs.glyphs = 0;
}

/**
 * A new frame of parts: every layer enters it at once and drops what it
 * held; additions go to part 0 until `enterPart` names another.
 */
export function beginParts(set: LayerSet, view: View): void {
  beginFrame(set, view);
  set.fills?.begin_frame(view.scale, view.offsetX, view.offsetY);
  set.text?.begin_frame(view.scale, view.offsetX, view.offsetY);
  set.entered = true;
}

/**
 * A frame that keeps the parts of the last one (those not named again hold
 * at `view`): the line layer clears the buffer, and parts named by
 * `enterPart` are built again with `view`.
 */
export function beginUpdate(set: LayerSet, view: View): void {
  for (const layer of [set.layer, set.fills, set.text]) layer?.set_view(view.scale, view.offsetX, view.offsetY);
  set.view = { scale: view.scale, offsetX: view.offsetX, offsetY: view.offsetY };
  set.layer.begin_update();
  set.fills?.begin_update();
  set.text?.begin_update();
  if (set.glyphs) set.glyphs.glyphs = 0;
  set.entered = true;
}

/**
 * A frame that keeps the parts of the last one and the picture the buffer
 * shows, which is theirs at `view`: nothing is cleared until `endInPlace`
 * knows which pixels the parts built again change.
 */
export function beginUpdateInPlace(set: LayerSet, view: View): void {
  withoutClearing(set.layer.context(), () => beginUpdate(set, view));
}

/**
 * Ends a frame begun with `beginUpdateInPlace`: each rectangle the parts
 * built again covered and now cover (or the caller's, when it knows better
 * where the change lies) is cleared and drawn again from the parts that meet
 * it, fills, lines and glyphs in their order; the rest of the picture stays
 * as it was.
 */
export function endInPlace(set: LayerSet, uploadAtlas: (text: WebGlTextLayer) => void, given: readonly Rect[] | null = null): DrawCounts {
  flushInto(set, uploadAtlas);
  const layers = [set.fills, set.layer, set.text].filter((layer) => layer !== null);
  const found: Rect[] = given ? [...given] : [];
  if (!given) {
    for (const layer of layers) {
      const numbers = layer.changed_rects();
      for (let i = 0; i + 3 < numbers.length; i += 4) found.push([numbers[i]!, numbers[i + 1]!, numbers[i + 2]!, numbers[i + 3]!]);
    }
  }
  let rects = mergedRects(found);
  // Each rectangle is a pass over the parts it meets: past a few, one pass over the rectangle holding them all costs less.
  if (rects.length > MAX_PASSES) rects = [rects.reduce(unite)];
  const gl = set.layer.context();
  gl.enable(gl.SCISSOR_TEST);
  try {
    gl.clearColor(0, 0, 0, 0);
    const pass = (rect: Rect) => {
      gl.scissor(...rect);
      gl.clear(gl.COLOR_BUFFER_BIT);
      for (const layer of layers) layer.set_window(...rect);
    };
    // The first pass ends the frame (with no rectangle it draws nothing); the others draw the kept parts again.
    pass(rects[0] ?? [0, 0, 0, 0]);
    let counts = endParts(set, uploadAtlas);
    for (const rect of rects.slice(1)) {
      pass(rect);
      counts = addCounts(counts, presentOver(set, set.view));
    }
    return counts;
  } finally {
    for (const layer of layers) layer.reset_window();
    gl.disable(gl.SCISSOR_TEST);
  }
}

/** Rectangles an update draws at most before it draws the one that holds them all. */
const MAX_PASSES = 8;

/** Buffer pixels [x, y, width, height], y up from the bottom row. */
export type Rect = [number, number, number, number];

const empty = (r: Rect) => !(r[2] > 0 && r[3] > 0);
const meet = (a: Rect, b: Rect) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

function unite(a: Rect, b: Rect): Rect {
  if (empty(b)) return a;
  if (empty(a)) return b;
  const x = Math.min(a[0], b[0]);
  const y = Math.min(a[1], b[1]);
  return [x, y, Math.max(a[0] + a[2], b[0] + b[2]) - x, Math.max(a[1] + a[3], b[1] + b[3]) - y];
}

/** The non-empty rectangles, those that meet replaced by the one holding them, until none meets another. */
export function mergedRects(rects: readonly Rect[]): Rect[] {
  const out = rects.filter((r) => !empty(r));
  for (let merged = true; merged; ) {
    merged = false;
    search: for (let i = 0; i < out.length; i++) {
      for (let j = i + 1; j < out.length; j++) {
        if (!meet(out[i]!, out[j]!)) continue;
        out[i] = unite(out[i]!, out[j]!);
        out.splice(j, 1);
        merged = true;
        break search;
      }
    }
  }
  return out;
}

/** Runs `step` with clears kept inside an empty scissor: the layers' own clear leaves the buffer as it is. */
function withoutClearing(gl: WebGL2RenderingContext, step: () => void): void {
  const scissor = typeof gl.enable === 'function' && typeof gl.scissor === 'function';
  if (scissor) {
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(0, 0, 0, 0);
  }
  try {
    step();
  } finally {
    if (scissor) gl.disable(gl.SCISSOR_TEST);
  }
}

/** What the batches hold goes to the current part; the frame's next additions go to part `index`, emptied first. */
export function enterPart(set: LayerSet, index: number, uploadAtlas: (text: WebGlTextLayer) => void): void {
  flushInto(set, uploadAtlas);
  set.layer.begin_part(index);
  set.fills?.begin_part(index);
  set.text?.begin_part(index);
}

/** The batches sent to the layers (the glyph layer takes glyphs only once it has the atlas they sample). */
function flushInto(set: LayerSet, uploadAtlas: (text: WebGlTextLayer) => void): void {
  set.triangles?.flush();
  set.lines.flush();
  if (set.text && set.glyphs && set.glyphs.glyphs > 0) {
    uploadAtlas(set.text);
    set.glyphs.flush();
  }
}

/**
 * A new frame drawn over what the buffer shows: the line layer's clear is
 * kept inside an empty scissor, so nothing is cleared.
 */
export function beginOver(set: LayerSet, view: View): void {
  withoutClearing(set.layer.context(), () => beginFrame(set, view));
}

/**
 * Ends the frame: what the batches hold goes to the layers, which draw it.
 * `uploadAtlas` runs first when the frame placed glyphs (the text layer
 * takes glyphs only once it has an atlas).
 */
export function endFrame(set: LayerSet, uploadAtlas: (text: WebGlTextLayer) => void): DrawCounts {
  if (set.entered) return endParts(set, uploadAtlas);
  const { view } = set;
  let fillDrawCalls = 0;
  const fills = set.fills && set.triangles && (set.fillsKept || !set.triangles.empty) ? set.fills : null;
  if (fills) {
    fills.begin_frame(view.scale, view.offsetX, view.offsetY);
    set.fillsKept = !set.triangles!.empty;
    set.triangles!.flush();
  }
  set.lines.flush();
  if (fills) fillDrawCalls = fills.end_frame();
  const drawCalls = set.layer.end_frame();
  let textDrawCalls = 0;
  if (set.text && set.glyphs && (set.textKept || set.glyphs.glyphs > 0)) {
    set.text.begin_frame(view.scale, view.offsetX, view.offsetY);
    set.textKept = set.glyphs.glyphs > 0;
    if (set.glyphs.glyphs > 0) uploadAtlas(set.text);
    set.glyphs.flush();
    textDrawCalls = set.text.end_frame();
  }
  return { drawCalls, fillDrawCalls, textDrawCalls };
}

/** The end of a frame of parts: the batches flushed, then fills, lines and glyphs of every part drawn. */
function endParts(set: LayerSet, uploadAtlas: (text: WebGlTextLayer) => void): DrawCounts {
  set.entered = false;
  flushInto(set, uploadAtlas);
  const fillDrawCalls = set.fills ? set.fills.end_frame() : 0;
  const drawCalls = set.layer.end_frame();
  const textDrawCalls = set.text ? set.text.end_frame() : 0;
  set.fillsKept = set.fills?.has_geometry() ?? false;
  set.textKept = set.text?.has_geometry() ?? false;
  return { drawCalls, fillDrawCalls, textDrawCalls };
}

/** The set's kept geometry drawn again with `view`, after one clear. */
export function presentSet(set: LayerSet, view: View): DrawCounts {
  const { layer } = set;
  const fills = set.fills?.has_geometry() ? set.fills : null;
  const text = set.text?.has_geometry() ? set.text : null;
  layer.set_view(view.scale, view.offsetX, view.offsetY);
  let fillDrawCalls = 0;
  let drawCalls: number;
  if (fills || !layer.has_geometry()) {
    const gl = layer.context();
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (fills) {
      fills.set_view(view.scale, view.offsetX, view.offsetY);
      fillDrawCalls = fills.present();
    }
    drawCalls = layer.has_geometry() ? layer.present_without_clear() : 0;
  } else {
    drawCalls = layer.present();
  }
  let textDrawCalls = 0;
  if (text) {
    text.set_view(view.scale, view.offsetX, view.offsetY);
    textDrawCalls = text.present();
  }
  return { drawCalls, fillDrawCalls, textDrawCalls };
}

/** The set's kept geometry drawn again with `view` over what the buffer shows. */
export function presentOver(set: LayerSet, view: View): DrawCounts {
  const counts: DrawCounts = { drawCalls: 0, fillDrawCalls: 0, textDrawCalls: 0 };
  if (set.fills?.has_geometry()) {
    set.fills.set_view(view.scale, view.offsetX, view.offsetY);
    counts.fillDrawCalls = set.fills.present();
  }
  if (set.layer.has_geometry()) {
    set.layer.set_view(view.scale, view.offsetX, view.offsetY);
    counts.drawCalls = set.layer.present_without_clear();
  }
  if (set.text?.has_geometry()) {
    set.text.set_view(view.scale, view.offsetX, view.offsetY);
    counts.textDrawCalls = set.text.present();
  }
  return counts;
}

export const addCounts = (a: DrawCounts, b: DrawCounts): DrawCounts => ({
  drawCalls: a.drawCalls + b.drawCalls,
  fillDrawCalls: a.fillDrawCalls + b.fillDrawCalls,
  textDrawCalls: a.textDrawCalls + b.textDrawCalls,
});

function quiet(step: () => void): void {
  try {
    step();
  } catch {
    // freeing a layer of a lost context may throw; nothing is left to do
  }
}

export function freeSet(set: LayerSet): void {
  for (const layer of [set.text, set.fills, set.layer]) {
    if (!layer) continue;
    quiet(() => layer.free_resources());
    quiet(() => layer.delete());
  }
}
