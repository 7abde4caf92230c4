// The TABLES section: layers, linetypes, text styles, dimension styles,
// views, viewport records, materials and multiline styles. Layout records
// are read in dxf_layouts.cpp.
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "cad/core/number_text.h"
#include "dxf_layouts.h"
#include "dxf_read_context.h"

namespace cad::dxf {
namespace {

// Reads one LAYER record. Code 62 gives the colour index and on state, 420 replaces the colour
// with a packed RGB word, 290 = 0 alone stops plotting, and in 70 bit 1 freezes and bit 4 locks;
// absent codes give colour 7, "Continuous" and lineweight -1.
void read_layer(const Record& r, ReadContext& ctx) {
  const std::string name = r.text_or(2, "Unnamed");
  if (name == "0") return;  // layer "0" keeps its defaults
  Layer layer;
  layer.name = name;
  const std::int64_t number = r.int_or(62, 7);
  // The sign is dropped and the size capped before the cast: 62 = -3 gives index 3 on a layer
  // switched off, and 62 = 300 gives 255.
  layer.color = Color::aci(static_cast<std::uint8_t>(std::min<std::int64_t>(std::llabs(number), 255)));
  // The word is split into bytes from the top: 420 = 0xFF8000 gives red 255, green 128, blue 0.
  if (auto true_color = r.int_of(420)) layer.color = Color::rgb((*true_color >> 16) & 0xFF, (*true_color >> 8) & 0xFF, *true_color & 0xFF);
  // Only a negative number switches the layer off. Some writers give 0 (no
  // colour of its own): the layer is on and ByLayer draws in the default colour.
  layer.on = number >= 0;
  const auto plot = r.int_of(290);
  // A layer plots unless 290 is present and exactly 0.
  layer.plot = !(plot && *plot == 0);
  const std::int32_t flags = r.int_or(70, 0);
  layer.frozen = (flags & 1) != 0;
  layer.locked = (flags & 4) != 0;
  layer.linetype = r.text_or(6, "Continuous");
  layer.lineweight = r.int_or(370, -1);
  // A second record of one name replaces the first but keeps its id, so the
  // entities that found the name through the first record stay on a layer.
  const auto known = ctx.layer_ids.find(name);
  // A new name gets a fresh random id, which later records of the same name then reuse.
  layer.id = known != ctx.layer_ids.end() ? known->second : Uuid::random_v4();
  if (known == ctx.layer_ids.end()) ctx.layer_ids.emplace(name, layer.id);
  // The hex handle under code 5 is mapped to the layer's id for viewports that freeze layers by
  // handle; emplace keeps the first layer seen for a handle.
  if (const Pair* handle = r.first(5))
    if (const auto h = parse_hex_handle(handle->value)) ctx.layer_handles.emplace(*h, layer.id);
  DocumentLoading(ctx.doc).layers().put(std::move(layer));
}

// Parses the whole text when leading_digits_only is false, with 0 if it fails. Otherwise it reads
// at most four leading decimal digits: "123abc" gives 123, "12345" gives 1234, and "x1" gives 0.
int shape_number_of(std::string_view text, bool leading_digits_only) {
  if (!leading_digits_only) return parse_int32(text).value_or(0);
  int value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + (text[digits++] - '0');
  return digits == 0 ? 0 : value;
}

// A complex element opened by a 74 at index `at`, from the next nine pairs.
std::optional<LinetypeElement> linetype_element(Pairs pairs, std::size_t at, std::int32_t kind) {
  // The caller passes an `at` below pairs.size(), so the count cannot underflow; near the end the
  // window shrinks, for example to 2 pairs when 3 follow the 74.
  const Pairs window = pairs.subspan(at + 1, std::min<std::size_t>(9, pairs.size() - at - 1));
  // Each code is looked up as its first occurrence within the window only.
  const auto find = [&](std::int32_t code) -> const Pair* {
    for (const Pair& p : window)
      if (p.code == code) return &p;
    return nullptr;
  };
  const auto real = [&](std::int32_t code, double fallback) {
    const Pair* p = find(code);
    return p ? parse_real_value(p->value).value_or(fallback) : fallback;
  };
  LinetypeElement element;
  element.scale = real(46, 1.0);
  element.first_angle = real(50, 0.0);
  element.second_value = real(51, 0.0);
  const Pair* reference = find(340);
  if (reference) element.reference = unescape(reference->value);
  // Only 74 = 1 (shape) and 74 = 2 (text) make an element; any other kind yields nothing.
  if (kind == 1) {
    element.kind = LinetypeElement::Kind::Shape;
    // A shape number under 75 is parsed whole; without 75, a number under 9 is taken from its
    // leading digits.
    if (const Pair* p = find(75)) element.shape_number = shape_number_of(p->value, false);
    else if (const Pair* p9 = find(9)) element.shape_number = shape_number_of(p9->value, true);
  } else if (kind == 2) {
    element.kind = LinetypeElement::Kind::Text;
    if (const Pair* p = find(1)) element.text = unescape(p->value);
  } else {
    return std::nullopt;
  }
  return element;
}

// Only the first record of a name is kept, since a name already in the table is returned from
// before anything is read.
void read_linetype(const Record& r, Document& doc) {
  LinetypeDef def;
  def.name = r.text_or(2, "Continuous");
  // Without regard to case: CONTINUOUS is the record the table already holds.
  if (equals_ignoring_ascii_case(def.name, "Continuous") || doc.tables().linetypes.find(def.name)) return;
  def.description = r.text_or(3, "");
  def.pattern_length = r.real_or(40, 0.0);
  def.dashes = r.reals_of(49);
  const Pairs pairs = r.pairs();
  // The scan starts at index 1 because pair 0 is the record's type. Each 74 with a positive number
  // opens a complex element.
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    if (pairs[i].code != 74) continue;
    const auto kind = parse_int32(pairs[i].value);
    if (!kind || *kind <= 0) continue;
    if (auto element = linetype_element(pairs, i, *kind)) def.elements.push_back(std::move(*element));
  }
  DocumentLoading(doc).tables().linetypes.add(std::move(def));
}

// Only the first record of a name is added. "Standard" is skipped by exact case, unlike linetypes,
// and of the flags only bit 1 is kept.
void read_text_style(const Record& r, Document& doc) {
  TextStyle style;
  style.name = r.text_or(2, "Standard");
  if (style.name == "Standard" || doc.tables().text_styles.find(style.name)) return;
  style.font_file = r.text_or(3, "txt");
  style.big_font = r.text_of(4);
  style.height = r.real_or(40, 0.0);
  style.width_factor = r.real_or(41, 1.0);
  style.oblique_angle = r.real_or(51, 0.0);
  style.flags = r.int_or(70, 0) & 1;
  // Code 42 is kept as the raw text of its value, not parsed as a number.
  if (const Pair* p = r.first(42)) style.extra = std::string(p->value);
  DocumentLoading(doc).tables().text_styles.add(std::move(style));
}

// 0 unless 1-255, or a 32-bit colour word whose top byte is 0xC3 (an index
// colour: its low byte). Files write such words signed or unsigned.
int dimstyle_color(const Record& r, std::int32_t code) {
  const Pair* p = r.first(code);
  const auto v = p ? parse_int(p->value) : std::nullopt;
  // Values outside the signed and unsigned 32-bit ranges count as no colour.
  if (!v || *v < INT32_MIN || *v > UINT32_MAX) return 0;
  if (*v >= 1 && *v <= 255) return static_cast<int>(*v);
  const auto word = static_cast<std::uint32_t>(*v);
  // The same word reads either way. 0xC3000005 is 3271557125 unsigned or -1023410171 signed, and
  // both give index 5, while 256 has top byte 0 and gives 0.
  if ((*v > 255 || *v < 0) && (word >> 24) == 0xC3) return static_cast<int>(word & 0xFF);
  return 0;
}

// The name of the record of `table` that a value names by its handle, when
// the value is such a handle.
std::optional<std::string> record_named(const ReadContext& ctx, std::string_view table, std::string_view value) {
  // Works only after read_tables' first pass has filled extras.table_records. It gives nothing
  // when the value is not hex, when the handle is unknown, or when the handle belongs to another
  // table, so callers fall back to the literal value.
  const auto handle = parse_hex_handle(value);
  if (!handle) return std::nullopt;
  const auto found = ctx.extras.table_records.find(*handle);
  if (found == ctx.extras.table_records.end() || found->second.table != table) return std::nullopt;
  return found->second.name;
}

// A record whose name is already a style updates that style: only the codes present overwrite its
// fields, so a second record of one name merges into the first.
void read_dim_style(const Record& r, ReadContext& ctx) {
  Document& doc = ctx.doc;
  const std::string name = r.text_or(2, "Standard");
  DimStyle* existing = DocumentLoading(doc).tables().dim_styles.find(name);
  DimStyle style = existing ? *existing : DimStyle{};
  style.name = name;
  const auto real = [&](std::int32_t code, double& field) {
    if (auto v = r.real_of(code)) field = *v;
  };
  const auto integer = [&](std::int32_t code, int& field) {
    if (auto v = r.int_of(code)) field = *v;
  };
  // Files of this version name the text style and the arrow blocks by the
  // handles of their records, older ones by name: either is kept as the name.
  const auto text = [&](std::int32_t code, std::optional<std::string>& field) {
    const Pair* p = r.first(code);
    if (!p) return;
    // The handle is resolved against block records only; a value that names none is kept as an
    // unescaped name.
    auto named = record_named(ctx, "BLOCK_RECORD", p->value);
    field = named ? std::move(*named) : unescape(p->value);
  };
  real(140, style.text_height);
  real(41, style.arrow_size);
  if (const Pair* p = r.first(340))
    style.text_style = record_named(ctx, "STYLE", p->value).value_or(unescape(p->value));
  // A new style gets colour 0 for each absent code. An existing style keeps its colour unless the
  // record gives one.
  if (!existing || r.has(176)) style.dimension_line_color = dimstyle_color(r, 176);
  if (!existing || r.has(177)) style.extension_line_color = dimstyle_color(r, 177);
  if (!existing || r.has(178)) style.text_color = dimstyle_color(r, 178);
  real(40, style.overall_scale);
  real(144, style.linear_factor);
  real(42, style.extension_offset);
  real(44, style.extension_extension);
  real(46, style.dimension_line_extension);
  real(147, style.text_gap);
  real(43, style.baseline_spacing);
  real(141, style.center_mark);
  integer(77, style.text_vertical_placement);
  integer(78, style.zero_suppression);
  integer(79, style.angular_zero_suppression);
  integer(145, style.int_145);
  text(341, style.arrow_block);
  text(342, style.arrow_block_1);
  text(343, style.arrow_block_2);
  integer(371, style.dimension_line_lineweight);
  integer(372, style.extension_line_lineweight);
  integer(74, style.int_74);
  real(47, style.plus_tolerance);
  real(48, style.minus_tolerance);
  DocumentLoading(doc).tables().dim_styles.put(std::move(style));
}

void read_view(const Record& r, Document& doc) {
  ViewRecord view;
  view.name = r.text_or(2, "Unnamed");
  view.center = {r.real_or(10, 0.0), r.real_or(20, 0.0)};
  // Absent codes give a view 100 units tall and 100 wide centred on the origin.
  view.height = r.real_or(40, 100.0);
  view.width = r.real_or(41, 100.0);
  DocumentLoading(doc).tables().views.put(std::move(view));
}

void read_viewport_record(const Record& r, Document& doc) {
  ViewportRecord vp;
  vp.name = r.text_or(2, "Unnamed");
  vp.lower_left = {r.real_or(10, 0.0), r.real_or(20, 0.0)};
  // Absent corners make the viewport span 0,0 to 1,1.
  vp.upper_right = {r.real_or(11, 1.0), r.real_or(21, 1.0)};
  vp.view_center = {r.real_or(12, 0.0), r.real_or(22, 0.0)};
  vp.view_height = r.real_or(40, 100.0);
  vp.aspect_ratio = r.real_or(41, 1.0);
  DocumentLoading(doc).tables().viewports.put(std::move(vp));
}

void read_material(const Record& r, Document& doc) {
  Material m;
  m.name = r.text_or(2, "unnamed");
  // Only the first record of a name is added.
  if (doc.tables().materials.find(m.name)) return;
  m.description = r.text_or(3, "");
  // Codes 4 to 9 fill the six small values (default 128) and codes 10 to 12 the three byte values
  // (default 255). The cast keeps the low byte, so 300 becomes 44.
  for (int i = 0; i < 6; ++i) m.small_values[i] = static_cast<std::uint8_t>(r.int_or(4 + i, 128));
  for (int i = 0; i < 3; ++i) m.byte_values[i] = static_cast<std::uint8_t>(r.int_or(10 + i, 255));
  m.real_value = r.real_or(40, 1.0);
  m.extra = r.text_of(1);
  DocumentLoading(doc).tables().materials.add(std::move(m));
}

// A colour number of a multiline element: a non-negative decimal, else ByLayer.
int element_color(std::string_view text) {
  // A signed or empty text, or one that does not parse, gives 256: "-1" and "+3" give 256, while
  // "7" gives 7.
  if (text.empty() || text.front() == '-' || text.front() == '+') return 256;
  const auto v = parse_int32(text);
  return v ? *v : 256;
}

void read_mline_style(const Record& r, Document& doc) {
  MlineStyle style;
  style.name = r.text_or(2, "Standard");
  style.description = r.text_or(3, "");
  style.fill_color = r.int_or(62, 0);
  style.start_angle = r.real_or(51, std::numbers::pi / 2);
  style.end_angle = r.real_or(52, std::numbers::pi / 2);
  style.flags = r.int_or(71, 0);
  // Code 91 caps how many elements are read. With 91 = 0 no element is kept, even when 49 pairs
  // follow.
  const std::int32_t count = r.int_or(91, 0);
  const Pairs pairs = r.pairs();
  for (std::size_t i = 1; i < pairs.size() && static_cast<std::int32_t>(style.elements.size()) < count; ++i) {
    if (pairs[i].code != 49) continue;
    MlineElement element;
    element.offset = parse_real_value(pairs[i].value).value_or(0.0);
    bool color_seen = false, linetype_seen = false;
    // An element's colour and linetype are the first 62 and the first 6 between its 49 and the
    // next 49. For example, 49, 62, 6, 49, 62 gives two elements, and the second has no linetype.
    for (std::size_t j = i + 1; j < pairs.size() && pairs[j].code != 49; ++j) {
      if (pairs[j].code == 62 && !color_seen) element.color = element_color(pairs[j].value), color_seen = true;
      if (pairs[j].code == 6 && !linetype_seen) element.linetype = unescape(pairs[j].value), linetype_seen = true;
    }
    style.elements.push_back(std::move(element));
  }
  DocumentLoading(doc).tables().mline_styles.add(std::move(style));
}

void read_table(std::string_view table, Pairs records, ReadContext& ctx) {
  for_each_record(records, [&](const Record& r) {
    // Records whose type is not the table's own name are passed over, as are tables with no branch
    // here.
    if (r.type() != table) return;
    if (table == "LAYER") read_layer(r, ctx);
    else if (table == "LTYPE") read_linetype(r, ctx.doc);
    else if (table == "STYLE") read_text_style(r, ctx.doc);
    else if (table == "DIMSTYLE") read_dim_style(r, ctx);
    else if (table == "VIEW") read_view(r, ctx.doc);
    else if (table == "VPORT") read_viewport_record(r, ctx.doc);
    else if (table == "MATERIAL") read_material(r, ctx.doc);
    else if (table == "MLSTYLE") read_mline_style(r, ctx.doc);
    else if (table == "LAYOUT") read_layout_record(r, ctx.doc);
  });
}

}  // namespace

void read_tables(Pairs section, ReadContext& ctx) {
  // Records name others by handle, also those of tables further on.
  for_each_record(section, [&](const Record& r) {
    // First pass over the whole section: it notes each record's handle with its type and name, so
    // handles resolve whatever order the tables come in.
    const std::string_view type = r.type();
    if (type == "TABLE" || type == "ENDTAB") return;
    // Dimension styles carry their handle under 105, and every other record under 5.
    const Pair* handle = r.first(type == "DIMSTYLE" ? 105 : 5);
    const auto value = handle ? parse_hex_handle(handle->value) : std::nullopt;
    // try_emplace keeps the first record of a handle, and records without a name (2) are not
    // noted.
    if (value && r.has(2))
      ctx.extras.table_records.try_emplace(*value, DxfTableRecordName{std::string(type), r.text_or(2, "")});
  });
  std::size_t i = 0;
  while (i < section.size()) {
    // Second pass: a table starts at a 0/TABLE pair followed directly by its 2 name pair. Anything
    // else is stepped over one pair at a time.
    if (!(section[i].code == 0 && section[i].value == "TABLE" && i + 1 < section.size() && section[i + 1].code == 2)) {
      ++i;
      continue;
    }
    const std::string_view table = section[i + 1].value;
    const std::size_t begin = i + 2;
    std::size_t end = begin;
    while (end < section.size() && !(section[end].code == 0 && section[end].value == "ENDTAB")) ++end;
    // The range begins after the name pair and may still hold the TABLE record's own pairs, such
    // as 5 and 70. for_each_record skips them because they come before the first code 0.
    read_table(table, section.subspan(begin, end - begin), ctx);
    // Without an ENDTAB, end reaches the section's size and the loop ends after that one table.
    i = end + 1;
  }
}

}  // namespace cad::dxf
