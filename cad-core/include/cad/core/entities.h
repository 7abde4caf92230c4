// The entity model: 25 kinds of drawing object, each a plain record whose
// first member is the common EntityProperties. Lengths are drawing units,
// angles radians counter-clockwise from +x, lineweights millimetres.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/core/indirect.h"
#include "cad/core/properties.h"

namespace cad {

// The order is the kind index used by display lists and type queries.
enum class EntityKind : std::uint8_t {
  Line, Circle, Arc, Polyline, Point, Text, Block, Ellipse, Spline, XLine, Hatch, Ray,
  Dimension, Mline, Region, Wipeout, Tolerance, Underlay, Viewport, AttDef, PolyFace,
  PolyMesh, Solid, MLeader, Table
};
inline constexpr std::size_t kEntityKindCount = 25;

// "Line", "Circle", ... as the kinds are named in type queries ("TABLE" for Table).
std::string_view entity_kind_name(EntityKind kind);
const std::array<EntityKind, kEntityKindCount>& all_entity_kinds();

struct Line {
  EntityProperties props;
  Point3D start, end;
  bool operator==(const Line&) const = default;
};

struct Circle {
  EntityProperties props;
  Point3D center;
  double radius = 0.0;
  bool operator==(const Circle&) const = default;
};

// Counter-clockwise from start_angle to end_angle.
struct Arc {
  EntityProperties props;
  Point3D center;
  double radius = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;
  bool operator==(const Arc&) const = default;
};

struct PolylineVertex {
  Point3D point;
  double bulge = 0.0;
  double start_width = 0.0;
  double end_width = 0.0;
  bool operator==(const PolylineVertex&) const = default;
};

struct Polyline {
  EntityProperties props;
  std::vector<Point3D> vertices;
  std::vector<double> bulges;  // empty: every segment straight
  bool closed = false;
  bool is_3d = false;
  std::vector<PolylineVertex> vertex_widths;
  bool operator==(const Polyline&) const = default;
};

struct PointEntity {
  EntityProperties props;
  Point3D location;
  bool operator==(const PointEntity&) const = default;
};

// What few texts change from the usual look: their defaults are no slant, the
// natural width (a negative factor mirrors the text) and the "Standard" style.
struct TextLook {
  double oblique_angle = 0.0;
  double width_factor = 1.0;
  std::string style_name = "Standard";
  // A single-line text placed at its alignment point keeps the point it
  // starts at too: aligned and fit text run from it to that point.
  std::optional<Point3D> first_point;
  bool operator==(const TextLook&) const = default;
};

// Single-line text, or multiline text when reference_width > 0 or the text
// holds the paragraph code "\P".
class TextEntity {
 public:
  EntityProperties props;
  Point3D position;
  std::string text;
  std::int32_t alignment_h = 0;  // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
  std::int32_t alignment_v = 0;  // 0 baseline, 1 bottom, 2 middle, 3 top

 private:
  // Here rather than last: in 32-bit builds the pointer fills the padding
  // before the doubles.
  HeapDefaulted<TextLook> look_;

 public:
  double height = 0.0;
  double rotation = 0.0;
  double reference_width = 0.0;

  // The seldom changed look, read as its defaults until one is set; a text
  // that sets none of them (or sets them to their defaults) pays one pointer.
  const double& oblique_angle() const { return look_.get().oblique_angle; }
  void set_oblique_angle(double angle) { look_.set(&TextLook::oblique_angle, angle); }
  const double& width_factor() const { return look_.get().width_factor; }
  void set_width_factor(double factor) { look_.set(&TextLook::width_factor, factor); }
  const std::string& style_name() const { return look_.get().style_name; }
  void set_style_name(std::string name) { look_.set(&TextLook::style_name, std::move(name)); }
  const std::optional<Point3D>& first_point() const { return look_.get().first_point; }
  void set_first_point(std::optional<Point3D> point) { look_.set(&TextLook::first_point, point); }
  // For moving it with the position; only a text that has one.
  Point3D* first_point_if_any() { return first_point() ? &*look_.edit().first_point : nullptr; }

  bool operator==(const TextEntity&) const = default;
};

struct AttributeRef {
  std::string tag;
  std::string value;
  std::int32_t flags = 0;
  Point3D position;
  double height = 0.0;
  bool operator==(const AttributeRef&) const = default;
};

// A block reference (insert).
struct BlockEntity {
  EntityProperties props;
  std::string name;
  Point3D insert_point;
  double scale_x = 1.0, scale_y = 1.0, scale_z = 1.0;
  double rotation = 0.0;
  std::vector<EntityId> entity_ids;
  std::optional<ObjectRef> definition_ref;
  std::vector<AttributeRef> attributes;
  std::vector<Point3D> clip_boundary;  // empty: not clipped
  // A rectangular array of copies (a multiple insert): columns along the
  // reference's own x axis and rows along its y, spaced in drawing units
  // and turned with the rotation but not scaled.
  std::uint32_t columns = 1, rows = 1;
  double column_spacing = 0.0, row_spacing = 0.0;
  bool operator==(const BlockEntity&) const = default;
};

struct Ellipse {
  EntityProperties props;
  Point3D center;
  Point3D major_axis;  // vector from the centre to the end of the major axis
  double radius_ratio = 1.0;
  double start_param = 0.0;
  double end_param = 6.283185307179586;
  bool operator==(const Ellipse&) const = default;
};

struct Spline {
  EntityProperties props;
  std::vector<Point3D> control_points;
  std::uint32_t degree = 3;
  std::vector<Point3D> fit_points;
  std::vector<double> knots;
  std::vector<double> weights;
  bool operator==(const Spline&) const = default;
};

struct XLine {
  EntityProperties props;
  Point3D origin;
  Point3D direction;
  bool operator==(const XLine&) const = default;
};

struct HatchAnnotativeData {
  double current_scale = 1.0;
  bool is_annotative = false;
  bool operator==(const HatchAnnotativeData&) const = default;
};

struct PatternLineDef {
  double angle = 0.0, base_x = 0.0, base_y = 0.0, offset_x = 0.0, offset_y = 0.0, spacing = 0.0;
  std::vector<double> dash_offsets;
  bool operator==(const PatternLineDef&) const = default;
};

struct Hatch {
  EntityProperties props;
  std::string pattern_name;
  std::vector<std::vector<Point3D>> boundaries;
  bool associative = true;
  std::vector<EntityId> boundary_refs;
  bool dirty = false;
  std::optional<HatchAnnotativeData> annotative_data;
  std::vector<PatternLineDef> pattern_defs;
  double pattern_angle = 0.0;
  double pattern_scale = 1.0;
  // How islands are hatched, as drawing files store it: 0 (normal) and 1
  // (outer) hatch the even-odd area of all loops, 2 (ignore) everything
  // inside the outermost loops.
  std::int32_t hatch_style = 0;
  // The boundary path flags of each loop as a drawing file gave them, so that
  // a save writes them back; empty for a hatch made here.
  std::vector<std::int32_t> boundary_flags;
  bool operator==(const Hatch&) const = default;
};

struct Ray {
  EntityProperties props;
  Point3D origin;
  Point3D direction;
  bool operator==(const Ray&) const = default;
};

// What a dimension measures.
namespace dimension {
struct Linear { Point3D start, end; bool operator==(const Linear&) const = default; };
struct Aligned { Point3D start, end; bool operator==(const Aligned&) const = default; };
struct Angular {
  Point3D center;
  double start_angle = 0.0, end_angle = 0.0;
  bool operator==(const Angular&) const = default;
};
struct Radial { Point3D center; double radius = 0.0; bool operator==(const Radial&) const = default; };
struct Diametric { Point3D center; double radius = 0.0; bool operator==(const Diametric&) const = default; };
struct Ordinate {
  enum class Axis : std::uint8_t { X, Y };
  Point3D feature, leader_end;
  Axis axis = Axis::X;
  bool operator==(const Ordinate&) const = default;
};
struct ArcLength {
  Point3D center;
  double start_angle = 0.0, end_angle = 0.0, radius = 0.0;
  bool operator==(const ArcLength&) const = default;
};
struct Jogged {
  Point3D center;
  double radius = 0.0, jog_angle = 0.0, jog_distance = 0.0;
  bool operator==(const Jogged&) const = default;
};
}  // namespace dimension

using DimensionType = std::variant<dimension::Linear, dimension::Aligned, dimension::Angular,
                                   dimension::Radial, dimension::Diametric, dimension::Ordinate,
                                   dimension::ArcLength, dimension::Jogged>;

struct DimensionAssociation {
  enum class Kind : std::uint8_t { Linear, Aligned, Radius, Angular, Diametric, ArcLength };
  std::vector<EntityId> entity_refs;
  Kind kind = Kind::Linear;
  std::vector<ObjectRef> object_refs;
  bool operator==(const DimensionAssociation&) const = default;
};

struct DimensionOverrides {
  std::map<std::string, double> values;  // dimension-variable name -> value
  bool operator==(const DimensionOverrides&) const = default;
};

struct DimensionEntity {
  EntityProperties props;
  DimensionType dimension_type;
  Point3D definition_point;
  Point3D text_position;
  HeapOptional<DimensionAssociation> association;
  double actual_measurement = 0.0;
  HeapOptional<DimensionOverrides> overrides;
  std::string style_name = "Standard";
  double rotation = 0.0;
  std::string block_name;
  // For a dimension read with its geometry block: the fingerprint of its
  // geometry as read (dimension_fingerprint). While it still matches, the
  // dimension is drawn from that block; once edited, from its own geometry.
  std::uint64_t block_fingerprint = 0;
  double tolerance_upper = 0.0;
  double tolerance_lower = 0.0;
  std::string text_override;
  // Display only, not interchanged: the display multiplies both sizes by scale.
  double text_height = 2.5;
  double arrow_size = 2.5;
  double scale = 1.0;
  bool operator==(const DimensionEntity&) const = default;
};

struct MlineEntity {
  EntityProperties props;
  std::vector<Point3D> vertices;
  double scale = 1.0;
  std::uint8_t justification = 0;
  std::string style_name = "Standard";
  bool operator==(const MlineEntity&) const = default;
};

struct RegionEntity {
  EntityProperties props;
  std::vector<Point3D> outer_loop;
  std::vector<std::vector<Point3D>> inner_loops;
  bool operator==(const RegionEntity&) const = default;
};

struct WipeoutEntity {
  EntityProperties props;
  std::vector<Point3D> boundary;
  bool draw_frame = false;
  bool operator==(const WipeoutEntity&) const = default;
};

struct ToleranceEntity {
  EntityProperties props;
  Point3D insertion;
  double rotation = 0.0;
  std::string geom_char;
  std::vector<std::string> tolerance_values;
  std::vector<std::string> datum_refs;
  bool operator==(const ToleranceEntity&) const = default;
};

enum class UnderlayType : std::uint8_t { Pdf, Dwf, Dgn };

struct UnderlayEntity {
  EntityProperties props;
  std::string path;
  UnderlayType underlay_type = UnderlayType::Pdf;
  Point3D insertion;
  double scale = 1.0;
  double rotation = 0.0;
  std::vector<Point3D> clip_boundary;
  bool operator==(const UnderlayEntity&) const = default;
};

struct ClipPolygon {
  std::vector<Point2D> vertices;
  bool operator==(const ClipPolygon&) const = default;
};
struct ClipCircle {
  Point2D center;
  double radius = 0.0;
  bool operator==(const ClipCircle&) const = default;
};
using ClipShape = std::variant<ClipPolygon, ClipCircle>;

struct ViewportEntity {
  EntityProperties props;
  std::int32_t id = 0;  // the viewport number
  Point3D center;       // paper space
  double width = 0.0, height = 0.0;
  Point3D view_center;  // the view's own coordinates, about the target
  Point3D view_target;  // model space
  double view_height = 0.0;
  double twist_angle = 0.0;
  std::int32_t status = 0;
  std::optional<std::uint32_t> circle_sides;
  bool locked = false;
  bool viewport_on = true;
  double scale_factor = 1.0;
  std::optional<std::string> standard_scale;
  std::vector<LayerId> frozen_layers;
  std::optional<Handle> clip_boundary;  // handle of the clipping entity
  std::optional<ClipShape> clip_shape;
  bool operator==(const ViewportEntity&) const = default;
};

struct AttDefFlags {
  bool invisible = false, constant = false, verify = false, preset = false;
  bool operator==(const AttDefFlags&) const = default;
};

struct AttDefEntity {
  EntityProperties props;
  std::string tag, prompt, default_value;
  AttDefFlags flags;
  Point3D position;
  double height = 0.0;
  double rotation = 0.0;
  std::string text_style = "Standard";
  bool operator==(const AttDefEntity&) const = default;
};

struct PolyFaceMesh {
  EntityProperties props;
  std::vector<Point3D> vertices;
  std::vector<std::vector<std::int32_t>> faces;  // vertex numbers
  bool operator==(const PolyFaceMesh&) const = default;
};

struct PolyMesh {
  EntityProperties props;
  std::uint32_t m_count = 0, n_count = 0;
  std::vector<Point3D> vertices;  // m x n
  bool m_closed = false, n_closed = false;
  bool operator==(const PolyMesh&) const = default;
};

struct SolidEntity {
  EntityProperties props;
  Point3D pt1, pt2, pt3;
  std::optional<Point3D> pt4;
  double thickness = 0.0;
  bool is_3dface = false;
  // A 3D face's hidden edges: bit 1 for the edge from pt1 to pt2, 2 for pt2
  // to pt3, 4 for pt3 to pt4, 8 for pt4 to pt1 (its file's group 70).
  std::int32_t invisible_edges = 0;
  bool operator==(const SolidEntity&) const = default;
};

enum class MLeaderContentType : std::uint8_t { MText, Block, None };

struct MLeaderStyle {
  std::string name = "Standard";
  std::string text_style = "Standard";
  double text_height = 0.0, arrow_size = 0.0, landing_gap = 0.0, dogleg_length = 0.0;
  MLeaderContentType content_type = MLeaderContentType::MText;
  bool operator==(const MLeaderStyle&) const = default;
};

struct MLeaderContentBlock {
  std::string block_name;
  Point3D insertion_point;
  double scale = 1.0;
  double rotation = 0.0;
  bool operator==(const MLeaderContentBlock&) const = default;
};

struct MLeaderNoContent {
  bool operator==(const MLeaderNoContent&) const = default;
};
// Multiline text content, kept on the heap (a whole text entity).
struct MLeaderMText {
  HeapOptional<TextEntity> text;
  bool operator==(const MLeaderMText&) const = default;
};
struct MLeaderBlockContent {
  HeapOptional<MLeaderContentBlock> block;
  bool operator==(const MLeaderBlockContent&) const = default;
};
using MLeaderContent = std::variant<MLeaderMText, MLeaderBlockContent, MLeaderNoContent>;

struct MLeaderLine {
  Point3D arrow_head_position;
  std::vector<Point3D> vertices;
  bool has_dogleg = false;
  Point2D dogleg_vector;
  bool operator==(const MLeaderLine&) const = default;
};

// The values of a plain leader (a DXF LEADER record) that a multileader has
// no place for: a leader read from such a record is drawn as a multileader
// of one line and written back as the record it came from.
struct PlainLeader {
  std::string dim_style = "Standard";
  bool arrowhead = true;
  std::int32_t path_type = 0;        // 0 straight segments, 1 a spline through the vertices
  std::int32_t annotation_type = 3;  // 0 text, 1 tolerance, 2 block reference, 3 none
  bool hook_line = false;
  std::int32_t hook_direction = 0;  // 1 along the horizontal direction, 0 against it
  double text_height = 0.0, text_width = 0.0;
  // The text, tolerance or block reference the leader points to: its handle
  // in the file being read, then the entity once every record is read.
  std::optional<std::uint64_t> annotation_handle;
  std::optional<EntityId> annotation;
  Point3D horizontal_direction{1, 0, 0};
  Point3D annotation_offset{0, 0, 0};
  bool operator==(const PlainLeader&) const = default;
};

struct MLeader {
  EntityProperties props;
  MLeaderStyle style;
  MLeaderContent content = MLeaderNoContent{};
  std::vector<MLeaderLine> leaders;
  HeapOptional<PlainLeader> plain;  // set only for a leader read from a LEADER record
  bool operator==(const MLeader&) const = default;
};

struct TableCell {
  std::string text;
  bool merged = false;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> merge_src;  // row, column
  std::string text_style = "Standard";
  double text_height = 0.0;
  bool operator==(const TableCell&) const = default;
};

struct TableStyle {
  std::string name = "Standard";
  double header_row_height = 0.0;
  double data_row_height = 0.0;
  std::vector<double> column_widths;
  double border_lineweight = 0.0;
  std::string text_style = "Standard";
  bool operator==(const TableStyle&) const = default;
};

struct TableEntity {
  EntityProperties props;
  Point2D position;  // top-left corner
  std::uint32_t rows = 0, cols = 0;
  std::vector<TableCell> cells;  // row by row
  TableStyle style;
  bool operator==(const TableEntity&) const = default;
};

// The record is a variant whose size is that of its largest alternative, and
// every entity of the store pays for it. A kind larger than every common one
// (Line, Circle, Arc, Polyline, Point, Text) is kept on the heap, so the record
// is only as large as the common kinds need. Which kinds those are depends on
// the build: natively references, splines, hatches, dimensions, tolerances,
// underlays, viewports, attribute definitions, solids, leaders and tables; in
// WebAssembly, where strings and vectors are smaller, splines, tolerances and
// underlays fit in place.
inline constexpr std::size_t kLargestCommonKind = std::max(
    {sizeof(Line), sizeof(Circle), sizeof(Arc), sizeof(Polyline), sizeof(PointEntity), sizeof(TextEntity)});
template <class Kind>
inline constexpr bool kEntityKeptApart = sizeof(Kind) > kLargestCommonKind;

template <class Kind>
using StoredEntity = std::conditional_t<kEntityKeptApart<Kind>, HeapValue<Kind>, Kind>;

template <class Kind>
const Kind& unwrap_stored(const Kind& e) { return e; }
template <class Kind>
Kind& unwrap_stored(Kind& e) { return e; }
template <class Kind>
const Kind& unwrap_stored(const HeapValue<Kind>& e) { return e.get(); }
template <class Kind>
Kind& unwrap_stored(HeapValue<Kind>& e) { return e.get(); }

// One entity: a value of exactly one of the 25 kinds. Read it only through
// entity_if, entity_as, entity_is and visit_entity below, which hand out the
// kind itself however it is stored.
class EntityRecord {
 public:
  using Storage = std::variant<
      StoredEntity<Line>, StoredEntity<Circle>, StoredEntity<Arc>, StoredEntity<Polyline>,
      StoredEntity<PointEntity>, StoredEntity<TextEntity>, StoredEntity<BlockEntity>, StoredEntity<Ellipse>,
      StoredEntity<Spline>, StoredEntity<XLine>, StoredEntity<Hatch>, StoredEntity<Ray>,
      StoredEntity<DimensionEntity>, StoredEntity<MlineEntity>, StoredEntity<RegionEntity>,
      StoredEntity<WipeoutEntity>, StoredEntity<ToleranceEntity>, StoredEntity<UnderlayEntity>,
      StoredEntity<ViewportEntity>, StoredEntity<AttDefEntity>, StoredEntity<PolyFaceMesh>, StoredEntity<PolyMesh>,
      StoredEntity<SolidEntity>, StoredEntity<MLeader>, StoredEntity<TableEntity>>;

  // A default Line, as a default-made variant of the kinds would be.
  EntityRecord() = default;
  template <class Kind>
    requires(std::is_constructible_v<Storage, StoredEntity<std::remove_cvref_t<Kind>>> &&
             !std::is_same_v<std::remove_cvref_t<Kind>, EntityRecord>)
  EntityRecord(Kind&& entity)
      : stored_(std::in_place_type<StoredEntity<std::remove_cvref_t<Kind>>>, std::forward<Kind>(entity)) {}

  bool operator==(const EntityRecord&) const = default;

  // For the accessors below only.
  const Storage& stored() const { return stored_; }
  Storage& stored() { return stored_; }

 private:
  Storage stored_;
};
static_assert(std::variant_size_v<EntityRecord::Storage> == kEntityKindCount);

// Reading one kind out of a record. Everything outside the store goes through
// these rather than the variant's own get/visit, so the stored form of the
// rare, bulky kinds can change without touching the code that reads them.
template <class Kind>
const Kind* entity_if(const EntityRecord& entity) {
  const auto* stored = std::get_if<StoredEntity<Kind>>(&entity.stored());
  return stored ? &unwrap_stored(*stored) : nullptr;
}
template <class Kind>
Kind* entity_if(EntityRecord& entity) {
  auto* stored = std::get_if<StoredEntity<Kind>>(&entity.stored());
  return stored ? &unwrap_stored(*stored) : nullptr;
}
template <class Kind>
bool entity_is(const EntityRecord& entity) {
  return std::holds_alternative<StoredEntity<Kind>>(entity.stored());
}
// Throws std::bad_variant_access when the record holds another kind.
template <class Kind>
const Kind& entity_as(const EntityRecord& entity) {
  return unwrap_stored(std::get<StoredEntity<Kind>>(entity.stored()));
}
template <class Kind>
Kind& entity_as(EntityRecord& entity) {
  return unwrap_stored(std::get<StoredEntity<Kind>>(entity.stored()));
}
// Calls `f` with the record's kind (as `const Kind&` or `Kind&`).
template <class F>
decltype(auto) visit_entity(F&& f, const EntityRecord& entity) {
  return std::visit([&f](const auto& stored) -> decltype(auto) { return std::forward<F>(f)(unwrap_stored(stored)); },
                    entity.stored());
}
template <class F>
decltype(auto) visit_entity(F&& f, EntityRecord& entity) {
  return std::visit([&f](auto& stored) -> decltype(auto) { return std::forward<F>(f)(unwrap_stored(stored)); },
                    entity.stored());
}

inline EntityKind kind_of(const EntityRecord& entity) { return static_cast<EntityKind>(entity.stored().index()); }

inline const EntityProperties& props(const EntityRecord& entity) {
  return visit_entity([](const auto& e) -> const EntityProperties& { return e.props; }, entity);
}
inline EntityProperties& props(EntityRecord& entity) {
  return visit_entity([](auto& e) -> EntityProperties& { return e.props; }, entity);
}
inline const EntityId& id_of(const EntityRecord& entity) { return props(entity).id; }

}  // namespace cad
