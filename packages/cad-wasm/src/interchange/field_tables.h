// The interchange form's tables: for every entity kind and member record,
// its fields in their fixed order (the order the writer writes and the names
// the reader looks up), which of them may be absent, and the names of every
// enumeration. Writer and reader both walk these tables, so the two cannot
// disagree about a name or an order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

#include "cad/core/entities.h"

namespace cad::interchange {

// WrittenWhenSet: may be absent, and left out of the text while the record
// holds its default (fields newer than the form's first texts, which those
// texts then still equal).
enum class Presence : std::uint8_t { Required, MayBeAbsent, WrittenWhenSet };

// One named field of a record, reached through a pointer to a data member. The reader writes into
// `out.*member` and field_value reads back through the same pointer, so one table entry serves
// both directions.
template <class Record, class Member>
struct Field {
  // The object key. The reader compares keys to it byte for byte, so a name changed here no longer
  // matches texts written with the old one.
  std::string_view name;
  Member Record::*member;
  // The reader fails with "missing field" only for Required. For MayBeAbsent and WrittenWhenSet an
  // absent key leaves the record's member as it was.
  Presence presence;
};

// A field that must appear: reading an object without this key throws, with the offset of the
// object's end.
template <class Record, class Member>
constexpr Field<Record, Member> required(std::string_view name, Member Record::*member) {
  return {name, member, Presence::Required};
}
// Absent in the text: the record keeps its default, which is the form's.
template <class Record, class Member>
constexpr Field<Record, Member> absent_ok(std::string_view name, Member Record::*member) {
  return {name, member, Presence::MayBeAbsent};
}

// To the reader a when_set field is the same as an absent_ok one; only the Presence value stored
// in the entry differs.
template <class Record, class Member>
constexpr Field<Record, Member> when_set(std::string_view name, Member Record::*member) {
  return {name, member, Presence::WrittenWhenSet};
}

// A field the record keeps apart and hands out through a getter and a setter.
template <class Record, class Value>
struct AccessedField {
  std::string_view name;
  const Value& (Record::*get)() const;
  // The setter takes its value by value: the reader decodes a fresh Value and passes it in, rather
  // than writing into the record directly.
  void (Record::*set)(Value);
  Presence presence;
};

// These overloads differ from the Field ones by their third argument. A table entry with a getter
// and a setter builds an AccessedField, and one with a single member pointer builds a Field.
template <class Record, class Value>
constexpr AccessedField<Record, Value> required(std::string_view name, const Value& (Record::*get)() const,
                                               void (Record::*set)(Value)) {
  return {name, get, set, Presence::Required};
}
template <class Record, class Value>
constexpr AccessedField<Record, Value> absent_ok(std::string_view name, const Value& (Record::*get)() const,
                                                void (Record::*set)(Value)) {
  return {name, get, set, Presence::MayBeAbsent};
}

template <class Record, class Value>
constexpr AccessedField<Record, Value> when_set(std::string_view name, const Value& (Record::*get)() const,
                                               void (Record::*set)(Value)) {
  return {name, get, set, Presence::WrittenWhenSet};
}

// A field's value in a record, however the record keeps it.
template <class Record, class Member>
const Member& field_value(const Record& record, const Field<Record, Member>& field) {
  // Both overloads give a const reference, so code that walks a table treats member fields and
  // accessed fields alike.
  return record.*(field.member);
}
template <class Record, class Value>
const Value& field_value(const Record& record, const AccessedField<Record, Value>& field) {
  return (record.*(field.get))();
}

// Fields<T>::list: the fields of a record written as a JSON object.
template <class T>
struct Fields;

// Any type with a Fields specialisation qualifies. The reader's generic object overload is limited
// to these, so a type left out of the tables needs its own read overload.
template <class T>
concept FieldRecord = requires { Fields<T>::list; };

// The entity kinds, in EntityKind order, with their names in the form.
using KindTypes = std::tuple<Line, Circle, Arc, Polyline, PointEntity, TextEntity, BlockEntity, Ellipse, Spline,
                             XLine, Hatch, Ray, DimensionEntity, MlineEntity, RegionEntity, WipeoutEntity,
                             ToleranceEntity, UnderlayEntity, ViewportEntity, AttDefEntity, PolyFaceMesh, PolyMesh,
                             SolidEntity, MLeader, TableEntity>;
// Entry i names element i of KindTypes. The reader finds a key's index here and decodes that
// index's type: the key "Point", at index 4, yields a PointEntity. Both lists must keep the same
// order.
inline constexpr std::array<std::string_view, kEntityKindCount> kKindNames = {
    "Line",   "Circle",   "Arc",       "Polyline",  "Point",     "Text",    "Block",   "Ellipse",   "Spline",
    "XLine",  "Hatch",    "Ray",       "Dimension", "Mline",     "Region",  "Wipeout", "Tolerance", "Underlay",
    "Viewport", "AttDef", "PolyFace",  "PolyMesh",  "Solid",     "MLeader", "Table"};
// This checks only the count. A swap of two kinds in either list still compiles and pairs each
// name with the wrong type.
static_assert(std::tuple_size_v<KindTypes> == kEntityKindCount);

// EnumNames<E>::names: an enumeration's values and their texts.
template <class E>
struct EnumNames;

// The reader's enumeration overload is limited to types with an EnumNames specialisation, and it
// accepts only a bare name from the list.
template <class E>
concept NamedEnum = requires { EnumNames<E>::names; };

// The nine values by their names, and a linetype of the table by any other
// name as "Named" (the name itself travels as `linetype_name`).
template <>
struct EnumNames<Linetype> {
  // Entries are looked up by position and the value taken from the pair's second member. The
  // list's order therefore fixes only the order of names in error messages, not which value a name
  // gives.
  static constexpr std::array<std::pair<std::string_view, Linetype>, 10> names = {{
      kLinetypeNames[0], kLinetypeNames[1], kLinetypeNames[2], kLinetypeNames[3], kLinetypeNames[4],
      kLinetypeNames[5], kLinetypeNames[6], kLinetypeNames[7], kLinetypeNames[8], {"Named", Linetype::Named},
  }};
};
template <>
struct EnumNames<ObjectRef::Kind> {
  // ObjectRef kinds come as bare strings such as "HardOwner"; an object in their place fails as a
  // map where a bare name was expected.
  static constexpr std::array<std::pair<std::string_view, ObjectRef::Kind>, 4> names = {{
      {"SoftPointer", ObjectRef::Kind::SoftPointer},
      {"HardPointer", ObjectRef::Kind::HardPointer},
      {"SoftOwner", ObjectRef::Kind::SoftOwner},
      {"HardOwner", ObjectRef::Kind::HardOwner},
  }};
};
template <>
struct EnumNames<DimensionAssociation::Kind> {
  using K = DimensionAssociation::Kind;
  // The text is what travels. Renaming an enumerator leaves texts readable as long as its entry
  // keeps its string, while changing the string breaks texts already written.
  static constexpr std::array<std::pair<std::string_view, K>, 6> names = {{
      {"Linear", K::Linear},
      {"Aligned", K::Aligned},
      {"Radius", K::Radius},
      {"Angular", K::Angular},
      {"Diametric", K::Diametric},
      {"ArcLength", K::ArcLength},
  }};
};
template <>
struct EnumNames<dimension::Ordinate::Axis> {
  // Used by dimension::Ordinate's `axis` field, which is written as the bare "X" or "Y".
  static constexpr std::array<std::pair<std::string_view, dimension::Ordinate::Axis>, 2> names = {{
      {"X", dimension::Ordinate::Axis::X},
      {"Y", dimension::Ordinate::Axis::Y},
  }};
};
template <>
struct EnumNames<UnderlayType> {
  // UnderlayEntity's underlay_type reads through this table. A name outside these three fails as
  // an unknown variant, and the message lists the three.
  static constexpr std::array<std::pair<std::string_view, UnderlayType>, 3> names = {{
      {"Pdf", UnderlayType::Pdf},
      {"Dwf", UnderlayType::Dwf},
      {"Dgn", UnderlayType::Dgn},
  }};
};
template <>
struct EnumNames<MLeaderContentType> {
  // MLeaderStyle's content_type uses these as bare names. MLeader's own content is a tagged value
  // with the same three names, but there MText and Block carry a payload.
  static constexpr std::array<std::pair<std::string_view, MLeaderContentType>, 3> names = {{
      {"MText", MLeaderContentType::MText},
      {"Block", MLeaderContentType::Block},
      {"None", MLeaderContentType::None},
  }};
};

// Tagged values: the names of each alternative, in the variant's order.
inline constexpr std::array<std::string_view, 8> kDimensionTypeNames = {
    "Linear", "Aligned", "Angular", "Radial", "Diametric", "Ordinate", "ArcLength", "Jogged"};
static_assert(std::variant_size_v<DimensionType> == kDimensionTypeNames.size());
inline constexpr std::array<std::string_view, 2> kClipShapeNames = {"Polygon", "Circle"};
// "Polygon" decodes ClipShape's first alternative and "Circle" its second, each from a one-key
// object holding its value.
static_assert(std::variant_size_v<ClipShape> == kClipShapeNames.size());
// String, Real, Int32, Handle, Point3D: XDataValue's alternatives in order.
inline constexpr std::array<std::string_view, 5> kXDataValueNames = {"String", "Real", "Int32", "Handle", "Point3D"};
// Every alternative is read from a one-key object such as {"Real": 1.5}. A bare name fails, since
// each alternative carries a payload.
static_assert(std::variant_size_v<XDataValue> == kXDataValueNames.size());

// Defines Fields<Type>::list as a constexpr tuple of the given entries. The reader tries them in
// tuple order, so this order is also the key order it finds without searching. The use site
// supplies the closing semicolon.
#define CAD_FIELDS(Type, ...)                                   \
  template <>                                                   \
  struct Fields<Type> {                                         \
    static constexpr auto list = std::make_tuple(__VA_ARGS__); \
  }

// --- plain values and member records -------------------------------------------
CAD_FIELDS(Point3D, required("x", &Point3D::x), required("y", &Point3D::y), required("z", &Point3D::z));
// Point2D has no z entry. A z present in its text is ignored, as is any key that no table entry
// names.
CAD_FIELDS(Point2D, required("x", &Point2D::x), required("y", &Point2D::y));
CAD_FIELDS(EntityXData, required("apps", &EntityXData::apps));
// kind is a bare name through EnumNames<ObjectRef::Kind>; both keys must be present.
CAD_FIELDS(ObjectRef, required("kind", &ObjectRef::kind), required("handle", &ObjectRef::handle));
// The seven leading entries are required in every entity's props. Entries given a getter and a
// setter are decoded aside and handed to the setter, while linetype_scale and space are plain
// members that keep their default when absent. color, lineweight and space are tagged values, such
// as "ByLayer" or {"Aci": 7} for a colour and {"Value": 0.25} for a lineweight.
CAD_FIELDS(EntityProperties, required("id", &EntityProperties::id), required("layer", &EntityProperties::layer),
           required("color", &EntityProperties::color), required("linetype", &EntityProperties::linetype),
           required("lineweight", &EntityProperties::lineweight), required("visible", &EntityProperties::visible),
           required("locked", &EntityProperties::locked),
           absent_ok("xdata", &EntityProperties::xdata, &EntityProperties::set_xdata),
           absent_ok("extension_dict", &EntityProperties::extension_dict, &EntityProperties::set_extension_dict),
           absent_ok("linetype_scale", &EntityProperties::linetype_scale),
           absent_ok("material_name", &EntityProperties::material_name, &EntityProperties::set_material_name),
           absent_ok("plot_style_name", &EntityProperties::plot_style_name, &EntityProperties::set_plot_style_name),
           absent_ok("space", &EntityProperties::space),
           when_set("linetype_name", &EntityProperties::linetype_name, &EntityProperties::set_linetype_name));
// Only point is required. A vertex holding just {"point": {...}} keeps the default bulge and
// widths.
CAD_FIELDS(PolylineVertex, required("point", &PolylineVertex::point), absent_ok("bulge", &PolylineVertex::bulge),
           absent_ok("start_width", &PolylineVertex::start_width),
           absent_ok("end_width", &PolylineVertex::end_width));
CAD_FIELDS(AttributeRef, required("tag", &AttributeRef::tag), required("value", &AttributeRef::value),
           required("flags", &AttributeRef::flags), required("position", &AttributeRef::position),
           required("height", &AttributeRef::height));
CAD_FIELDS(HatchAnnotativeData, required("current_scale", &HatchAnnotativeData::current_scale),
           required("is_annotative", &HatchAnnotativeData::is_annotative));
// dash_offsets may be absent and then keeps its default; the six numbers before it must all be
// present.
CAD_FIELDS(PatternLineDef, required("angle", &PatternLineDef::angle), required("base_x", &PatternLineDef::base_x),
           required("base_y", &PatternLineDef::base_y), required("offset_x", &PatternLineDef::offset_x),
           required("offset_y", &PatternLineDef::offset_y), required("spacing", &PatternLineDef::spacing),
           absent_ok("dash_offsets", &PatternLineDef::dash_offsets));
// The dimension::* tables give the payload objects of DimensionType's alternatives, for example
// {"Linear": {"start": ..., "end": ...}}.
CAD_FIELDS(dimension::Linear, required("start", &dimension::Linear::start), required("end", &dimension::Linear::end));
CAD_FIELDS(dimension::Aligned, required("start", &dimension::Aligned::start),
           required("end", &dimension::Aligned::end));
CAD_FIELDS(dimension::Angular, required("center", &dimension::Angular::center),
           required("start_angle", &dimension::Angular::start_angle),
           required("end_angle", &dimension::Angular::end_angle));
CAD_FIELDS(dimension::Radial, required("center", &dimension::Radial::center),
           required("radius", &dimension::Radial::radius));
CAD_FIELDS(dimension::Diametric, required("center", &dimension::Diametric::center),
           required("radius", &dimension::Diametric::radius));
// axis is a bare "X" or "Y", read through EnumNames.
CAD_FIELDS(dimension::Ordinate, required("feature", &dimension::Ordinate::feature),
           required("leader_end", &dimension::Ordinate::leader_end), required("axis", &dimension::Ordinate::axis));
CAD_FIELDS(dimension::ArcLength, required("center", &dimension::ArcLength::center),
           required("start_angle", &dimension::ArcLength::start_angle),
           required("end_angle", &dimension::ArcLength::end_angle),
           required("radius", &dimension::ArcLength::radius));
CAD_FIELDS(dimension::Jogged, required("center", &dimension::Jogged::center),
           required("radius", &dimension::Jogged::radius), required("jog_angle", &dimension::Jogged::jog_angle),
           required("jog_distance", &dimension::Jogged::jog_distance));
// object_refs may be absent. entity_refs and kind must be present as keys, whatever their content.
CAD_FIELDS(DimensionAssociation, required("entity_refs", &DimensionAssociation::entity_refs),
           required("kind", &DimensionAssociation::kind),
           absent_ok("object_refs", &DimensionAssociation::object_refs));
CAD_FIELDS(DimensionOverrides, required("values", &DimensionOverrides::values));
CAD_FIELDS(ClipPolygon, required("vertices", &ClipPolygon::vertices));
CAD_FIELDS(ClipCircle, required("center", &ClipCircle::center), required("radius", &ClipCircle::radius));
CAD_FIELDS(AttDefFlags, required("invisible", &AttDefFlags::invisible), required("constant", &AttDefFlags::constant),
           required("verify", &AttDefFlags::verify), required("preset", &AttDefFlags::preset));
// content_type is a bare name from EnumNames<MLeaderContentType>, and every field here is
// required.
CAD_FIELDS(MLeaderStyle, required("name", &MLeaderStyle::name), required("text_style", &MLeaderStyle::text_style),
           required("text_height", &MLeaderStyle::text_height), required("arrow_size", &MLeaderStyle::arrow_size),
           required("landing_gap", &MLeaderStyle::landing_gap),
           required("dogleg_length", &MLeaderStyle::dogleg_length),
           required("content_type", &MLeaderStyle::content_type));
CAD_FIELDS(MLeaderContentBlock, required("block_name", &MLeaderContentBlock::block_name),
           required("insertion_point", &MLeaderContentBlock::insertion_point),
           required("scale", &MLeaderContentBlock::scale), required("rotation", &MLeaderContentBlock::rotation));
CAD_FIELDS(MLeaderLine, required("arrow_head_position", &MLeaderLine::arrow_head_position),
           required("vertices", &MLeaderLine::vertices), required("has_dogleg", &MLeaderLine::has_dogleg),
           required("dogleg_vector", &MLeaderLine::dogleg_vector));
// merge_src is the one field of a cell that may be absent.
CAD_FIELDS(TableCell, required("text", &TableCell::text), required("merged", &TableCell::merged),
           absent_ok("merge_src", &TableCell::merge_src), required("text_style", &TableCell::text_style),
           required("text_height", &TableCell::text_height));
CAD_FIELDS(TableStyle, required("name", &TableStyle::name),
           required("header_row_height", &TableStyle::header_row_height),
           required("data_row_height", &TableStyle::data_row_height),
           required("column_widths", &TableStyle::column_widths),
           required("border_lineweight", &TableStyle::border_lineweight),
           required("text_style", &TableStyle::text_style));

// --- the kinds ------------------------------------------------------------------
CAD_FIELDS(Line, required("props", &Line::props), required("start", &Line::start), required("end", &Line::end));
// Every entity table starts with props, read as a nested EntityProperties object, and its geometry
// follows. The reader also finds these keys in any other order, only by searching for each one.
CAD_FIELDS(Circle, required("props", &Circle::props), required("center", &Circle::center),
           required("radius", &Circle::radius));
CAD_FIELDS(Arc, required("props", &Arc::props), required("center", &Arc::center), required("radius", &Arc::radius),
           required("start_angle", &Arc::start_angle), required("end_angle", &Arc::end_angle));
// bulges, is_3d and vertex_widths may be absent. closed is required although it follows an
// optional field.
CAD_FIELDS(Polyline, required("props", &Polyline::props), required("vertices", &Polyline::vertices),
           absent_ok("bulges", &Polyline::bulges), required("closed", &Polyline::closed),
           absent_ok("is_3d", &Polyline::is_3d), absent_ok("vertex_widths", &Polyline::vertex_widths));
CAD_FIELDS(PointEntity, required("props", &PointEntity::props), required("location", &PointEntity::location));
// oblique_angle, width_factor and style_name are required yet kept behind accessors, so each is
// decoded aside and passed to its setter; first_point is WrittenWhenSet.
CAD_FIELDS(TextEntity, required("props", &TextEntity::props), required("position", &TextEntity::position),
           required("text", &TextEntity::text), required("height", &TextEntity::height),
           required("rotation", &TextEntity::rotation),
           required("oblique_angle", &TextEntity::oblique_angle, &TextEntity::set_oblique_angle),
           required("width_factor", &TextEntity::width_factor, &TextEntity::set_width_factor),
           required("alignment_h", &TextEntity::alignment_h), required("alignment_v", &TextEntity::alignment_v),
           required("style_name", &TextEntity::style_name, &TextEntity::set_style_name),
           absent_ok("reference_width", &TextEntity::reference_width),
           when_set("first_point", &TextEntity::first_point, &TextEntity::set_first_point));
// columns, rows and their two spacings are WrittenWhenSet, so a text with none of them reads with
// the record's defaults for all four; scale_z may also be absent.
CAD_FIELDS(BlockEntity, required("props", &BlockEntity::props), required("name", &BlockEntity::name),
           required("insert_point", &BlockEntity::insert_point), required("scale_x", &BlockEntity::scale_x),
           required("scale_y", &BlockEntity::scale_y), absent_ok("scale_z", &BlockEntity::scale_z),
           required("rotation", &BlockEntity::rotation), required("entity_ids", &BlockEntity::entity_ids),
           absent_ok("definition_ref", &BlockEntity::definition_ref),
           absent_ok("attributes", &BlockEntity::attributes),
           absent_ok("clip_boundary", &BlockEntity::clip_boundary), when_set("columns", &BlockEntity::columns),
           when_set("rows", &BlockEntity::rows), when_set("column_spacing", &BlockEntity::column_spacing),
           when_set("row_spacing", &BlockEntity::row_spacing));
CAD_FIELDS(Ellipse, required("props", &Ellipse::props), required("center", &Ellipse::center),
           required("major_axis", &Ellipse::major_axis), required("radius_ratio", &Ellipse::radius_ratio),
           absent_ok("start_param", &Ellipse::start_param), absent_ok("end_param", &Ellipse::end_param));
CAD_FIELDS(Spline, required("props", &Spline::props), required("control_points", &Spline::control_points),
           required("degree", &Spline::degree), required("fit_points", &Spline::fit_points),
           required("knots", &Spline::knots), required("weights", &Spline::weights));
CAD_FIELDS(XLine, required("props", &XLine::props), required("origin", &XLine::origin),
           required("direction", &XLine::direction));
// Only props, pattern_name, boundaries and associative are required; every later field may be
// absent.
CAD_FIELDS(Hatch, required("props", &Hatch::props), required("pattern_name", &Hatch::pattern_name),
           required("boundaries", &Hatch::boundaries), required("associative", &Hatch::associative),
           absent_ok("boundary_refs", &Hatch::boundary_refs), absent_ok("dirty", &Hatch::dirty),
           absent_ok("annotative_data", &Hatch::annotative_data), absent_ok("pattern_defs", &Hatch::pattern_defs),
           absent_ok("pattern_angle", &Hatch::pattern_angle), absent_ok("pattern_scale", &Hatch::pattern_scale),
           absent_ok("hatch_style", &Hatch::hatch_style), absent_ok("boundary_flags", &Hatch::boundary_flags));
CAD_FIELDS(Ray, required("props", &Ray::props), required("origin", &Ray::origin),
           required("direction", &Ray::direction));
// dimension_type is a tagged value whose payload follows the dimension::* tables above.
// actual_measurement is required although it follows the optional association.
CAD_FIELDS(DimensionEntity, required("props", &DimensionEntity::props),
           required("dimension_type", &DimensionEntity::dimension_type),
           required("definition_point", &DimensionEntity::definition_point),
           required("text_position", &DimensionEntity::text_position),
           absent_ok("association", &DimensionEntity::association),
           required("actual_measurement", &DimensionEntity::actual_measurement),
           absent_ok("overrides", &DimensionEntity::overrides), absent_ok("style_name", &DimensionEntity::style_name),
           absent_ok("rotation", &DimensionEntity::rotation), absent_ok("block_name", &DimensionEntity::block_name),
           absent_ok("tolerance_upper", &DimensionEntity::tolerance_upper),
           absent_ok("tolerance_lower", &DimensionEntity::tolerance_lower),
           absent_ok("text_override", &DimensionEntity::text_override));
CAD_FIELDS(MlineEntity, required("props", &MlineEntity::props), required("vertices", &MlineEntity::vertices),
           required("scale", &MlineEntity::scale), required("justification", &MlineEntity::justification),
           required("style_name", &MlineEntity::style_name));
CAD_FIELDS(RegionEntity, required("props", &RegionEntity::props), required("outer_loop", &RegionEntity::outer_loop),
           required("inner_loops", &RegionEntity::inner_loops));
CAD_FIELDS(WipeoutEntity, required("props", &WipeoutEntity::props), required("boundary", &WipeoutEntity::boundary),
           required("draw_frame", &WipeoutEntity::draw_frame));
CAD_FIELDS(ToleranceEntity, required("props", &ToleranceEntity::props),
           required("insertion", &ToleranceEntity::insertion), required("rotation", &ToleranceEntity::rotation),
           required("geom_char", &ToleranceEntity::geom_char),
           required("tolerance_values", &ToleranceEntity::tolerance_values),
           required("datum_refs", &ToleranceEntity::datum_refs));
// underlay_type is a bare name from EnumNames<UnderlayType>; all seven fields are required.
CAD_FIELDS(UnderlayEntity, required("props", &UnderlayEntity::props), required("path", &UnderlayEntity::path),
           required("underlay_type", &UnderlayEntity::underlay_type),
           required("insertion", &UnderlayEntity::insertion), required("scale", &UnderlayEntity::scale),
           required("rotation", &UnderlayEntity::rotation),
           required("clip_boundary", &UnderlayEntity::clip_boundary));
// clip_shape is a tagged ClipShape such as {"Circle": {"center": ..., "radius": ...}}. It and
// everything after status may be absent.
CAD_FIELDS(ViewportEntity, required("props", &ViewportEntity::props), required("id", &ViewportEntity::id),
           required("center", &ViewportEntity::center), required("width", &ViewportEntity::width),
           required("height", &ViewportEntity::height), required("view_center", &ViewportEntity::view_center),
           required("view_height", &ViewportEntity::view_height),
           required("twist_angle", &ViewportEntity::twist_angle), required("status", &ViewportEntity::status),
           absent_ok("circle_sides", &ViewportEntity::circle_sides), absent_ok("locked", &ViewportEntity::locked),
           absent_ok("viewport_on", &ViewportEntity::viewport_on),
           absent_ok("scale_factor", &ViewportEntity::scale_factor),
           absent_ok("standard_scale", &ViewportEntity::standard_scale),
           absent_ok("frozen_layers", &ViewportEntity::frozen_layers),
           absent_ok("clip_boundary", &ViewportEntity::clip_boundary),
           absent_ok("clip_shape", &ViewportEntity::clip_shape));
CAD_FIELDS(AttDefEntity, required("props", &AttDefEntity::props), required("tag", &AttDefEntity::tag),
           required("prompt", &AttDefEntity::prompt), required("default_value", &AttDefEntity::default_value),
           required("flags", &AttDefEntity::flags), required("position", &AttDefEntity::position),
           required("height", &AttDefEntity::height), required("rotation", &AttDefEntity::rotation),
           required("text_style", &AttDefEntity::text_style));
CAD_FIELDS(PolyFaceMesh, required("props", &PolyFaceMesh::props), required("vertices", &PolyFaceMesh::vertices),
           required("faces", &PolyFaceMesh::faces));
CAD_FIELDS(PolyMesh, required("props", &PolyMesh::props), required("m_count", &PolyMesh::m_count),
           required("n_count", &PolyMesh::n_count), required("vertices", &PolyMesh::vertices),
           absent_ok("m_closed", &PolyMesh::m_closed), absent_ok("n_closed", &PolyMesh::n_closed));
// pt4 and is_3dface may be absent; the other five fields must be present.
CAD_FIELDS(SolidEntity, required("props", &SolidEntity::props), required("pt1", &SolidEntity::pt1),
           required("pt2", &SolidEntity::pt2), required("pt3", &SolidEntity::pt3), absent_ok("pt4", &SolidEntity::pt4),
           required("thickness", &SolidEntity::thickness), absent_ok("is_3dface", &SolidEntity::is_3dface));
// content is read as a tagged value. {"MText": {...}} holds a whole TextEntity object, {"Block":
// {...}} an MLeaderContentBlock, and "None" stands alone.
CAD_FIELDS(MLeader, required("props", &MLeader::props), required("style", &MLeader::style),
           required("content", &MLeader::content), required("leaders", &MLeader::leaders));
// rows and cols are separate required fields beside cells, and the reader does not compare them
// with the number of cells.
CAD_FIELDS(TableEntity, required("props", &TableEntity::props), required("position", &TableEntity::position),
           required("rows", &TableEntity::rows), required("cols", &TableEntity::cols),
           required("cells", &TableEntity::cells), required("style", &TableEntity::style));

#undef CAD_FIELDS

}  // namespace cad::interchange
