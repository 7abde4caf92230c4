// The one description of each record kind's keys: their names, their value
// types and, for the kinds that CDB1 carries as numbers, the order of those
// numbers. The JSON and the CDB1 encoders both walk it with a field sink:
//
//   real, integer, count, flag, text, point
//   real_if        a real the record carries only when the condition holds
//   points, loops, vertices, edges, texts, reals, counts, leaders, clip
//   rest()  the keys after it are not numbers: CDB1 carries them in `g`
#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "cad/engine/display/display_record.h"

namespace cad::display {

// CDB1 kind codes: 1 Line ... 10 Text; 0 for every kind whose keys travel
// as JSON.
inline int cdb1_kind_code(EntityKind kind) {
  // Kinds outside these ten, such as Block, Hatch or Dimension, fall to the default and get 0.
  switch (kind) {
    case EntityKind::Line: return 1;
    case EntityKind::Circle: return 2;
    case EntityKind::Arc: return 3;
    case EntityKind::Polyline: return 4;
    case EntityKind::Ellipse: return 5;
    case EntityKind::Spline: return 6;
    case EntityKind::Point: return 7;
    case EntityKind::XLine: return 8;
    case EntityKind::Ray: return 9;
    case EntityKind::Text: return 10;
    default: return 0;
  }
}

// For a kind with a CDB1 code, the order of the sink calls is the order of its numbers, so
// swapping two calls here moves values between CDB1 slots. The JSON side sorts its keys, so its
// output would not change.
template <class Sink>
void describe(const LineKeys& k, Sink& f) {
  f.real("x1", k.start.x);
  f.real("y1", k.start.y);
  f.real("x2", k.end.x);
  f.real("y2", k.end.y);
}

template <class Sink>
void describe(const CircleKeys& k, Sink& f) {
  f.real("cx", k.center.x);
  f.real("cy", k.center.y);
  f.real("r", k.radius);
}

// The angles are passed on as stored, with no conversion.
template <class Sink>
void describe(const ArcKeys& k, Sink& f) {
  f.real("cx", k.center.x);
  f.real("cy", k.center.y);
  f.real("r", k.radius);
  f.real("startAngle", k.start_angle);
  f.real("endAngle", k.end_angle);
}

// The flag comes before the vertices, so a sink that writes numbers meets the closed bit first.
template <class Sink>
void describe(const PolylineKeys& k, Sink& f) {
  f.flag("closed", k.closed);
  f.vertices("vertices", k.vertices);
}

template <class Sink>
void describe(const PointKeys& k, Sink& f) {
  f.real("x", k.at.x);
  f.real("y", k.at.y);
}

// Before rest() a text carries seven numbers, or eight when referenceWidth is present. Everything
// after rest() goes to `g`.
template <class Sink>
void describe(const TextKeys& k, Sink& f) {
  f.real("x", k.at.x);
  f.real("y", k.at.y);
  f.real("height", k.height);
  f.real("rotation", k.rotation);
  f.real("widthFactor", k.width_factor);
  f.integer("alignmentH", k.alignment_h);
  f.integer("alignmentV", k.alignment_v);
  // Only a positive reference width is written. With 0 or a negative value the key is absent, not
  // zero, and the numeric run is one shorter.
  f.real_if(k.reference_width > 0, "referenceWidth", k.reference_width);
  f.rest();
  f.text("text", k.text);
  // An attribute's text names no style.
  if (!k.attribute_tag) f.text("styleName", k.style_name);
  // mirrorX comes from the sign alone. A widthFactor of -1 gives mirrorX true, and widthFactor is
  // still written as -1 above.
  f.flag("mirrorX", k.width_factor < 0);
  // A plain text record has no isAttrib key at all. It is never written as false.
  if (k.attribute_tag) {
    f.flag("isAttrib", true);
    f.text("tag", *k.attribute_tag);
  }
  if (k.font_file) f.text("fontFile", *k.font_file);
  // firstX and firstY come together or not at all.
  if (k.first) {
    f.real("firstX", k.first->x);
    f.real("firstY", k.first->y);
  }
}

// The same name goes out under two keys, block_name and blockName. There is no rest() call because
// block references have CDB1 code 0.
template <class Sink>
void describe(const BlockKeys& k, Sink& f) {
  f.text("block_name", k.name);
  f.text("blockName", k.name);
  f.real("x", k.at.x);
  f.real("y", k.at.y);
  f.real("scaleX", k.scale_x);
  f.real("scaleY", k.scale_y);
  f.real("rotation", k.rotation);
  if (k.clip) f.clip("clip_boundary", *k.clip);
}

template <class Sink>
void describe(const EllipseKeys& k, Sink& f) {
  f.real("cx", k.center.x);
  f.real("cy", k.center.y);
  f.real("mx", k.major_axis.x);
  f.real("my", k.major_axis.y);
  f.real("ratio", k.ratio);
  f.real("startParam", k.start_param);
  f.real("endParam", k.end_param);
}

// degree, controlPoints and fitPoints are the numeric part. The sampled curve follows rest(), so
// it travels in `g`.
template <class Sink>
void describe(const SplineKeys& k, Sink& f) {
  f.count("degree", k.degree);
  f.points("controlPoints", k.control_points);
  f.points("fitPoints", k.fit_points);
  f.rest();
  f.points("curve", k.curve);
}

template <class Sink>
void describe(const InfiniteLineKeys& k, Sink& f) {
  f.real("ox", k.origin.x);
  f.real("oy", k.origin.y);
  f.real("dx", k.direction.x);
  f.real("dy", k.direction.y);
}

// Hatch has no rest() call and CDB1 code 0, so all of these keys are sent as JSON.
template <class Sink>
void describe(const HatchKeys& k, Sink& f) {
  f.loops("boundaries", k.boundaries);
  f.text("pattern", k.pattern);
  f.real("patternScale", k.pattern_scale);
  f.real("patternAngleDeg", k.pattern_angle_deg);
  f.integer("hatchStyle", k.hatch_style);
  f.counts("areaLoops", k.area_loops);
  f.flag("solidFill", k.solid_fill);
  f.reals("patternSegments", k.pattern_segments);
}

template <class Sink>
void describe(const DimensionKeys& k, Sink& f) {
  f.text("dimType", k.dim_type);
  f.point("defPoint", k.def_point);
  f.point("textPoint", k.text_point);
  f.real("measurement", k.measurement);
  f.real("shownValue", k.shown_value);
  f.text("valuePrefix", k.value_prefix);
  f.text("valueSuffix", k.value_suffix);
  f.text("styleName", k.style_name);
  f.real("rotation", k.rotation);
  // An empty override is left out rather than written as an empty string.
  if (!k.text_override.empty()) f.text("textOverride", k.text_override);
  // Each optional key below appears only when its value is set. jogged and blockDrawn are written
  // only as true, so their absence means false.
  if (k.p1) f.point("p1", *k.p1);
  if (k.p2) f.point("p2", *k.p2);
  if (k.center) f.point("center", *k.center);
  if (k.radius) f.real("radius", *k.radius);
  if (k.start_angle) f.real("startAngle", *k.start_angle);
  if (k.end_angle) f.real("endAngle", *k.end_angle);
  if (k.jog_angle) f.real("jogAngle", *k.jog_angle);
  if (k.jog_distance) f.real("jogDistance", *k.jog_distance);
  if (k.jogged) f.flag("jogged", true);
  if (k.line_color) f.text("dimclrd", *k.line_color);
  if (k.extension_color) f.text("dimclre", *k.extension_color);
  if (k.text_color) f.text("dimclrt", *k.text_color);
  if (k.text_height) f.real("textHeight", *k.text_height);
  if (k.arrow_size) f.real("arrowSize", *k.arrow_size);
  if (k.block_drawn) f.flag("blockDrawn", true);
}

template <class Sink>
void describe(const MlineKeys& k, Sink& f) {
  f.points("vertices", k.vertices);
}

template <class Sink>
void describe(const RegionKeys& k, Sink& f) {
  f.points("outerLoop", k.outer_loop);
  f.loops("innerLoops", k.inner_loops);
}

template <class Sink>
void describe(const WipeoutKeys& k, Sink& f) {
  f.points("boundary", k.boundary);
  f.flag("drawFrame", k.draw_frame);
}

template <class Sink>
void describe(const ToleranceKeys& k, Sink& f) {
  f.real("x", k.at.x);
  f.real("y", k.at.y);
  f.real("rotation", k.rotation);
  f.text("geomChar", k.geom_char);
  f.texts("toleranceValues", k.tolerance_values);
  f.texts("datumRefs", k.datum_refs);
}

template <class Sink>
void describe(const UnderlayKeys& k, Sink& f) {
  f.real("x", k.at.x);
  f.real("y", k.at.y);
  f.text("path", k.path);
  f.real("scale", k.scale);
  f.real("rotation", k.rotation);
  f.points("clipBoundary", k.clip_boundary);
}

template <class Sink>
void describe(const ViewportKeys& k, Sink& f) {
  f.real("cx", k.center.x);
  f.real("cy", k.center.y);
  f.real("width", k.width);
  f.real("height", k.height);
  f.real("viewHeight", k.view_height);
  f.integer("status", k.status);
}

template <class Sink>
void describe(const AttDefKeys& k, Sink& f) {
  f.real("x", k.at.x);
  f.real("y", k.at.y);
  f.text("tag", k.tag);
  f.text("prompt", k.prompt);
  f.text("defaultValue", k.default_value);
  f.real("height", k.height);
  f.real("rotation", k.rotation);
}

template <class Sink>
void describe(const PolyFaceKeys& k, Sink& f) {
  f.edges("edges", k.edges);
}

template <class Sink>
void describe(const PolyMeshKeys& k, Sink& f) {
  f.edges("edges", k.edges);
  f.count("mCount", k.m_count);
  f.count("nCount", k.n_count);
}

// The corners go out under the key "vertices", the name the polyline kind also uses.
template <class Sink>
void describe(const SolidKeys& k, Sink& f) {
  f.points("vertices", k.corners);
  if (k.pt4) f.point("pt4", *k.pt4);
  if (k.face_edges) f.edges("edges", *k.face_edges);
}

template <class Sink>
void describe(const MLeaderKeys& k, Sink& f) {
  f.leaders("leaders", k.leaders);
  f.real("arrowSize", k.arrow_size);
  f.real("doglegLength", k.dogleg_length);
  // arrowhead is written only when it is off, so its absence means an arrowhead is drawn.
  if (!k.arrowhead) f.flag("arrowhead", false);
  // When both text and block content are set, only the text keys are written.
  if (k.text) {
    const MLeaderTextKeys& t = *k.text;
    f.text("text", t.text);
    f.real("textX", t.at.x);
    f.real("textY", t.at.y);
    f.real("textHeight", t.height);
    f.real("textRotation", t.rotation);
    f.real("textWidthFactor", t.width_factor);
    f.integer("textAlignmentH", t.alignment_h);
    f.integer("textAlignmentV", t.alignment_v);
    f.text("textStyleName", t.style_name);
    f.real("textReferenceWidth", t.reference_width);
  } else if (k.block) {
    f.text("blockName", k.block->name);
    f.real("blockX", k.block->at.x);
    f.real("blockY", k.block->at.y);
  }
}

// A table contributes no keys of its own. Its record holds only the common keys.
template <class Sink>
void describe(const TableKeys&, Sink&) {}

// std::visit calls the describe overload for the alternative KindKeys holds. Adding an alternative
// without a matching overload does not compile.
template <class Sink>
void describe_keys(const KindKeys& keys, Sink& f) {
  std::visit([&f](const auto& k) { describe(k, f); }, keys);
}

}  // namespace cad::display
