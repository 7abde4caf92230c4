// The keys of a dimension's display record: its kind in a readable notation,
// the points it measures, and the colours and sizes its style gives it.
#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "cad/core/dimension_file_block.h"
#include "cad/core/number_text.h"
#include "cad/geom/dimension_value.h"
#include "record_keys.h"

namespace cad::display {
namespace {

// Each coordinate goes through format_real, inside parentheses with comma-space separators; only
// dim_type_text uses it.
std::string point_text(const Point3D& p) {
  return fmt::format("({}, {}, {})", format_real(p.x), format_real(p.y), format_real(p.z));
}

// Renderers read only the leading kind name; the fields follow for people.
std::string dim_type_text(const DimensionType& type) {
  // Doubled braces are fmt's escape for literal braces. The final else takes every alternative not
  // matched above, so any alternative added to DimensionType lands in the Jogged branch and must
  // have its fields to compile.
  return std::visit(
      [](const auto& d) -> std::string {
        using T = std::decay_t<decltype(d)>;
        namespace dim = dimension;
        if constexpr (std::is_same_v<T, dim::Linear>)
          return fmt::format("Linear {{ start: {}, end: {} }}", point_text(d.start), point_text(d.end));
        else if constexpr (std::is_same_v<T, dim::Aligned>)
          return fmt::format("Aligned {{ start: {}, end: {} }}", point_text(d.start), point_text(d.end));
        else if constexpr (std::is_same_v<T, dim::Angular>)
          return fmt::format("Angular {{ center: {}, start_angle: {}, end_angle: {} }}", point_text(d.center),
                             format_real(d.start_angle), format_real(d.end_angle));
        else if constexpr (std::is_same_v<T, dim::Radial>)
          return fmt::format("Radial {{ center: {}, radius: {} }}", point_text(d.center), format_real(d.radius));
        else if constexpr (std::is_same_v<T, dim::Diametric>)
          return fmt::format("Diametric {{ center: {}, radius: {} }}", point_text(d.center), format_real(d.radius));
        else if constexpr (std::is_same_v<T, dim::Ordinate>)
          return fmt::format("Ordinate {{ feature: {}, leader_end: {}, axis: {} }}", point_text(d.feature),
                             point_text(d.leader_end), d.axis == dim::Ordinate::Axis::X ? "X" : "Y");
        else if constexpr (std::is_same_v<T, dim::ArcLength>)
          return fmt::format("ArcLength {{ center: {}, start_angle: {}, end_angle: {}, radius: {} }}",
                             point_text(d.center), format_real(d.start_angle), format_real(d.end_angle),
                             format_real(d.radius));
        else
          return fmt::format("Jogged {{ center: {}, radius: {}, jog_angle: {}, jog_distance: {} }}",
                             point_text(d.center), format_real(d.radius), format_real(d.jog_angle),
                             format_real(d.jog_distance));
      },
      type);
}

// Only the keys that belong to the kind are set; every other key keeps whatever the DimensionKeys
// already held. Ordinate reuses p1 and p2 for feature and leader end, and its axis travels only in
// dim_type_text.
void add_kind_keys(const DimensionType& type, DimensionKeys& keys) {
  std::visit(
      [&keys](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        namespace dim = dimension;
        if constexpr (std::is_same_v<T, dim::Linear> || std::is_same_v<T, dim::Aligned>) {
          keys.p1 = record_point(d.start);
          keys.p2 = record_point(d.end);
        } else if constexpr (std::is_same_v<T, dim::Angular>) {
          keys.center = record_point(d.center);
          keys.start_angle = d.start_angle;
          keys.end_angle = d.end_angle;
        } else if constexpr (std::is_same_v<T, dim::Radial> || std::is_same_v<T, dim::Diametric>) {
          keys.center = record_point(d.center);
          keys.radius = d.radius;
        } else if constexpr (std::is_same_v<T, dim::Ordinate>) {
          keys.p1 = record_point(d.feature);
          keys.p2 = record_point(d.leader_end);
        } else if constexpr (std::is_same_v<T, dim::ArcLength>) {
          keys.center = record_point(d.center);
          keys.radius = d.radius;
          keys.start_angle = d.start_angle;
          keys.end_angle = d.end_angle;
        } else {
          keys.center = record_point(d.center);
          keys.radius = d.radius;
          keys.jog_angle = d.jog_angle;
          keys.jog_distance = d.jog_distance;
          // The only branch that sets the flag, so it marks jogged dimensions apart from radial
          // ones sharing center and radius.
          keys.jogged = true;
        }
      },
      type);
}

// A style colour index, wrapped into the palette; 0 shows white.
std::string style_color_hex(int index) {
  // Callers pass only positive indices, so the remainder stays non-negative: 257 becomes 1, while
  // 256 becomes 0 and shows white.
  const int wrapped = index % 256;
  if (wrapped == 0) return color_hex({255, 255, 255});
  return color_hex(aci_rgb(static_cast<std::uint8_t>(wrapped)));
}

void add_style_keys(const DimStyle& style, DimensionKeys& keys) {
  // An index of 0 or below leaves the key unset, so the record carries no colour of its own for
  // that part.
  if (style.dimension_line_color > 0) keys.line_color = style_color_hex(style.dimension_line_color);
  if (style.extension_line_color > 0) keys.extension_color = style_color_hex(style.extension_line_color);
  if (style.text_color > 0) keys.text_color = style_color_hex(style.text_color);
  // A scale of zero, negative or tiny counts as 1 so sizes are not wiped out: text height 2.5 with
  // scale 0 stays 2.5, with scale 4 becomes 10.
  const double scale = style.overall_scale > 1e-9 ? style.overall_scale : 1.0;
  keys.text_height = style.text_height * scale;
  keys.arrow_size = style.arrow_size * scale;
}

// The greatest Text height in the dimension's own block, or 0.
double block_text_height(const Document& doc, const std::string& block_name) {
  // Only the block's direct members are searched; ids not found and members that are not Text are
  // skipped, so a block without Text also gives 0.
  if (block_name.empty()) return 0.0;
  const BlockDefinition* block = doc.blocks().definitions.find(block_name);
  if (!block) return 0.0;
  double greatest = 0.0;
  for (const EntityId& id : block->members)
    if (const EntityRecord* e = doc.get_entity(id))
      if (const auto* text = entity_if<TextEntity>(*e)) greatest = std::max(greatest, text->height);
  return greatest;
}

}  // namespace

DimensionKeys dimension_keys(const DisplayContext& ctx, const DimensionEntity& dim) {
  DimensionKeys keys;
  keys.dim_type = dim_type_text(dim.dimension_type);
  keys.def_point = record_point(dim.definition_point);
  keys.text_point = record_point(dim.text_position);
  keys.measurement = dim.actual_measurement;
  // The value shown, worked out once here; the renderers only format it
  // with the precision of the frame.
  const geom::DimensionValue shown = geom::dimension_value(dim);
  // The value, prefix and suffix all come from the same dimension_value result.
  keys.shown_value = shown.value;
  keys.value_prefix = shown.prefix;
  keys.value_suffix = shown.suffix;
  keys.style_name = dim.style_name;
  keys.rotation = dim.rotation;
  keys.text_override = dim.text_override;
  // Kind keys come after the common keys and may overwrite none of them, since they fill only
  // points, angles and radius.
  add_kind_keys(dim.dimension_type, keys);
  if (const DimStyle* style = ctx.doc().tables().dim_styles.find(dim.style_name)) add_style_keys(*style, keys);
  const double from_block = block_text_height(ctx.doc(), dim.block_name);
  // Runs after the style keys on purpose: a Text found in the file block replaces the style's
  // scaled text height, for example style height 2.5 times scale 4 gives 10, then a block Text of
  // height 3 makes it 3.
  if (from_block > 1e-6) keys.text_height = from_block;
  // True whenever a file block is found for the dimension, whether or not it has Text.
  keys.block_drawn = file_block_of(ctx.doc(), dim) != nullptr;
  return keys;
}

}  // namespace cad::display
