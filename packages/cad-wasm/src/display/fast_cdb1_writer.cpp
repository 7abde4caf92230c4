// The fast CDB1 writer: the common kinds at the top level go straight from
// the entity into the number section and the entry text, with no display
// record built in between; block references and the other kinds go through
// their records and the normal encoding.
#include <charconv>
#include <type_traits>
#include <variant>

#include "cad/core/number_text.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "fast_cdb1_writer.h"

namespace cad::display {
namespace {

// Only x and y go into the number section; z is dropped.
void push_point(std::vector<double>& n, const Point3D& p) {
  n.push_back(p.x);
  n.push_back(p.y);
}

// The count comes first, then the x, y pairs, so three points push 7 numbers.
void push_points(std::vector<double>& n, const std::vector<Point3D>& points) {
  n.push_back(static_cast<double>(points.size()));
  for (const Point3D& p : points) push_point(n, p);
}

// Pushes the kind's numbers; false for a kind this writer leaves to records.
bool push_numbers(const EntityRecord& entity, std::vector<double>& n) {
  // Returns true for the ten kinds below: line, circle, arc, polyline, point, text, ellipse,
  // spline, xline and ray. Any other kind pushes nothing and returns false.
  return visit_entity(
      [&n](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          push_point(n, e.start);
          push_point(n, e.end);
        } else if constexpr (std::is_same_v<T, Circle>) {
          n.insert(n.end(), {e.center.x, e.center.y, e.radius});
        } else if constexpr (std::is_same_v<T, Arc>) {
          n.insert(n.end(), {e.center.x, e.center.y, e.radius, e.start_angle, e.end_angle});
        } else if constexpr (std::is_same_v<T, Polyline>) {
          // The numbers are the closed flag, the vertex count, then x, y and bulge for each
          // vertex. Two vertices give 2 + 6 = 8 numbers.
          n.push_back(e.closed ? 1.0 : 0.0);
          n.push_back(static_cast<double>(e.vertices.size()));
          for (std::size_t i = 0; i < e.vertices.size(); ++i) {
            push_point(n, e.vertices[i]);
            n.push_back(i < e.bulges.size() ? e.bulges[i] : 0.0);
          }
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          push_point(n, e.location);
        } else if constexpr (std::is_same_v<T, TextEntity>) {
          n.insert(n.end(), {e.position.x, e.position.y, e.height, e.rotation, e.width_factor(),
                             static_cast<double>(e.alignment_h), static_cast<double>(e.alignment_v),
                             e.reference_width});
        } else if constexpr (std::is_same_v<T, Ellipse>) {
          n.insert(n.end(), {e.center.x, e.center.y, e.major_axis.x, e.major_axis.y, e.radius_ratio,
                             e.start_param, e.end_param});
        } else if constexpr (std::is_same_v<T, Spline>) {
          // The numbers are the degree, then the control points and the fit points, each list
          // preceded by its count.
          n.push_back(static_cast<double>(e.degree));
          push_points(n, e.control_points);
          push_points(n, e.fit_points);
        } else if constexpr (std::is_same_v<T, XLine> || std::is_same_v<T, Ray>) {
          n.insert(n.end(), {e.origin.x, e.origin.y, e.direction.x, e.direction.y});
        } else {
          return false;
        }
        return true;
      },
      entity);
}

// Codes 1 to 10 match the kinds push_numbers takes. write_entry asks for a code only after
// push_numbers succeeds, so 0 is never written by it.
int kind_code(EntityKind kind) {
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

// Plain decimal, never an exponent; a whole number keeps ".0" as the JSON
// writer prints reals.
void append_plain_real(Cdb1Text& out, double value) {
  // A text with no decimal point, such as "2", becomes "2.0".
  std::string text = format_real_fixed(value);
  if (text.find('.') == std::string::npos) text += ".0";
  out += text;
}

void append_unsigned(Cdb1Text& out, std::uint64_t value) {
  // Twenty-four characters hold the at most 20 digits of any 64-bit unsigned value.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out += std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// The id and the colour are written digit by digit: they are in every entry.
void append_id(Cdb1Text& out, const EntityId& id) {
  // Each byte is written as two lowercase hex digits, with dashes before bytes 4, 6, 8 and 10: 36
  // characters in 8-4-4-4-12 groups.
  static constexpr char kHex[] = "0123456789abcdef";
  const auto& bytes = id.bytes();
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
}

void append_color(Cdb1Text& out, Rgb rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('#');
  // Each channel becomes two hex digits, so r 255, g 128, b 0 gives #ff8000.
  for (std::uint8_t c : {rgb.r, rgb.g, rgb.b}) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0x0F]);
  }
}

void write_entry(const DisplayContext& ctx, const EntityRecord& entity, Cdb1Stream& stream) {
  std::vector<double>& numbers = stream.numbers();
  // The numbers go into the stream's shared number section. The entry text refers to them by their
  // start and count, through the keys o and n.
  const std::size_t first = numbers.size();
  // A kind left to records has pushed nothing, so the section is unchanged and the entity goes
  // through its full display record instead.
  if (!push_numbers(entity, numbers)) {
    stream.add_record(display_record(ctx, entity));
    return;
  }
  const std::size_t count = numbers.size() - first;
  const EntityProperties& p = props(entity);

  // The entry is spelt by hand with its keys m, g, k, o, n and u in that order. The g group
  // appears only for text entities.
  Cdb1Text& out = stream.begin_entry();
  out += "{\"m\":{\"id\":\"";
  append_id(out, p.id);
  out += "\",\"type\":\"";
  out += entity_kind_name(kind_of(entity));
  out += "\",\"layer\":";
  append_json_string(out, ctx.layer_name(p.layer));
  out += ",\"color\":\"";
  append_color(out, ctx.color(p));
  out += '"';
  // The handle key is written only when the document has a handle for the id.
  if (const auto handle = ctx.doc().handle_of(p.id)) {
    out += ",\"handle\":";
    append_unsigned(out, *handle);
  }
  out += ",\"linetype\":\"";
  out += linetype_name(p.linetype);
  out += "\",\"lineweight\":";
  // A missing lineweight is written as null.
  if (const auto weight = ctx.lineweight(p)) append_plain_real(out, *weight);
  else out += "null";
  out += p.visible ? ",\"visible\":true}" : ",\"visible\":false}";

  if (const auto* text = entity_if<TextEntity>(entity)) {
    out += ",\"g\":{\"text\":";
    append_json_string(out, text->text);
    out += ",\"styleName\":";
    append_json_string(out, text->style_name());
    // A negative width factor is written as mirrorX true.
    out += text->width_factor() < 0 ? ",\"mirrorX\":true" : ",\"mirrorX\":false";
    if (const std::string* font = ctx.font_file(text->style_name())) {
      out += ",\"fontFile\":";
      append_json_string(out, *font);
    }
    out += '}';
  }
  out += ",\"k\":";
  append_unsigned(out, static_cast<std::uint64_t>(kind_code(kind_of(entity))));
  out += ",\"o\":";
  append_unsigned(out, first);
  out += ",\"n\":";
  append_unsigned(out, count);
  out += ",\"u\":false}";
}

}  // namespace

// Each shown entity gets a fast entry or its record, and the records an expansion yields are added
// as they come. One budget covers the whole pass.
std::vector<std::uint8_t> write_fast_cdb1(const DisplayContext& ctx) {
  Cdb1Stream stream(ctx.doc().entity_count());
  ExpansionBudget budget;
  for_each_shown_entity(
      ctx, budget, [&](const EntityRecord& entity) { write_entry(ctx, entity, stream); },
      [&stream](Json&& r) { stream.add_record(r); });
  return stream.finish();
}

}  // namespace cad::display
