// Entity records: handle, owner and the common properties every record
// carries, then one record form per entity kind, with the class markers
// (100) that other readers sort the codes by. Also the ENTITIES section.
#include <algorithm>
#include <cmath>
#include <optional>

#include "cad/core/linetype_names.h"
#include "cad/core/number_text.h"
#include "cad/geom/associative.h"
#include "cad/geom/hatch_pattern.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

void write_lineweight(DxfOut& out, const Lineweight& lineweight) {
  if (lineweight.is_by_layer()) {
    out.literal("370\n-1\n");
    return;
  }
  const double hundredths = *lineweight.millimetres() * 100.0;
  if (!std::isfinite(hundredths)) out.real(370, hundredths);  // refused: remembered as the fault
  else out.integer(370, std::llround(hundredths));
}

class EntityWriter {
 public:
  EntityWriter(WriteContext& ctx, const EntityRecord& entity) : ctx_(ctx), out_(ctx.out), entity_(entity) {}

  void operator()(const Line& e) {
    begin("LINE", e.props, "AcDbLine");
    out_.point(10, e.start);
    out_.point(11, e.end);
  }
  void operator()(const Circle& e) {
    begin("CIRCLE", e.props, "AcDbCircle");
    out_.point(10, e.center);
    out_.real(40, e.radius);
  }
  void operator()(const Arc& e) {
    begin("ARC", e.props, "AcDbCircle");
    out_.point(10, e.center);
    out_.real(40, e.radius);
    out_.literal("100\nAcDbArc\n");
    out_.degrees(50, e.start_angle);
    out_.degrees(51, e.end_angle);
  }
  void operator()(const PointEntity& e) {
    begin("POINT", e.props, "AcDbPoint");
    out_.point(10, e.location);
  }
  void operator()(const XLine& e) {
    begin("XLINE", e.props, "AcDbXline");
    out_.point(10, e.origin);
    out_.point(11, e.direction);
  }
  void operator()(const Ray& e) {
    begin("RAY", e.props, "AcDbRay");
    out_.point(10, e.origin);
    out_.point(11, e.direction);
  }
  void operator()(const Ellipse& e) {
    begin("ELLIPSE", e.props, "AcDbEllipse");
    out_.point(10, e.center);
    out_.point(11, e.major_axis);
    out_.real(40, e.radius_ratio);
    out_.real(41, e.start_param);
    out_.real(42, e.end_param);
  }
  void operator()(const Spline& e) {
    begin("SPLINE", e.props, "AcDbSpline");
    out_.integer(71, e.degree);
    for (const Point3D& p : e.control_points) out_.point(10, p);
    for (const Point3D& p : e.fit_points) out_.point(11, p);
    for (double k : e.knots) out_.real(40, k);
    for (double w : e.weights) out_.real(41, w);
  }
  void operator()(const Polyline& e) {
    if (e.is_3d) return polyline_3d(e);
    begin("LWPOLYLINE", e.props, "AcDbPolyline");
    out_.flag(70, e.closed);
    out_.integer(90, static_cast<std::int64_t>(e.vertices.size()));
    for (std::size_t i = 0; i < e.vertices.size(); ++i) {
      out_.point2(10, e.vertices[i].x, e.vertices[i].y);
      if (i < e.bulges.size()) out_.real(42, e.bulges[i]);
      if (i < e.vertex_widths.size()) {
        const PolylineVertex& w = e.vertex_widths[i];
        if (w.start_width != 0.0) out_.real(40, w.start_width);
        if (w.end_width != 0.0) out_.real(41, w.end_width);
      }
    }
  }
  void operator()(const PolyMesh& e) {
    begin("POLYLINE", e.props, "AcDbPolygonMesh");
    out_.literal(" 70\n16\n");
    out_.integer(71, e.m_count);
    out_.integer(72, e.n_count);
    if (e.m_closed) out_.literal(" 73\n1\n");
    if (e.n_closed) out_.literal(" 74\n1\n");
    const std::uint64_t owner = handle_;
    for (const Point3D& p : e.vertices) {
      sub_entity("VERTEX", owner);
      out_.literal("100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n 70\n32\n");
      out_.point(10, p);
    }
    sub_entity("SEQEND", owner);
  }
  void operator()(const PolyFaceMesh& e) {
    // The reader takes the two counts only from the pairs right after the
    // record type, so they come before the common properties.
    out_.set_record("PFACE", &entity_);
    out_.literal("  0\nPFACE\n");
    out_.integer(71, static_cast<std::int64_t>(e.vertices.size()));
    out_.integer(72, static_cast<std::int64_t>(e.faces.size()));
    identify(e.props);
    common(e.props);
    for (const Point3D& p : e.vertices) out_.point(10, p);
    for (const auto& face : e.faces)
      for (std::size_t i = 0; i < face.size(); ++i) out_.integer(71 + static_cast<int>(i), face[i]);
  }
  void operator()(const TextEntity& e) {
    const bool mtext = e.reference_width > 0 || e.text.find("\\P") != std::string::npos;
    begin(mtext ? "MTEXT" : "TEXT", e.props, mtext ? "AcDbMText" : "AcDbText");
    out_.point(10, mtext ? e.position : e.first_point().value_or(e.position));
    out_.real(40, e.height);
    out_.degrees(50, e.rotation);
    if (mtext) {
      const std::string escaped = escape_text(e.text);
      const auto chunks = mtext_chunks(escaped);
      for (std::size_t i = 0; i + 1 < chunks.size(); ++i) out_.raw_pair(3, chunks[i]);
      out_.raw_pair(1, chunks.back());
    } else {
      out_.text(1, e.text);
    }
    if (std::abs(e.oblique_angle()) > 1e-10) out_.degrees(51, e.oblique_angle());
    if (mtext) {
      out_.real(41, e.reference_width);
      const int row_offset = e.alignment_v == 3 ? 0 : e.alignment_v == 2 ? 3 : 6;
      out_.integer(71, 1 + e.alignment_h + row_offset);
    } else if (std::abs(e.width_factor() - 1.0) > 1e-10) {
      out_.real(41, e.width_factor());
    }
    // The style comes before the alignments: a TEXT's vertical alignment
    // opens a class of its own, which holds nothing else.
    if (e.style_name() != "Standard") out_.text(7, e.style_name());
    // MTEXT gives 72 and 73 other meanings (its flow direction and line
    // spacing style): its attachment (71) holds its alignments.
    if (!mtext && e.alignment_h != 0) out_.integer(72, e.alignment_h);
    // Readers place an aligned TEXT at its alignment point (11), which is
    // what the position holds for one; 10 keeps the point it starts at.
    if (!mtext && (e.alignment_h != 0 || e.alignment_v != 0)) out_.point(11, e.position);
    if (!mtext) out_.literal("100\nAcDbText\n");
    if (!mtext && e.alignment_v != 0) out_.integer(73, e.alignment_v);
  }
  void operator()(const BlockEntity& e) {
    clip_ = reference_clip(e);
    begin("INSERT", e.props, "AcDbBlockReference");
    out_.text(2, e.name);
    out_.point(10, e.insert_point);
    out_.real(41, e.scale_x);
    out_.real(42, e.scale_y);
    out_.real(43, e.scale_z);
    out_.degrees(50, e.rotation);
    if (e.columns > 1 || e.rows > 1) {
      out_.integer(70, e.columns);
      out_.integer(71, e.rows);
      out_.real(44, e.column_spacing);
      out_.real(45, e.row_spacing);
    }
    if (e.attributes.empty()) return;
    out_.literal(" 66\n1\n");
    const std::uint64_t owner = handle_;
    for (const AttributeRef& a : e.attributes) {
      // The tag and flags belong to the attribute's own class, after the text's.
      sub_entity("ATTRIB", owner);
      out_.literal("100\nAcDbText\n");
      out_.text(1, a.value);
      out_.point(10, a.position);
      out_.real(40, a.height);
      out_.literal("100\nAcDbAttribute\n");
      out_.text(2, a.tag);
      out_.integer(70, a.flags);
    }
    sub_entity("SEQEND", owner);
  }
  void operator()(const DimensionEntity& e) {
    begin("DIMENSION", e.props, "AcDbDimension");
    // The codes every dimension shares, its geometry block first; then the
    // kind's own points under its class, in the groups DXF gives the kind.
    const DimensionBlock* block = dimension_block_of(ctx_, e.props.id);
    if (block) out_.text(2, block->name);
    const Point3D on_dimension = std::visit([&](const auto& d) { return dimension_point(d, e); }, e.dimension_type);
    out_.point(10, on_dimension);
    out_.point(11, e.text_position);
    const int type = std::visit([](const auto& d) { return dimension_type_number(d); }, e.dimension_type);
    out_.integer(70, type | (block ? kBlockOfThisDimensionOnly : 0));
    if (std::abs(e.actual_measurement) > 1e-12) out_.real(42, e.actual_measurement);
    if (!e.text_override.empty()) out_.text(1, e.text_override);
    out_.text(3, e.style_name);
    std::visit([&](const auto& d) { dimension_codes(d, e); }, e.dimension_type);
  }
  void operator()(const Hatch& e) {
    begin("HATCH", e.props, "AcDbHatch");
    out_.text(2, e.pattern_name);
    out_.flag(70, equals_ignoring_ascii_case(e.pattern_name, "SOLID"));
    // Each loop names the objects it was traced from; a hatch none of whose
    // objects is left follows nothing.
    std::vector<std::vector<EntityId>> sources(e.boundaries.size());
    if (e.associative) sources = geom::hatch_boundary_by_loop(ctx_.doc, e.boundaries, e.boundary_refs);
    const bool associated = std::any_of(sources.begin(), sources.end(), [](const auto& ids) { return !ids.empty(); });
    out_.flag(71, associated);
    out_.integer(91, static_cast<std::int64_t>(e.boundaries.size()));
    for (std::size_t k = 0; k < e.boundaries.size(); ++k) {
      // Loops are written as closed polylines whatever they were read as (the
      // model keeps their points, arcs already sampled: no bulges); the other
      // flags (outer, outermost) are the file's own.
      if (k < e.boundary_flags.size()) out_.integer(92, e.boundary_flags[k] | 2);
      else out_.literal(" 92\n6\n");
      out_.literal(" 72\n0\n 73\n1\n");
      out_.integer(93, static_cast<std::int64_t>(e.boundaries[k].size()));
      for (const Point3D& p : e.boundaries[k]) out_.point2(10, p.x, p.y);
      out_.integer(97, static_cast<std::int64_t>(sources[k].size()));
      for (const EntityId& id : sources[k]) out_.hex(330, ctx_.reserved_handles.at(id));
    }
    out_.integer(75, e.hatch_style);
    out_.integer(76, 1);
    out_.degrees(52, e.pattern_angle);
    out_.real(41, e.pattern_scale);
    write_pattern_lines(e);
  }
  void operator()(const MlineEntity& e) {
    begin("MLINE", e.props, "AcDbMline");
    out_.text(2, e.style_name);
    // Readers take the style from its object; a name the table lacks gets
    // the first style, as readers would give it.
    if (const auto style = mline_style_handle(e.style_name)) out_.hex(340, *style);
    out_.real(40, e.scale);
    out_.integer(70, e.justification);
    for (const Point3D& p : e.vertices) out_.point2(10, p.x, p.y);
  }
  std::optional<std::uint64_t> mline_style_handle(std::string_view name) {
    const auto& handles = ctx_.reserve_mline_style_handles();
    std::size_t i = 0;
    for (const MlineStyle& style : ctx_.doc.tables().mline_styles.records()) {
      if (equals_ignoring_ascii_case(style.name, name)) return handles[i];
      ++i;
    }
    if (handles.empty()) return std::nullopt;
    return handles.front();
  }
  void operator()(const RegionEntity& e) {
    begin("REGION", e.props, "AcDbModelerGeometry");
    out_.integer(90, static_cast<std::int64_t>(e.inner_loops.size()) + 1);
    for (const Point3D& p : e.outer_loop) out_.point2(10, p.x, p.y);
    for (const auto& loop : e.inner_loops) {
      out_.integer(92, static_cast<std::int64_t>(loop.size()));
      for (const Point3D& p : loop) out_.point2(10, p.x, p.y);
    }
  }
  void operator()(const WipeoutEntity& e) {
    begin("WIPEOUT", e.props, "AcDbRasterImage");
    // Readers size a wipeout's image before anything else; a unit image
    // leaves its boundary to the points.
    out_.literal(" 13\n1\n 23\n1\n");
    for (const Point3D& p : e.boundary) out_.point2(10, p.x, p.y);
    out_.flag(290, e.draw_frame);
  }
  void operator()(const ToleranceEntity& e) {
    begin("TOLERANCE", e.props, "AcDbFcf");
    out_.point(10, e.insertion);
    out_.degrees(50, e.rotation);
    out_.text(1, e.geom_char);
    for (std::size_t i = 0; i < e.tolerance_values.size() && i < 2; ++i)
      out_.text(2 + static_cast<int>(i), e.tolerance_values[i]);
    for (std::size_t i = 0; i < e.datum_refs.size() && i < 3; ++i) out_.text(4 + static_cast<int>(i), e.datum_refs[i]);
  }
  void operator()(const UnderlayEntity& e) {
    const char* type = e.underlay_type == UnderlayType::Pdf   ? "PDFUNDERLAY"
                       : e.underlay_type == UnderlayType::Dwf ? "DWFUNDERLAY"
                                                              : "DGNUNDERLAY";
    begin(type, e.props, "AcDbUnderlayReference");
    out_.text(1, e.path);
    out_.point(10, e.insertion);
    out_.real(41, e.scale);
    out_.degrees(50, e.rotation);
    for (const Point3D& p : e.clip_boundary) out_.point2(11, p.x, p.y);
  }
  void operator()(const ViewportEntity& e) {
    begin("VIEWPORT", e.props, "AcDbViewport");
    out_.point(10, e.center);
    out_.real(40, e.width);
    out_.real(41, e.height);
    out_.integer(69, e.id);
    out_.point(12, e.view_center);
    out_.point(17, e.view_target);
    out_.real(45, e.view_height);
    out_.degrees(51, e.twist_angle);
    out_.integer(68, e.status);
    if (e.circle_sides) out_.integer(71, *e.circle_sides);
    out_.flag(90, e.viewport_on);
    out_.flag(91, e.locked);
    out_.real(46, e.scale_factor);
    if (e.standard_scale) out_.text(1, *e.standard_scale);
    // Other programs take the frozen layers by the handles of their LAYER
    // records, in 331 (341 names another object for them); a layer the
    // drawing no longer has is left out.
    std::vector<std::uint64_t> frozen;
    for (const LayerId& layer : e.frozen_layers)
      if (ctx_.layers_by_id.contains(layer))
        if (const auto handle = ctx_.written_record("LAYER", ctx_.layer_name(layer))) frozen.push_back(*handle);
    out_.integer(70, static_cast<std::int64_t>(frozen.size()));
    for (const std::uint64_t handle : frozen) out_.hex(331, handle);
  }
  void operator()(const AttDefEntity& e) {
    begin("ATTDEF", e.props);
    write_attribute_definition_fields(out_, e);
  }
  void operator()(const SolidEntity& e) {
    begin(e.is_3dface ? "3DFACE" : "SOLID", e.props, e.is_3dface ? "AcDbFace" : "AcDbTrace");
    out_.point(10, e.pt1);
    out_.point(11, e.pt2);
    out_.point(12, e.pt3);
    out_.point(13, e.pt4.value_or(e.pt3));  // a triangle repeats its third corner
    if (!e.is_3dface) out_.real(39, e.thickness);
    if (e.is_3dface && e.invisible_edges != 0) out_.integer(70, e.invisible_edges);
  }
  void operator()(const MLeader& e) {
    if (e.plain) return plain_leader(e, *e.plain);
    begin("MULTILEADER", e.props, "AcDbMLeader");
    // As other programs write it: the text and the leaders in a context
    // block, the multileader's own values after it.
    const TextEntity* text = nullptr;
    if (const auto* content = std::get_if<MLeaderMText>(&e.content); content && content->text) text = &*content->text;
    out_.literal("270\n2\n300\nCONTEXT_DATA{\n 40\n1\n");
    out_.point(10, text ? text->position : Point3D{});
    out_.real(41, text ? text->height : e.style.text_height);
    out_.real(140, e.style.arrow_size);
    out_.real(145, e.style.landing_gap);
    out_.flag(290, text != nullptr);
    if (text) {
      out_.text(304, text->text);
      out_.literal(" 11\n0\n 21\n0\n 31\n1\n");
      out_.point(12, text->position);
      out_.literal(" 13\n1\n 23\n0\n 33\n0\n");
      out_.real(42, text->rotation);
      out_.real(43, text->reference_width);
      const int row_offset = text->alignment_v == 3 ? 0 : text->alignment_v == 2 ? 3 : 6;
      out_.integer(171, 1 + text->alignment_h + row_offset);
    }
    out_.literal("296\n0\n");
    for (std::size_t i = 0; i < e.leaders.size(); ++i) multileader_line(e, e.leaders[i], static_cast<int>(i));
    out_.literal("301\n}\n170\n1\n291\n1\n");
    out_.real(41, e.style.dogleg_length);
    out_.real(42, e.style.arrow_size);
    out_.integer(172, text ? 2 : std::holds_alternative<MLeaderBlockContent>(e.content) ? 1 : 0);
  }
  void operator()(const TableEntity& e) {
    begin("TABLE", e.props, "AcDbBlockReference");
    out_.point2(10, e.position.x, e.position.y);
    out_.integer(91, e.rows);
    out_.integer(92, e.cols);
    out_.text(1, e.style.name);
    out_.real(140, e.style.header_row_height);
    out_.real(141, e.style.data_row_height);
    for (double width : e.style.column_widths) out_.real(142, width);
    for (const TableCell& cell : e.cells) {
      out_.literal("176\n1\n");
      out_.text(1, cell.text);
      out_.flag(281, cell.merged);
    }
  }

 private:
  // Each pattern line the hatch is drawn with (its own, else the built-in
  // pattern of its name), as files hold it: turned by the hatch's angle, and
  // its spacing as the offset from one line to the next, scaled by the
  // hatch's scale. Readers draw these lines rather than a pattern of that
  // name from their own tables, whose sizes may differ. A "SOLID" hatch, and
  // one of an unknown pattern, carry none.
  void write_pattern_lines(const Hatch& e) {
    const std::vector<PatternLineDef>* defs = geom::drawn_pattern_defs(e);
    if (!defs || defs->empty()) return;
    out_.integer(78, static_cast<std::int64_t>(defs->size()));
    for (const PatternLineDef& def : *defs) {
      const double angle = def.angle + e.pattern_angle;
      const double across = def.spacing * e.pattern_scale;
      out_.degrees(53, angle);
      out_.real(43, def.base_x);
      out_.real(44, def.base_y);
      out_.real(45, -std::sin(angle) * across);
      out_.real(46, std::cos(angle) * across);
      out_.integer(79, 0);
    }
  }

  // Type, handle, owner, common properties, then the kind's class marker
  // (none for an attribute definition: its fields open their own classes).
  void begin(std::string_view type, const EntityProperties& props, std::string_view subclass = {}) {
    out_.set_record(type, &entity_);
    out_.literal("  0\n");
    out_.literal(type);
    out_.literal("\n");
    identify(props);
    common(props);
    if (subclass.empty()) return;
    out_.literal("100\n");
    out_.literal(subclass);
    out_.literal("\n");
  }

  void identify(const EntityProperties& props) {
    const auto reserved = ctx_.reserved_handles.empty() ? ctx_.reserved_handles.end() : ctx_.reserved_handles.find(props.id);
    handle_ = reserved != ctx_.reserved_handles.end() ? reserved->second : ctx_.take_handle();
    out_.hex(5, handle_);
    if (!ctx_.reactors.empty())
      if (const auto hatches = ctx_.reactors.find(props.id); hatches != ctx_.reactors.end()) {
        out_.literal("102\n{ACAD_REACTORS\n");
        for (const std::uint64_t hatch : hatches->second) out_.hex(330, hatch);
        out_.literal("102\n}\n");
      }
    if (clip_) {
      clip_->reference = handle_;
      clip_->dictionary = ctx_.take_handle();
      clip_->xrecord = ctx_.take_handle();
      out_.literal("102\n{ACAD_XDICTIONARY\n");
      out_.hex(360, clip_->dictionary);
      out_.literal("102\n}\n");
      ctx_.reference_clips.push_back(std::move(*clip_));
      clip_.reset();
    }
    if (!ctx_.group_member_handles.empty())
      if (const auto member = ctx_.group_member_handles.find(id_of(entity_)); member != ctx_.group_member_handles.end())
        member->second = handle_;
    out_.hex(330, ctx_.owner_of(props));
  }

  // A VERTEX, ATTRIB or SEQEND: owned by the record it follows.
  void sub_entity(std::string_view type, std::uint64_t owner) { ctx_.open_owned_record(type, owner); }

  void common(const EntityProperties& props) {
    out_.literal("100\nAcDbEntity\n");
    out_.text(8, ctx_.layer_name(props.layer));
    // ByLayer, a scale of 1 and shown are what a reader assumes: left out.
    if (props.linetype != Linetype::ByLayer) out_.text(6, linetype_name_of(props));
    out_.integer(62, color_number(props.color));
    write_true_color(out_, props.color);
    write_lineweight(out_, props.lineweight);
    if (props.linetype_scale != 1.0) out_.real(48, props.linetype_scale);
    if (!props.visible) out_.literal(" 60\n1\n");
    if (!props.space.is_model()) {
      out_.literal(" 67\n1\n");
      if (const Layout* layout = ctx_.doc.layouts().find(*props.space.paper_layout())) out_.text(410, layout->name);
    }
  }

  // One leader line as a leader of its own: the line's vertices from its
  // arrowhead, then its landing, then the dogleg when its last vertex is
  // where the dogleg ends.
  void multileader_line(const MLeader& e, const MLeaderLine& line, int index) {
    const std::vector<Point3D>& v = line.vertices;
    const double length = e.style.dogleg_length;
    std::size_t landing = v.empty() ? 0 : v.size() - 1;
    if (line.has_dogleg && v.size() >= 2) {
      const Point3D& from = v[v.size() - 2];
      const Point3D end{from.x + line.dogleg_vector.x * length, from.y + line.dogleg_vector.y * length, from.z};
      if (length > 0 && end == v.back()) landing = v.size() - 2;
    }
    out_.literal("302\nLEADER{\n");
    out_.flag(290, !v.empty());
    out_.flag(291, line.has_dogleg);
    if (!v.empty()) out_.point(10, v[landing]);
    out_.point2(11, line.dogleg_vector.x, line.dogleg_vector.y);
    out_.integer(90, index);
    out_.real(40, length);
    out_.literal("304\nLEADER_LINE{\n");
    // A line drawn from elsewhere than its arrowhead starts there all the same.
    if (v.empty() || line.arrow_head_position != v.front()) out_.point(10, line.arrow_head_position);
    for (std::size_t i = 0; i < landing; ++i) out_.point(10, v[i]);
    out_.integer(91, index);
    out_.literal("305\n}\n303\n}\n");
  }

  // A leader read from a LEADER record, written back as one.
  void plain_leader(const MLeader& e, const PlainLeader& plain) {
    begin("LEADER", e.props, "AcDbLeader");
    out_.text(3, plain.dim_style);
    out_.flag(71, plain.arrowhead);
    out_.integer(72, plain.path_type);
    out_.integer(73, plain.annotation_type);
    out_.integer(74, plain.hook_direction);
    out_.flag(75, plain.hook_line);
    out_.real(40, plain.text_height);
    out_.real(41, plain.text_width);
    const std::vector<Point3D> none;
    const std::vector<Point3D>& vertices = e.leaders.empty() ? none : e.leaders.front().vertices;
    out_.integer(76, static_cast<std::int64_t>(vertices.size()));
    for (const Point3D& p : vertices) out_.point(10, p);
    if (plain.annotation)
      if (const auto text = ctx_.reserved_handles.find(*plain.annotation); text != ctx_.reserved_handles.end())
        out_.hex(340, text->second);
    out_.point(211, plain.horizontal_direction);
    out_.point(213, plain.annotation_offset);
  }

  void polyline_3d(const Polyline& e) {
    begin("POLYLINE", e.props, "AcDb3dPolyline");
    out_.literal(" 66\n1\n");
    out_.integer(70, e.closed ? 9 : 8);
    const std::uint64_t owner = handle_;
    for (const Point3D& p : e.vertices) {
      sub_entity("VERTEX", owner);
      out_.literal("  8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n");
      out_.point(10, p);
    }
    sub_entity("SEQEND", owner);
  }

  // The type number (70) of each kind of dimension: the DXF numbers, an
  // arc length as 8 and a jogged radius as a radius of the large class.
  static constexpr int kBlockOfThisDimensionOnly = 32;
  static constexpr int kOrdinateAlongX = 64;
  static int dimension_type_number(const dimension::Linear&) { return 0; }
  static int dimension_type_number(const dimension::Aligned&) { return 1; }
  static int dimension_type_number(const dimension::Angular&) { return 5; }
  static int dimension_type_number(const dimension::Diametric&) { return 3; }
  static int dimension_type_number(const dimension::Radial&) { return 4; }
  static int dimension_type_number(const dimension::Jogged&) { return 4; }
  static int dimension_type_number(const dimension::Ordinate& d) {
    return d.axis == dimension::Ordinate::Axis::X ? 6 | kOrdinateAlongX : 6;
  }
  static int dimension_type_number(const dimension::ArcLength&) { return 8; }

  // The point on the circle of a radius or diameter toward the text (side
  // 1) or across from it (side -1); along x when the text is at the centre.
  static Point3D on_circle(const Point3D& center, double radius, const Point3D& toward, double side = 1.0) {
    const double dx = toward.x - center.x, dy = toward.y - center.y;
    const double length = std::hypot(dx, dy);
    const double ux = length > 0 ? dx / length : 1.0, uy = length > 0 ? dy / length : 0.0;
    return {center.x + side * radius * ux, center.y + side * radius * uy, center.z};
  }
  // Where a first or second leg of an angle ends: on the dimension arc.
  static Point3D on_leg(const dimension::Angular& d, const Point3D& arc_point, double angle) {
    double reach = std::hypot(arc_point.x - d.center.x, arc_point.y - d.center.y);
    if (!(reach > 1e-9)) reach = 1.0;
    return {d.center.x + reach * std::cos(angle), d.center.y + reach * std::sin(angle), d.center.z};
  }

  // Group 10: the point on the dimension line for most kinds; the centre
  // of a radius, the far side of a diameter and the origin for an ordinate.
  template <class Kind>
  static Point3D dimension_point(const Kind&, const DimensionEntity& e) {
    return e.definition_point;
  }
  static Point3D dimension_point(const dimension::Radial& d, const DimensionEntity&) { return d.center; }
  static Point3D dimension_point(const dimension::Jogged& d, const DimensionEntity&) { return d.center; }
  static Point3D dimension_point(const dimension::Diametric& d, const DimensionEntity& e) {
    return on_circle(d.center, d.radius, e.text_position, -1.0);
  }
  static Point3D dimension_point(const dimension::Ordinate&, const DimensionEntity&) { return {0, 0, 0}; }

  // The codes of each kind of dimension, under its class.
  void dimension_codes(const dimension::Linear& d, const DimensionEntity& e) {
    // The angle of the dimension line belongs to the aligned class; the
    // rotated class that follows holds nothing of its own.
    out_.literal("100\nAcDbAlignedDimension\n");
    out_.point(13, d.start);
    out_.point(14, d.end);
    out_.degrees(50, e.rotation);
    out_.literal("100\nAcDbRotatedDimension\n");
  }
  // An aligned dimension is drawn along its points, whatever its rotation
  // holds: readers measure along 50, so it carries that direction.
  void dimension_codes(const dimension::Aligned& d, const DimensionEntity&) {
    out_.literal("100\nAcDbAlignedDimension\n");
    out_.point(13, d.start);
    out_.point(14, d.end);
    const double dx = d.end.x - d.start.x, dy = d.end.y - d.start.y;
    out_.degrees(50, dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx));
  }
  void dimension_codes(const dimension::Angular& d, const DimensionEntity& e) {
    out_.literal("100\nAcDb3PointAngularDimension\n");
    out_.point(13, on_leg(d, e.definition_point, d.start_angle));
    out_.point(14, on_leg(d, e.definition_point, d.end_angle));
    out_.point(15, d.center);
  }
  void dimension_codes(const dimension::Radial& d, const DimensionEntity& e) {
    out_.literal("100\nAcDbRadialDimension\n");
    out_.point(15, on_circle(d.center, d.radius, e.text_position));
    out_.real(40, 0.0);
    out_.degrees(50, e.rotation);
  }
  void dimension_codes(const dimension::Diametric& d, const DimensionEntity& e) {
    out_.literal("100\nAcDbDiametricDimension\n");
    out_.point(15, on_circle(d.center, d.radius, e.text_position));
    out_.real(40, 0.0);
    out_.degrees(50, e.rotation);
  }
  void dimension_codes(const dimension::Ordinate& d, const DimensionEntity& e) {
    out_.literal("100\nAcDbOrdinateDimension\n");
    out_.point(13, d.feature);
    out_.point(14, d.leader_end);
    out_.degrees(50, e.rotation);
  }
  void dimension_codes(const dimension::ArcLength& d, const DimensionEntity&) {
    out_.literal("100\nAcDbArcDimension\n");
    out_.point2(15, d.center.x, d.center.y);
    out_.real(40, d.radius);
    out_.degrees(50, d.start_angle);
    out_.degrees(51, d.end_angle);
  }
  void dimension_codes(const dimension::Jogged& d, const DimensionEntity& e) {
    out_.literal("100\nAcDbRadialDimensionLarge\n");
    out_.point(15, on_circle(d.center, d.radius, e.text_position));
    out_.real(52, d.jog_angle);
    out_.real(41, d.jog_distance);
    out_.degrees(50, e.rotation);
  }

  // The clip a reference shows, or keeps aside while switched off, and
  // whether it is inverted; nothing for an unclipped reference.
  std::optional<ReferenceClipRecord> reference_clip(const BlockEntity& e) const {
    const ReferenceClipTable& clips = ctx_.doc.blocks().clips;
    const auto found = clips.find(e.props.id);
    const ReferenceClip* kept = found == clips.end() ? nullptr : &found->second;
    ReferenceClipRecord clip;
    clip.inverted = kept && kept->inverted;
    clip.switched_off = e.clip_boundary.empty() && kept && !kept->held_boundary.empty();
    clip.boundary = clip.switched_off ? kept->held_boundary : e.clip_boundary;
    if (clip.boundary.empty() && !clip.inverted) return std::nullopt;
    return clip;
  }

  WriteContext& ctx_;
  DxfOut& out_;
  const EntityRecord& entity_;
  std::uint64_t handle_ = 0;  // of the record being written
  std::optional<ReferenceClipRecord> clip_;  // of the reference being written
};

}  // namespace

void write_attribute_definition_fields(DxfOut& out, const AttDefEntity& def) {
  // The text's codes under the text class, then the attribute's own.
  out.literal("100\nAcDbText\n");
  out.point(10, def.position);
  out.real(40, def.height);
  out.degrees(50, def.rotation);
  out.text(1, def.default_value);
  out.text(7, def.text_style);
  out.literal("100\nAcDbAttributeDefinition\n");
  out.text(2, def.tag);
  out.text(3, def.prompt);
  out.integer(70, (def.flags.invisible ? 1 : 0) + (def.flags.constant ? 2 : 0) + (def.flags.verify ? 4 : 0) +
                      (def.flags.preset ? 8 : 0));
}

void write_entity(WriteContext& ctx, const EntityRecord& entity) { visit_entity(EntityWriter(ctx, entity), entity); }

void write_entities(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nENTITIES\n");
  const Document& doc = ctx.doc;
  const bool has_members = !doc.block_members().empty();
  // Entities of the paper layouts after the first went into their blocks.
  const bool layouts_in_blocks = ctx.spaces.size() > 2;
  // Records of kinds the drawing does not model go back among them.
  const KeptPlace kept{};
  write_kept_entities(ctx, kept, std::nullopt);
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    if (has_members && doc.is_block_member(id_of(entity))) return;
    if (layouts_in_blocks && ctx.space_index(props(entity)) >= 2) return;
    write_entity(ctx, entity);
    write_kept_entities(ctx, kept, id_of(entity));
  });
  write_remaining_kept_entities(ctx, kept);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
