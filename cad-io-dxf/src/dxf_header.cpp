// The HEADER section: the system variables, the document summary and the
// paper placement a file sets.
#include <string_view>

#include "dxf_read_context.h"

namespace cad::dxf {
namespace {

// How the value text is read: as an integer, a real, or unescaped text.
enum class Kind { Int, Real, Text };

// file_name is the header name as the file writes it; sysvar is the system variable it sets.
struct HeaderVariable {
  std::string_view file_name;
  std::string_view sysvar;
  Kind kind;
};

// Searched in order for each header name; names absent here fall through to the summary fields.
constexpr HeaderVariable kVariables[] = {
    {"$INSUNITS", "INSUNITS", Kind::Int},       {"$MEASUREMENT", "MEASUREMENT", Kind::Int},
    {"$FILLMODE", "FILLMODE", Kind::Int},       {"$QTEXTMODE", "QTEXTMODE", Kind::Int},
    {"$MIRRTEXT", "MIRRTEXT", Kind::Int},       {"$POLARMODE", "POLARMODE", Kind::Int},
    {"$POLARANG", "POLARANG", Kind::Real},      {"$SNAPMODE", "SNAPMODE", Kind::Int},
    {"$GRIDMODE", "GRIDMODE", Kind::Int},       {"$ORTHOMODE", "ORTHOMODE", Kind::Int},
    {"$PSLTSCALE", "PSLTSCALE", Kind::Int},     {"$OSMODE", "OSMODE", Kind::Int},
    {"$TILEMODE", "TILEMODE", Kind::Int},       {"$SNAPUNIT_X", "SNAPUNIT_X", Kind::Real},
    {"$SNAPUNIT_Y", "SNAPUNIT_Y", Kind::Real},  {"$GRIDUNIT_X", "GRIDUNIT_X", Kind::Real},
    {"$GRIDUNIT_Y", "GRIDUNIT_Y", Kind::Real},  {"$LTSCALE", "LTSCALE", Kind::Real},
    {"$CELTSCALE", "CELTSCALE", Kind::Real},    {"$DIMTSZ", "DIMTSZ", Kind::Real},
    {"$DIMSTYLE", "DIMSTYLE", Kind::Text},      {"$DIMDEC", "DIMDEC", Kind::Int},
};

// $LWDISPLAY is stored as 0 or 1. A table name sets its system variable, but a number that does
// not parse leaves it unset. Otherwise a summary field takes the unescaped text, $REVISIONNUMBER
// takes an integer, and any other name is ignored.
void set_variable(std::string_view name, std::string_view value, Document& doc, DxfSummary& summary) {
  if (name == "$LWDISPLAY") {
    if (auto v = parse_int32(value)) DocumentLoading(doc).sysvars().set_int("LWDISPLAY", *v != 0 ? 1 : 0);
    return;
  }
  for (const HeaderVariable& var : kVariables) {
    if (var.file_name != name) continue;
    if (var.kind == Kind::Int) {
      if (auto v = parse_int32(value)) DocumentLoading(doc).sysvars().set_int(var.sysvar, *v);
    } else if (var.kind == Kind::Real) {
      if (auto v = parse_real_value(value)) DocumentLoading(doc).sysvars().set_real(var.sysvar, *v);
    } else {
      // Text values are set whatever they hold, after unescaping.
      DocumentLoading(doc).sysvars().set_text(var.sysvar, unescape(value));
    }
    return;
  }
  std::string* text = name == "$TITLE"           ? &summary.title
                      : name == "$SUBJECT"       ? &summary.subject
                      : name == "$AUTHOR"        ? &summary.author
                      : name == "$KEYWORDS"      ? &summary.keywords
                      : name == "$COMMENTS"      ? &summary.comments
                      : name == "$LASTSAVEDBY"   ? &summary.last_saved_by
                      : name == "$HYPERBASE"     ? &summary.hyperlink_base
                                                 : nullptr;
  if (text) *text = unescape(value);
  else if (name == "$REVISIONNUMBER")
    if (auto v = parse_int32(value)) summary.revision_number = *v;
}

}  // namespace

// Each code 9 pair names a variable, and the pair after it, whatever its code, is its value. A 9
// with nothing after it is skipped.
void read_header(Pairs section, Document& doc, DxfFileExtras& extras) {
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i].code != 9 || i + 1 >= section.size()) continue;
    const std::string_view name = section[i].value;
    set_variable(name, section[i + 1].value, doc, extras.summary);
    // A paper point also needs its 10 value followed by a 20, both of which must parse, else the
    // point stays unset.
    std::optional<std::pair<double, double>>* point = name == "$PLIMMIN"    ? &extras.paper.limits_min
                                                      : name == "$PLIMMAX"  ? &extras.paper.limits_max
                                                      : name == "$PINSBASE" ? &extras.paper.insertion_base
                                                                            : nullptr;
    if (point && section[i + 1].code == 10 && i + 2 < section.size() && section[i + 2].code == 20) {
      const auto x = parse_real_value(section[i + 1].value), y = parse_real_value(section[i + 2].value);
      if (x && y) *point = std::pair{*x, *y};
    }
    // Skips the value pair. A point's 20 is passed over on the next turn, since it is not a 9.
    ++i;
  }
}

}  // namespace cad::dxf
