// Every engine operation the page knows, one line each: the kinds of its
// arguments as they cross into the engine module, the kind of its answer,
// and how far the engine module has it. The engine typings (engineModule.ts)
// are made from this list, so a wrapper that passes the wrong number or kind
// of arguments does not compile; operations.test.ts holds the list against
// the methods the built module really binds (embind's argument counts) and
// every call the bridge makes against the list.
//
// A new bound operation is one line here (and its wrapper in the bridge).

/** What an argument is as the engine module takes it. */
export interface ArgKinds {
  /** text as typed or as the engine names it */
  text: string;
  /** JSON text (a list of ids, an object of fields) */
  json: string;
  num: number;
  /** a whole number that fits 32 bits */
  int: number;
  /** a 64-bit integer (layout and viewport ids, versions, OSMODE): BigInt on the wire */
  i64: bigint;
  /** a number, or null for "not given" */
  'num?': number | null;
  flag: boolean;
  bytes: Uint8Array;
}

/** What an operation answers. */
export interface AnswerKinds {
  /** an engine result or other JSON, as text */
  json: string;
  text: string;
  /** text, or undefined for "none" */
  'text?': string | undefined;
  num: number;
  i64: bigint;
  flag: boolean;
  bytes: Uint8Array;
  /** numbers in fixed groups (grips: five each) */
  doubles: Float64Array;
  void: void;
  /** whatever the engine hands back (the bridge checks it) */
  any: unknown;
}

export type ArgKind = keyof ArgKinds;
export type AnswerKind = keyof AnswerKinds;

/**
 * - `core`: every engine build has it; the bridge calls it without a fallback.
 * - `bound`: the engine module binds it; the bridge still answers a fallback without it.
 * - `later`: the engine module does not bind it yet; the bridge answers the wrapper's fallback.
 */
export type Availability = 'core' | 'bound' | 'later';

export interface OperationSpec {
  readonly args: readonly ArgKind[];
  readonly answer: AnswerKind;
  readonly use: Availability;
}

// prettier-ignore
export const ENGINE_OPERATIONS = {
  // document
  clear:                      { args: [], answer: 'void', use: 'core' },
  entity_count:               { args: [], answer: 'num', use: 'core' },
  data_version:               { args: [], answer: 'i64', use: 'core' },
  release_after_failure:      { args: [], answer: 'void', use: 'bound' },
  is_modified:                { args: [], answer: 'flag', use: 'core' },
  filename:                   { args: [], answer: 'text?', use: 'core' },
  set_filename:               { args: ['text'], answer: 'void', use: 'core' },
  park_document:              { args: ['text'], answer: 'json', use: 'bound' },
  resume_document:            { args: ['text'], answer: 'json', use: 'bound' },
  drop_parked_document:       { args: ['text'], answer: 'json', use: 'bound' },
  extents_json:               { args: [], answer: 'json', use: 'core' },
  entities_by_type:           { args: ['text'], answer: 'json', use: 'core' },
  entity_json:                { args: ['text'], answer: 'json', use: 'core' },
  set_entity_property:        { args: ['text', 'text', 'text'], answer: 'json', use: 'core' },
  export_entities_json:       { args: ['json'], answer: 'json', use: 'bound' },
  import_entities_json:       { args: ['json', 'num', 'num'], answer: 'json', use: 'bound' },
  // undo
  undo:                       { args: [], answer: 'json', use: 'bound' },
  redo:                       { args: [], answer: 'json', use: 'bound' },
  can_undo:                   { args: [], answer: 'flag', use: 'bound' },
  can_redo:                   { args: [], answer: 'flag', use: 'bound' },
  // layers
  layers_json:                { args: [], answer: 'json', use: 'bound' },
  layer_count:                { args: [], answer: 'num', use: 'bound' },
  create_layer:               { args: ['text'], answer: 'json', use: 'bound' },
  add_layer:                  { args: ['text'], answer: 'void', use: 'bound' },
  delete_layer:               { args: ['text'], answer: 'json', use: 'bound' },
  rename_layer:               { args: ['text', 'text'], answer: 'json', use: 'bound' },
  set_current_layer:          { args: ['text'], answer: 'json', use: 'bound' },
  set_layer_property:         { args: ['text', 'text', 'text'], answer: 'json', use: 'bound' },
  // multiline styles
  mlstyle_list:               { args: [], answer: 'json', use: 'bound' },
  mlstyle_set:                { args: ['text', 'text', 'json', 'int'], answer: 'json', use: 'bound' },
  mlstyle_remove:             { args: ['text'], answer: 'json', use: 'bound' },
  mlstyle_set_current:        { args: ['text'], answer: 'json', use: 'bound' },
  // view, camera and visual style
  set_canvas_size:            { args: ['num', 'num'], answer: 'void', use: 'bound' },
  set_view:                   { args: ['num', 'num', 'num'], answer: 'void', use: 'bound' },
  view_json:                  { args: [], answer: 'json', use: 'bound' },
  frame_settings:             { args: ['json'], answer: 'json', use: 'bound' },
  zoom_at:                    { args: ['num', 'num', 'num'], answer: 'void', use: 'bound' },
  pan:                        { args: ['num', 'num'], answer: 'void', use: 'bound' },
  zoom_window:                { args: ['num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  zoom_center:                { args: ['num', 'num', 'num?'], answer: 'json', use: 'bound' },
  zoom_scale:                 { args: ['num', 'flag'], answer: 'json', use: 'bound' },
  zoom_extents:               { args: [], answer: 'json', use: 'bound' },
  zoom_previous:              { args: [], answer: 'json', use: 'bound' },
  screen_to_world:            { args: ['num', 'num'], answer: 'json', use: 'bound' },
  world_to_screen:            { args: ['num', 'num'], answer: 'json', use: 'bound' },
  orbit3d:                    { args: ['num', 'num'], answer: 'void', use: 'bound' },
  pan3d:                      { args: ['num', 'num'], answer: 'void', use: 'bound' },
  zoom3d:                     { args: ['num'], answer: 'void', use: 'bound' },
  reset_camera3d:             { args: [], answer: 'void', use: 'bound' },
  camera_json:                { args: [], answer: 'json', use: 'bound' },
  visual_style:               { args: [], answer: 'text', use: 'bound' },
  set_visual_style:           { args: ['text'], answer: 'void', use: 'bound' },
  render_state:               { args: [], answer: 'json', use: 'bound' },
  // blocks, external references, purge
  register_block_definition:  { args: ['text', 'json'], answer: 'json', use: 'bound' },
  define_attributes:          { args: ['text', 'json'], answer: 'json', use: 'bound' },
  xref_command:               { args: ['text', 'json'], answer: 'json', use: 'bound' },
  purge:                      { args: ['text'], answer: 'json', use: 'bound' },
  // layouts and spaces
  layout_create:              { args: ['text'], answer: 'json', use: 'bound' },
  layout_list:                { args: [], answer: 'json', use: 'bound' },
  layout_remove:              { args: ['i64'], answer: 'json', use: 'bound' },
  layout_rename:              { args: ['i64', 'text'], answer: 'json', use: 'bound' },
  layout_set_current:         { args: ['i64'], answer: 'json', use: 'bound' },
  get_current_layout:         { args: [], answer: 'json', use: 'bound' },
  // layout id, paper, orientation, plot scale, margins left, right, top, bottom
  set_layout_page_setup:      { args: ['i64', 'text', 'text', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  enter_model_space:          { args: [], answer: 'json', use: 'bound' },
  enter_paper_space:          { args: ['i64'], answer: 'json', use: 'bound' },
  enter_viewport:             { args: ['i64', 'i64'], answer: 'json', use: 'bound' },
  exit_viewport:              { args: [], answer: 'json', use: 'later' },
  get_space_mode:             { args: [], answer: 'json', use: 'bound' },
  register_viewport:          { args: ['i64', 'i64'], answer: 'json', use: 'bound' },
  unregister_viewport:        { args: ['i64'], answer: 'json', use: 'bound' },
  // a sheet's viewports (the drawing's VIEWPORT entities); one made or changed from its fields
  layout_viewports:           { args: ['i64'], answer: 'json', use: 'bound' },
  set_layout_viewport:        { args: ['i64', 'json'], answer: 'json', use: 'bound' },
  // commands
  begin_command:              { args: ['text'], answer: 'json', use: 'bound' },
  click:                      { args: ['num', 'num', 'flag'], answer: 'json', use: 'bound' },
  pointer_move:               { args: ['num', 'num'], answer: 'json', use: 'bound' },
  enter_text:                 { args: ['text'], answer: 'json', use: 'bound' },
  right_click:                { args: ['num', 'num'], answer: 'json', use: 'bound' },
  cancel_command:             { args: [], answer: 'json', use: 'bound' },
  command_state:              { args: [], answer: 'json', use: 'bound' },
  last_command_name:          { args: [], answer: 'text', use: 'bound' },
  repeat_last_command:        { args: [], answer: 'json', use: 'bound' },
  execute_command:            { args: ['text', 'json'], answer: 'json', use: 'bound' },
  executeCommandString:       { args: ['text'], answer: 'any', use: 'bound' },
  run_lisp:                   { args: ['text'], answer: 'json', use: 'bound' },
  // selection and grips
  select_window:              { args: ['num', 'num', 'num', 'num', 'flag'], answer: 'json', use: 'bound' },
  select_by_ids:              { args: ['json'], answer: 'json', use: 'bound' },
  selection_ids:              { args: [], answer: 'json', use: 'bound' },
  command_selection_ids:      { args: [], answer: 'json', use: 'bound' },
  clear_selection:            { args: [], answer: 'json', use: 'bound' },
  grips_for:                  { args: ['text'], answer: 'json', use: 'bound' },
  grips_for_ids:              { args: ['json'], answer: 'doubles', use: 'bound' },
  entities_json:              { args: ['json'], answer: 'json', use: 'bound' },
  merged_entities_json:       { args: ['json'], answer: 'json', use: 'bound' },
  grip_select:                { args: ['int'], answer: 'json', use: 'bound' },
  grip_set_mode:              { args: ['int'], answer: 'json', use: 'bound' },
  grip_cycle_mode:            { args: [], answer: 'json', use: 'bound' },
  grip_drag:                  { args: ['int', 'num', 'num'], answer: 'json', use: 'bound' },
  grip_edit_drag:             { args: ['num', 'num'], answer: 'json', use: 'bound' },
  // object snaps
  query_snap:                 { args: ['num', 'num'], answer: 'json', use: 'bound' },
  query_snap_candidates:      { args: ['num', 'num'], answer: 'json', use: 'bound' },
  tracking_json:              { args: [], answer: 'json', use: 'bound' },
  // display lists and plotting
  display_list:               { args: [], answer: 'json', use: 'bound' },
  display_list_binary:        { args: [], answer: 'bytes', use: 'bound' },
  display_list_binary_fast:   { args: [], answer: 'bytes', use: 'bound' },
  display_record_count:       { args: [], answer: 'num', use: 'bound' },
  display_list_delta:         { args: ['i64'], answer: 'json', use: 'bound' },
  display_list_delta_binary:  { args: ['i64'], answer: 'bytes', use: 'bound' },
  plot_to_svg:                { args: [], answer: 'json', use: 'bound' },
  // files
  load_dxf:                   { args: ['text'], answer: 'json', use: 'bound' },
  load_dwg_bytes:             { args: ['bytes', 'flag'], answer: 'json', use: 'bound' },
  save_dxf_to_string:         { args: [], answer: 'text', use: 'bound' },
  wblock_to_dxf_string:       { args: ['json'], answer: 'text', use: 'bound' },
  wblock_block_to_dxf_string: { args: ['text'], answer: 'text', use: 'bound' },
  dxf_text_encoding:          { args: ['text'], answer: 'text', use: 'bound' },
  // system variables
  get_sysvar:                 { args: ['text'], answer: 'json', use: 'core' },
  set_sysvar:                 { args: ['text', 'text'], answer: 'json', use: 'core' },
  sysvar_names:               { args: [], answer: 'json', use: 'core' },
  ltscale:                    { args: [], answer: 'num', use: 'core' },
  pickadd:                    { args: [], answer: 'i64', use: 'core' },
  pickfirst:                  { args: [], answer: 'i64', use: 'core' },
  set_osmode:                 { args: ['i64'], answer: 'void', use: 'core' },
  // aliases
  alias_list:                 { args: [], answer: 'json', use: 'bound' },
  command_table:              { args: [], answer: 'json', use: 'bound' },
  alias_add:                  { args: ['text', 'text'], answer: 'json', use: 'bound' },
  alias_remove:               { args: ['text'], answer: 'json', use: 'bound' },
  alias_export_pgp:           { args: [], answer: 'text', use: 'bound' },
  alias_import_pgp:           { args: ['text'], answer: 'json', use: 'bound' },
  // dimensions
  dim_linear:                 { args: ['num', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  dim_aligned:                { args: ['num', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  // centre x, y, first point x, y, second point x, y, arc radius
  dim_angular:                { args: ['num', 'num', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  dim_radius:                 { args: ['num', 'num', 'num'], answer: 'json', use: 'bound' },
  dim_diameter:               { args: ['num', 'num', 'num'], answer: 'json', use: 'bound' },
  regen_dimensions:           { args: [], answer: 'json', use: 'bound' },
  // editing: ids are JSON lists of id texts
  modify_erase:               { args: ['json'], answer: 'json', use: 'bound' },
  modify_move:                { args: ['json', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_copy:                { args: ['json', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_rotate:              { args: ['json', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_scale:               { args: ['json', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_mirror:              { args: ['json', 'num', 'num', 'num', 'num', 'flag'], answer: 'json', use: 'bound' },
  modify_stretch:             { args: ['json', 'num', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_align:               { args: ['json', 'num', 'num', 'num', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_offset:              { args: ['json', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_trim:                { args: ['json', 'json', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_extend:              { args: ['json', 'text', 'flag'], answer: 'json', use: 'bound' },
  modify_fillet:              { args: ['text', 'text', 'num', 'num', 'num', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_chamfer:             { args: ['text', 'text', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_break:               { args: ['text', 'num', 'num', 'num?', 'num?'], answer: 'json', use: 'bound' },
  modify_explode:             { args: ['json'], answer: 'json', use: 'bound' },
  modify_array_rect:          { args: ['json', 'int', 'int', 'num', 'num'], answer: 'json', use: 'bound' },
  modify_array_polar:         { args: ['json', 'num', 'num', 'int', 'num'], answer: 'json', use: 'bound' },
  modify_join:                { args: ['json'], answer: 'json', use: 'bound' },
  modify_pedit:               { args: ['json', 'json'], answer: 'json', use: 'bound' },
  modify_lengthen:            { args: ['json', 'text', 'num', 'flag'], answer: 'json', use: 'bound' },
  modify_matchprop:           { args: ['json', 'json'], answer: 'json', use: 'bound' },
  modify_draworder:           { args: ['json', 'text', 'json'], answer: 'json', use: 'bound' },
} as const satisfies Record<string, OperationSpec>;

type Operations = typeof ENGINE_OPERATIONS;
export type OperationName = keyof Operations;

type WireArgs<A extends readonly ArgKind[]> = { -readonly [I in keyof A]: ArgKinds[A[I]] };

/** The arguments of an operation, as the engine module takes them. */
export type OperationArgs<N extends OperationName> = WireArgs<Operations[N]['args']>;
export type OperationAnswer<N extends OperationName> = AnswerKinds[Operations[N]['answer']];
export type OperationFn<N extends OperationName> = (...args: OperationArgs<N>) => OperationAnswer<N>;

export type CoreOperationName = { [N in OperationName]: Operations[N]['use'] extends 'core' ? N : never }[OperationName];
export type EditingOperation = OperationName extends infer N ? (N extends `modify_${infer Rest}` ? Rest : never) : never;
