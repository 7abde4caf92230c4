// The one-call editing operations the page script calls with entity ids and
// coordinates: each is one recorded step, so a call that changes something
// is one undo step and the next display delta carries every entity it moved,
// added or removed.
#include <utility>

#include "cad/core/block_ops.h"
#include "cad/core/json_text.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/geom/chamfer.h"
#include "cad/geom/edit.h"
#include "cad/geom/fillet.h"
#include "cad/geom/move.h"
#include "cad/geom/offset.h"
#include "cad/geom/trim.h"

namespace cad {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

std::string count_answer(const char* command, std::size_t count) {
  return json_text(Json{{"command", command}, {"count", count}, {"status", "ok"}});
}

// Runs one edit of the named entities as one step and answers its count.
template <class Edit>
std::string edit_step(Drawing& drawing, const char* command, const std::string& ids_json, Edit&& edit) {
  const std::vector<EntityId> ids = existing_ids_from_json(drawing.doc(), ids_json);
  std::size_t count = 0;
  if (!ids.empty()) {
    RecordedStep step(drawing, StepRecord::OneStepWhenChanged);
    count = edit(drawing.doc(), ids);
  }
  return count_answer(command, count);
}

}  // namespace

std::string Engine::modify_move(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y) {
  return edit_step(drawing_, "MOVE", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::move_entities(doc, ids, {from_x, from_y}, {to_x, to_y}).moved.size();
  });
}

std::string Engine::modify_copy(const std::string& ids_json, double from_x, double from_y, double to_x, double to_y) {
  return edit_step(drawing_, "COPY", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::copy_entities(doc, ids, {from_x, from_y}, {to_x, to_y}).ids.size();
  });
}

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

std::string Engine::modify_mirror(const std::string& ids_json, double x1, double y1, double x2, double y2,
                                  bool keep_sources) {
  return edit_step(drawing_, "MIRROR", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::mirror_entities(doc, ids, {x1, y1}, {x2, y2}, keep_sources).ids.size();
  });
}

std::string Engine::modify_stretch(const std::string& ids_json, double x1, double y1, double x2, double y2, double dx,
                                   double dy) {
  return edit_step(drawing_, "STRETCH", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::stretch_entities(doc, ids, {x1, y1}, {x2, y2}, dx, dy).ids.size();
  });
}

std::string Engine::modify_align(const std::string& ids_json, double s1x, double s1y, double s2x, double s2y,
                                 double d1x, double d1y, double d2x, double d2y) {
  return edit_step(drawing_, "ALIGN", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::align_entities(doc, ids, {s1x, s1y}, {s2x, s2y}, {d1x, d1y}, {d2x, d2y}).ids.size();
  });
}

std::string Engine::modify_trim(const std::string& edges_json, const std::string& targets_json, double pick_x,
                                double pick_y) {
  const std::vector<EntityId> edges = existing_ids_from_json(drawing_.doc(), edges_json);
  return edit_step(drawing_, "TRIM", targets_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::trim_entities(doc, edges, ids, {pick_x, pick_y}, false).size();
  });
}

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
  return count_answer("EXTEND", 1);
}

std::string Engine::modify_offset(const std::string& ids_json, double distance, double side_x, double side_y) {
  return edit_step(drawing_, "OFFSET", ids_json, [&](Document& doc, const std::vector<EntityId>& ids) {
    return geom::offset_entities(doc, ids, distance, {side_x, side_y}).size();
  });
}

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

}  // namespace cad
