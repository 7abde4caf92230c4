// The page's one wrapper around the engine object. Every other part of the
// page reaches the engine through it. Each wrapper parses the engine's answer
// with a fixed fallback, so an answer that does not parse, or an operation the
// engine build does not have, never throws into the page.
import { DisplayListCache, type CachedList } from '../display/displayCache';
import type { DisplayRecord } from '../display/displayRecord';
import type { DisplaySlots } from '../display/displaySlots';
import { gatherSettingsValues, type FrameState } from '../display/frameState';
import type { CadEngine, EngineModule } from '../engine/engineModule';
import type { EditingOperation, OperationAnswer, OperationArgs, OperationName } from '../engine/operations';
import { finiteNumber, isObject } from '../values/jsonValues';
import { arrayLength } from './arrayLength';
import { PageDimensions, type PageDimension } from './pageDimensions';
import { isNotSupported, PageLayouts, pageSetupFromEngine } from './pageLayouts';
import { PageXrefs } from './pageXrefs';
import { fresh, parseAnswer } from './parseAnswer';
import type { EngineResult, Layout, PageSetup, SpaceMode, Xref } from './types';
import { errorResult } from './types';

export type EngineModuleLoader = () => Promise<EngineModule>;

/** Several entities' records folded by the engine (`merged_entities_json`). */
export interface MergedRecords {
  count: number;
  record: Record<string, unknown>;
  types: [string, number][];
  varies: string[];
}

type Point = { x: number; y: number };
type Bound<N extends OperationName> = (...args: OperationArgs<N>) => OperationAnswer<N>;

/** An error the engine did not raise on purpose: a stack overflow, a trap, memory running out. */
function isEngineFailure(error: unknown): boolean {
  if (error instanceof RangeError) return true;
  if (typeof WebAssembly !== 'undefined' && error instanceof WebAssembly.RuntimeError) return true;
  return error instanceof Error && (error.name === 'InternalError' || /stack|memory access|unreachable/i.test(error.message));
}

const ENGINE_ONLY_VARS = new Set(['LTSCALE', 'PSLTSCALE', 'PICKFIRST', 'PICKADD', 'LWDISPLAY', 'LWDEFAULT']);

export class EngineBridge {
  engine: CadEngine | null = null;
  /** The module instance the engine came from; the GPU layers are taken from it. */
  module: EngineModule | null = null;
  initPromise: Promise<void> | null = null;
  /**
   * Told of an engine call that failed by something other than an error the
   * engine raises on purpose (a stack overflow, a trap): the page prints it.
   */
  onEngineFailure: ((operation: string, message: string) => void) | null = null;
  /** How many engine calls are running, the outermost first. */
  #callDepth = 0;
  readonly layouts = new PageLayouts();
  readonly dimensions = new PageDimensions();
  readonly xrefs = new PageXrefs();
  readonly display = new DisplayListCache({
    dataVersion: () => this.dataVersion(),
    delta: (since) => this.#json('display_list_delta', null as unknown, BigInt(since)),
    binaryDelta: (since) => this.#binaryDelta(since),
    binaryList: () => this.#binaryDisplayList(),
    // The engine frees the bytes it lent at its next call, whatever the call:
    // the cheapest one will do.
    readDone: () => {
      try {
        this.engine?.data_version();
      } catch {
        // an engine that cannot answer keeps them until its next call
      }
    },
    recordCount: () => this.#displayRecordCount(),
    jsonList: () => this.#json('display_list', [] as DisplayRecord[]),
  });

  constructor(private readonly loadModule: EngineModuleLoader) {}

  /** The cached display list and the data version it belongs to. */
  get displayCache(): CachedList | null {
    return this.display.cached;
  }

  // ---- calling convention -------------------------------------------------
  // Every call names an operation of the one operation list and passes the
  // arguments it lists, so a call the engine module cannot take does not compile.

  #requireEngine(): CadEngine {
    if (!this.engine) throw new Error('CAD engine not initialized');
    return this.engine;
  }

  /** The engine's operation bound to it, or null when this engine build lacks it. */
  #operation<N extends OperationName>(name: N): Bound<N> | null {
    const engine = this.#requireEngine() as unknown as Record<string, unknown>;
    const fn = engine[name];
    if (typeof fn !== 'function') return null;
    const bound = (fn as Bound<N>).bind(engine) as Bound<N>;
    return ((...args: OperationArgs<N>) => this.#call(name, bound, args)) as Bound<N>;
  }

  /**
   * Runs one engine call. A call that fails without unwinding the engine's
   * re-entry guard (a JavaScript error thrown through it) would leave every
   * later call refused as re-entrant: once the outermost call is over, no
   * engine call is running, so the guard is released and the drawing stays
   * usable. The error still reaches the caller.
   */
  #call<N extends OperationName>(name: N, fn: Bound<N>, args: OperationArgs<N>): OperationAnswer<N> {
    this.#callDepth += 1;
    try {
      return fn(...args);
    } catch (error) {
      if (this.#callDepth === 1 && isEngineFailure(error)) this.#recover(name, error);
      throw error;
    } finally {
      this.#callDepth -= 1;
    }
  }

  #recover(name: string, error: unknown): void {
    const release = (this.engine as unknown as Record<string, unknown> | null)?.release_after_failure;
    if (typeof release === 'function') {
      try {
        release.call(this.engine);
      } catch {
        // an engine that cannot even be released answers its next call as it can
      }
    }
    this.onEngineFailure?.(name, error instanceof Error ? error.message : String(error));
  }

  /** Whether the engine has an operation (false before initialisation). */
  has(name: OperationName): boolean {
    return this.engine !== null && this.#operation(name) !== null;
  }

  /** Calls an operation answering JSON; a missing operation, a thrown error or bad text give the fallback. */
  #json<N extends OperationName, T>(name: N, fallback: T, ...args: OperationArgs<N>): T {
    const fn = this.#operation(name);
    if (!fn) return fresh(fallback);
    let answer: unknown;
    try {
      answer = fn(...args);
    } catch {
      return fresh(fallback);
    }
    return parseAnswer(answer, fallback);
  }

  #result<N extends OperationName>(name: N, ...args: OperationArgs<N>): EngineResult {
    return this.#json<N, EngineResult>(name, errorResult(), ...args);
  }

  /** Passes a plain value through; a missing operation gives the fallback, the engine's own errors reach the caller. */
  #value<N extends OperationName>(name: N, fallback: OperationAnswer<N>, ...args: OperationArgs<N>): OperationAnswer<N> {
    const fn = this.#operation(name);
    return fn ? fn(...args) : fallback;
  }

  // ---- loading --------------------------------------------------------------

  initialize(): Promise<void> {
    if (this.engine) return Promise.resolve();
    if (!this.initPromise) {
      this.initPromise = this.loadModule().then((module) => {
        this.module = module;
        this.engine = new module.CadEngine();
        this.layouts.reset();
        this.#json('enter_model_space', null);
      });
    }
    return this.initPromise;
  }

  isReady(): boolean {
    return this.engine !== null;
  }

  // ---- model ----------------------------------------------------------------

  entityCount(): number {
    return this.#value('entity_count', 0);
  }
  getEntitiesByType(type: string): unknown[] {
    return this.#json('entities_by_type', [], type);
  }
  clear(): void {
    this.#requireEngine().clear();
    this.layouts.reset();
    this.dimensions.reset();
  }
  entityJson(id: string): Record<string, unknown> | null {
    return this.#json('entity_json', null as Record<string, unknown> | null, id);
  }
  setEntityProperty(id: string, key: string, value: string): EngineResult {
    return this.#result('set_entity_property', id, key, value);
  }
  /**
   * The entities as the clipboard keeps them: {status "ok", entities: the
   * interchange text exactly as the engine wrote it, count}. The engine
   * answers a bare array, which is handed on unparsed and only counted.
   */
  exportEntitiesJson(ids: readonly string[]): EngineResult {
    const fn = this.#operation('export_entities_json');
    if (!fn) return errorResult();
    let text: unknown;
    try {
      text = fn(JSON.stringify(ids));
    } catch (error) {
      return errorResult(error instanceof Error ? error.message : undefined);
    }
    const count = typeof text === 'string' ? arrayLength(text) : null;
    if (count === null) return errorResult();
    return { status: 'ok', entities: text as string, count };
  }
  importEntitiesJson(text: string, dx = 10, dy = 10): EngineResult {
    return this.#result('import_entities_json', text, dx, dy);
  }
  extents(): { minX: number; minY: number; maxX: number; maxY: number } | null {
    const answer = this.#json('extents_json', null as Record<string, unknown> | null);
    return answer && 'minX' in answer ? (answer as { minX: number; minY: number; maxX: number; maxY: number }) : null;
  }
  addLine(x1: number, y1: number, x2: number, y2: number): string {
    return this.#createdId(this.executeCommandString(`LINE ${x1} ${y1} ${x2} ${y2}`));
  }
  addCircle(cx: number, cy: number, r: number): string {
    return this.#createdId(this.executeCommandString(`CIRCLE ${cx} ${cy} ${r}`));
  }
  #createdId(answer: EngineResult): string {
    if (answer.status !== 'ok') return '';
    const id = answer.entityId ?? answer.entity_id;
    return typeof id === 'string' ? id : '';
  }

  // ---- display --------------------------------------------------------------

  dataVersion(): number {
    return Number(this.#requireEngine().data_version());
  }

  /** The display list for the current data version, from the cache, a delta or a whole fetch. */
  displayList(): DisplayRecord[] {
    return this.display.list();
  }

  /** The display list as the slots that deltas change in place, which the renderers' indexes follow. */
  displaySlots(): DisplaySlots {
    return this.display.slots();
  }

  /** How many records the display list holds; a list fetched for this alone is decoded only when drawn. */
  displayCount(): number {
    return this.display.count();
  }

  /** The whole list in CDB1 form (the fast writer when the engine has it), or null; the bytes hold until the engine is next called. */
  #binaryDisplayList(): Uint8Array | null {
    const fn = this.#operation('display_list_binary_fast') ?? this.#operation('display_list_binary');
    if (!fn) return null;
    try {
      return fn();
    } catch {
      return null;
    }
  }

  /** The delta since a version in CDD1 form, or null when the engine has none or it fails; the bytes hold until the engine is next called. */
  #binaryDelta(since: number): Uint8Array | null {
    const fn = this.#operation('display_list_delta_binary');
    if (!fn) return null;
    try {
      return fn(BigInt(since));
    } catch {
      return null;
    }
  }

  /** The engine's count of the whole list's records, or null when it has none or it fails. */
  #displayRecordCount(): number | null {
    const fn = this.#operation('display_record_count');
    if (!fn) return null;
    try {
      const count = fn();
      return Number.isInteger(count) && count >= 0 ? count : null;
    } catch {
      return null;
    }
  }

  invalidateDisplayCache(): void {
    if (this.engine) this.display.invalidate();
    else this.display.forget();
  }

  plotToSvg(): EngineResult {
    return this.#result('plot_to_svg');
  }

  // ---- command --------------------------------------------------------------

  beginCommand(name: string): EngineResult {
    return this.#result('begin_command', name);
  }
  pointerMove(x: number, y: number): Record<string, unknown> {
    return this.#json('pointer_move', { trackingLines: [], rubberBand: null }, x, y);
  }
  click(x: number, y: number, shift = false): EngineResult {
    return this.#result('click', x, y, shift);
  }
  enterText(text: string): EngineResult {
    return this.#json('enter_text', { status: 'ignored' } as EngineResult, text);
  }
  cancelCommand(): EngineResult {
    return this.#result('cancel_command');
  }
  rightClick(x: number, y: number): EngineResult {
    return this.#result('right_click', x, y);
  }
  commandState(): EngineResult {
    return this.#result('command_state');
  }
  repeatLastCommand(): EngineResult {
    return this.#json('repeat_last_command', { status: 'idle' } as EngineResult);
  }
  lastCommandName(): string {
    return this.#value('last_command_name', '');
  }
  executeCommandString(text: string): EngineResult {
    const fn = this.#operation('executeCommandString');
    if (!fn) return errorResult();
    let answer: unknown;
    try {
      answer = fn(text);
    } catch (error) {
      return errorResult(error instanceof Error ? error.message : String(error));
    }
    if (typeof answer !== 'string') return errorResult(String(answer));
    return parseAnswer(answer, errorResult());
  }
  runLisp(text: string): EngineResult {
    return this.#result('run_lisp', text);
  }

  // ---- undo -------------------------------------------------------------------

  undo(): EngineResult {
    return this.#result('undo');
  }
  redo(): EngineResult {
    return this.#result('redo');
  }
  canUndo(): boolean {
    return this.#value('can_undo', false);
  }
  canRedo(): boolean {
    return this.#value('can_redo', false);
  }

  // ---- selection and grips ----------------------------------------------------

  /**
   * The engine takes a crossing flag. The words "crossing" and "window" are
   * taken for it too: passed on as text, any non-empty word would have
   * reached the engine as true, and every window as a crossing one.
   */
  selectWindow(x1: number, y1: number, x2: number, y2: number, mode: boolean | 'crossing' | 'window'): string[] | null {
    const crossing = mode === true || mode === 'crossing';
    const answer = this.#json('select_window', null as unknown, x1, y1, x2, y2, crossing);
    if (Array.isArray(answer)) return answer.filter((id): id is string => typeof id === 'string');
    if (isObject(answer) && 'commandWindow' in answer) return null;
    return [];
  }
  clearSelection(): EngineResult {
    return this.#result('clear_selection');
  }
  selectByIds(ids: readonly string[]): unknown[] {
    return this.#json('select_by_ids', [], JSON.stringify(ids));
  }
  selectionIds(): string[] {
    return this.#json('selection_ids', [] as unknown[]).filter((id): id is string => typeof id === 'string');
  }
  /** What the running command has gathered to act on (nothing when no command runs). */
  commandSelectionIds(): string[] {
    return this.#json('command_selection_ids', [] as unknown[]).filter((id): id is string => typeof id === 'string');
  }
  gripsFor(id: string): unknown[] {
    return this.#json('grips_for', [], id);
  }
  /**
   * `grips_for` of every id in one call: five numbers a grip (x, y, index,
   * kind code, the id's place in `ids`); null when the engine build lacks it
   * or it fails, and the caller asks id by id.
   */
  gripsForIds(ids: readonly string[]): Float64Array | null {
    const fn = this.#operation('grips_for_ids');
    if (!fn) return null;
    try {
      const answer = fn(JSON.stringify(ids));
      return answer instanceof Float64Array && answer.length % 5 === 0 ? answer : null;
    } catch {
      return null;
    }
  }
  /** `entity_json` of every id naming an entity, in one call; null when the engine build lacks it. */
  entitiesJson(ids: readonly string[]): Record<string, unknown>[] | null {
    if (!this.has('entities_json')) return null;
    return this.#json('entities_json', [] as unknown[], JSON.stringify(ids)).filter(isObject);
  }
  /**
   * The records of the ids folded into one answer, without sending each:
   * how many name an entity, the first one's record, the count of each type
   * in the order the types first appear, and the first record's keys whose
   * values differ among them. Null when the engine build lacks it or answers
   * something else.
   */
  mergedEntitiesJson(ids: readonly string[]): MergedRecords | null {
    if (!this.has('merged_entities_json')) return null;
    const answer = this.#json('merged_entities_json', null as unknown, JSON.stringify(ids));
    if (!isObject(answer) || typeof answer.count !== 'number' || !isObject(answer.record)) return null;
    if (!Array.isArray(answer.types) || !Array.isArray(answer.varies)) return null;
    const types: [string, number][] = [];
    for (const entry of answer.types) if (isObject(entry) && typeof entry.type === 'string' && typeof entry.count === 'number') types.push([entry.type, entry.count]);
    return { count: answer.count, record: answer.record, types, varies: answer.varies.filter((key): key is string => typeof key === 'string') };
  }
  gripDrag(index: number, x: number, y: number): EngineResult {
    return this.#result('grip_drag', index, x, y);
  }
  gripSelect(index: number): EngineResult {
    return this.#result('grip_select', index);
  }
  gripCycleMode(): EngineResult {
    return this.#result('grip_cycle_mode');
  }
  gripSetMode(code: number): EngineResult {
    return this.#result('grip_set_mode', code);
  }
  gripEditDrag(x: number, y: number): EngineResult {
    return this.#result('grip_edit_drag', x, y);
  }

  // ---- view -------------------------------------------------------------------

  setCanvasSize(width: number, height: number): EngineResult {
    return this.#result('set_canvas_size', width, height);
  }
  setView(scale: number, offsetX: number, offsetY: number): EngineResult {
    return this.#result('set_view', scale, offsetX, offsetY);
  }
  view(): { scale: number; offsetX: number; offsetY: number; width?: number; height?: number } {
    return viewOf(this.#json('view_json', { scale: 1, offsetX: 0, offsetY: 0 } as Record<string, unknown>));
  }
  /**
   * What a frame reads before it draws (the view, the named variables, the
   * layers' lineweights) in one engine call; variables the page keeps its own
   * copy of are taken from the page, as getSysvarValue does. An engine
   * without the one-call answer is asked query by query.
   */
  frameState(names: readonly string[]): FrameState {
    const answer = this.#json('frame_settings', null as Record<string, unknown> | null, JSON.stringify(names));
    if (!answer || !isObject(answer.view) || !isObject(answer.sysvars) || !isObject(answer.layerLineweights)) {
      return { view: this.view(), ...gatherSettingsValues(this, names) };
    }
    const sysvars: Record<string, unknown> = {};
    for (const name of names) {
      const page = this.#pageSysvar(name);
      sysvars[name] = page.found ? page.value : (answer.sysvars[name] ?? null);
    }
    const layerLineweights: Record<string, number> = {};
    for (const [name, mm] of Object.entries(answer.layerLineweights)) {
      const lw = finiteNumber(mm);
      if (lw !== null) layerLineweights[name] = lw;
    }
    return { view: viewOf(answer.view), sysvars, layerLineweights };
  }
  zoomAt(factor: number, sx: number, sy: number): EngineResult {
    return this.#result('zoom_at', factor, sx, sy);
  }
  pan(dx: number, dy: number): EngineResult {
    return this.#result('pan', dx, dy);
  }
  zoomExtents(): EngineResult {
    return this.#result('zoom_extents');
  }
  zoomPrevious(): EngineResult {
    return this.#result('zoom_previous');
  }
  zoomWindow(x1: number, y1: number, x2: number, y2: number): EngineResult {
    return this.#result('zoom_window', x1, y1, x2, y2);
  }
  zoomCenter(x: number, y: number, factor?: number): EngineResult {
    return this.#result('zoom_center', x, y, factor ?? null);
  }
  zoomScale(factor: number, relative = true): EngineResult {
    return this.#result('zoom_scale', factor, relative);
  }
  worldToScreen(x: number, y: number): Point {
    return this.#point(this.#json('world_to_screen', {} as Record<string, unknown>, x, y));
  }
  screenToWorld(x: number, y: number): Point {
    return this.#point(this.#json('screen_to_world', {} as Record<string, unknown>, x, y));
  }
  #point(answer: Record<string, unknown>): Point {
    return { x: finiteNumber(answer.x) ?? 0, y: finiteNumber(answer.y) ?? 0 };
  }
  orbit3d(dAz: number, dEl: number): EngineResult {
    return this.#result('orbit3d', dAz, dEl);
  }
  pan3d(dx: number, dy: number): EngineResult {
    return this.#result('pan3d', dx, dy);
  }
  zoom3d(factor: number): EngineResult {
    return this.#result('zoom3d', factor);
  }
  resetCamera3d(): EngineResult {
    return this.#result('reset_camera3d');
  }
  setVisualStyle(name: string): EngineResult {
    return this.#result('set_visual_style', name);
  }
  visualStyle(): string {
    return this.#value('visual_style', '');
  }
  cameraJson(): Record<string, unknown> {
    return this.#json('camera_json', {});
  }

  // ---- snaps --------------------------------------------------------------------

  querySnap(x: number, y: number): Record<string, unknown> {
    return this.#json('query_snap', { found: false, x, y }, x, y);
  }
  querySnapCandidates(x: number, y: number): Record<string, unknown> {
    return this.#json('query_snap_candidates', { candidates: [], count: 0 }, x, y);
  }
  setOsmode(bits: number): void {
    this.#requireEngine().set_osmode(BigInt(Math.trunc(bits)));
  }
  trackingJson(): Record<string, unknown> {
    return this.#json('tracking_json', { trackingLines: [], rubberBand: null });
  }

  // ---- editing --------------------------------------------------------------------

  modifyErase(ids: readonly string[]): EngineResult {
    return this.#result('modify_erase', JSON.stringify(ids));
  }
  /** The other editing operations, by their name after "modify_" ("move", "array_rect", ...), with the arguments the operation list gives them. */
  modify<N extends EditingOperation>(name: N, ...args: OperationArgs<Extract<`modify_${N}`, OperationName>>): EngineResult {
    return this.#result(`modify_${name}` as Extract<`modify_${N}`, OperationName>, ...args);
  }

  // ---- dimensions -----------------------------------------------------------------

  dimLinear(x1: number, y1: number, x2: number, y2: number, ox: number, oy: number): EngineResult {
    return this.#pageDimension('Linear', this.#result('dim_linear', x1, y1, x2, y2, ox, oy), x1, y1, x2, y2, ox, oy);
  }
  dimAligned(x1: number, y1: number, x2: number, y2: number, ox: number, oy: number): EngineResult {
    return this.#pageDimension('Aligned', this.#result('dim_aligned', x1, y1, x2, y2, ox, oy), x1, y1, x2, y2, ox, oy);
  }
  #pageDimension(kind: 'Linear' | 'Aligned', answer: EngineResult, ...c: number[]): EngineResult {
    const [x1 = 0, y1 = 0, x2 = 0, y2 = 0, ox = 0, oy = 0] = c;
    const record = this.dimensions.add(kind, { x: x1, y: y1 }, { x: x2, y: y2 }, { x: ox, y: oy });
    return { ...answer, entityId: record.id };
  }
  dimRadius(cx: number, cy: number, r: number): EngineResult {
    return this.#result('dim_radius', cx, cy, r);
  }
  dimDiameter(cx: number, cy: number, r: number): EngineResult {
    return this.#result('dim_diameter', cx, cy, r);
  }
  /** An angle at the centre (cx, cy) between the directions to two points, its arc at the given radius. */
  dimAngular(cx: number, cy: number, x1: number, y1: number, x2: number, y2: number, radius: number): EngineResult {
    return this.#result('dim_angular', cx, cy, x1, y1, x2, y2, radius);
  }
  regenDimensions(): EngineResult {
    return this.#result('regen_dimensions');
  }
  getFrontendDimensions(): PageDimension[] {
    return [...this.dimensions.records.values()];
  }
  getFrontendDimension(id: string): PageDimension | null {
    return this.dimensions.records.get(id) ?? null;
  }
  updateFrontendDimension(id: string, fields: Record<string, unknown>): boolean {
    return this.dimensions.update(id, fields);
  }
  updateEntity(id: string, fields: Record<string, unknown>): boolean {
    return this.dimensions.update(id, fields);
  }

  // ---- layers -----------------------------------------------------------------------

  layers(): Record<string, unknown>[] {
    return this.#json('layers_json', [] as unknown[]).filter(isObject);
  }
  addLayer(name: string): EngineResult {
    return this.#result('create_layer', name);
  }
  deleteLayer(name: string): EngineResult {
    return this.#result('delete_layer', name);
  }
  renameLayer(oldName: string, newName: string): EngineResult {
    return this.#result('rename_layer', oldName, newName);
  }
  setCurrentLayer(name: string): EngineResult {
    return this.#result('set_current_layer', name);
  }
  setLayerProperty(name: string, key: string, value: string): EngineResult {
    return this.#result('set_layer_property', name, key, value);
  }
  layerCount(): number {
    return this.#value('layer_count', 0);
  }

  // ---- system variables ----------------------------------------------------------------

  getSysvar(name: string): string {
    return this.#value('get_sysvar', '', name);
  }
  getSysvarValue(name: string): unknown {
    const page = this.#pageSysvar(name);
    if (page.found) return page.value;
    const answer = this.#json('get_sysvar', {} as Record<string, unknown>, name);
    return answer.status === 'ok' && 'value' in answer ? answer.value : null;
  }
  /** A variable the page answers itself: TILEMODE from its space mode, the dimension variables it mirrors. */
  #pageSysvar(name: string): { found: boolean; value: unknown } {
    const upper = name.toUpperCase();
    if (upper === 'TILEMODE') return { found: true, value: this.layouts.spaceMode === 'mspace' ? 1 : 0 };
    if (ENGINE_ONLY_VARS.has(upper)) return { found: false, value: undefined };
    return this.dimensions.lookup(name);
  }
  getSysvarNumber(name: string): number | null {
    const value = this.getSysvarValue(name);
    if (typeof value === 'number') return value;
    return typeof value === 'string' && value !== '' ? finiteNumber(value) : null;
  }
  getSysvarString(name: string): string | null {
    const value = this.getSysvarValue(name);
    return value === null || value === undefined ? null : String(value);
  }
  setSysvar(name: string, value: unknown): EngineResult {
    const upper = name.toUpperCase();
    if (upper === 'TILEMODE') {
      this.layouts.spaceMode = Number(String(value).trim()) === 1 ? 'mspace' : 'pspace';
    }
    this.dimensions.mirror(upper, value);
    return this.#result('set_sysvar', name, String(value));
  }
  sysvarNames(): string[] {
    return this.#json('sysvar_names', [] as unknown[]).filter((n): n is string => typeof n === 'string');
  }

  // ---- aliases and multiline styles ---------------------------------------------------

  aliasList(): unknown[] {
    const answer = this.#json('alias_list', {} as Record<string, unknown>);
    return Array.isArray(answer.aliases) ? answer.aliases : [];
  }
  /** The engine's command table: every registered command with its aliases as they stand now. */
  commandTable(): unknown[] {
    const answer = this.#json('command_table', {} as Record<string, unknown>);
    return Array.isArray(answer.commands) ? answer.commands : [];
  }
  aliasAdd(alias: string, command: string): EngineResult {
    return this.#result('alias_add', alias, command);
  }
  aliasRemove(alias: string): EngineResult {
    return this.#result('alias_remove', alias);
  }
  aliasExportPgp(): string {
    return this.#value('alias_export_pgp', '');
  }
  aliasImportPgp(text: string): EngineResult {
    const fallback: EngineResult = { status: 'error', imported: 0, skipped: 0, message: 'parse failed' };
    return this.#json('alias_import_pgp', fallback, text);
  }
  mlstyleList(): Record<string, unknown> {
    return this.#json('mlstyle_list', { styles: [], current: 'Standard' });
  }
  mlstyleSet(name: string, description: string, elements: unknown, flags = 0): EngineResult {
    return this.#result('mlstyle_set', name, description, JSON.stringify(elements), flags);
  }
  mlstyleRemove(name: string): EngineResult {
    return this.#result('mlstyle_remove', name);
  }
  mlstyleSetCurrent(name: string): EngineResult {
    return this.#result('mlstyle_set_current', name);
  }

  // ---- blocks ---------------------------------------------------------------------------

  wblockToDxfString(ids: readonly string[]): string {
    return this.#value('wblock_to_dxf_string', '', JSON.stringify(ids));
  }
  wblockBlockToDxfString(name: string): string {
    return this.#value('wblock_block_to_dxf_string', '', name);
  }
  registerBlockDefinition(name: string, entities: unknown): EngineResult {
    return this.#result('register_block_definition', name, typeof entities === 'string' ? entities : JSON.stringify(entities));
  }

  /** Attribute definitions ({tag, prompt, default}) into the block (model space for "*Model_Space"), one undo step. */
  defineAttributes(block: string, definitions: readonly { tag: string; prompt: string; default: string }[]): EngineResult {
    return this.#result('define_attributes', block, JSON.stringify(definitions));
  }

  // ---- files ----------------------------------------------------------------------------

  loadDxf(text: string): EngineResult {
    const answer = this.#result('load_dxf', text);
    this.dimensions.reset();
    if (answer.status === 'ok') {
      try {
        this.#followLoadedLayouts();
      } catch {
        // the drawing loaded; its page-side layouts are a convenience
      }
    }
    return answer;
  }
  /**
   * The engine read the drawing's layouts, their page setups and TILEMODE
   * from the file: the page's copy starts again from what the engine holds.
   */
  #followLoadedLayouts(): void {
    if (!this.layouts.useFallback) {
      const listed = this.#json('layout_list', errorResult());
      if (listed.status === 'ok' && Array.isArray(listed.layouts)) {
        const currentId = finiteNumber(listed.current_id) ?? 0;
        this.layouts.adopt(listed.layouts.filter(isObject), currentId);
        for (const layout of this.layouts.sorted()) {
          const setup = layout.is_model ? null : this.#enginePageSetup(layout.id);
          if (!setup) continue;
          this.layouts.setPageSetup(layout.id, setup);
          this.layouts.rememberByName(layout.name, setup);
        }
        this.#json('layout_set_current', null, BigInt(currentId));
      }
    }
    // A drawing saved in paper space opens in model space, as it always has here.
    const tileMode = finiteNumber(this.#json('get_sysvar', {} as Record<string, unknown>, 'TILEMODE').value);
    this.setTileMode(tileMode !== null && Number.isInteger(tileMode) && tileMode !== 0 ? tileMode : 1);
  }
  /** The page setup the engine holds for a layout: the engine answers it for the current layout only. */
  #enginePageSetup(id: number): PageSetup | null {
    if (this.#json('layout_set_current', errorResult(), BigInt(id)).status !== 'ok') return null;
    const current = this.#json('get_current_layout', errorResult());
    return current.status === 'ok' ? pageSetupFromEngine(current.page_setup) : null;
  }
  loadDwgBytes(bytes: Uint8Array, flag = false): EngineResult {
    const answer = this.#result('load_dwg_bytes', bytes, flag);
    this.dimensions.reset();
    return answer;
  }
  /**
   * The TextDecoder label for a DXF file whose bytes are not UTF-8, from the
   * start of the file: the code page its header names ("windows-1252" when
   * it names none, or without an engine that tells).
   */
  dxfTextEncoding(head: string): string {
    return this.#value('dxf_text_encoding', 'windows-1252', head);
  }
  saveDxfToString(): string {
    const fn = this.#operation('save_dxf_to_string');
    if (!fn) throw new Error('save_dxf_to_string not supported by this engine');
    return String(fn());
  }
  filename(): string {
    return this.#requireEngine().filename() ?? '';
  }
  /** Sets the drawing in hand aside under a key, with its undo history; the engine then holds an empty drawing. */
  parkDocument(key: string): EngineResult {
    return this.#result('park_document', key);
  }
  /** Puts the drawing parked under a key back; status "empty" when none is. */
  resumeDocument(key: string): EngineResult {
    return this.#result('resume_document', key);
  }
  dropParkedDocument(key: string): EngineResult {
    return this.#result('drop_parked_document', key);
  }
  setFilename(name: string): void {
    this.#requireEngine().set_filename(name);
  }
  isModified(): boolean {
    return this.#requireEngine().is_modified();
  }

  // ---- external references ----------------------------------------------------------------

  xrefCommand(op: string, argsJson: string): EngineResult {
    const fn = this.#operation('xref_command');
    let answer: EngineResult | null = null;
    if (fn) {
      try {
        answer = parseAnswer(fn(op, argsJson), errorResult());
      } catch {
        answer = null;
      }
    }
    if (!answer || (answer.status === 'error' && /not implemented/i.test(answer.message ?? ''))) {
      return this.xrefs.command(op, argsJson);
    }
    let args: Record<string, unknown> = {};
    try {
      const parsed: unknown = JSON.parse(argsJson);
      if (isObject(parsed)) args = parsed;
    } catch {
      // the engine answered; nothing to record
    }
    this.xrefs.record(op, args, answer);
    return answer;
  }
  listXrefs(): Xref[] {
    const answer = this.xrefCommand('list', '{}');
    const listed = Array.isArray(answer.xrefs) ? (answer.xrefs.filter(isObject) as unknown as Xref[]) : [];
    const names = new Set(listed.map((x) => x.name));
    return [...listed, ...[...this.xrefs.xrefs.values()].filter((x) => !names.has(x.name))];
  }

  // ---- layouts ------------------------------------------------------------------------------

  /** Runs the engine's layout operation, or the page's when the engine cannot. */
  #tryLayout(engineCall: (() => EngineResult) | null, pageCall: () => EngineResult): EngineResult {
    if (this.layouts.useFallback || !engineCall) {
      if (!engineCall) this.layouts.useFallback = true;
      return pageCall();
    }
    let answer: EngineResult;
    try {
      answer = engineCall();
    } catch {
      this.layouts.useFallback = true;
      return pageCall();
    }
    if (isNotSupported(answer)) {
      this.layouts.useFallback = true;
      return pageCall();
    }
    return answer.status === 'error' ? pageCall() : answer;
  }

  /** An engine layout call that throws when the operation is missing, so the fallback takes over. */
  #layoutCall<N extends OperationName>(name: N, ...args: OperationArgs<N>): (() => EngineResult) | null {
    const fn = this.#operation(name);
    if (!fn) return null;
    return () => parseAnswer(fn(...args), errorResult());
  }

  layoutList(): EngineResult {
    const answer = this.#tryLayout(this.#layoutCall('layout_list'), () => this.layouts.list());
    return answer.status === 'ok' && !this.layouts.useFallback ? this.layouts.mergeInto(answer) : answer;
  }
  layoutCreate(name: string): EngineResult {
    const answer = this.#tryLayout(this.#layoutCall('layout_create', name), () => this.layouts.create(name));
    const id = finiteNumber(answer.id);
    if (answer.status === 'ok' && id !== null) this.layouts.recordCreated(id, name);
    return answer;
  }
  layoutRemove(id: number): EngineResult {
    if (!this.layouts.layouts.has(id)) {
      const call = this.#layoutCall('layout_remove', BigInt(id));
      return call && !this.layouts.useFallback ? call() : { status: 'error', message: `Layout ${id} not found` };
    }
    if (this.layouts.layouts.get(id)?.is_model || id === 0) {
      return { status: 'error', message: 'Cannot remove Model layout' };
    }
    if (this.#engineLacksLayout(id)) return this.layouts.remove(id);
    // A failed removal is reported as the failure it is, and the page keeps the layout.
    const call = this.#layoutCall('layout_remove', BigInt(id));
    let answer: EngineResult = { status: 'ok' };
    if (!call) this.layouts.useFallback = true;
    if (call && !this.layouts.useFallback) {
      try {
        answer = call();
      } catch {
        answer = errorResult('not supported');
      }
      if (isNotSupported(answer)) {
        this.layouts.useFallback = true;
        answer = { status: 'ok' };
      }
    }
    if (answer.status === 'error') return answer;
    this.layouts.remove(id);
    return answer;
  }
  /** True when the engine lists its layouts and this one is not among them: the page made it alone. */
  #engineLacksLayout(id: number): boolean {
    if (this.layouts.useFallback) return false;
    const listed = this.#json('layout_list', errorResult());
    if (listed.status !== 'ok' || !Array.isArray(listed.layouts)) return false;
    return !listed.layouts.some((layout) => isObject(layout) && finiteNumber(layout.id) === id);
  }
  layoutRename(id: number, name: string): EngineResult {
    const answer = this.#tryLayout(this.#layoutCall('layout_rename', BigInt(id), name), () => this.layouts.rename(id, name));
    const own = this.layouts.layouts.get(id);
    if (answer.status === 'ok' && own && !own.is_model) own.name = name;
    return answer;
  }
  layoutSetCurrent(id: number): EngineResult {
    const answer = this.#tryLayout(this.#layoutCall('layout_set_current', BigInt(id)), () => ({ status: 'ok' }));
    this.layouts.setCurrent(id);
    return answer;
  }
  getCurrentLayout(): EngineResult {
    return this.#tryLayout(this.#layoutCall('get_current_layout'), () => this.layouts.current());
  }
  getSpaceMode(): { status: 'ok'; mode: SpaceMode; layout_id: number } {
    return { status: 'ok', mode: this.layouts.spaceMode, layout_id: this.layouts.currentId };
  }
  enterModelSpace(): EngineResult {
    const answer = this.#result('enter_model_space');
    this.layouts.spaceMode = 'mspace';
    return answer;
  }
  enterPaperSpace(id: number): EngineResult {
    const answer = this.#result('enter_paper_space', BigInt(Math.max(0, Math.trunc(id))));
    this.layouts.spaceMode = 'pspace';
    if (id >= 0) this.layouts.currentId = id;
    return answer;
  }
  enterViewport(layoutId: number, viewportId: number): EngineResult {
    const answer = this.#result('enter_viewport', BigInt(layoutId), BigInt(viewportId));
    this.layouts.spaceMode = 'mspace';
    return answer;
  }
  /** A sheet's viewports as the drawing holds them (its VIEWPORT entities), or an error answer. */
  layoutViewports(layoutId: number): EngineResult {
    return this.#result('layout_viewports', BigInt(Math.max(0, Math.trunc(layoutId))));
  }
  /** Makes (fields without an id) or changes a viewport of a sheet; answers its id. */
  setLayoutViewport(layoutId: number, fields: Record<string, unknown>): EngineResult {
    return this.#result('set_layout_viewport', BigInt(Math.max(0, Math.trunc(layoutId))), JSON.stringify(fields));
  }
  exitViewport(): EngineResult {
    const fn = this.#operation('exit_viewport');
    this.layouts.spaceMode = 'pspace';
    if (!fn) return errorResult('exit_viewport not supported');
    return this.#result('exit_viewport');
  }
  setLayoutPageSetup(
    id: number,
    paperOrSetup: string | PageSetup,
    orientation?: PageSetup['orientation'],
    plotScale = 1,
    marginLeft = 0,
    marginRight = 0,
    marginTop = 0,
    marginBottom = 0,
    offsetX = 0,
    offsetY = 0,
  ): EngineResult {
    const setup: PageSetup =
      typeof paperOrSetup === 'object'
        ? { ...paperOrSetup }
        : {
            paper_size: paperOrSetup,
            orientation: orientation ?? 'landscape',
            plot_scale: plotScale,
            offset_x: offsetX,
            offset_y: offsetY,
            margin_left: marginLeft,
            margin_right: marginRight,
            margin_top: marginTop,
            margin_bottom: marginBottom,
          };
    this.layouts.setPageSetup(id, setup);
    // The engine keeps no offsets; the page's copy does.
    this.#result(
      'set_layout_page_setup',
      BigInt(Math.max(0, Math.trunc(id))),
      setup.paper_size,
      setup.orientation,
      setup.plot_scale,
      setup.margin_left,
      setup.margin_right,
      setup.margin_top,
      setup.margin_bottom,
    );
    return { status: 'ok' };
  }
  rememberPageSetupByName(name: string, setup: PageSetup): void {
    this.layouts.rememberByName(name, setup);
  }
  getLayoutPageSetup(id: number): PageSetup | EngineResult {
    return this.layouts.pageSetup(id) ?? errorResult();
  }
  getLayoutPageSetupByName(name: string): PageSetup | EngineResult {
    return this.layouts.pageSetupByLayoutName(name) ?? errorResult();
  }
  clearLayoutPageSetup(id: number): void {
    this.layouts.clearPageSetup(id);
  }
  getTileMode(): number {
    return this.layouts.spaceMode === 'mspace' ? 1 : 0;
  }
  setTileMode(value: number): void {
    if (value === 1) this.enterModelSpace();
    else this.enterPaperSpace(this.layouts.currentId);
  }
  pageLayouts(): Layout[] {
    return this.layouts.sorted();
  }
}

/** A view answer with its three numbers made usable (1, 0, 0 where missing). */
function viewOf(answer: Record<string, unknown>): { scale: number; offsetX: number; offsetY: number; width?: number; height?: number } {
  return {
    ...answer,
    scale: finiteNumber(answer.scale) ?? 1,
    offsetX: finiteNumber(answer.offsetX) ?? 0,
    offsetY: finiteNumber(answer.offsetY) ?? 0,
  };
}
