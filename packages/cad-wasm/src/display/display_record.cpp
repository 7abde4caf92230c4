// The record of one entity: the common values resolved through the display
// context and the kind's keys read from the entity's fields.
#include "cad/engine/display/display_record.h"

#include <cstdint>
#include <type_traits>
#include <variant>

#include "cad/core/drawn_curves.h"
#include "record_keys.h"

namespace cad::display {
namespace {

// Keeps only x and y of each end: record edges are flat, so the z of both points is dropped.
RecordEdge edge(const Point3D& a, const Point3D& b) { return {a.x, a.y, b.x, b.y}; }

// Each face joins its vertices in a ring; numbers count from 1, and a number
// of 0, a negative one (an invisible edge) or one past the list drops the edge.
std::vector<RecordEdge> polyface_edges(const PolyFaceMesh& mesh) {
  std::vector<RecordEdge> edges;
  // The vertex count is made signed so that a negative face number compares as negative rather
  // than being converted to a huge unsigned value.
  const auto count = static_cast<std::int64_t>(mesh.vertices.size());
  auto usable = [count](std::int32_t n) { return n > 0 && n <= count; };
  for (const auto& face : mesh.faces) {
    for (std::size_t i = 0; i < face.size(); ++i) {
      // The modulo closes the ring: a face [1, 2, 3] gives the pairs 1-2, 2-3 and 3-1, and a face
      // with one number pairs it with itself.
      const std::int32_t a = face[i], b = face[(i + 1) % face.size()];
      // Face numbers count from 1, hence the minus one. An edge is dropped when either end is
      // unusable, so the face [1, -2, 3] yields only the edge 3-1.
      if (usable(a) && usable(b)) edges.push_back(edge(mesh.vertices[a - 1], mesh.vertices[b - 1]));
    }
  }
  return edges;
}

// Grid neighbours of the M x N vertices (row by row), along each row and then
// along each column, wrapping where that direction is closed.
std::vector<RecordEdge> polymesh_edges(const PolyMesh& mesh) {
  std::vector<RecordEdge> edges;
  const std::uint64_t m = mesh.m_count, n = mesh.n_count;
  // An empty grid, or fewer vertices than M x N, gives no edges rather than reading past the list.
  // Vertices beyond M x N are ignored.
  if (m == 0 || n == 0 || mesh.vertices.size() < m * n) return edges;
  // Rows hold n vertices each, so vertex (i, j) is at index i * n + j. With n = 4, vertex (2, 1)
  // is index 9.
  auto at = [&](std::uint64_t i, std::uint64_t j) -> const Point3D& { return mesh.vertices[i * n + j]; };
  for (std::uint64_t i = 0; i < m; ++i) {
    for (std::uint64_t j = 0; j + 1 < n; ++j) edges.push_back(edge(at(i, j), at(i, j + 1)));
    // Each row gives n - 1 edges, and n_closed adds the wrap from the last column to the first.
    // The wrap is skipped when n is 1, so no vertex is joined to itself. An open 3 x 4 mesh gives
    // 3 * 3 + 4 * 2 = 17 edges.
    if (mesh.n_closed && n > 1) edges.push_back(edge(at(i, n - 1), at(i, 0)));
  }
  for (std::uint64_t j = 0; j < n; ++j) {
    for (std::uint64_t i = 0; i + 1 < m; ++i) edges.push_back(edge(at(i, j), at(i + 1, j)));
    // The same wrap applies down the columns, from the last row back to the first, and is skipped
    // when m is 1.
    if (mesh.m_closed && m > 1) edges.push_back(edge(at(m - 1, j), at(0, j)));
  }
  return edges;
}

// The keys of kind T in `keys`, kept when they are already of that kind so
// that their strings and lists keep their storage.
template <class T>
T& keys_of(KindKeys& keys) {
  // When the variant already holds T, it is reused in place. Otherwise emplace destroys the old
  // alternative and value-constructs a fresh T.
  if (T* k = std::get_if<T>(&keys)) return *k;
  return keys.emplace<T>();
}

// Every field is assigned, including the optionals reset below, because k may be a TextKeys reused
// from an earlier record and would otherwise keep its stale values.
void fill_text_keys(const DisplayContext& ctx, const TextEntity& t, TextKeys& k) {
  k.at = record_point(t.position);
  k.text = t.text;
  k.height = t.height;
  k.rotation = t.rotation;
  k.width_factor = t.width_factor();
  k.alignment_h = t.alignment_h;
  k.alignment_v = t.alignment_v;
  k.style_name = t.style_name();
  k.reference_width = t.reference_width;
  // The font file is set only when the context knows one for the style name; otherwise it is
  // reset.
  if (const std::string* font = ctx.font_file(t.style_name())) k.font_file = *font;
  else k.font_file.reset();
  // A text entity shown directly carries no attribute tag, so attribute_tag() returns null for its
  // record.
  k.attribute_tag.reset();
  // The first point is kept only for horizontal alignments 3 and 5, and only when the entity has
  // one.
  if ((t.alignment_h == 3 || t.alignment_h == 5) && t.first_point()) k.first = record_point(*t.first_point());
  else k.first.reset();
}

// A plain leader's arrow is as long as its dimension style's arrows (2.5
// when the drawing lacks the style).
double plain_leader_arrow(const DisplayContext& ctx, const PlainLeader& plain) {
  const DimStyle* style = ctx.doc().tables().dim_styles.find(plain.dim_style);
  if (!style) return 2.5;
  // An overall scale below 1e-9, including zero and negatives, counts as 1. Arrow size 2.5 with
  // scale 0 gives 2.5, and with scale 4 gives 10.
  const double scale = style->overall_scale > 1e-9 ? style->overall_scale : 1.0;
  return style->arrow_size * scale;
}

// The path a plain leader draws: its vertices, or, where the file makes it a
// spline, the curve through them as splines are drawn.
RecordLoop leader_path(const MLeader& ml, const MLeaderLine& line) {
  // Only a plain leader with path_type 1 and at least three vertices becomes a spline. Anything
  // else, including a two-point leader, keeps its vertices as they stand.
  if (!ml.plain || ml.plain->path_type != 1 || line.vertices.size() < 3) return record_loop(line.vertices);
  // A leader's spline runs through its vertices: they are fit points.
  Spline curve;
  curve.fit_points = line.vertices;
  RecordLoop path;
  for (const Point2D& p : drawn_spline_points(curve)) path.push_back({p.x, p.y});
  return path;
}

MLeaderKeys mleader_keys(const DisplayContext& ctx, const MLeader& ml) {
  MLeaderKeys k;
  // Each leader line gives one entry: its arrow head position, its drawn path and its dogleg
  // vector.
  for (const MLeaderLine& line : ml.leaders)
    k.leaders.push_back({record_point(line.arrow_head_position), leader_path(ml, line), line.dogleg_vector});
  k.arrow_size = ml.style.arrow_size;
  // A plain leader replaces the style's arrow size with its dimension style's arrow size and adds
  // its own arrowhead.
  if (ml.plain) {
    k.arrow_size = plain_leader_arrow(ctx, *ml.plain);
    k.arrowhead = ml.plain->arrowhead;
  }
  k.dogleg_length = ml.style.dogleg_length;
  // Text is set only when the content is MText with a text, and the block only when block content
  // has a block. Otherwise both stay unset.
  if (const auto* mtext = std::get_if<MLeaderMText>(&ml.content); mtext && mtext->text) {
    const TextEntity& t = *mtext->text;
    k.text = MLeaderTextKeys{t.text,         record_point(t.position), t.height,        t.rotation, t.width_factor(),
                             t.alignment_h, t.alignment_v,            t.style_name(), t.reference_width};
  } else if (const auto* block = std::get_if<MLeaderBlockContent>(&ml.content); block && block->block) {
    k.block = MLeaderBlockKeys{block->block->block_name, record_point(block->block->insertion_point)};
  }
  return k;
}

// Polyline and text keys are filled in place, so their vectors and strings keep the storage of an
// earlier record. The remaining kinds assign whole values.
void fill_kind_keys(const DisplayContext& ctx, const EntityRecord& entity, KindKeys& keys) {
  visit_entity(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          keys_of<LineKeys>(keys) = LineKeys{record_point(e.start), record_point(e.end)};
        } else if constexpr (std::is_same_v<T, Circle>) {
          keys_of<CircleKeys>(keys) = CircleKeys{record_point(e.center), e.radius};
        } else if constexpr (std::is_same_v<T, Arc>) {
          keys_of<ArcKeys>(keys) = ArcKeys{record_point(e.center), e.radius, e.start_angle, e.end_angle};
        } else if constexpr (std::is_same_v<T, Polyline>) {
          PolylineKeys& k = keys_of<PolylineKeys>(keys);
          // clear keeps the vector's capacity, so reserve allocates only when this polyline has
          // more vertices than the buffer already holds.
          k.vertices.clear();
          k.vertices.reserve(e.vertices.size());
          for (std::size_t i = 0; i < e.vertices.size(); ++i)
            k.vertices.push_back({e.vertices[i].x, e.vertices[i].y, i < e.bulges.size() ? e.bulges[i] : 0.0});
          k.closed = e.closed;
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          keys_of<PointKeys>(keys) = PointKeys{record_point(e.location)};
        } else if constexpr (std::is_same_v<T, TextEntity>) {
          fill_text_keys(ctx, e, keys_of<TextKeys>(keys));
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          // The clip is inverted only when the document's clip table lists this reference as
          // inverted. A boundary of fewer than two points gives no clip.
          keys = BlockKeys{e.name, record_point(e.insert_point), e.scale_x, e.scale_y, e.rotation,
                           clip_boundary(e.clip_boundary, clip_inverted(ctx.doc(), e.props.id))};
        } else if constexpr (std::is_same_v<T, Ellipse>) {
          keys_of<EllipseKeys>(keys) = EllipseKeys{record_point(e.center), record_point(e.major_axis), e.radius_ratio, e.start_param,
                             e.end_param};
        } else if constexpr (std::is_same_v<T, Spline>) {
          // The drawn points are computed only when there are at least two control points;
          // otherwise the loop is empty.
          keys = SplineKeys{record_loop(e.control_points), record_loop(e.fit_points), e.degree,
                            e.control_points.size() >= 2 ? drawn_spline_points(e) : RecordLoop{}};
        } else if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>) {
          keys_of<InfiniteLineKeys>(keys) = InfiniteLineKeys{record_point(e.origin), record_point(e.direction)};
        } else if constexpr (std::is_same_v<T, Hatch>) {
          keys = hatch_keys(e);
        } else if constexpr (std::is_same_v<T, DimensionEntity>) {
          keys = dimension_keys(ctx, e);
        } else if constexpr (std::is_same_v<T, MlineEntity>) {
          keys = MlineKeys{record_loop(e.vertices)};
        } else if constexpr (std::is_same_v<T, RegionEntity>) {
          RegionKeys k{record_loop(e.outer_loop), {}};
          for (const auto& loop : e.inner_loops) k.inner_loops.push_back(record_loop(loop));
          keys = std::move(k);
        } else if constexpr (std::is_same_v<T, WipeoutEntity>) {
          keys = WipeoutKeys{record_loop(e.boundary), e.draw_frame};
        } else if constexpr (std::is_same_v<T, ToleranceEntity>) {
          keys = ToleranceKeys{record_point(e.insertion), e.rotation, e.geom_char, e.tolerance_values, e.datum_refs};
        } else if constexpr (std::is_same_v<T, UnderlayEntity>) {
          keys = UnderlayKeys{record_point(e.insertion), e.path, e.scale, e.rotation, record_loop(e.clip_boundary)};
        } else if constexpr (std::is_same_v<T, ViewportEntity>) {
          keys = ViewportKeys{record_point(e.center), e.width, e.height, e.view_height, e.status};
        } else if constexpr (std::is_same_v<T, AttDefEntity>) {
          keys = AttDefKeys{record_point(e.position), e.tag, e.prompt, e.default_value, e.height, e.rotation};
        } else if constexpr (std::is_same_v<T, PolyFaceMesh>) {
          keys = PolyFaceKeys{polyface_edges(e)};
        } else if constexpr (std::is_same_v<T, PolyMesh>) {
          keys = PolyMeshKeys{polymesh_edges(e), e.m_count, e.n_count};
        } else if constexpr (std::is_same_v<T, SolidEntity>) {
          // pt4 stays empty when the entity has no fourth point. face_edges is set only for 3D
          // faces, and holds the edges from drawn_face_edges flattened to x and y.
          SolidKeys k{{record_point(e.pt1), record_point(e.pt2), record_point(e.pt3)}, std::nullopt, std::nullopt};
          if (e.pt4) k.pt4 = record_point(*e.pt4);
          if (e.is_3dface) {
            k.face_edges.emplace();
            for (const auto& [a, b] : drawn_face_edges(e)) k.face_edges->push_back({a.x, a.y, b.x, b.y});
          }
          keys = k;
        } else if constexpr (std::is_same_v<T, MLeader>) {
          keys = mleader_keys(ctx, e);
        } else {
          static_assert(std::is_same_v<T, TableEntity>);  // a table carries no per-kind keys
          keys = TableKeys{};
        }
      },
      entity);
}

}  // namespace

// Returns null unless the record holds text keys with a tag. The pointer refers into the record
// and stays valid only while the record's keys are unchanged.
const std::string* attribute_tag(const DisplayRecord& record) {
  const auto* text = std::get_if<TextKeys>(&record.keys);
  return text && text->attribute_tag ? &*text->attribute_tag : nullptr;
}

std::optional<ClipBoundary> clip_boundary(const std::vector<Point3D>& clip, bool inverted) {
  // A boundary of zero or one point is no clip at all.
  if (clip.size() < 2) return std::nullopt;
  return ClipBoundary{record_loop(clip), inverted};
}

bool clip_inverted(const Document& doc, const EntityId& reference) {
  const ReferenceClipTable& clips = doc.blocks().clips;
  const auto found = clips.find(reference);
  // A reference that is missing from the clip table reads as not inverted.
  return found != clips.end() && found->second.inverted;
}

void build_display_record(const DisplayContext& ctx, const EntityRecord& entity, DisplayRecord& into) {
  // The handle is looked up in the document and may be empty.
  build_display_record(ctx, entity, ctx.doc().handle_of(props(entity).id), into);
}

void build_display_record(const DisplayContext& ctx, const EntityRecord& entity, std::optional<Handle> handle,
                          DisplayRecord& into) {
  const EntityProperties& p = props(entity);
  into.id = p.id;
  into.kind = kind_of(entity);
  into.layer = ctx.layer_name(p.layer);
  into.color = ctx.color(p);
  // Look is emplaced only the first time. After that it is overwritten field by field, and the
  // resets at the end keep a reused record from carrying anything over.
  EntityLook& look = into.look ? *into.look : into.look.emplace();
  look.handle = handle;
  LinetypeShown linetype = ctx.linetype(p);
  look.dashes = std::move(linetype.look);
  // The dashes are moved into look before the view is taken, so the view points at look's own copy
  // of the name and stays valid while look.dashes is kept. Without dashes, the screen name is
  // used.
  look.linetype = look.dashes ? std::string_view(look.dashes->name) : linetype.screen;
  look.linetype_scale = display_linetype_scale(p.linetype_scale);
  look.lineweight = ctx.lineweight(p);
  look.visible = p.visible;
  fill_kind_keys(ctx, entity, into.keys);
  // Cleared so that a reused record carries no insert id or clip from before.
  into.insert_id.reset();
  into.clip.reset();
}

DisplayRecord display_record(const DisplayContext& ctx, const EntityRecord& entity) {
  // Builds into a fresh record. Callers that fill many records can reuse one through
  // build_display_record instead.
  DisplayRecord record;
  build_display_record(ctx, entity, record);
  return record;
}

}  // namespace cad::display
