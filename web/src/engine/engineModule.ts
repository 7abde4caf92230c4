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
}

export type EngineModuleFactory = (options?: Record<string, unknown>) => Promise<EngineModule>;

// The engine's GPU layers, drawn by the WebGL back-end. The entity layer
// creates the "webgl2" context on its canvas; the fill and text layers draw
// on that context. Constructors throw an Error when WebGL fails them.
export interface WebGlEntityLayer {
  context(): WebGL2RenderingContext;
  resize(width: Num, height: Num): void;
  set_view(scale: Num, offsetX: Num, offsetY: Num): void;
  begin_frame(scale: Num, offsetX: Num, offsetY: Num, r: Num, g: Num, b: Num): void;
  add_segment(x1: Num, y1: Num, x2: Num, y2: Num, r: Num, g: Num, b: Num, dash: Num, gap: Num, width: Num, dist: Num): void;
  add_join(x: Num, y: Num, inDx: Num, inDy: Num, outDx: Num, outDy: Num, r: Num, g: Num, b: Num, dash: Num, gap: Num, width: Num, dist: Num, miter: boolean): void;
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

export interface WebGlFillLayer {
  resize(width: Num, height: Num): void;
  set_view(scale: Num, offsetX: Num, offsetY: Num): void;
  begin_frame(scale: Num, offsetX: Num, offsetY: Num): void;
  add_triangle(x1: Num, y1: Num, x2: Num, y2: Num, x3: Num, y3: Num, r: Num, g: Num, b: Num, a: Num): void;
  end_frame(): number;
  present(): number;
  has_geometry(): boolean;
  triangle_count(): number;
  draw_call_count(): number;
  is_context_lost(): boolean;
  free_resources(): void;
  delete(): void;
}

export interface WebGlTextLayer {
  resize(width: Num, height: Num): void;
  set_view(scale: Num, offsetX: Num, offsetY: Num): void;
  begin_frame(scale: Num, offsetX: Num, offsetY: Num): void;
  upload_atlas(bytes: Uint8Array, width: Num, height: Num): void;
  add_glyph(x0: Num, y0: Num, x1: Num, y1: Num, u0: Num, v0: Num, u1: Num, v1: Num, r: Num, g: Num, b: Num, a: Num, sdfScale: Num): void;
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
  resize(width: Num, height: Num): void;
  zoom(factor: Num): void;
  zoom_at(factor: Num, sx: Num, sy: Num): void;
  pan(dx: Num, dy: Num): void;
  rotate_view(radians: Num): void;
  screen_to_world_x(sx: Num, sy: Num): number;
  screen_to_world_y(sx: Num, sy: Num): number;
  world_to_screen_x(x: Num, y: Num): number;
  world_to_screen_y(x: Num, y: Num): number;
  draw_test_scene(): void;
  draw_call_count(): number;
  total_vertex_count(): number;
  reset_stats(): void;
  delete(): void;
}

export interface WebGlLayerExports {
  WebGlEntityLayer: new (canvas: HTMLCanvasElement) => WebGlEntityLayer;
  WebGlFillLayer: new (gl: WebGL2RenderingContext, width: Num, height: Num) => WebGlFillLayer;
  WebGlTextLayer: new (gl: WebGL2RenderingContext, width: Num, height: Num) => WebGlTextLayer;
  WebGlRenderer: new (canvas: HTMLCanvasElement) => WebGlRenderer;
  /** JSON array of the record kinds the GPU layers leave to the 2D renderer. */
  unsupported_types(): Json;
}
