// The TABLES section: linetypes, layers, text styles, dimension styles,
// views, viewport records and the block records; then, in a section of their
// own, the tables only this program reads: materials, multiline styles, and
// the layouts with their page setups in the two record forms it looks for.
#include <cmath>
#include <span>
#include <string>

#include "cad/core/linetype_names.h"

#include <fmt/format.h>

#include "cad/geom/dimension_value.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {

std::uint64_t open_table(WriteContext& ctx, std::string_view name, std::size_t records) {
  DxfOut& out = ctx.out;
  const std::uint64_t handle = ctx.take_handle();
  out.literal("  0\nTABLE\n  2\n");
  out.literal(name);
  out.literal("\n");
  out.hex(5, handle);
  out.literal("330\n0\n100\nAcDbSymbolTable\n");
  out.integer(70, static_cast<std::int64_t>(records));
  return handle;
}

void close_table(DxfOut& out) { out.literal("  0\nENDTAB\n"); }

void write_mline_style_elements(DxfOut& out, const MlineStyle& style) {
  for (const MlineElement& e : style.elements) {
    out.real(49, e.offset);
    out.integer(62, e.color);
    out.text(6, e.linetype);
  }
}

void open_table_record(WriteContext& ctx, std::string_view type, std::string_view name, std::uint64_t table,
                       std::string_view subclass, int handle_code) {
  DxfOut& out = ctx.out;
  out.set_record(type, nullptr, name);
  out.literal("  0\n");
  out.literal(type);
  out.literal("\n");
  const std::uint64_t handle = ctx.take_handle();
  std::string key(type);
  key.push_back('\n');
  key.append(name);
  ctx.written_records.insert_or_assign(std::move(key), handle);
  out.hex(handle_code, handle);
  out.hex(330, table);
  out.literal("100\nAcDbSymbolTableRecord\n100\n");
  out.literal(subclass);
  out.literal("\n");
}

namespace {

template <typename Records>
std::size_t count_of(const Records& records) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& r : records) ++n;
  return n;
}

// The standard linetypes that entities or layers name but the table lacks,
// so that every name the file uses is defined in it.
std::vector<StandardLinetype> missing_linetypes(const Document& doc) {
  std::vector<StandardLinetype> missing;
  const auto in_table = [&](std::string_view name) {
    for (const LinetypeDef& lt : doc.tables().linetypes.records())
      if (standard_linetype(lt.name) == standard_linetype(name) || lt.name == name) return true;
    for (const StandardLinetype& added : missing)
      if (standard_linetype(added.name) == standard_linetype(name)) return true;
    return false;
  };
  const auto need = [&](std::string_view name) {
    if (const auto standard = standard_linetype_pattern(name); standard && !in_table(name)) missing.push_back(*standard);
  };
  for (const Layer& layer : doc.layers().records()) need(layer.linetype);
  Linetype last = Linetype::ByLayer;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    if (p.linetype == last || p.linetype == Linetype::Named) return;
    last = p.linetype;
    need(linetype_name_of(p));
  });
  return missing;
}

void write_linetype_record(WriteContext& ctx, std::uint64_t table, std::string_view name,
                           std::string_view description, double length, std::span<const double> dashes) {
  DxfOut& out = ctx.out;
  open_table_record(ctx, "LTYPE", name, table, "AcDbLinetypeTableRecord");
  out.text(2, name);
  out.text(3, description);
  out.literal(" 70\n0\n 72\n65\n");
  out.integer(73, static_cast<std::int64_t>(dashes.size()));
  out.real(40, length);
  for (double dash : dashes) out.real(49, dash);
}

void write_linetypes(WriteContext& ctx) {
  const auto& linetypes = ctx.doc.tables().linetypes.records();
  const std::vector<StandardLinetype> missing = missing_linetypes(ctx.doc);
  const std::uint64_t table = open_table(ctx, "LTYPE", count_of(linetypes) + missing.size());
  for (const LinetypeDef& lt : linetypes)
    write_linetype_record(ctx, table, lt.name, lt.description, lt.pattern_length, lt.dashes);
  for (const StandardLinetype& lt : missing) {
    double length = 0.0;
    for (double dash : lt.dashes) length += std::fabs(dash);
    write_linetype_record(ctx, table, lt.name, lt.description, length, lt.dashes);
  }
  close_table(ctx.out);
}

void write_layers(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& layers = ctx.doc.layers().records();
  const std::uint64_t table = open_table(ctx, "LAYER", count_of(layers));
  for (const Layer& layer : layers) {
    open_table_record(ctx, "LAYER", layer.name, table, "AcDbLayerTableRecord");
    out.text(2, layer.name);
    const int number = color_number(layer.color);
    out.integer(62, layer.on ? number : -number);
    write_true_color(out, layer.color);
    out.integer(70, (layer.frozen ? 1 : 0) + (layer.locked ? 4 : 0));
    out.text(6, layer.linetype);
    out.flag(290, layer.plot);
    out.integer(370, layer.lineweight);
  }
  close_table(out);
}

// The font file other programs draw a style's text with. The Standard style
// as a new drawing has it names the shape font "txt", which holds Latin
// letters only: readers would show every Chinese character as a stand-in.
// Its text is written in a TrueType sans-serif with Chinese glyphs that
// readers find on Chinese systems (as the page draws it, sans-serif), the
// file being for exchange; our reader keeps its own Standard style.
std::string_view written_font(const TextStyle& style) {
  if (style.name == "Standard" && style.font == "txt" && !style.big_font) return "simhei.ttf";
  return style.font;
}

void write_text_styles(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& styles = ctx.doc.tables().text_styles.records();
  const std::uint64_t table = open_table(ctx, "STYLE", count_of(styles));
  for (const TextStyle& style : styles) {
    open_table_record(ctx, "STYLE", style.name, table, "AcDbTextStyleTableRecord");
    out.text(2, style.name);
    out.integer(70, style.flags);
    out.real(40, style.height);
    out.real(41, style.width_factor);
    out.real(51, style.oblique_angle);
    out.literal(" 71\n0\n");
    out.text(3, written_font(style));
    if (style.big_font) out.text(4, *style.big_font);
  }
  close_table(out);
}

void write_dim_styles(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& dim_styles = ctx.doc.tables().dim_styles.records();
  const std::uint64_t table = open_table(ctx, "DIMSTYLE", count_of(dim_styles));
  // Every dimension here shows DIMDEC's decimals, angles too; each style
  // says so, for readers that write a dimension's value themselves.
  const int decimals = geom::dimension_decimals(ctx.doc.sysvars());
  for (const DimStyle& s : dim_styles) {
    // Readers take code 105 of a dimension style for its handle, so the
    // handle is what it carries.
    open_table_record(ctx, "DIMSTYLE", s.name, table, "AcDbDimStyleTableRecord", 105);
    out.text(2, s.name);
    out.literal(" 70\n0\n");
    out.real(40, s.overall_scale);
    out.real(41, s.arrow_size);
    out.real(42, s.extension_offset);
    out.real(43, s.baseline_spacing);
    out.real(44, s.extension_extension);
    out.real(46, s.dimension_line_extension);
    out.real(140, s.text_height);
    out.real(141, s.center_mark);
    out.real(144, s.linear_factor);
    out.integer(145, s.int_145);
    out.real(147, s.text_gap);
    out.integer(176, s.dimension_line_color);
    out.integer(177, s.extension_line_color);
    out.integer(178, s.text_color);
    out.integer(77, s.text_vertical_placement);
    out.integer(78, s.zero_suppression);
    out.integer(79, s.angular_zero_suppression);
    out.integer(179, decimals);
    out.integer(271, decimals);
    // The text style and the arrow blocks go by the handles of their
    // records; one this file does not hold is left out.
    if (const auto style = ctx.written_record("STYLE", s.text_style)) out.hex(340, *style);
    const auto arrow = [&](int code, const std::optional<std::string>& block) {
      if (const auto record = block ? ctx.written_record("BLOCK_RECORD", *block) : std::nullopt) out.hex(code, *record);
    };
    arrow(341, s.arrow_block);
    arrow(342, s.arrow_block_1);
    arrow(343, s.arrow_block_2);
    out.integer(371, s.dimension_line_lineweight);
    out.integer(372, s.extension_line_lineweight);
    out.integer(74, s.int_74);
    out.real(47, s.plus_tolerance);
    out.real(48, s.minus_tolerance);
  }
  close_table(out);
}

void write_views(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& views = ctx.doc.tables().views.records();
  const std::uint64_t table = open_table(ctx, "VIEW", count_of(views));
  for (const ViewRecord& view : views) {
    open_table_record(ctx, "VIEW", view.name, table, "AcDbViewTableRecord");
    out.text(2, view.name);
    out.literal(" 70\n0\n");
    out.point2(10, view.center.x, view.center.y);
    out.real(40, view.height);
    out.real(41, view.width);
  }
  close_table(out);
}

void write_viewports(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& viewports = ctx.doc.tables().viewports.records();
  const std::uint64_t table = open_table(ctx, "VPORT", count_of(viewports));
  for (const ViewportRecord& vp : viewports) {
    open_table_record(ctx, "VPORT", vp.name, table, "AcDbViewportTableRecord");
    out.text(2, vp.name);
    out.literal(" 70\n0\n");
    out.point2(10, vp.lower_left.x, vp.lower_left.y);
    out.point2(11, vp.upper_right.x, vp.upper_right.y);
    out.point2(12, vp.view_center.x, vp.view_center.y);
    out.real(40, vp.view_height);
    out.real(41, vp.aspect_ratio);
  }
  close_table(out);
}

// The LAYOUT records with their handles, owners and plot settings.
void write_layouts_with_plot_settings(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& layouts = ctx.doc.layouts().layouts();
  open_table(ctx, "LAYOUT", layouts.size());
  for (const Layout& layout : layouts) {
    const PageSetup& setup = layout.page_setup;
    const auto [width, height] = oriented_paper(setup);
    out.set_record("LAYOUT", nullptr, layout.name);
    out.literal("  0\nLAYOUT\n");
    out.text(2, layout.name);
    out.flag(70, layout.is_model);
    out.integer(71, layout.tab_order);
    out.hex(5, ctx.take_handle());
    out.literal("100\nAcDbLayoutRecord\n");
    // The block record of the layout's block.
    out.hex(330, ctx.spaces[ctx.space_of_layout.at(layout.id)].block_record);
    out.literal("100\nAcDbPlotSettings\n");
    out.real(40, setup.margins.left);
    out.real(41, setup.margins.bottom);
    out.real(42, setup.margins.right);
    out.real(43, setup.margins.top);
    out.text(2, setup.paper.name());
    out.real(11, 0.0);
    out.real(21, 0.0);
    out.real(44, width);
    out.real(45, height);
    out.real(46, setup.plot_scale);
    out.real(47, setup.plot_scale);
    out.flag(54, setup.orientation == Orientation::Landscape);
    out.flag(74, false);
    out.literal("100\nAcDbLayout\n");
    out.text(1, layout.name);
    out.integer(71, layout.tab_order);
    out.flag(76, layout.is_model);
  }
  close_table(out);
}

void write_materials(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& materials = ctx.doc.tables().materials.records();
  const std::uint64_t table = open_table(ctx, "MATERIAL", count_of(materials));
  for (const Material& m : materials) {
    open_table_record(ctx, "MATERIAL", m.name, table, "AcDbMaterialTableRecord");
    out.text(2, m.name);
    out.literal(" 70\n0\n");
    out.text(3, m.description);
    for (int i = 0; i < 6; ++i) out.integer(4 + i, m.small_values[i]);
    // Codes 10 to 12 are the x of a point to every reader of the format: each
    // value gets the y and z that make it one.
    for (int i = 0; i < 3; ++i) {
      out.integer(10 + i, m.byte_values[i]);
      out.integer(20 + i, 0);
      out.integer(30 + i, 0);
    }
    out.real(40, m.real_value);
    if (m.extra) out.text(1, *m.extra);
  }
  close_table(out);
}

void write_mline_styles(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& mline_styles = ctx.doc.tables().mline_styles.records();
  const std::uint64_t table = open_table(ctx, "MLSTYLE", count_of(mline_styles));
  for (const MlineStyle& s : mline_styles) {
    open_table_record(ctx, "MLSTYLE", s.name, table, "AcDbMlineStyleTableRecord");
    out.text(2, s.name);
    out.literal(" 70\n0\n");
    out.text(3, s.description);
    out.integer(62, s.fill_color);
    out.real(51, s.start_angle);
    out.real(52, s.end_angle);
    out.integer(71, s.flags);
    out.integer(91, static_cast<std::int64_t>(s.elements.size()));
    write_mline_style_elements(out, s);
  }
  close_table(out);
}

// The short LAYOUT records: page setups only.
void write_layout_page_setups(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& layouts = ctx.doc.layouts().layouts();
  open_table(ctx, "LAYOUT", layouts.size());
  for (const Layout& layout : layouts) {
    const PageSetup& setup = layout.page_setup;
    const auto [width, height] = oriented_paper(setup);
    out.set_record("LAYOUT", nullptr, layout.name);
    out.literal("  0\nLAYOUT\n");
    out.text(2, layout.name);
    out.flag(70, layout.is_model);
    out.integer(71, layout.tab_order);
    out.hex(5, ctx.take_handle());
    out.real(40, setup.margins.left);
    out.real(41, setup.margins.bottom);
    out.real(42, setup.margins.right);
    out.real(43, setup.margins.top);
    out.real(11, 0.0);
    out.real(21, 0.0);
    out.real(44, width);
    out.real(45, height);
    out.real(46, setup.plot_scale);
    out.flag(54, setup.orientation == Orientation::Landscape);
    out.flag(74, false);
  }
  close_table(out);
}

// A dimension block the drawing holds is left out: each dimension gets its
// geometry block afresh.
bool own_block(const WriteContext& ctx, const BlockDefinition& block) {
  return !ctx.layout_space_of(block) && block.kind != BlockDefinition::Kind::Dimension;
}

// The handles of the block records, before the records that name them (the
// dimension styles' arrow blocks) are written.
void reserve_block_records(WriteContext& ctx) {
  for (const BlockDefinition& block : ctx.doc.blocks().definitions.records())
    if (own_block(ctx, block)) ctx.block_records.emplace(block.name, ctx.take_handle());
  gather_dimension_blocks(ctx);
}

// One block record per block: the layout blocks first, each pointing at its
// LAYOUT object, then the drawing's blocks. A block of the drawing that bears
// a layout block's name is written as part of that layout block.
void write_block_records(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& blocks = ctx.doc.blocks().definitions.records();
  std::size_t own = 0;
  for (const BlockDefinition& block : blocks) own += own_block(ctx, block) ? 1 : 0;
  const std::uint64_t table =
      open_table(ctx, "BLOCK_RECORD", ctx.spaces.size() + own + ctx.dimension_blocks.size());
  const auto record = [&](std::uint64_t handle, std::string_view name, std::uint64_t layout_object) {
    out.set_record("BLOCK_RECORD", nullptr, name);
    out.literal("  0\nBLOCK_RECORD\n");
    out.hex(5, handle);
    out.hex(330, table);
    out.literal("100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n");
    out.text(2, name);
    if (layout_object) out.hex(340, layout_object);
  };
  for (const LayoutSpace& space : ctx.spaces) record(space.block_record, space.block_name, space.layout_object);
  for (const BlockDefinition& block : blocks)
    if (own_block(ctx, block)) record(ctx.block_records.at(block.name), block.name, 0);
  for (const DimensionBlock& block : ctx.dimension_blocks) record(block.record, block.name, 0);
  close_table(out);
}

}  // namespace

void write_tables(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nTABLES\n");
  write_linetypes(ctx);
  write_layers(ctx);
  write_text_styles(ctx);
  reserve_block_records(ctx);
  write_dim_styles(ctx);
  write_views(ctx);
  write_viewports(ctx);
  write_block_records(ctx);
  ctx.out.literal("  0\nENDSEC\n");
}

void write_own_tables(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\n");
  ctx.out.literal(kOwnTablesSection);
  ctx.out.literal("\n");
  write_layouts_with_plot_settings(ctx);
  write_materials(ctx);
  write_mline_styles(ctx);
  write_layout_page_setups(ctx);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
