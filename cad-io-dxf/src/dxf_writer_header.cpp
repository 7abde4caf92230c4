// The HEADER section: the version, the system variables the reader knows,
// the document summary of the file last read, and the handle seed.
#include <array>

#include <fmt/format.h>

#include "cad/geom/dimension_value.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

// The versions this writer knows; it always declares entry 4.
constexpr std::array<std::string_view, 6> kVersions = {"AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};

constexpr std::array<std::string_view, 11> kIntegerVariables = {
    "INSUNITS", "MEASUREMENT", "FILLMODE", "QTEXTMODE", "MIRRTEXT",  "LWDISPLAY",
    "POLARMODE", "SNAPMODE",   "GRIDMODE", "ORTHOMODE", "PSLTSCALE"};

constexpr std::array<std::string_view, 7> kRealVariables = {"POLARANG",   "SNAPUNIT_X", "SNAPUNIT_Y", "GRIDUNIT_X",
                                                            "GRIDUNIT_Y", "LTSCALE",    "CELTSCALE"};

void variable_name(DxfOut& out, std::string_view name) {
  out.literal("  9\n$");
  out.literal(name);
  out.literal("\n");
}

void write_integer_variable(WriteContext& ctx, std::string_view name) {
  if (const auto value = ctx.doc.sysvars().get_int(name)) {
    variable_name(ctx.out, name);
    ctx.out.integer(70, *value);
  }
}

void write_summary(WriteContext& ctx) {
  if (!ctx.extras) return;
  const DxfSummary& s = ctx.extras->summary;
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"TITLE", &s.title},       {"SUBJECT", &s.subject},         {"AUTHOR", &s.author},
      {"KEYWORDS", &s.keywords}, {"COMMENTS", &s.comments},       {"LASTSAVEDBY", &s.last_saved_by},
      {"HYPERBASE", &s.hyperlink_base}};
  bool any = s.revision_number != 0;
  for (const auto& [name, text] : texts) any = any || !text->empty();
  if (!any) return;
  for (const auto& [name, text] : texts) {
    if (text->empty()) continue;
    variable_name(ctx.out, name);
    ctx.out.text(1, *text);
  }
  ctx.out.literal("  9\n$REVISIONNUMBER\n");
  ctx.out.integer(70, s.revision_number);
}

// The paper placement of the file last read, as it gave it: without it other
// programs print the drawing on a default sheet at the origin, often beside
// the page.
void write_paper_placement(WriteContext& ctx) {
  if (!ctx.extras) return;
  const DxfPaperPlacement& paper = ctx.extras->paper;
  const std::pair<std::string_view, const std::optional<std::pair<double, double>>*> points[] = {
      {"PINSBASE", &paper.insertion_base}, {"PLIMMIN", &paper.limits_min}, {"PLIMMAX", &paper.limits_max}};
  for (const auto& [name, point] : points) {
    if (!*point) continue;
    variable_name(ctx.out, name);
    ctx.out.point2(10, (*point)->first, (*point)->second);
  }
}

}  // namespace

void write_header(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  out.set_record("HEADER");
  out.literal("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n");
  out.raw_pair(1, kVersions[4]);
  write_integer_variable(ctx, "TILEMODE");
  for (std::string_view name : kIntegerVariables) write_integer_variable(ctx, name);
  for (std::string_view name : kRealVariables) {
    if (const auto value = ctx.doc.sysvars().get_real(name)) {
      variable_name(out, name);
      out.real(40, *value);
    }
  }
  write_integer_variable(ctx, "OSMODE");
  // The decimals the dimensions' geometry blocks show.
  variable_name(out, "DIMDEC");
  out.integer(70, geom::dimension_decimals(ctx.doc.sysvars()));
  if (const auto dimstyle = ctx.doc.sysvars().get_text("DIMSTYLE")) {
    variable_name(out, "DIMSTYLE");
    out.text(2, *dimstyle);
  }
  write_summary(ctx);
  write_paper_placement(ctx);
  out.literal("  0\nENDSEC\n");
}

void write_handle_seed(WriteContext& ctx, std::size_t header_end) {
  // Readers give new records handles from here on; it must lie above every
  // handle written.
  const std::string seed = fmt::format("  9\n$HANDSEED\n  5\n{:X}\n", ctx.next_handle);
  ctx.out.buffer().insert(header_end, seed);
}

}  // namespace cad::dxf
