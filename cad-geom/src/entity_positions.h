// Every stored position of an entity record (not its directions, axes or
// lengths), so that translating, transforming and checking a record visit
// the same points. Two-dimensional points (a Table's corner, the base point
// of a hatch line family) are visited as points at z = 0 and written back in
// x and y.
#pragma once

#include <type_traits>
#include <variant>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom::detail {

template <class F>
void visit_points(std::vector<Point3D>& points, F& f) {
  for (Point3D& p : points) f(p);
}

// A two-dimensional point, visited as a point at z = 0 and written back.
template <class F>
void visit_xy(double& x, double& y, F& f) {
  Point3D p{x, y, 0.0};
  f(p);
  x = p.x;
  y = p.y;
}

template <class F>
void visit_dimension_type(DimensionType& type, F& f) {
  std::visit(
      [&](auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, dimension::Linear> || std::is_same_v<T, dimension::Aligned>) {
          f(t.start);
          f(t.end);
        } else if constexpr (std::is_same_v<T, dimension::Ordinate>) {
          f(t.feature);
          f(t.leader_end);
        } else {
          f(t.center);
        }
      },
      type);
}

template <class F>
void for_each_position(EntityRecord& entity, F&& f) {
  visit_entity(
      [&](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          f(e.start);
          f(e.end);
        } else if constexpr (std::is_same_v<T, Circle> || std::is_same_v<T, Arc> || std::is_same_v<T, Ellipse>) {
          f(e.center);
        } else if constexpr (std::is_same_v<T, Polyline>) {
          visit_points(e.vertices, f);
          for (PolylineVertex& v : e.vertex_widths) f(v.point);
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          f(e.location);
        } else if constexpr (std::is_same_v<T, TextEntity>) {
          f(e.position);
          if (Point3D* first = e.first_point_if_any()) f(*first);
        } else if constexpr (std::is_same_v<T, AttDefEntity>) {
          f(e.position);
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          // The clip boundary lies in the frame of the insertion point (the
          // drawing's, or the enclosing definition's for a nested
          // reference), so it moves with the reference.
          f(e.insert_point);
          for (AttributeRef& a : e.attributes) f(a.position);
          visit_points(e.clip_boundary, f);
        } else if constexpr (std::is_same_v<T, Spline>) {
          visit_points(e.control_points, f);
          visit_points(e.fit_points, f);
        } else if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>) {
          f(e.origin);
        } else if constexpr (std::is_same_v<T, Hatch>) {
          for (auto& loop : e.boundaries) visit_points(loop, f);
          // Each line family passes through a point of the drawing.
          for (PatternLineDef& def : e.pattern_defs) visit_xy(def.base_x, def.base_y, f);
        } else if constexpr (std::is_same_v<T, DimensionEntity>) {
          visit_dimension_type(e.dimension_type, f);
          f(e.definition_point);
          f(e.text_position);
        } else if constexpr (std::is_same_v<T, MlineEntity> || std::is_same_v<T, PolyFaceMesh> ||
                             std::is_same_v<T, PolyMesh>) {
          visit_points(e.vertices, f);
        } else if constexpr (std::is_same_v<T, RegionEntity>) {
          visit_points(e.outer_loop, f);
          for (auto& loop : e.inner_loops) visit_points(loop, f);
        } else if constexpr (std::is_same_v<T, WipeoutEntity>) {
          visit_points(e.boundary, f);
        } else if constexpr (std::is_same_v<T, ToleranceEntity>) {
          f(e.insertion);
        } else if constexpr (std::is_same_v<T, UnderlayEntity>) {
          f(e.insertion);
          visit_points(e.clip_boundary, f);
        } else if constexpr (std::is_same_v<T, ViewportEntity>) {
          // view_center lies in model space: moving the frame on the sheet
          // does not pan the view inside it.
          f(e.center);
        } else if constexpr (std::is_same_v<T, SolidEntity>) {
          f(e.pt1);
          f(e.pt2);
          f(e.pt3);
          if (e.pt4) f(*e.pt4);
        } else if constexpr (std::is_same_v<T, MLeader>) {
          for (MLeaderLine& leader : e.leaders) {
            f(leader.arrow_head_position);
            visit_points(leader.vertices, f);
          }
          if (auto* mtext = std::get_if<MLeaderMText>(&e.content); mtext && mtext->text) f(mtext->text->position);
          if (auto* block = std::get_if<MLeaderBlockContent>(&e.content); block && block->block)
            f(block->block->insertion_point);
        } else if constexpr (std::is_same_v<T, TableEntity>) {
          visit_xy(e.position.x, e.position.y, f);
        } else {
          static_assert(sizeof(T) == 0, "every entity kind names its positions");
        }
      },
      entity);
}

}  // namespace cad::geom::detail
