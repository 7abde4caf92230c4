// The record of one entity: the common keys, a `geometry` copy of the
// per-kind keys, and the per-kind keys read from the entity's fields.
#include "cad/engine/display/display_record.h"

#include <cstdint>
#include <type_traits>
#include <variant>

#include "record_keys.h"

namespace cad::display {
namespace {


Json edge_json(const Point3D& a, const Point3D& b) {
  Json e = Json::object();
  e["x1"] = a.x;
  e["y1"] = a.y;
  e["x2"] = b.x;
  e["y2"] = b.y;
  return e;
}

// Each face joins its vertices in a ring; numbers count from 1, and a number
// of 0, a negative one (an invisible edge) or one past the list drops the edge.
Json polyface_edges(const PolyFaceMesh& mesh) {
  Json edges = Json::array();
  const auto count = static_cast<std::int64_t>(mesh.vertices.size());
  auto usable = [count](std::int32_t n) { return n > 0 && n <= count; };
  for (const auto& face : mesh.faces) {
    for (std::size_t i = 0; i < face.size(); ++i) {
      const std::int32_t a = face[i], b = face[(i + 1) % face.size()];
      if (usable(a) && usable(b)) edges.push_back(edge_json(mesh.vertices[a - 1], mesh.vertices[b - 1]));
    }
  }
  return edges;
}

// Grid neighbours of the M x N vertices (row by row), along each row and then
// along each column, wrapping where that direction is closed.
Json polymesh_edges(const PolyMesh& mesh) {
  Json edges = Json::array();
  const std::uint64_t m = mesh.m_count, n = mesh.n_count;
  if (m == 0 || n == 0 || mesh.vertices.size() < m * n) return edges;
  auto at = [&](std::uint64_t i, std::uint64_t j) -> const Point3D& { return mesh.vertices[i * n + j]; };
  for (std::uint64_t i = 0; i < m; ++i) {
    for (std::uint64_t j = 0; j + 1 < n; ++j) edges.push_back(edge_json(at(i, j), at(i, j + 1)));
    if (mesh.n_closed && n > 1) edges.push_back(edge_json(at(i, n - 1), at(i, 0)));
  }
  for (std::uint64_t j = 0; j < n; ++j) {
    for (std::uint64_t i = 0; i + 1 < m; ++i) edges.push_back(edge_json(at(i, j), at(i + 1, j)));
    if (mesh.m_closed && m > 1) edges.push_back(edge_json(at(m - 1, j), at(0, j)));
  }
  return edges;
}

void add_text_keys(const DisplayContext& ctx, const TextEntity& t, Json& k) {
  k["x"] = t.position.x;
  k["y"] = t.position.y;
  k["text"] = t.text;
  k["height"] = t.height;
  k["rotation"] = t.rotation;
  k["widthFactor"] = t.width_factor();
  k["mirrorX"] = t.width_factor() < 0;
  k["alignmentH"] = t.alignment_h;
  k["alignmentV"] = t.alignment_v;
  k["styleName"] = t.style_name();
  if (t.reference_width > 0) k["referenceWidth"] = t.reference_width;
  if (const std::string* font = ctx.font_file(t.style_name())) k["fontFile"] = *font;
}

void add_mleader_keys(const MLeader& ml, Json& k) {
  Json leaders = Json::array();
  for (const MLeaderLine& line : ml.leaders) {
    Json leader = Json::object();
    leader["arrow"] = point_json(line.arrow_head_position);
    leader["vertices"] = points_json(line.vertices);
    leader["dogleg"] = point_json(line.dogleg_vector);
    leaders.push_back(std::move(leader));
  }
  k["leaders"] = std::move(leaders);
  k["arrowSize"] = ml.style.arrow_size;
  k["doglegLength"] = ml.style.dogleg_length;
  if (const auto* mtext = std::get_if<MLeaderMText>(&ml.content); mtext && mtext->text) {
    const TextEntity& t = *mtext->text;
    k["text"] = t.text;
    k["textX"] = t.position.x;
    k["textY"] = t.position.y;
    k["textHeight"] = t.height;
    k["textRotation"] = t.rotation;
    k["textWidthFactor"] = t.width_factor();
    k["textAlignmentH"] = t.alignment_h;
    k["textAlignmentV"] = t.alignment_v;
    k["textStyleName"] = t.style_name();
    k["textReferenceWidth"] = t.reference_width;
  } else if (const auto* block = std::get_if<MLeaderBlockContent>(&ml.content); block && block->block) {
    k["blockName"] = block->block->block_name;
    k["blockX"] = block->block->insertion_point.x;
    k["blockY"] = block->block->insertion_point.y;
  }
}

void add_kind_keys(const DisplayContext& ctx, const EntityRecord& entity, Json& k) {
  visit_entity(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          k["x1"] = e.start.x;
          k["y1"] = e.start.y;
          k["x2"] = e.end.x;
          k["y2"] = e.end.y;
        } else if constexpr (std::is_same_v<T, Circle>) {
          k["cx"] = e.center.x;
          k["cy"] = e.center.y;
          k["r"] = e.radius;
        } else if constexpr (std::is_same_v<T, Arc>) {
          k["cx"] = e.center.x;
          k["cy"] = e.center.y;
          k["r"] = e.radius;
          k["startAngle"] = e.start_angle;
          k["endAngle"] = e.end_angle;
        } else if constexpr (std::is_same_v<T, Polyline>) {
          Json vertices = Json::array();
          for (std::size_t i = 0; i < e.vertices.size(); ++i) {
            Json v = point_json(e.vertices[i]);
            v["bulge"] = i < e.bulges.size() ? e.bulges[i] : 0.0;
            vertices.push_back(std::move(v));
          }
          k["vertices"] = std::move(vertices);
          k["closed"] = e.closed;
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          k["x"] = e.location.x;
          k["y"] = e.location.y;
        } else if constexpr (std::is_same_v<T, TextEntity>) {
          add_text_keys(ctx, e, k);
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          k["block_name"] = e.name;
          k["blockName"] = e.name;
          k["x"] = e.insert_point.x;
          k["y"] = e.insert_point.y;
          k["scaleX"] = e.scale_x;
          k["scaleY"] = e.scale_y;
          k["rotation"] = e.rotation;
          if (Json clip = clip_boundary_json(e.clip_boundary, clip_inverted(ctx.doc(), e.props.id)); !clip.is_null())
            k["clip_boundary"] = std::move(clip);
        } else if constexpr (std::is_same_v<T, Ellipse>) {
          k["cx"] = e.center.x;
          k["cy"] = e.center.y;
          k["mx"] = e.major_axis.x;
          k["my"] = e.major_axis.y;
          k["ratio"] = e.radius_ratio;
          k["startParam"] = e.start_param;
          k["endParam"] = e.end_param;
        } else if constexpr (std::is_same_v<T, Spline>) {
          k["controlPoints"] = points_json(e.control_points);
          k["fitPoints"] = points_json(e.fit_points);
          k["degree"] = e.degree;
        } else if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>) {
          k["ox"] = e.origin.x;
          k["oy"] = e.origin.y;
          k["dx"] = e.direction.x;
          k["dy"] = e.direction.y;
        } else if constexpr (std::is_same_v<T, Hatch>) {
          add_hatch_keys(e, k);
        } else if constexpr (std::is_same_v<T, DimensionEntity>) {
          add_dimension_keys(ctx, e, k);
        } else if constexpr (std::is_same_v<T, MlineEntity>) {
          k["vertices"] = points_json(e.vertices);
        } else if constexpr (std::is_same_v<T, RegionEntity>) {
          k["outerLoop"] = points_json(e.outer_loop);
          Json inner = Json::array();
          for (const auto& loop : e.inner_loops) inner.push_back(points_json(loop));
          k["innerLoops"] = std::move(inner);
        } else if constexpr (std::is_same_v<T, WipeoutEntity>) {
          k["boundary"] = points_json(e.boundary);
          k["drawFrame"] = e.draw_frame;
        } else if constexpr (std::is_same_v<T, ToleranceEntity>) {
          k["x"] = e.insertion.x;
          k["y"] = e.insertion.y;
          k["rotation"] = e.rotation;
          k["geomChar"] = e.geom_char;
          k["toleranceValues"] = e.tolerance_values;
          k["datumRefs"] = e.datum_refs;
        } else if constexpr (std::is_same_v<T, UnderlayEntity>) {
          k["x"] = e.insertion.x;
          k["y"] = e.insertion.y;
          k["path"] = e.path;
          k["scale"] = e.scale;
          k["rotation"] = e.rotation;
          k["clipBoundary"] = points_json(e.clip_boundary);
        } else if constexpr (std::is_same_v<T, ViewportEntity>) {
          k["cx"] = e.center.x;
          k["cy"] = e.center.y;
          k["width"] = e.width;
          k["height"] = e.height;
          k["viewHeight"] = e.view_height;
          k["status"] = e.status;
        } else if constexpr (std::is_same_v<T, AttDefEntity>) {
          k["x"] = e.position.x;
          k["y"] = e.position.y;
          k["tag"] = e.tag;
          k["prompt"] = e.prompt;
          k["defaultValue"] = e.default_value;
          k["height"] = e.height;
          k["rotation"] = e.rotation;
        } else if constexpr (std::is_same_v<T, PolyFaceMesh>) {
          k["edges"] = polyface_edges(e);
        } else if constexpr (std::is_same_v<T, PolyMesh>) {
          k["edges"] = polymesh_edges(e);
          k["mCount"] = e.m_count;
          k["nCount"] = e.n_count;
        } else if constexpr (std::is_same_v<T, SolidEntity>) {
          k["vertices"] = Json::array({point_json(e.pt1), point_json(e.pt2), point_json(e.pt3)});
          if (e.pt4) k["pt4"] = point_json(*e.pt4);
        } else if constexpr (std::is_same_v<T, MLeader>) {
          add_mleader_keys(e, k);
        } else {
          static_assert(std::is_same_v<T, TableEntity>);  // a table carries no per-kind keys
        }
      },
      entity);
}

}  // namespace

Json clip_boundary_json(const std::vector<Point3D>& clip, bool inverted) {
  if (clip.size() < 2) return nullptr;
  Json out = Json::object();
  out["type"] = clip.size() == 4 ? "rectangular" : "polygonal";
  out["vertices"] = points_json(clip);
  out["inverted"] = inverted;
  return out;
}

bool clip_inverted(const Document& doc, const EntityId& reference) {
  const ReferenceClipTable& clips = doc.blocks().clips;
  const auto found = clips.find(reference);
  return found != clips.end() && found->second.inverted;
}

Json display_record(const DisplayContext& ctx, const EntityRecord& entity) {
  const EntityProperties& p = props(entity);
  Json keys = Json::object();
  add_kind_keys(ctx, entity, keys);
  keys["linetype_scale"] = display_linetype_scale(p.linetype_scale);

  Json record = keys;
  record["geometry"] = std::move(keys);
  record["id"] = p.id.to_string();
  record["type"] = entity_kind_name(kind_of(entity));
  record["layer"] = ctx.layer_name(p.layer);
  record["color"] = color_hex(ctx.color(p));
  if (const auto handle = ctx.doc().handle_of(p.id)) record["handle"] = *handle;
  else record["handle"] = nullptr;
  record["linetype"] = linetype_name(p.linetype);
  if (const auto weight = ctx.lineweight(p)) record["lineweight"] = *weight;
  else record["lineweight"] = nullptr;
  record["visible"] = p.visible;
  return record;
}

}  // namespace cad::display
