// The shape of the engine module as the page and its tests see it.
//
// `CadEngine` lists what every engine build answers. `CadEngineOperations`
// lists the further operations the engine bridge wraps; an engine build may
// lack any of them, and the bridge then answers that wrapper's fixed fallback.

export interface CadEngineCore {
  clear(): void;
  entity_count(): number;
  data_version(): bigint;
  is_modified(): boolean;
  filename(): string | undefined;
  set_filename(name: string): void;
  extents_json(): string;
  entities_by_type(type: string): string;
  entity_json(id: string): string;
  set_entity_property(id: string, key: string, value: string): string;
  get_sysvar(name: string): string;
  set_sysvar(name: string, value: string): string;
  sysvar_names(): string;
  ltscale(): number;
  pickadd(): bigint;
  pickfirst(): bigint;
  set_osmode(value: bigint): void;
  delete(): void;
}

type Json = string;
type Bytes = Uint8Array;
type Num = number;

export interface CadEngineOperations {
  // model
  export_entities_json(idsJson: Json): Json;
  import_entities_json(text: Json, dx: Num, dy: Num): Json;
  // display lists
  display_list(): Json;
  display_list_binary(): Bytes;
  display_list_binary_fast(): Bytes;
  display_list_delta(since: bigint): Json;
  plot_to_svg(...args: unknown[]): Json;
  // command
  begin_command(name: string): Json;
  pointer_move(x: Num, y: Num): Json;
  click(x: Num, y: Num, shift: boolean): Json;
  enter_text(text: string): Json;
  cancel_command(): Json;
  right_click(x: Num, y: Num): Json;
  command_state(): Json;
  repeat_last_command(): Json;
  last_command_name(): string;
  executeCommandString(text: string): unknown;
  run_lisp(text: string): Json;
  // undo
  undo(): Json;
  redo(): Json;
  can_undo(): boolean;
  can_redo(): boolean;
  // selection and grips
  select_window(x1: Num, y1: Num, x2: Num, y2: Num, mode: string): Json;
  clear_selection(): Json;
  select_by_ids(idsJson: Json): Json;
  selection_ids(): Json;
  grips_for(id: string): Json;
  grip_drag(...args: unknown[]): Json;
  grip_select(...args: unknown[]): Json;
  grip_cycle_mode(...args: unknown[]): Json;
  grip_set_mode(...args: unknown[]): Json;
  grip_edit_drag(x: Num, y: Num): Json;
  // view
  set_canvas_size(width: Num, height: Num): unknown;
  set_view(scale: Num, offsetX: Num, offsetY: Num): unknown;
  view_json(): Json;
  zoom_at(factor: Num, sx: Num, sy: Num): Json;
  pan(dx: Num, dy: Num): Json;
  zoom_extents(): Json;
  zoom_previous(): Json;
  zoom_window(x1: Num, y1: Num, x2: Num, y2: Num): Json;
  zoom_center(x: Num, y: Num, factor: Num | null): Json;
  zoom_scale(factor: Num, relative: boolean): Json;
  world_to_screen(x: Num, y: Num): Json;
  screen_to_world(x: Num, y: Num): Json;
  orbit3d(dAz: Num, dEl: Num): Json;
  pan3d(dx: Num, dy: Num): Json;
  zoom3d(factor: Num): Json;
  reset_camera3d(): Json;
  set_visual_style(name: string): Json;
  visual_style(): string;
  camera_json(): Json;
  // snaps
  query_snap(x: Num, y: Num): Json;
  query_snap_candidates(x: Num, y: Num): Json;
  tracking_json(): Json;
  // editing (arguments as each operation defines them)
  [modify: `modify_${string}`]: (...args: unknown[]) => Json;
  // dimensions
  dim_linear(x1: Num, y1: Num, x2: Num, y2: Num, ox: Num, oy: Num): Json;
  dim_aligned(x1: Num, y1: Num, x2: Num, y2: Num, ox: Num, oy: Num): Json;
  dim_radius(...args: unknown[]): Json;
  dim_diameter(...args: unknown[]): Json;
  dim_angular(...args: unknown[]): Json;
  regen_dimensions(): Json;
  // layers
  layers_json(): Json;
  create_layer(name: string): Json;
  delete_layer(name: string): Json;
  rename_layer(oldName: string, newName: string): Json;
  set_current_layer(name: string): Json;
  set_layer_property(name: string, key: string, value: string): Json;
  layer_count(): number;
  // aliases and multiline styles
  alias_list(): Json;
  alias_add(alias: string, command: string): Json;
  alias_remove(alias: string): Json;
  alias_export_pgp(): string;
  alias_import_pgp(text: string): Json;
  mlstyle_list(): Json;
  mlstyle_set(name: string, description: string, elementsJson: Json, flags: Num): Json;
  mlstyle_remove(name: string): Json;
  mlstyle_set_current(name: string): Json;
  // blocks and files
  wblock_to_dxf_string(idsJson: Json): string;
  wblock_block_to_dxf_string(name: string): string;
  register_block_definition(name: string, entitiesJson: Json): Json;
  load_dxf(text: string): Json;
  load_dwg_bytes(bytes: Bytes, flag: boolean): Json;
  save_dxf_to_string(): string;
  xref_command(op: string, argsJson: Json): Json;
  // layouts and spaces
  layout_list(): Json;
  layout_create(name: string): Json;
  layout_remove(id: bigint): Json;
  layout_rename(id: bigint, name: string): Json;
  layout_set_current(id: bigint): Json;
  get_current_layout(): Json;
  enter_model_space(): Json;
  enter_paper_space(id: bigint): Json;
  enter_viewport(layoutId: bigint, viewportId: bigint): Json;
  exit_viewport(): Json;
  set_layout_page_setup(id: bigint, pageSetupJson: Json): Json;
}

export type CadEngine = CadEngineCore & Partial<CadEngineOperations>;

export interface EngineModule {
  CadEngine: new () => CadEngine;
}

export type EngineModuleFactory = (options?: Record<string, unknown>) => Promise<EngineModule>;
