// The OBJECTS section: the named-object dictionary, the dictionaries of the
// file last read, and one LAYOUT object with its plot settings per layout.
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

std::string_view media_name(PaperSize::Kind kind) {
  using K = PaperSize::Kind;
  switch (kind) {
    case K::A0: return "ISO_A0_(841.00_x_1189.00_MM)";
    case K::A1: return "ISO_A1_(594.00_x_841.00_MM)";
    case K::A2: return "ISO_A2_(420.00_x_594.00_MM)";
    case K::A3: return "ISO_A3_(297.00_x_420.00_MM)";
    case K::A4: return "ISO_A4_(210.00_x_297.00_MM)";
    case K::AnsiA: return "ANSI_A_(8.50_x_11.00_In)";
    case K::AnsiB: return "ANSI_B_(11.00_x_17.00_In)";
    case K::AnsiC: return "ANSI_C_(17.00_x_22.00_In)";
    case K::AnsiD: return "ANSI_D_(22.00_x_34.00_In)";
    case K::AnsiE: return "ANSI_E_(34.00_x_44.00_In)";
    default: return "UserDefinedMetric";
  }
}

// Plot paper units: inches for the ANSI media, millimetres for the rest.
bool metric_media(PaperSize::Kind kind) {
  using K = PaperSize::Kind;
  return kind != K::AnsiA && kind != K::AnsiB && kind != K::AnsiC && kind != K::AnsiD && kind != K::AnsiE;
}

// The handle a file gave a named-object entry, or "0" when none is known.
std::string_view named_object_handle(const DxfFileExtras* extras, const std::string& name) {
  if (!extras) return "0";
  for (const DxfDictionary& dict : extras->dictionaries)
    for (const auto& [entry, handle] : dict.entries)
      if (entry == name) return handle;
  return "0";
}

void write_dictionaries(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const auto& named = ctx.doc.tables().named_objects;
  if (!named.empty()) {
    out.set_record("DICTIONARY");
    out.literal("  0\nDICTIONARY\n  5\n0\n");
    for (const std::string& name : named) {
      out.text(3, name);
      out.text(350, named_object_handle(ctx.extras, name));
    }
  }
  if (!ctx.extras) return;
  for (const DxfDictionary& dict : ctx.extras->dictionaries) {
    out.literal("  0\nDICTIONARY\n");
    out.hex(5, dict.handle);
    for (const auto& [name, handle] : dict.entries) {
      out.text(3, name);
      out.text(350, handle);
    }
  }
}

void write_layout_object(DxfOut& out, const Layout& layout, std::uint64_t n) {
  const PageSetup& setup = layout.page_setup;
  const Margins& m = setup.margins;
  const auto [width, height] = oriented_paper(setup);
  out.set_record("LAYOUT", nullptr, layout.name);
  out.literal("  0\nLAYOUT\n");
  out.hex(5, 4096 + n);
  out.literal("100\nAcDbPlotSettings\n");
  out.raw_pair(1, media_name(setup.paper.kind));
  out.literal("  2\n\n  4\n\n");
  out.raw_pair(6, "0");
  out.real(40, 0.0);
  out.real(41, 0.0);
  out.real(42, m.left);
  out.real(43, m.bottom);
  out.real(44, width);
  out.real(45, height);
  out.real(46, m.right);
  out.real(47, m.top);
  out.real(48, setup.plot_scale);
  out.literal(" 49\n1\n");
  out.real(140, m.left);
  out.real(141, m.bottom);
  out.real(142, width + m.left);
  out.real(143, height + m.bottom);
  out.literal(" 70\n0\n");
  out.flag(72, metric_media(setup.paper.kind));
  out.literal(" 73\n0\n100\nAcDbLayout\n");
  out.text(1, layout.name);
  out.literal(" 70\n1\n");
  out.integer(71, layout.tab_order);
  out.literal(
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n420.0\n 21\n297.0\n 31\n0.0\n 12\n0.0\n 22\n0.0\n 32\n0.0\n 14\n0.0\n"
      " 24\n0.0\n 34\n0.0\n 15\n420.0\n 25\n297.0\n 35\n0.0\n146\n0.0\n 76\n0\n");
  if (layout.is_model) out.literal("330\n0\n");
  else out.hex(330, 4196 + n);
}

}  // namespace

void write_objects(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nOBJECTS\n");
  write_dictionaries(ctx);
  std::uint64_t n = 0;
  for (const Layout& layout : ctx.doc.layouts().layouts()) write_layout_object(ctx.out, layout, n++);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
