// The engine object: one drawing and everything that works on it. Its
// methods are the engine operations the page calls, in plain C++ types: text
// in, JSON text or plain values out. The WebAssembly facade only converts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/command/command_registry.h"
#include "cad/command/command_session.h"
#include "cad/command/selection/selection_controller.h"
#include "cad/core/drawing.h"
#include "cad/engine/log_sink.h"
#include "cad/engine/pointer_adapters.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/snap/snap_engine.h"
#include "cad/engine/view/frame_settings.h"
#include "cad/engine/view/orbit_camera.h"
#include "cad/engine/view/view_2d.h"
#include "cad/engine/view/visual_style.h"

namespace cad {

// An error the engine raises to the page (the facade throws it as a
// JavaScript Error): a failed save, an unknown command in a script.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- document --------------------------------------------------------------
  void clear();
  std::uint32_t entity_count() const;
  std::uint64_t data_version() const { return drawing_.data_version(); }
  bool is_modified() const { return drawing_.doc().is_modified(); }
  std::optional<std::string> filename() const { return drawing_.filename(); }
  void set_filename(std::string name) { drawing_.set_filename(std::move(name)); }
  std::string extents_json() const;
  std::string entities_by_type(const std::string& type_name) const;
  std::string entity_json(const std::string& id) const;
  std::string set_entity_property(const std::string& id, const std::string& key, const std::string& value);

  // --- entity interchange ------------------------------------------------------------
  // The interchange text of the entities a JSON array of ids names, in its
  // order ("[]" for anything else). Remembers the layer of every entity it
  // writes, so a paste can find that layer again after a reload.
  std::string export_entities_json(const std::string& ids_json);
  // Adds copies of the entities an interchange text holds, moved by (dx, dy),
  // with new ids and handles, as one undo step: {"count","ids","status"}, or
  // the reader's error with nothing changed.
  std::string import_entities_json(std::string_view text, double dx, double dy);

  // --- undo and redo -------------------------------------------------------------
  std::string undo();
  std::string redo();
  bool can_undo() const { return drawing_.history().can_undo(); }
  bool can_redo() const { return drawing_.history().can_redo(); }

  // --- layers ------------------------------------------------------------------
  std::string layers_json() const;
  std::uint32_t layer_count() const;
  std::string create_layer(const std::string& name);
  void add_layer(const std::string& name);
  std::string delete_layer(const std::string& name);
  std::string rename_layer(const std::string& old_name, const std::string& new_name);
  std::string set_current_layer(const std::string& name);
  std::string set_layer_property(const std::string& name, const std::string& key, const std::string& value);

  // --- multiline styles ----------------------------------------------------------
  std::string mlstyle_list() const;
  std::string mlstyle_set(const std::string& name, const std::string& description, const std::string& elements_json,
                          std::int32_t fill_color);
  std::string mlstyle_remove(const std::string& name);
  std::string mlstyle_set_current(const std::string& name);

  // --- command aliases (the registry that starts commands) ------------------------
  std::string alias_add(const std::string& alias, const std::string& command);
  std::string alias_remove(const std::string& alias);
  std::string alias_list() const;
  // Every registered command: name, aliases (user aliases included), category,
  // description, and whether the page performs it ("page": no factory).
  std::string command_table() const;
  std::string alias_import_pgp(std::string_view text);
  // The PGP text itself, not JSON.
  std::string alias_export_pgp() const;

  // --- blocks, external references, purge ------------------------------------------
  std::string register_block_definition(const std::string& name, const std::string& ids_json);
  // The attribute dialog's definitions ([{"tag","prompt","default"}...]) as
  // attribute definitions of the block (model space for "" or
  // "*Model_Space"), one undo step.
  std::string define_attributes(const std::string& block, const std::string& definitions_json);
  std::string xref_command(const std::string& sub_command, const std::string& params_json);
  std::string purge(const std::string& kinds);

  // --- layouts and spaces -------------------------------------------------------------
  std::string layout_create(const std::string& name);
  std::string layout_list() const;
  std::string layout_remove(std::uint64_t id);
  std::string layout_rename(std::uint64_t id, const std::string& name);
  std::string layout_set_current(std::uint64_t id);
  std::string get_current_layout() const;
  std::string set_layout_page_setup(std::uint64_t id, const std::string& paper, const std::string& orientation,
                                    double plot_scale, double left, double right, double top, double bottom);
  std::string enter_model_space();
  std::string enter_paper_space(std::uint64_t layout_id);
  std::string enter_viewport(std::uint64_t layout_id, std::uint64_t viewport_id);
  std::string get_space_mode() const;
  std::string register_viewport(std::uint64_t layout_id, std::uint64_t viewport_id);
  std::string unregister_viewport(std::uint64_t viewport_id);
  // A sheet's viewports, its own left out: {"status","viewports":[{"id","number","x","y","width","height",
  // "viewCenter":{"x","y"},"scale","locked"}]} with x, y the lower-left corner on the sheet.
  std::string layout_viewports(std::uint64_t layout_id) const;
  // Makes a viewport on the sheet (no "id") or changes the one named, from the
  // same fields (any left out keep their value): {"status","id"}.
  std::string set_layout_viewport(std::uint64_t layout_id, const std::string& fields_json);

  // --- commands ---------------------------------------------------------------------
  std::string begin_command(const std::string& text);
  std::string click(double x, double y, bool shift);
  std::string pointer_move(double x, double y);
  std::string enter_text(const std::string& text);
  std::string right_click(double x, double y);
  std::string cancel_command();
  std::string command_state() const;
  std::string last_command_name() const { return session_.last_command_name(); }
  std::string repeat_last_command();
  // Both throw EngineError for an empty or unknown command.
  std::string execute_command(const std::string& name, const std::string& args_json);
  std::string execute_command_string(const std::string& text);

  // --- LISP -------------------------------------------------------------------------
  // {"created":n,"ids":[...],"status":"ok"} or {"message":...,"status":"error"}.
  std::string run_lisp(const std::string& source);

  // --- selection and grips -----------------------------------------------------------
  std::string select_window(double x1, double y1, double x2, double y2, bool crossing);
  std::string select_by_ids(const std::string& ids_json);
  std::string selection_ids() const;
  // The entities the active command has gathered so far (none when no
  // command runs), which the page shows as selected.
  std::string command_selection_ids() const;
  std::string clear_selection();
  std::string grips_for(const std::string& id);
  // What the page shows of a selection in one call each, however large it
  // is: grips_for of every id (see SelectionController), entity_json of
  // every id naming an entity as one JSON array, and those records folded
  // into the first one, the keys that vary and the count of each kind
  // (display::merged_entities_json).
  std::vector<double> grips_for_ids(const std::string& ids_json);
  std::string entities_json(const std::string& ids_json) const;
  std::string merged_entities_json(const std::string& ids_json) const;
  std::string grip_select(std::uint32_t index);
  std::string grip_set_mode(std::uint32_t code);
  std::string grip_cycle_mode();
  std::string grip_drag(std::uint32_t index, double x, double y);
  std::string grip_edit_drag(double x, double y);

  // --- one-call edits: {"command", "count", "status"}, one undo step each ----------
  std::string modify_move(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y);
  std::string modify_copy(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y);
  std::string modify_rotate(const std::string& ids_json, double base_x, double base_y, double degrees);
  std::string modify_scale(const std::string& ids_json, double base_x, double base_y, double factor);
  std::string modify_mirror(const std::string& ids_json, double x1, double y1, double x2, double y2, bool keep_sources);
  std::string modify_stretch(const std::string& ids_json, double x1, double y1, double x2, double y2, double dx,
                             double dy);
  std::string modify_align(const std::string& ids_json, double s1x, double s1y, double s2x, double s2y, double d1x,
                           double d1y, double d2x, double d2y);
  std::string modify_trim(const std::string& edges_json, const std::string& targets_json, double pick_x,
                          double pick_y);
  // {"status":"error","message":"bad id"} or the extension's error name on failure.
  std::string modify_extend(const std::string& boundaries_json, const std::string& target_id, bool extend_start);
  std::string modify_offset(const std::string& ids_json, double distance, double side_x, double side_y);
  // {"status":"error","message":"bad id"} or "fillet failed" on failure.
  std::string modify_fillet(const std::string& first_id, const std::string& second_id, double radius, double x1,
                            double y1, double x2, double y2);
  // "bad id" or the chamfer's error text on failure.
  std::string modify_chamfer(const std::string& first_id, const std::string& second_id, double first_distance,
                             double second_distance);
  // With both x2 and y2 the part between the points goes, else the entity
  // breaks at (x1, y1); "bad id", or {"command":"BREAK","message":error name}.
  std::string modify_break(const std::string& id, double x1, double y1, std::optional<double> x2,
                           std::optional<double> y2);
  // Count 1, or the message "无可合并的对象".
  std::string modify_join(const std::string& ids_json);
  // options: {"action": "close" | "open" | "simplify" | "insert_vertex" |
  // "remove_vertex" | "move_vertex", "index", "x", "y"}; counts the polylines changed.
  std::string modify_pedit(const std::string& ids_json, const std::string& options_json);
  // The first id, mode "delta" | "percent" | "total".
  std::string modify_lengthen(const std::string& ids_json, const std::string& mode, double value, bool at_end);
  // Entities on locked layers are erased too.
  std::string modify_erase(const std::string& ids_json);
  // {"command":"ARRAY","message":"Array too large: …","status":"error"} past the copy limit.
  std::string modify_array_rect(const std::string& ids_json, std::uint32_t rows, std::uint32_t columns,
                                double row_spacing, double column_spacing);
  std::string modify_array_polar(const std::string& ids_json, double centre_x, double centre_y, std::uint32_t count,
                                 double degrees);
  // Kinds that cannot be exploded are passed over; "TooManyParts" refuses the whole call.
  std::string modify_explode(const std::string& ids_json);
  // "缺少源实体" without a source.
  std::string modify_matchprop(const std::string& source_ids_json, const std::string& target_ids_json);
  // mode "front", "back", "above" or "under"; "缺少参照实体", "未知操作: {mode}".
  std::string modify_draworder(const std::string& ids_json, const std::string& mode,
                               const std::string& reference_ids_json);

  // --- dimensions: {"id","status"}, one undo step each; a number that is not
  // finite is refused with "invalid number" and adds nothing ---------------------
  std::string dim_linear(double x1, double y1, double x2, double y2, double text_x, double text_y);
  std::string dim_aligned(double x1, double y1, double x2, double y2, double text_x, double text_y);
  std::string dim_angular(double center_x, double center_y, double x1, double y1, double x2, double y2,
                          double arc_radius);
  std::string dim_radius(double center_x, double center_y, double radius);
  std::string dim_diameter(double center_x, double center_y, double radius);
  // Re-derives every associative dimension: {"status":"ok","updated":n}.
  std::string regen_dimensions();

  // --- object snaps ----------------------------------------------------------------------
  std::string query_snap(double x, double y);
  std::string query_snap_candidates(double x, double y);
  std::string tracking_json() const;

  // --- display lists -----------------------------------------------------------------------
  std::string display_list() const;
  std::vector<std::uint8_t> display_list_binary() const;
  std::vector<std::uint8_t> display_list_binary_fast() const;
  std::size_t display_record_count() const;
  std::string display_list_delta(std::uint64_t since);
  std::vector<std::uint8_t> display_list_delta_binary(std::uint64_t since);
  // {"status":"ok","svg":document} for the current layout's paper, or
  // {"message","status":"error"}; changes nothing.
  std::string plot_to_svg() const;

  // --- files ---------------------------------------------------------------------------------
  std::string load_dxf(std::string_view text);
  // The same for a text taken from its source a slice at a time.
  std::string load_dxf(dxf::TextSource& text);
  // Replaces the drawing with the one the bytes hold, or with `merge` adds
  // its entities to the drawing; answers the counts or the error.
  std::string load_dwg_bytes(std::span<const std::uint8_t> bytes, bool merge);
  // Throws EngineError ("Write error: ...") when the drawing cannot be written.
  std::string save_dxf_to_string() const;
  std::string wblock_to_dxf_string(const std::string& ids_json) const;
  std::string wblock_block_to_dxf_string(const std::string& name) const;
  // The browser's TextDecoder label for the bytes of a DXF file that are not
  // valid UTF-8, from the start of the file (its HEADER section): "utf-8"
  // for a version that carries UTF-8, else the code page the header names,
  // "windows-1252" when it names none the browser knows.
  std::string dxf_text_encoding(std::string_view head) const;

  // --- documents set aside -------------------------------------------------------------------
  // The page keeps several documents in one engine: the one in hand is
  // parked under the page's key when another takes its place, and resumed
  // with its undo and redo history when its tab comes back. Each answers
  // {"status":"ok"}, or for resume {"status":"empty"} when nothing is parked
  // under the key (the page then loads the document's text).
  std::string park_document(const std::string& key);
  std::string resume_document(const std::string& key);
  std::string drop_parked_document(const std::string& key);

  // --- system variables ------------------------------------------------------
  std::string get_sysvar(const std::string& name) const;
  std::string set_sysvar(const std::string& name, const std::string& value);
  std::string sysvar_names() const;
  double ltscale() const;
  std::int64_t pickadd() const;
  std::int64_t pickfirst() const;
  void set_osmode(std::int64_t value);

  // --- view, camera and visual style ------------------------------------------
  // The view operations are the View2D and OrbitCamera methods of the same
  // names; those that measure the drawing take it from here.
  View2D& view() { return view_; }
  OrbitCamera& camera() { return camera_; }
  VisualStyle& visual_style() { return visual_style_; }
  std::string zoom_extents() { return view_.zoom_extents(drawing_.doc()); }
  std::string zoom_scale(double factor, bool relative) { return view_.zoom_scale(factor, relative, drawing_.doc()); }
  std::string render_state() const;
  // The view, the named variables and the layer lineweights a frame reads,
  // as one answer (frame_settings_json).
  std::string frame_settings(const std::string& names_json) const {
    return frame_settings_json(view_, drawing_.doc(), names_json);
  }

  // For the engine's own code and tests.
  Drawing& drawing() { return drawing_; }
  const Drawing& drawing() const { return drawing_; }
  const SelectionController& selection() const { return selection_; }
  const LogSink& log() const { return log_; }

 private:
  // The command, selection and grips belong to the drawing in hand: a new
  // drawing drops them (the command without its cancel logic).
  void forget_drawing_state();
  double view_scale() const { return view_.transform().scale; }

  Drawing drawing_;
  View2D view_;
  OrbitCamera camera_;
  VisualStyle visual_style_;
  dxf::DxfFileExtras last_load_extras_;
  struct ParkedDocument {
    ParkedDrawing drawing;
    dxf::DxfFileExtras extras;
  };
  std::unordered_map<std::string, ParkedDocument> parked_;
  LogSink log_;
  // Every layer an export has written an entity of, by its id, for the
  // engine's lifetime: documents are reloaded on every switch and their
  // layers get new ids each time.
  std::unordered_map<LayerId, Layer> exported_layers_;
  CommandRegistry registry_ = build_command_registry();
  SelectionController selection_;
  SnapEngine snaps_;
  SnapperAdapter snapper_{snaps_};
  SelectionAdapter selection_adapter_{selection_};
  CommandSession session_{drawing_, registry_};
};

}  // namespace cad
