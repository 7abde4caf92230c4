// The shape of the engine module as the page and its tests see it, made from
// the one list of engine operations (operations.ts).
//
// `CadEngineCore` is what every engine build answers. `CadEngineOperations`
// are the further operations the engine bridge wraps; an engine build may
// lack any of them, and the bridge then answers that wrapper's fixed fallback.
import type { CoreOperationName, OperationFn, OperationName } from './operations';

export type { OperationName } from './operations';

export type CadEngineCore = { [N in CoreOperationName]: OperationFn<N> } & {
  /** Frees the engine object (embind's own method, not an engine operation). */
  delete(): void;
};

export type CadEngineOperations = { [N in Exclude<OperationName, CoreOperationName>]: OperationFn<N> };

export type CadEngine = CadEngineCore & Partial<CadEngineOperations>;

export interface EngineModule {
  CadEngine: new () => CadEngine;
  /** The stand-alone command-line parser; the page creates none (it keeps its own command line). */
  WasmCommandParser?: new () => WasmCommandParser;
  /** Pointer and key events as JSON text, checked and handed to page handlers; the page creates none. */
  WasmEventBridge?: new () => WasmEventBridge;
}

/** A mouse event as its handler receives it: only the keys of its type. */
export type WasmMouseEvent =
  | { type: 'click' | 'down' | 'up'; x: number; y: number; button: number }
  | { type: 'move'; x: number; y: number }
  | { type: 'wheel'; x: number; y: number; delta_y: number };

/** A key event as its handler receives it. */
export interface WasmKeyEvent {
  type: 'down' | 'up';
  key: string;
  code: string;
  ctrl: boolean;
  shift: boolean;
  alt: boolean;
}

/**
 * Each handle* call reads JSON text and calls the handler of its kind with one new object;
 * a text that does not fit throws an Error ("Failed to parse mouse event: ", "Failed to parse
 * key event: ", "Failed to parse batch: "), and what a handler throws reaches the caller.
 * Replacing a handler from inside a handler throws the engine's re-entrancy Error.
 */
export interface WasmEventBridge {
  setMouseHandler(handler: (event: WasmMouseEvent) => void): void;
  setKeyHandler(handler: (event: WasmKeyEvent) => void): void;
  handleMouseEvent(json: string): void;
  handleKeyEvent(json: string): void;
  /** {"mouse": [texts], "keyboard": [texts]}: the mouse texts first, up to the first failure. */
  handleBatchEvents(json: string): void;
  delete(): void;
}

/** A parsed command-line argument: exactly one key. */
export type ParsedArg =
  | { Number: number }
  | { String: string }
  | { Point: { x: number; y: number } }
  | { Bool: boolean }
  | { Selection: string[] };

export interface ParsedLine {
  kind: 'repeat_last' | 'cancel' | 'empty' | 'transparent' | 'point' | 'number' | 'relative' | 'polar' | 'option_keyword' | 'command';
  command: { name: string; args: ParsedArg[]; category: string | null } | null;
  point: { x: number; y: number } | null;
  number: number | null;
}

export interface WasmCommandParser {
  parse(text: string): ParsedLine;
  get_completions(prefix: string): { name: string; aliases: string[]; description: string; category: string; score: number }[];
  get_common_completion_prefix(prefix: string): string | undefined;
  set_prompt(message: string, expected: string, step: number, totalSteps: number): void;
  set_prompt_with_options(message: string, expected: string, step: number, totalSteps: number, options: string[]): void;
  get_current_prompt(): { message: string; expected: string; step: number; total_steps: number; options: string[] } | null;
  clear_prompt(): void;
  has_active_prompt(): boolean;
  add_history(text: string): void;
  get_history(): string[];
  get_history_entry(index: number): string | undefined;
  delete(): void;
}

export type EngineModuleFactory = (options?: Record<string, unknown>) => Promise<EngineModule>;

/**
 * What every GPU layer says of where its parts lie: a pass draws only the
 * parts meeting its window, and a frame of parts built again tells the
 * pixels they changed. Rectangles are buffer pixels in GL window
 * coordinates (y up from the bottom row), as a scissor takes them.
 */
export interface LayerWindows {
  /** The next passes draw only the parts meeting this rectangle (an empty one: none). */
  set_window(x: number, y: number, width: number, height: number): void;
  /** The next passes draw every part. */
  reset_window(): void;
  /**
   * What the parts built again since `begin_update` covered and cover, as
   * rectangles (x, y, width, height of each, one after another); the whole
   * buffer after `begin_frame`.
   */
  changed_rects(): number[];
}

// The engine's GPU layers, drawn by the WebGL back-end. The entity layer
// creates the "webgl2" context on its canvas; the fill and text layers draw
// on that context. Constructors throw an Error when WebGL fails them.
export interface WebGlEntityLayer extends LayerWindows {
  context(): WebGL2RenderingContext;
  resize(width: number, height: number): void;
  set_view(scale: number, offsetX: number, offsetY: number): void;
  begin_frame(scale: number, offsetX: number, offsetY: number, r: number, g: number, b: number): void;
  /** Enters a frame keeping the parts, view and origin of the last (after the same clear). */
  begin_update(): void;
  /** Empties part `index` and sends the frame's next additions to it; parts are drawn in the order of their numbers. */
  begin_part(index: number): void;
  add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number): void;
  /** Segments of one style at once: x1, y1, x2, y2, dist for each. */
  add_segments(segments: Float64Array, r: number, g: number, b: number, dash: number, gap: number, width: number): void;
  add_join(x: number, y: number, inDx: number, inDy: number, outDx: number, outDy: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number, miter: boolean): void;
  end_frame(): number;
  present(): number;
  /** Draws the kept segments over what the canvas shows (fills drawn first stay visible). */
  present_without_clear(): number;
  has_geometry(): boolean;
  bucket_count(): number;
  vertex_count(): number;
  draw_call_count(): number;
  is_context_lost(): boolean;
  free_resources(): void;
  delete(): void;
}

export interface WebGlFillLayer extends LayerWindows {
  resize(width: number, height: number): void;
  set_view(scale: number, offsetX: number, offsetY: number): void;
  begin_frame(scale: number, offsetX: number, offsetY: number): void;
  begin_update(): void;
  begin_part(index: number): void;
  add_triangle(x1: number, y1: number, x2: number, y2: number, x3: number, y3: number, r: number, g: number, b: number, a: number): void;
  /** Triangles of one colour at once: x1, y1, x2, y2, x3, y3 for each. */
  add_triangles(triangles: Float64Array, r: number, g: number, b: number, a: number): void;
  end_frame(): number;
  present(): number;
  has_geometry(): boolean;
  triangle_count(): number;
  draw_call_count(): number;
  is_context_lost(): boolean;
  free_resources(): void;
  delete(): void;
}

export interface WebGlTextLayer extends LayerWindows {
  resize(width: number, height: number): void;
  set_view(scale: number, offsetX: number, offsetY: number): void;
  begin_frame(scale: number, offsetX: number, offsetY: number): void;
  begin_update(): void;
  begin_part(index: number): void;
  upload_atlas(bytes: Uint8Array, width: number, height: number): void;
  add_glyph(x0: number, y0: number, x1: number, y1: number, u0: number, v0: number, u1: number, v1: number, r: number, g: number, b: number, a: number, sdfScale: number): void;
  /** Replaces `rows` rows of the atlas from `firstRow` down (the atlas keeps its size). */
  update_atlas_rows(bytes: Uint8Array, firstRow: number, rows: number): void;
  /** Glyphs at once, 17 numbers each: four corners, the texel rectangle, colour, sdfScale. */
  add_glyph_quads(numbers: Float64Array): void;
  end_frame(): number;
  present(): number;
  has_geometry(): boolean;
  glyph_count(): number;
  vertex_count(): number;
  draw_call_count(): number;
  is_context_lost(): boolean;
  free_resources(): void;
  delete(): void;
}

/** A stand-alone test renderer; the page does not use it. */
export interface WebGlRenderer {
  resize(width: number, height: number): void;
  zoom(factor: number): void;
  zoom_at(factor: number, sx: number, sy: number): void;
  pan(dx: number, dy: number): void;
  rotate_view(radians: number): void;
  screen_to_world_x(sx: number, sy: number): number;
  screen_to_world_y(sx: number, sy: number): number;
  world_to_screen_x(x: number, y: number): number;
  world_to_screen_y(x: number, y: number): number;
  draw_test_scene(): void;
  draw_call_count(): number;
  total_vertex_count(): number;
  reset_stats(): void;
  delete(): void;
}

export interface WebGlLayerExports {
  WebGlEntityLayer: new (canvas: HTMLCanvasElement) => WebGlEntityLayer;
  WebGlFillLayer: new (gl: WebGL2RenderingContext, width: number, height: number) => WebGlFillLayer;
  WebGlTextLayer: new (gl: WebGL2RenderingContext, width: number, height: number) => WebGlTextLayer;
  WebGlRenderer: new (canvas: HTMLCanvasElement) => WebGlRenderer;
  /** JSON array of the record kinds the GPU layers leave to the 2D renderer. */
  unsupported_types(): string;
}
