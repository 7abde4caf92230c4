// Display records: the flattened, drawable form of an entity, in world
// coordinates, as plain values that the JSON list and the CDB1 list both
// encode (display_encoding.h); renderers read the encoded form without
// knowing the entity model. Block references are replaced by the records of
// their content and of their visible attributes; the shown-record walk gives
// the records of the whole drawing in draw order, shared by every
// display-list form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cad/engine/display/display_context.h"
#include "cad/geom/block_placement.h"
#include "cad/geom/matrix.h"

namespace cad::display {

using geom::kBlockExpansionBudget;
using geom::kMaxBlockDepth;

// Points are drawn in the plane: z is never shown.
using RecordPoint = Point2D;
using RecordLoop = std::vector<RecordPoint>;

struct BulgeVertex {
  double x = 0.0, y = 0.0, bulge = 0.0;
};

struct RecordEdge {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// A block reference's clip polygon of 2 or more vertices.
struct ClipBoundary {
  RecordLoop vertices;
  bool inverted = false;
};

// The keys of each kind, as the record carries them.
struct LineKeys {
  RecordPoint start, end;
};
struct CircleKeys {
  RecordPoint center;
  double radius = 0.0;
};
struct ArcKeys {
  RecordPoint center;
  double radius = 0.0, start_angle = 0.0, end_angle = 0.0;
};
struct PolylineKeys {
  std::vector<BulgeVertex> vertices;
  bool closed = false;
};
struct PointKeys {
  RecordPoint at;
};
struct TextKeys {
  RecordPoint at;
  std::string text;
  double height = 0.0, rotation = 0.0, width_factor = 1.0;
  std::int32_t alignment_h = 0, alignment_v = 0;
  std::string style_name;
  double reference_width = 0.0;           // carried only when above 0
  std::optional<std::string> font_file;   // when the text style is found
  std::optional<std::string> attribute_tag;  // the text of a block reference's attribute
  std::optional<RecordPoint> first;          // where aligned and fit text start (`at` is where they end)
};
struct BlockKeys {
  std::string name;
  RecordPoint at;
  double scale_x = 1.0, scale_y = 1.0, rotation = 0.0;
  std::optional<ClipBoundary> clip;
};
struct EllipseKeys {
  RecordPoint center, major_axis;
  double ratio = 0.0, start_param = 0.0, end_param = 0.0;
};
struct SplineKeys {
  RecordLoop control_points, fit_points;
  std::uint32_t degree = 0;
  // The drawn curve of a spline with control points (from its knots and
  // weights, which the record does not carry); empty for one given by fit points.
  RecordLoop curve;
};
// XLine and Ray.
struct InfiniteLineKeys {
  RecordPoint origin, direction;
};
struct HatchKeys {
  std::vector<RecordLoop> boundaries;
  std::string pattern;
  double pattern_scale = 1.0, pattern_angle_deg = 0.0;
  std::int32_t hatch_style = 0;
  std::vector<std::size_t> area_loops;  // the loops whose even-odd area is hatched
  bool solid_fill = false;
  std::vector<double> pattern_segments;  // x1, y1, x2, y2 of each clipped pattern line
};
struct DimensionKeys {
  std::string dim_type;
  RecordPoint def_point, text_point;
  double measurement = 0.0, shown_value = 0.0;
  std::string value_prefix, value_suffix, style_name;
  double rotation = 0.0;
  std::string text_override;  // carried only when not empty
  // By the dimension's kind.
  std::optional<RecordPoint> p1, p2, center;
  std::optional<double> radius, start_angle, end_angle, jog_angle, jog_distance;
  bool jogged = false;
  // From the dimension style and the dimension's block.
  std::optional<std::string> line_color, extension_color, text_color;
  std::optional<double> text_height, arrow_size;
  // Drawn from the geometry block it was read with: the block's records
  // follow this one, which renderers then leave undrawn.
  bool block_drawn = false;
};
struct MlineKeys {
  RecordLoop vertices;
};
struct RegionKeys {
  RecordLoop outer_loop;
  std::vector<RecordLoop> inner_loops;
};
struct WipeoutKeys {
  RecordLoop boundary;
  bool draw_frame = false;
};
struct ToleranceKeys {
  RecordPoint at;
  double rotation = 0.0;
  std::string geom_char;
  std::vector<std::string> tolerance_values, datum_refs;
};
struct UnderlayKeys {
  RecordPoint at;
  std::string path;
  double scale = 1.0, rotation = 0.0;
  RecordLoop clip_boundary;
};
struct ViewportKeys {
  RecordPoint center;
  double width = 0.0, height = 0.0, view_height = 0.0;
  std::int32_t status = 0;
};
struct AttDefKeys {
  RecordPoint at;
  std::string tag, prompt, default_value;
  double height = 0.0, rotation = 0.0;
};
struct PolyFaceKeys {
  std::vector<RecordEdge> edges;
};
struct PolyMeshKeys {
  std::vector<RecordEdge> edges;
  std::uint32_t m_count = 0, n_count = 0;
};
struct SolidKeys {
  std::array<RecordPoint, 3> corners;  // the first three
  std::optional<RecordPoint> pt4;
  // A 3D face is drawn as its visible edges, not filled: set only for one.
  std::optional<std::vector<RecordEdge>> face_edges;
};
struct LeaderKeys {
  RecordPoint arrow;
  RecordLoop vertices;
  RecordPoint dogleg;
};
struct MLeaderTextKeys {
  std::string text;
  RecordPoint at;
  double height = 0.0, rotation = 0.0, width_factor = 1.0;
  std::int32_t alignment_h = 0, alignment_v = 0;
  std::string style_name;
  double reference_width = 0.0;
};
struct MLeaderBlockKeys {
  std::string name;
  RecordPoint at;
};
struct MLeaderKeys {
  std::vector<LeaderKeys> leaders;
  double arrow_size = 0.0, dogleg_length = 0.0;
  bool arrowhead = true;  // false: a leader drawn without its arrow
  std::optional<MLeaderTextKeys> text;
  std::optional<MLeaderBlockKeys> block;
};
struct TableKeys {};

using KindKeys =
    std::variant<LineKeys, CircleKeys, ArcKeys, PolylineKeys, PointKeys, TextKeys, BlockKeys, EllipseKeys, SplineKeys,
                 InfiniteLineKeys, HatchKeys, DimensionKeys, MlineKeys, RegionKeys, WipeoutKeys, ToleranceKeys,
                 UnderlayKeys, ViewportKeys, AttDefKeys, PolyFaceKeys, PolyMeshKeys, SolidKeys, MLeaderKeys, TableKeys>;

// What a record built from an entity carries beside its geometry; attribute
// records have none of it.
struct EntityLook {
  std::optional<std::uint64_t> handle;
  std::string_view linetype;  // "dashed", "dotted", "continuous", or the name of `dashes`
  std::shared_ptr<const LinetypeLook> dashes;  // the pattern in drawing units, when it has one
  double linetype_scale = 1.0;
  std::optional<double> lineweight;  // millimetres
  bool visible = true;
};

struct DisplayRecord {
  // The entity's id; an attribute record is named after its block reference
  // and its tag (see record_id_text).
  EntityId id;
  EntityKind kind = EntityKind::Line;
  std::string layer;
  Rgb color;
  std::optional<EntityLook> look;
  KindKeys keys;
  // Records of block content: the reference that placed them, and its clip.
  std::optional<EntityId> insert_id;
  std::shared_ptr<const ClipBoundary> clip;
};

// The tag of an attribute record, or nothing.
const std::string* attribute_tag(const DisplayRecord& record);

class ExpansionBudget {
 public:
  explicit ExpansionBudget(std::size_t units = kBlockExpansionBudget) : remaining_(units) {}
  // Takes one unit; false once the budget is spent.
  bool take() {
    if (remaining_ == 0) return false;
    --remaining_;
    return true;
  }

 private:
  std::size_t remaining_;
};

using RecordSink = std::function<void(const DisplayRecord&)>;

// The record of one entity; a block reference gives its own Block record.
DisplayRecord display_record(const DisplayContext& ctx, const EntityRecord& entity);
// The same, written over `into`: its strings and lists keep their storage,
// so a walk over a whole drawing can build every record in one.
void build_display_record(const DisplayContext& ctx, const EntityRecord& entity, DisplayRecord& into);
// The same for an entity whose handle the caller has at hand (a walk of the
// store), so that it is not looked up by id.
void build_display_record(const DisplayContext& ctx, const EntityRecord& entity, std::optional<Handle> handle,
                          DisplayRecord& into);

// Hands over the records of a block reference's content and of its visible
// attributes. `nested_refs`, when given, collects the ids of the nested
// references expanded on the way (their records carry those ids as insert_id).
void expand_block_reference(const DisplayContext& ctx, const BlockEntity& ref, int depth,
                            const geom::Mat4& parent, ExpansionBudget& budget, const RecordSink& emit,
                            std::vector<EntityId>* nested_refs = nullptr);

// A dimension read with its geometry block and not edited since is drawn
// from that block: hands over the block's records (carrying the dimension's
// id as their insert_id) and answers true; false, handing over nothing, for
// a dimension drawn from its own geometry. The dimension's own record, so
// marked, comes before them where the dimension is drawn at the top level.
bool expand_dimension_block(const DisplayContext& ctx, const DimensionEntity& dim, int depth,
                            const geom::Mat4& parent, ExpansionBudget& budget, const RecordSink& emit);

// True when the entity is drawn at the top level: of the shown space, not a
// block-definition member and not hidden.
bool shown_at_top_level(const DisplayContext& ctx, const EntityRecord& entity);

// Every shown record of the drawing, in draw order.
void for_each_shown_record(const DisplayContext& ctx, ExpansionBudget& budget, const RecordSink& emit);
// The same walk, the entities drawn as they are handed over unconverted; the
// records of block references' content are still handed to `emit`.
void for_each_shown_entity(const DisplayContext& ctx, ExpansionBudget& budget,
                           const std::function<void(const EntityStore::View&)>& entity, const RecordSink& emit);
std::vector<DisplayRecord> shown_records(const DisplayContext& ctx);

// The clip of a block reference with 2 or more clip vertices, else nothing.
std::optional<ClipBoundary> clip_boundary(const std::vector<Point3D>& clip, bool inverted);
// Whether the clip of this block reference shows what lies outside it.
bool clip_inverted(const Document& doc, const EntityId& reference);

}  // namespace cad::display
