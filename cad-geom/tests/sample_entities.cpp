/*
 * Builds the sample records the transform tests run over, lists for each kind the positions those
 * tests expect to follow a move, and adds layers to a document. tracked_positions indexes straight
 * into vertex lists, attributes, loops and leaders without checks. It therefore fits only records
 * shaped like the ones one_of_each_kind builds, and changing a sample's list sizes there must go
 * with a matching change of index here. add_layer works apart from the other two.
 */
#include "sample_entities.h"

#include <type_traits>

#include "cad/core/entity_factory.h"

namespace cad::geom::samples {

// Coordinates mostly lie off the origin, and some carry a nonzero z. Rotation, scaling and
// mirroring about a point other than the origin therefore change the tracked values; a record
// sitting at the fixed point of every case would pass without showing anything.
std::vector<EntityRecord> one_of_each_kind() {
  std::vector<EntityRecord> all;
  // The z of 3 on both ends lets the tests see that translation keeps z while a scale of 2 doubles
  // it.
  all.push_back(make::line({1, 2, 3}, {4, 6, 3}));
  all.push_back(make::circle({5, 5, 0}, 2));
  // Sweeps from 0 to π/2 radians.
  all.push_back(make::arc({5, 5, 0}, 2, 0.0, 1.5707963267948966));
  {
    Polyline p = make::polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false);
    // One bulge per vertex; only the first segment curves.
    p.bulges = {0.5, 0.0, 0.0};
    // The second value is the bulge and the last two are the start and end widths, as the width
    // test reads them; the point is tracked as the third position.
    p.vertex_widths = {{{0, 0, 0}, 0.5, 1.0, 2.0}};
    all.push_back(p);
  }
  all.push_back(make::point({7, 8, 1}));
  all.push_back(make::text({2, 3, 0}, "AB", 2.5));
  {
    // One attribute, at (5, 6, 0). tracked_positions reads attributes[0] and clip_boundary[2],
    // which is (6, 7, 0).
    BlockEntity b = make::block_reference("B", {3, 4, 0}, {{"TAG", "v", 0, {5, 6, 0}, 1.0}});
    b.clip_boundary = {{2, 3, 0}, {6, 3, 0}, {6, 7, 0}, {2, 7, 0}};
    all.push_back(b);
  }
  all.push_back(make::ellipse({1, 1, 0}, {3, 0, 0}, 0.5));
  {
    Spline s = make::spline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3);
    s.fit_points = {{0, 0, 0}, {4, 0, 0}};
    all.push_back(s);
  }
  // Only the origin is tracked: the direction is a vector, not a position.
  all.push_back(XLine{EntityProperties::fresh(), {2, 2, 0}, {1, 0, 0}});
  {
    Hatch h = make::hatch("ANSI31", {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}});
    // The first value is the line angle, π/4. The next two are the base point (1.0, 0.5), which
    // tracked_positions reads as a position with z 0.
    h.pattern_defs = {{0.7853981633974483, 1.0, 0.5, 0.0, 0.125, 0.125, {}}};
    all.push_back(h);
  }
  all.push_back(Ray{EntityProperties::fresh(), {3, 1, 0}, {0, 1, 0}});
  {
    // The start at the origin and the end at (10, 0, 0) are tracked, together with the definition
    // and text points.
    DimensionEntity d = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
    d.definition_point = {5, 0, 0};
    d.text_position = {5, 3, 0};
    all.push_back(d);
  }
  all.push_back(MlineEntity{EntityProperties::fresh(), {{0, 1, 0}, {5, 1, 0}}});
  {
    RegionEntity r = make::region({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}});
    r.inner_loops = {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}};
    all.push_back(r);
  }
  all.push_back(make::wipeout({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}}));
  all.push_back(ToleranceEntity{EntityProperties::fresh(), {4, 4, 0}});
  {
    UnderlayEntity u{EntityProperties::fresh()};
    u.insertion = {2, 5, 0};
    u.clip_boundary = {{2, 5, 0}, {6, 5, 0}, {6, 8, 0}};
    all.push_back(u);
  }
  {
    ViewportEntity v{EntityProperties::fresh()};
    v.center = {10, 10, 0};
    v.width = 8;
    v.height = 6;
    // The view center is left out of tracked_positions, because moving the frame on the sheet must
    // keep it.
    v.view_center = {100, 100, 0};
    all.push_back(v);
  }
  {
    AttDefEntity a{EntityProperties::fresh()};
    a.tag = "TAG";
    a.position = {6, 1, 0};
    a.height = 2;
    all.push_back(a);
  }
  // Three vertices and one face naming vertices 1, 2 and 3; vertices[2] is tracked.
  all.push_back(PolyFaceMesh{EntityProperties::fresh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{1, 2, 3}}});
  all.push_back(PolyMesh{EntityProperties::fresh(), 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}});
  // All four corners are given, so pt4 is set and tracked_positions may dereference it.
  all.push_back(make::solid({1, 1, 0}, {4, 1, 0}, {1, 3, 0}, {4, 3, 0}));
  {
    MLeader m{EntityProperties::fresh()};
    // Arrow head at the origin, two vertices and a dogleg vector of (1, 0). The arrow head, the
    // second vertex and the content text's position are tracked.
    m.leaders.push_back({{0, 0, 0}, {{2, 2, 0}, {4, 2, 0}}, true, {1, 0}});
    MLeaderMText content;
    content.text = make::text({5, 2, 0}, "note", 2);
    m.content = content;
    all.push_back(m);
  }
  {
    TableEntity t{EntityProperties::fresh()};
    // The table position has only x and y, so its tracked point always has z 0.
    t.position = {3, 9};
    t.rows = 2;
    t.cols = 2;
    t.style.header_row_height = 5;
    t.style.data_row_height = 4;
    all.push_back(t);
  }
  return all;
}

// Picks fixed entries from each kind's lists and returns them in a fixed order, so two calls on
// the same kind line up index by index before and after a move. Indices are not range-checked: the
// record must have the list sizes one_of_each_kind gives it.
std::vector<Point3D> tracked_positions(const EntityRecord& entity) {
  return visit_entity(
      [](const auto& e) -> std::vector<Point3D> {
        using T = std::decay_t<decltype(e)>;
        // Branches are chosen at compile time. The final else fails to compile for any type the
        // lambda is instantiated with that no branch names, so adding a kind forces a choice of
        // tracked positions here.
        if constexpr (std::is_same_v<T, Line>)
          return {e.start, e.end};
        else if constexpr (std::is_same_v<T, Circle> || std::is_same_v<T, Arc> || std::is_same_v<T, Ellipse>)
          return {e.center};
        else if constexpr (std::is_same_v<T, Polyline>)
          return {e.vertices[0], e.vertices[2], e.vertex_widths[0].point};
        else if constexpr (std::is_same_v<T, PointEntity>)
          return {e.location};
        else if constexpr (std::is_same_v<T, TextEntity> || std::is_same_v<T, AttDefEntity>)
          return {e.position};
        else if constexpr (std::is_same_v<T, BlockEntity>)
          return {e.insert_point, e.attributes[0].position, e.clip_boundary[2]};
        else if constexpr (std::is_same_v<T, Spline>)
          return {e.control_points[1], e.fit_points[1]};
        else if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>)
          return {e.origin};
        else if constexpr (std::is_same_v<T, Hatch>)
          return {e.boundaries[0][1], {e.pattern_defs[0].base_x, e.pattern_defs[0].base_y, 0.0}};
        else if constexpr (std::is_same_v<T, DimensionEntity>) {
          // std::get throws std::bad_variant_access unless the dimension is linear, as the sample
          // one is.
          const auto& linear = std::get<dimension::Linear>(e.dimension_type);
          return {linear.start, linear.end, e.definition_point, e.text_position};
        } else if constexpr (std::is_same_v<T, MlineEntity>)
          return {e.vertices[1]};
        else if constexpr (std::is_same_v<T, RegionEntity>)
          return {e.outer_loop[1], e.inner_loops[0][2]};
        else if constexpr (std::is_same_v<T, WipeoutEntity>)
          return {e.boundary[2]};
        else if constexpr (std::is_same_v<T, ToleranceEntity>)
          return {e.insertion};
        else if constexpr (std::is_same_v<T, UnderlayEntity>)
          return {e.insertion, e.clip_boundary[1]};
        else if constexpr (std::is_same_v<T, ViewportEntity>)
          return {e.center};
        else if constexpr (std::is_same_v<T, PolyFaceMesh> || std::is_same_v<T, PolyMesh>)
          return {e.vertices[2]};
        else if constexpr (std::is_same_v<T, SolidEntity>)
          return {e.pt1, e.pt2, e.pt3, *e.pt4};
        else if constexpr (std::is_same_v<T, MLeader>)
          return {e.leaders[0].arrow_head_position, e.leaders[0].vertices[1],
                  std::get<MLeaderMText>(e.content).text->position};
        else if constexpr (std::is_same_v<T, TableEntity>)
          return {{e.position.x, e.position.y, 0.0}};
        else
          static_assert(sizeof(T) == 0, "every kind tracks a position");
      },
      entity);
}

// Each call draws a fresh random id, so two layers with the same name get different ids. The id
// returned is read from the local layer after it is handed to the document.
LayerId add_layer(Document& doc, const std::string& name, bool on, bool frozen, bool locked) {
  Layer layer;
  layer.id = Uuid::random_v4();
  layer.name = name;
  layer.on = on;
  layer.frozen = frozen;
  layer.locked = locked;
  doc.change_layers().add(layer);
  return layer.id;
}

}  // namespace cad::geom::samples
