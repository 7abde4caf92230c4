// The operations the case files name. Each reads the case's input and words
// and answers the entities it gives; trim, extend, offset, fillet, boundary
// and hatch join the table as they are written. The whole-entity edits run
// on a drawing made of the input and answer every entity it then holds, in
// draw order.
#include <cmath>
#include <numbers>
#include <sstream>

#include "cad/core/entity_factory.h"
#include "boundary_walk.h"
#include "cad/geom/boundary.h"
#include "cad/geom/break.h"
#include "cad/geom/hatch_pattern.h"
#include "cad/geom/edit.h"
#include "cad/geom/join.h"
#include "cad/geom/lengthen.h"
#include "cad/geom/polyline_edit.h"
#include "cad/geom/intersect.h"
#include "cad/geom/trim.h"
#include "cad/geom/chamfer.h"
#include "cad/geom/fillet.h"
#include "cad/geom/offset.h"
#include "cad/geom/matrix.h"
#include "cad/geom/transform.h"
#include "case_file.h"
#include "cad/geom/vec.h"

namespace cad::geom::cases {
namespace {

double word_number(const GeometryCase& c, std::size_t i) {
  if (i >= c.op_words.size()) throw std::invalid_argument("op " + c.op + ": too few numbers");
  return std::stod(c.op_words[i]);
}

// Where the parameter puts the point along a to b must be the point itself.
bool on_segment_at(Point2D a, Point2D b, double t, Point2D p) {
  const double scale = std::max({1.0, std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y)});
  return std::abs(a.x + t * (b.x - a.x) - p.x) <= 1e-12 * scale &&
         std::abs(a.y + t * (b.y - a.y) - p.y) <= 1e-12 * scale;
}

// Two entities: line and line, or line and circle. The crossing points in the
// order the library gives them; each hit's parameters must place it.
OperationResult intersect(const GeometryCase& c) {
  if (c.input.size() != 2) return {{}, "intersect takes two entities"};
  const auto* a = entity_if<Line>(c.input[0]);
  if (!a) return {{}, "intersect: the first entity must be a line"};
  const Point2D a0 = to_2d(a->start), a1 = to_2d(a->end);
  OperationResult out;
  if (const auto* b = entity_if<Line>(c.input[1])) {
    const Point2D b0 = to_2d(b->start), b1 = to_2d(b->end);
    if (const auto hit = segment_intersection(a0, a1, b0, b1)) {
      if (!on_segment_at(a0, a1, hit->s, hit->point) || !on_segment_at(b0, b1, hit->u, hit->point))
        out.failure = "the hit's parameters do not place its point";
      out.entities.push_back(make::point({hit->point.x, hit->point.y, 0}));
    }
    return out;
  }
  if (const auto* circle = entity_if<Circle>(c.input[1])) {
    for (const CircleHit& hit : segment_circle_intersections(a0, a1, to_2d(circle->center), circle->radius)) {
      if (!on_segment_at(a0, a1, hit.t, hit.point)) out.failure = "a hit's parameter does not place its point";
      out.entities.push_back(make::point({hit.point.x, hit.point.y, 0}));
    }
    return out;
  }
  return {{}, "intersect: the second entity must be a line or a circle"};
}

// Steps applied left to right: rotate cx cy degrees, scale cx cy factor,
// mirror x1 y1 x2 y2, translate dx dy. Every input entity is transformed.
OperationResult transform(const GeometryCase& c) {
  Mat4 m;
  for (std::size_t i = 0; i < c.op_words.size();) {
    const std::string& step = c.op_words[i++];
    Mat4 next;
    if (step == "rotate") {
      next =
          rotation_matrix({word_number(c, i), word_number(c, i + 1)}, word_number(c, i + 2) * std::numbers::pi / 180);
      i += 3;
    } else if (step == "scale") {
      next = scaling_matrix({word_number(c, i), word_number(c, i + 1)}, word_number(c, i + 2));
      i += 3;
    } else if (step == "mirror") {
      const auto mirror =
          mirror_matrix({word_number(c, i), word_number(c, i + 1)}, {word_number(c, i + 2), word_number(c, i + 3)});
      if (!mirror) return {{}, "mirror axis points coincide"};
      next = *mirror;
      i += 4;
    } else if (step == "translate") {
      next = translation_matrix(word_number(c, i), word_number(c, i + 1));
      i += 2;
    } else {
      return {{}, "unknown transform step: " + step};
    }
    m = mat4_mul(next, m);
  }
  OperationResult out;
  for (EntityRecord e : c.input) {
    const GeomStatus status = transform_entity(e, m);
    if (!status.ok) return {{}, "refused: " + status.message};
    out.entities.push_back(std::move(e));
  }
  return out;
}

// The input as a drawing, the edit run on all of it, and what the drawing
// then holds.
OperationResult edit_drawing(const GeometryCase& c,
                             const std::function<EditOutcome(Document&, const std::vector<EntityId>&)>& edit) {
  Document doc;
  std::vector<EntityId> ids;
  for (const EntityRecord& e : c.input) ids.push_back(doc.add_entity(e));
  const EditOutcome outcome = edit(doc, ids);
  if (!outcome.status.ok) return {{}, "refused: " + outcome.status.message};
  OperationResult out;
  for (const EntityRecord* e : doc.ordered_entities()) out.entities.push_back(*e);
  return out;
}

// mirror x1 y1 x2 y2: the sources replaced by their reflections.
OperationResult mirror(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return mirror_entities(doc, ids, {word_number(c, 0), word_number(c, 1)}, {word_number(c, 2), word_number(c, 3)},
                           false);
  });
}

// stretch x1 y1 x2 y2 dx dy
OperationResult stretch(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return stretch_entities(doc, ids, {word_number(c, 0), word_number(c, 1)}, {word_number(c, 2), word_number(c, 3)},
                            word_number(c, 4), word_number(c, 5));
  });
}

// align s1x s1y s2x s2y d1x d1y d2x d2y
OperationResult align(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return align_entities(doc, ids, {word_number(c, 0), word_number(c, 1)}, {word_number(c, 2), word_number(c, 3)},
                          {word_number(c, 4), word_number(c, 5)}, {word_number(c, 6), word_number(c, 7)});
  });
}

// The last input entity is the target, the others its edges or boundaries.
// trim px py: the target picked at (px, py).
OperationResult trim(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const std::vector<EntityId> edges(ids.begin(), ids.end() - 1);
    trim_entities(doc, edges, {ids.back()}, {word_number(c, 0), word_number(c, 1)}, false);
    return EditOutcome{};
  });
}

// extend start|end [edge]
OperationResult extend(const GeometryCase& c) {
  if (c.op_words.empty() || (c.op_words[0] != "start" && c.op_words[0] != "end"))
    return {{}, "extend start|end [edge]"};
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const std::vector<EntityId> boundaries(ids.begin(), ids.end() - 1);
    const bool edge = c.op_words.size() > 1 && c.op_words[1] == "edge";
    const auto error = extend_entity(doc, ids.back(), boundaries, c.op_words[0] == "start", edge);
    return EditOutcome{error ? GeomStatus::failure(error->message()) : GeomStatus::success(), {}};
  });
}

// Whether the op's words after its numbers hold `word`.
bool has_word(const GeometryCase& c, std::size_t from, std::string_view word) {
  for (std::size_t i = from; i < c.op_words.size(); ++i)
    if (c.op_words[i] == word) return true;
  return false;
}

// An edit that succeeds unless the case says "fails"; either way the case
// sees the drawing afterwards.
EditOutcome expected_outcome(const GeometryCase& c, std::size_t from, bool succeeded) {
  const bool should_fail = has_word(c, from, "fails");
  if (succeeded == !should_fail) return {};
  return {GeomStatus::failure(succeeded ? "succeeded where the case expects a failure" : "failed"), {}};
}

// offset distance sx sy: every input entity offset toward (sx, sy).
OperationResult offset(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    offset_entities(doc, ids, word_number(c, 0), {word_number(c, 1), word_number(c, 2)});
    return EditOutcome{};
  });
}

// fillet radius p1x p1y p2x p2y [fails]: the first two input entities.
OperationResult fillet(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const auto made = fillet_lines(doc, ids.at(0), ids.at(1), word_number(c, 0), {word_number(c, 1), word_number(c, 2)},
                                   {word_number(c, 3), word_number(c, 4)});
    return expected_outcome(c, 5, made.has_value());
  });
}

// fillet_polyline radius [fails]: the last input entity; "fails" when it
// must stay as it is.
OperationResult fillet_polyline(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return expected_outcome(c, 1, geom::fillet_polyline(doc, ids.back(), word_number(c, 0)));
  });
}

// chamfer d1 d2 [notrim] [fails]: the first two input entities.
OperationResult chamfer(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const ChamferOutcome outcome =
        chamfer_lines(doc, ids.at(0), ids.at(1), word_number(c, 0), word_number(c, 1), has_word(c, 2, "notrim"));
    return expected_outcome(c, 2, !outcome.error);
  });
}

// chamfer_polyline d1 d2 [fails]: the last input entity.
OperationResult chamfer_polyline(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return expected_outcome(c, 2, geom::chamfer_polyline(doc, ids.back(), word_number(c, 0), word_number(c, 1)));
  });
}

// The words after "fails": the failure the case expects, or "" for any.
std::optional<std::string> expected_failure(const GeometryCase& c) {
  for (std::size_t i = 0; i < c.op_words.size(); ++i) {
    if (c.op_words[i] != "fails") continue;
    std::string message;
    for (std::size_t j = i + 1; j < c.op_words.size(); ++j) message += (message.empty() ? "" : " ") + c.op_words[j];
    return message;
  }
  return std::nullopt;
}

// Success, or the failure the case expects (the message when it names one).
EditOutcome outcome_against(const GeometryCase& c, const std::optional<std::string>& failure) {
  const auto expected = expected_failure(c);
  if (!expected) return {failure ? GeomStatus::failure(*failure) : GeomStatus::success(), {}};
  if (!failure) return {GeomStatus::failure("succeeded where the case expects a failure"), {}};
  if (!expected->empty() && *expected != *failure) return {GeomStatus::failure(*failure), {}};
  return {};
}

// break x1 y1 [x2 y2] [fails MESSAGE]: the first input entity.
OperationResult break_first(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const bool two = c.op_words.size() >= 4 && c.op_words[2] != "fails";
    const auto second = two ? std::optional<Point2D>{{word_number(c, 2), word_number(c, 3)}} : std::nullopt;
    const BreakOutcome made = break_entity(doc, ids.at(0), {word_number(c, 0), word_number(c, 1)}, second);
    return outcome_against(c, made.error ? std::optional<std::string>{made.error->message()} : std::nullopt);
  });
}

// join [fails]: every input entity, in order.
OperationResult join(const GeometryCase& c) {
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    return outcome_against(c, join_entities(doc, ids) ? std::nullopt : std::optional<std::string>{""});
  });
}

// lengthen delta|percent|total value start|end [fails]: the first entity.
OperationResult lengthen(const GeometryCase& c) {
  const auto mode = c.op_words.empty() ? std::nullopt : lengthen_mode(c.op_words[0]);
  if (!mode || c.op_words.size() < 3) return {{}, "lengthen delta|percent|total value start|end"};
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const bool changed = lengthen_entity(doc, ids.at(0), *mode, word_number(c, 1), c.op_words[2] == "end");
    return outcome_against(c, changed ? std::nullopt : std::optional<std::string>{""});
  });
}

// pedit close | open | simplify | width w | insert i x y | remove i |
// move i x y, then [fails MESSAGE]: every input entity.
OperationResult pedit(const GeometryCase& c) {
  if (c.op_words.empty()) return {{}, "pedit ACTION ..."};
  return edit_drawing(c, [&](Document& doc, const std::vector<EntityId>& ids) {
    const std::string& action = c.op_words[0];
    const auto index = [&] { return static_cast<std::int64_t>(word_number(c, 1)); };
    const auto counted = [&](std::size_t n) {
      return outcome_against(c, n ? std::nullopt : std::optional<std::string>{""});
    };
    const auto vertex = [&](const VertexEditOutcome& o) { return outcome_against(c, o.error); };
    if (action == "close") return counted(set_polylines_closed(doc, ids, true));
    if (action == "open") return counted(set_polylines_closed(doc, ids, false));
    if (action == "simplify") return counted(simplify_polylines(doc, ids));
    if (action == "width") return counted(set_polylines_width(doc, ids, word_number(c, 1)));
    if (action == "insert")
      return vertex(insert_polyline_vertex(doc, ids, index(), {word_number(c, 2), word_number(c, 3)}));
    if (action == "remove") return vertex(remove_polyline_vertex(doc, ids, index()));
    if (action == "move") return vertex(move_polyline_vertex(doc, ids, index(), {word_number(c, 2), word_number(c, 3)}));
    return EditOutcome{GeomStatus::failure("unknown pedit action " + action), {}};
  });
}

// A loop as the closed polyline through its points.
EntityRecord loop_entity(const std::vector<Point3D>& loop) { return make::polyline(loop, true); }

// The loops around the pick by the traced search, which must agree exactly
// with the faces of the whole drawing at once.
std::vector<std::vector<Point3D>> traced_loops(const GeometryCase& c, OperationResult& out) {
  Document doc;
  for (const EntityRecord& e : c.input) doc.add_entity(e);
  const Point2D pick{word_number(c, 0), word_number(c, 1)};
  const bool islands = has_word(c, 2, "islands");
  auto traced = trace_boundary(doc, pick, islands, Space::model());
  if (traced != testing::trace_boundary_by_walk(doc, pick, islands, Space::model()))
    out.failure = "the traced search and the faces of the whole drawing give different loops";
  return traced;
}

// boundary px py [islands]: the loops around the pick, outer first, each as
// a closed polyline.
OperationResult boundary(const GeometryCase& c) {
  OperationResult out;
  for (const auto& loop : traced_loops(c, out)) out.entities.push_back(loop_entity(loop));
  return out;
}

// region px py [islands]: the loops around the pick, outer first, each as
// the point (signed area, vertex count): positive areas run
// counter-clockwise. For loops along curves, whose points are many.
OperationResult region(const GeometryCase& c) {
  OperationResult out;
  for (const auto& loop : traced_loops(c, out)) {
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Point3D& a = loop[i];
      const Point3D& b = loop[(i + 1) % loop.size()];
      twice += a.x * b.y - b.x * a.y;
    }
    out.entities.push_back(make::point({twice / 2, static_cast<double>(loop.size()), 0}));
  }
  return out;
}

// hatch [scale S] [angle DEG] [style N] then one "def DEG BX BY SPACING [dash D ...]"
// per pattern line, then [too_many|not_finite]: the input polylines' vertices
// are the hatch's loops; the segments come out as lines. The outcome must be
// the one named (complete when none is).
OperationResult hatch(const GeometryCase& c) {
  Hatch h = make::hatch("TEST", {});
  for (const EntityRecord& e : c.input)
    if (const auto* p = entity_if<Polyline>(e)) h.boundaries.push_back(p->vertices);
  auto expected = PatternLines::Outcome::Complete;
  const auto number = [&](std::size_t i) { return word_number(c, i); };
  const auto degrees = [&](std::size_t i) { return number(i) * std::numbers::pi / 180; };
  for (std::size_t i = 0; i < c.op_words.size();) {
    const std::string& word = c.op_words[i++];
    if (word == "scale") {
      h.pattern_scale = number(i++);
    } else if (word == "angle") {
      h.pattern_angle = degrees(i++);
    } else if (word == "style") {
      h.hatch_style = static_cast<std::int32_t>(number(i++));
    } else if (word == "def") {
      PatternLineDef& def = h.pattern_defs.emplace_back();
      def.angle = degrees(i);
      def.base_x = number(i + 1);
      def.base_y = number(i + 2);
      def.spacing = number(i + 3);
      i += 4;
    } else if (word == "dash") {
      if (h.pattern_defs.empty()) return {{}, "dash before any def"};
      while (i < c.op_words.size() && c.op_words[i] != "def" && c.op_words[i] != "too_many" &&
             c.op_words[i] != "not_finite")
        h.pattern_defs.back().dash_offsets.push_back(number(i++));
    } else if (word == "too_many") {
      expected = PatternLines::Outcome::TooMany;
    } else if (word == "not_finite") {
      expected = PatternLines::Outcome::NotFinite;
    } else {
      return {{}, "unknown hatch word: " + word};
    }
  }
  const PatternLines lines = hatch_pattern_lines(h);
  OperationResult out;
  for (const PatternSegment& s : lines.segments) out.entities.push_back(make::line({s.x1, s.y1, 0}, {s.x2, s.y2, 0}));
  if (lines.outcome != expected) out.failure = "the expansion ended otherwise than the case expects";
  return out;
}

}  // namespace

const std::map<std::string, Operation, std::less<>>& operations() {
  static const std::map<std::string, Operation, std::less<>> kOperations = {
      {"intersect", intersect},
      {"transform", transform},
      {"mirror", mirror},
      {"stretch", stretch},
      {"align", align},
      {"trim", trim},
      {"extend", extend},
      {"offset", offset},
      {"fillet", fillet},
      {"fillet_polyline", fillet_polyline},
      {"chamfer", chamfer},
      {"chamfer_polyline", chamfer_polyline},
      {"break", break_first},
      {"join", join},
      {"lengthen", lengthen},
      {"pedit", pedit},
      {"boundary", boundary},
      {"region", region},
      {"hatch", hatch},
  };
  return kOperations;
}

}  // namespace cad::geom::cases
