// The one-call editing operations the page script calls with entity ids and
// coordinates: each is one recorded step, so a call that changes something
// is one undo step and the next display delta carries every entity it moved,
// added or removed.
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "cad/command/edit_operations.h"
#include "cad/core/block_ops.h"
#include "cad/engine/argument_json.h"
#include "cad/engine/json_text.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/geom/break.h"
#include "cad/geom/chamfer.h"
#include "cad/geom/edit.h"
#include "cad/geom/fillet.h"
#include "cad/geom/join.h"
#include "cad/geom/lengthen.h"
#include "cad/geom/move.h"
#include "cad/geom/offset.h"
#include "cad/geom/polyline_edit.h"
#include "cad/geom/trim.h"
#include "cad/geom/angles.h"

namespace cad {
namespace {

using geom::kRadiansPerDegree;

// Builds the success answer for every edit here. The count is whatever the edit reports touching
// or making, and it is 0 when no step ran.
std::string count_answer(const char* command, std::size_t count) {
  return json_text(Json{{"command", command}, {"count", count}, {"status", "ok"}});
}

// {"command":command,"message":message,"status":"error"}
std::string command_error(const char* command, const std::string& message) {
  return json_text(Json{{"command", command}, {"message", message}, {"status", "error"}});
}

// A whole number (written with or without a fraction) that fits 64 bits.
std::optional<std::int64_t> whole_number(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  const double d = value.get<double>();
  // Written as a negated comparison so that NaN and infinities fail too, because any comparison
  // with NaN is false. The bound 9e18 sits below the largest int64 (about 9.22e18), which keeps
  // the cast below defined.
  if (!(std::fabs(d) < 9e18) || d != std::trunc(d)) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// Accepts JSON integers and floats alike, read as double, and refuses any value that is not
// finite.
std::optional<double> finite_number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Runs one edit of the named entities as one step and answers its count.
template <class Edit>
std::string edit_step(Drawing& drawing, const char* command, const std::string& ids_json, Edit&& edit) {
  // When no ids come back, no step is opened and the edit never runs, so the answer is a count of
  // 0.
  const std::vector<EntityId> ids = existing_ids_from_json(drawing.doc(), ids_json);
  std::size_t count = 0;
  if (!ids.empty()) {
    // The step lives only inside this block. It is opened before the edit and goes out of scope
    // right after it, before the answer is built.
    RecordedStep step(drawing, StepRecord::OneStepWhenChanged);
    count = edit(drawing.doc(), ids);
  }
  return count_answer(command, count);
}

}  // namespace

// The count is the number of entities the move reports as moved, not the number of ids given.
std::string Engine::modify_move(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y) {
  return edit_step(drawing_, "MOVE", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::move_entities(doc, ids, {from_x, from_y}, {to_x, to_y}).moved.size();
  });
}

// The count is the number of copies made, read from the ids the copy returns.
std::string Engine::modify_copy(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y) {
  return edit_step(drawing_, "COPY", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::copy_entities(doc, ids, {from_x, from_y}, {to_x, to_y}).ids.size();
  });
}

// The angle arrives in degrees and is turned into radians here, so 90 becomes about 1.5708.
std::string Engine::modify_rotate(const std::string& ids_json, double base_x, double base_y, double degrees) {
  return edit_step(drawing_, "ROTATE", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::rotate_entities(doc, ids, {base_x, base_y}, degrees * kRadiansPerDegree).ids.size();
  });
}

std::string Engine::modify_scale(const std::string& ids_json, double base_x, double base_y, double factor) {
  return edit_step(drawing_, "SCALE", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::scale_entities(doc, ids, {base_x, base_y}, factor).ids.size();
  });
}

// keep_sources is passed through as given, and the count is the ids the mirror returns.
std::string Engine::modify_mirror(const std::string& ids_json, double x1, double y1, double x2, double y2,
                                  bool keep_sources) {
  return edit_step(drawing_, "MIRROR", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::mirror_entities(doc, ids, {x1, y1}, {x2, y2}, keep_sources).ids.size();
  });
}

// The two corner points and the displacement dx, dy are passed through unchanged. The count is the
// ids the stretch returns.
std::string Engine::modify_stretch(const std::string& ids_json, double x1, double y1, double x2, double y2, double dx,
                                   double dy) {
  return edit_step(drawing_, "STRETCH", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::stretch_entities(doc, ids, {x1, y1}, {x2, y2}, dx, dy).ids.size();
  });
}

// Two source points and two destination points are passed in order. The count is the ids the
// alignment returns.
std::string Engine::modify_align(const std::string& ids_json, double s1x, double s1y, double s2x, double s2y,
                                 double d1x, double d1y, double d2x, double d2y) {
  return edit_step(drawing_, "ALIGN", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::align_entities(doc, ids, {s1x, s1y}, {s2x, s2y}, {d1x, d1y}, {d2x, d2y}).ids.size();
  });
}

// The edges are read from the document as it stands before the step opens. The targets are read
// inside edit_step, so an empty target list trims nothing and answers 0.
std::string Engine::modify_trim(const std::string& edges_json, const std::string& targets_json, double pick_x,
                                double pick_y) {
  const std::vector<EntityId> edges = existing_ids_from_json(drawing_.doc(), edges_json);
  return edit_step(drawing_, "TRIM", targets_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::trim_entities(doc, edges, ids, {pick_x, pick_y}, false).size();
  });
}

// The target is parsed straight from its text, not checked against the document first. Unreadable
// text answers "bad id" before any step is opened.
std::string Engine::modify_extend(const std::string& boundaries_json, const std::string& target_id, bool extend_start) {
  const auto target = Uuid::parse(target_id);
  if (!target) return error_answer("bad id");
  const std::vector<EntityId> boundaries = existing_ids_from_json(drawing_.doc(), boundaries_json);
  std::optional<geom::ExtendError> error;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    error = geom::extend_entity(drawing_.doc(), *target, boundaries, extend_start, false);
  }
  if (error) return error_answer(error->message());
  // A successful extend always answers a count of 1, since only one entity is named.
  return count_answer("EXTEND", 1);
}

std::string Engine::modify_offset(const std::string& ids_json, double distance, double side_x, double side_y) {
  return edit_step(drawing_, "OFFSET", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::offset_entities(doc, ids, distance, {side_x, side_y}).size();
  });
}

// Both ids must parse before any step is opened. An empty optional from the fillet becomes the
// "fillet failed" answer; otherwise the count is the ids it returns.
std::string Engine::modify_fillet(const std::string& first_id, const std::string& second_id, double radius, double x1,
                                  double y1, double x2, double y2) {
  const auto first = Uuid::parse(first_id), second = Uuid::parse(second_id);
  if (!first || !second) return error_answer("bad id");
  std::optional<std::vector<EntityId>> made;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    made = geom::fillet_lines(drawing_.doc(), *first, *second, radius, {x1, y1}, {x2, y2});
  }
  if (!made) return error_answer("fillet failed");
  return count_answer("FILLET", made->size());
}

// Both ids must parse before the step. The chamfer's own error message is answered, and this is
// checked only after the step has closed.
std::string Engine::modify_chamfer(const std::string& first_id, const std::string& second_id, double first_distance,
                                   double second_distance) {
  const auto first = Uuid::parse(first_id), second = Uuid::parse(second_id);
  if (!first || !second) return error_answer("bad id");
  geom::ChamferOutcome outcome;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    outcome = geom::chamfer_lines(drawing_.doc(), *first, *second, first_distance, second_distance, false);
  }
  if (outcome.error) return error_answer(outcome.error->message());
  return count_answer("CHAMFER", outcome.ids.size());
}

// The second point is used only when both x2 and y2 are given. With only one of them, the break
// uses the single pick point.
std::string Engine::modify_break(const std::string& id, double x1, double y1, std::optional<double> x2,
                                 std::optional<double> y2) {
  const auto target = Uuid::parse(id);
  if (!target) return error_answer("bad id");
  const std::optional<Point2D> second = x2 && y2 ? std::optional<Point2D>{{*x2, *y2}} : std::nullopt;
  geom::BreakOutcome outcome;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    // An inner document transaction wraps the break, so a break that reports an error is rolled
    // back inside the recorded step.
    drawing_.doc().begin_transaction();
    outcome = geom::break_entity(drawing_.doc(), *target, {x1, y1}, second);
    if (outcome.error) drawing_.doc().rollback_transaction();
    else drawing_.doc().commit_transaction();
  }
  // Unlike the fillet and chamfer answers, this refusal names its command through command_error.
  if (outcome.error) return command_error("BREAK", outcome.error->message());
  return count_answer("BREAK", outcome.ids.size());
}

// An empty id list still reaches join_entities. A false result becomes the JOIN error answer.
std::string Engine::modify_join(const std::string& ids_json) {
  const std::vector<EntityId> ids = existing_ids_from_json(drawing_.doc(), ids_json);
  bool joined = false;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    joined = geom::join_entities(drawing_.doc(), ids);
  }
  if (!joined) return command_error("JOIN", "无可合并的对象");
  return count_answer("JOIN", 1);
}

// All options are checked before any ids are read or a step is opened, so a malformed request
// changes nothing in the drawing.
std::string Engine::modify_pedit(const std::string& ids_json, const std::string& options_json) {
  Json options;
  try {
    // Json::parse throws on text that is not JSON. The exception's own text is appended to the
    // PEDIT error.
    options = Json::parse(options_json);
  } catch (const Json::exception& e) {
    return command_error("PEDIT", std::string("参数错误: ") + e.what());
  }
  if (!options.is_object()) return command_error("PEDIT", "参数错误: 选项须为 JSON 对象");
  const auto action_field = options.find("action");
  if (action_field == options.end() || !action_field->is_string())
    return command_error("PEDIT", "参数错误: 缺少 action");
  const std::string action = action_field->get<std::string>();
  // The three vertex actions need an index. Insert and move also need a point, while remove does
  // not.
  const bool vertex_action = action == "insert_vertex" || action == "remove_vertex" || action == "move_vertex";
  if (action != "close" && action != "open" && action != "simplify" && !vertex_action)
    return command_error("PEDIT", "未知操作: " + action);

  std::int64_t index = 0;
  Point2D point;
  if (vertex_action) {
    // A missing index reads as JSON null, which whole_number refuses. So 2 and 2.0 are both taken
    // as 2, while 2.5 or a missing index gives an error.
    const auto given = whole_number(options.value("index", Json()));
    if (!given) return command_error("PEDIT", "参数错误: index 须为整数");
    index = *given;
    if (action != "remove_vertex") {
      const auto x = finite_number(options.value("x", Json())), y = finite_number(options.value("y", Json()));
      if (!x || !y) return command_error("PEDIT", "参数错误: x 和 y 须为有限数值");
      point = {*x, *y};
    }
  }

  const std::vector<EntityId> ids = existing_ids_from_json(drawing_.doc(), ids_json);
  Document& doc = drawing_.doc();
  // This step is not scoped in a block. It is committed explicitly below, before the answer is
  // built.
  RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
  geom::VertexEditOutcome outcome;
  // Close and open share one call, told apart by the flag.
  if (action == "close" || action == "open") {
    outcome.changed = geom::set_polylines_closed(doc, ids, action == "close");
  } else if (action == "simplify") {
    outcome.changed = geom::simplify_polylines(doc, ids);
  } else if (action == "insert_vertex") {
    outcome = geom::insert_polyline_vertex(doc, ids, index, point);
  } else if (action == "remove_vertex") {
    outcome = geom::remove_polyline_vertex(doc, ids, index);
  } else {
    // Only move_vertex can reach here, because every other action was either matched above or
    // refused earlier.
    outcome = geom::move_polyline_vertex(doc, ids, index, point);
  }
  step.commit();
  if (outcome.error) return command_error("PEDIT", *outcome.error);
  // For close, open and simplify, changed is whatever those calls return. For the vertex actions
  // it comes from the outcome.
  return count_answer("PEDIT", outcome.changed);
}

// Only the first existing id is lengthened, and any further ids are ignored. The mode text is
// checked before the step opens.
std::string Engine::modify_lengthen(const std::string& ids_json, const std::string& mode, double value, bool at_end) {
  const std::vector<EntityId> ids = existing_ids_from_json(drawing_.doc(), ids_json);
  if (ids.empty()) return command_error("LENGTHEN", "缺少目标实体");
  const auto parsed = geom::lengthen_mode(mode);
  if (!parsed) return command_error("LENGTHEN", "未知模式: " + mode);
  bool changed = false;
  {
    RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
    changed = geom::lengthen_entity(drawing_.doc(), ids.front(), *parsed, value, at_end);
  }
  if (!changed) return command_error("LENGTHEN", "拉长失败（实体类型不支持或图层锁定）");
  return count_answer("LENGTHEN", 1);
}

// The count is whatever remove_entities returns for the ids read.
std::string Engine::modify_erase(const std::string& ids_json) {
  return edit_step(drawing_, "ERASE", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return doc.remove_entities(ids);
  });
}

namespace {

// One array as one step: every copy in it, or nothing past the limit.
template <class MakeArray>
std::string array_step(Drawing& drawing, const std::string& ids_json, MakeArray&& make) {
  // A default outcome has no error and no ids, so an empty selection answers an ARRAY count of 0.
  const std::vector<EntityId> ids = existing_ids_from_json(drawing.doc(), ids_json);
  modify::ArrayOutcome outcome;
  if (!ids.empty()) {
    RecordedStep step(drawing, StepRecord::OneStepWhenChanged);
    outcome = make(drawing.doc(), ids);
  }
  if (outcome.error) return command_error("ARRAY", *outcome.error);
  return count_answer("ARRAY", outcome.ids.size());
}

}  // namespace

// rows and columns are passed through unchanged. Any refusal the array reports is answered through
// array_step.
std::string Engine::modify_array_rect(const std::string& ids_json, std::uint32_t rows, std::uint32_t columns,
                                      double row_spacing, double column_spacing) {
  return array_step(drawing_, ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return modify::array_rect(doc, ids, rows, columns, row_spacing, column_spacing);
  });
}

// The angle is converted from degrees to radians, so 360 becomes 2π.
std::string Engine::modify_array_polar(const std::string& ids_json, double centre_x, double centre_y,
                                       std::uint32_t count, double degrees) {
  return array_step(drawing_, ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return modify::array_polar(doc, ids, {centre_x, centre_y}, count, degrees * kRadiansPerDegree);
  });
}

// An empty list answers 0 at once, without opening a step or a transaction.
std::string Engine::modify_explode(const std::string& ids_json) {
  const std::vector<EntityId> ids = existing_ids_from_json(drawing_.doc(), ids_json);
  if (ids.empty()) return count_answer("EXPLODE", 0);
  Document& doc = drawing_.doc();
  RecordedStep step(drawing_, StepRecord::OneStepWhenChanged);
  // A refused explode leaves every named entity as it was.
  doc.begin_transaction();
  std::size_t parts = 0;
  for (const EntityId& id : ids) {
    const modify::ExplodeOutcome outcome = modify::explode_entity(doc, id);
    // Only a TooManyParts error stops the loop. Other errors are passed over, and that entity's
    // parts are still counted.
    if (outcome.error && outcome.error->kind == modify::ExplodeError::Kind::TooManyParts) {
      doc.rollback_transaction();
      // The document is rolled back first and then the step is cancelled, so a refused explode
      // records nothing.
      step.cancel();
      return command_error("EXPLODE", outcome.error->message());
    }
    // Parts are summed across all ids. Two entities exploding into 4 and 3 parts answer 7.
    parts += outcome.parts.size();
  }
  doc.commit_transaction();
  return count_answer("EXPLODE", parts);
}

// Only the first existing source is used. With no source at all, the answer is an error and no
// step is opened.
std::string Engine::modify_matchprop(const std::string& source_ids_json, const std::string& target_ids_json) {
  const std::vector<EntityId> sources = existing_ids_from_json(drawing_.doc(), source_ids_json);
  if (sources.empty()) return command_error("MATCHPROP", "缺少源实体");
  return edit_step(drawing_, "MATCHPROP", target_ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return modify::match_properties(doc, sources.front(), ids).size();
  });
}

std::string Engine::modify_draworder(const std::string& ids_json, const std::string& mode,
                                     const std::string& reference_ids_json) {
  const auto order = modify::draw_order_mode(mode);
  if (!order) return command_error("DRAWORDER", "未知操作: " + mode);
  const std::vector<EntityId> references = existing_ids_from_json(drawing_.doc(), reference_ids_json);
  // Only Above and Under need reference entities. Other modes proceed even when the reference list
  // is empty.
  if ((*order == modify::DrawOrderMode::Above || *order == modify::DrawOrderMode::Under) && references.empty())
    return command_error("DRAWORDER", "缺少参照实体");
  return edit_step(drawing_, "DRAWORDER", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return modify::reorder_entities(doc, ids, *order, references);
  });
}

}  // namespace cad
