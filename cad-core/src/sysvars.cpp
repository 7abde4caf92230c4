/*
 * Keeps a drawing's system variables in a map keyed by upper-cased name, each value an int64, a
 * double or a string, and holds the built-in defaults. with_defaults fills a new table from
 * defaults(). get, set and erase upper-case the name they are given, so every lookup ignores ASCII
 * case. The typed getters return nothing when the stored value holds another type. set_from_text
 * stores text as typed for variables whose default is text; otherwise it tries an integer, then a
 * real, then text.
 */
#include "cad/core/sysvars.h"

#include "cad/core/number_text.h"

namespace cad {

// Built once, on the first call. The type of each value fixes the variable's type: I{...} entries
// are integers, decimal literals reals and strings text, which is how is_text_variable tells text
// variables apart.
const std::vector<std::pair<std::string_view, SysvarValue>>& SysvarTable::defaults() {
  using I = std::int64_t;
  static const std::vector<std::pair<std::string_view, SysvarValue>> table = {
      {"FILLMODE", I{1}},         {"CTAB", std::string("Model")}, {"LWDISPLAY", I{1}},
      {"TILEMODE", I{1}},         {"OSMODE", I{39}},              {"AUTOSNAP", I{63}},
      {"POLARMODE", I{0}},        {"POLARANG", 90.0},             {"ORTHOMODE", I{0}},
      {"SNAPMODE", I{0}},         {"SNAPUNIT", 1.0},              {"GRIDMODE", I{0}},
      {"GRIDUNIT", 1.0},          {"SNAPANG", 0.0},               {"SNAPBASEX", 0.0},
      {"SNAPBASEY", 0.0},         {"LTSCALE", 1.0},               {"PSLTSCALE", I{1}},
      {"CELTSCALE", 1.0},         {"LWDEFAULT", 0.25},            {"QTEXTMODE", I{0}},
      {"TEXTSIZE", 2.5},          {"CLAYER", std::string("0")},   {"CELTYPE", std::string("ByLayer")},
      {"CECOLOR", std::string("ByLayer")}, {"PICKFIRST", I{1}},   {"PICKBOX", I{3}},
      {"PICKADD", I{1}},          {"APERTURE", I{10}},            {"MIRRTEXT", I{1}},
      // A drawing is in millimetres, metric (its sizes above and below are):
      // the header of a saved file says so to other programs.
      {"INSUNITS", I{4}},         {"MEASUREMENT", I{1}},          {"LUNITS", I{2}},
      {"LUPREC", I{4}},           {"AUNITS", I{0}},               {"AUPREC", I{0}},
      {"CVPORT", I{2}},           {"CANNOSCALE", std::string("1:1")}, {"DIMSTYLE", std::string("Standard")},
      {"DIMASSOC", I{2}},         {"DIMSCALE", 1.0},              {"DIMTXT", 2.5},
      {"DIMASZ", 2.5},            {"DIMEXO", 0.625},              {"DIMEXE", 1.25},
      {"DIMGAP", 0.625},          {"DIMDEC", I{2}},               {"DIMTSZ", 0.0},
      {"DIMCLRD", std::string("ByBlock")}, {"DIMCLRE", std::string("ByBlock")},
      {"DIMCLRT", std::string("ByBlock")}, {"TEXTSTYLE", std::string("Standard")},
      {"ELEVATION", 0.0},         {"THICKNESS", 0.0},             {"UCSORGX", 0.0},
      {"UCSORGY", 0.0},           {"UCSORGZ", 0.0},               {"UCSXDIRX", 1.0},
      {"UCSXDIRY", 0.0},          {"UCSXDIRZ", 0.0},              {"UCSYDIRX", 0.0},
      {"UCSYDIRY", 1.0},          {"UCSYDIRZ", 0.0},              {"UNDOCTL", I{0}},
      {"PLINEGEN", I{0}},         {"PDMODE", I{0}},               {"PDSIZE", 0.0},
      {"PSTYLEMODE", I{0}},       {"ANNOALLVISIBLE", I{0}},
  };
  return table;
}

SysvarTable SysvarTable::with_defaults() {
  SysvarTable table;
  // emplace never overwrites, so a name listed twice would keep its first value.
  for (const auto& [name, value] : defaults()) table.values_.emplace(std::string(name), value);
  return table;
}

std::optional<SysvarValue> SysvarTable::get(std::string_view name) const {
  // The name is upper-cased first, so get("clayer") finds CLAYER.
  auto it = values_.find(to_upper_ascii(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

template <class T>
static std::optional<T> typed(const std::optional<SysvarValue>& value) {
  if (!value) return std::nullopt;
  if (const T* v = std::get_if<T>(&*value)) return *v;
  return std::nullopt;
}

std::optional<std::int64_t> SysvarTable::get_int(std::string_view name) const { return typed<std::int64_t>(get(name)); }
std::optional<double> SysvarTable::get_real(std::string_view name) const { return typed<double>(get(name)); }
std::optional<std::string> SysvarTable::get_text(std::string_view name) const { return typed<std::string>(get(name)); }

// Integers are written in decimal with to_string, but a real gives nullopt, so
// get_as_text("LTSCALE") is empty although the variable exists.
std::optional<std::string> SysvarTable::get_as_text(std::string_view name) const {
  const auto value = get(name);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&*value)) return std::to_string(*integer);
  return std::nullopt;
}

// insert_or_assign replaces an existing value, even one of another type.
void SysvarTable::set(std::string_view name, SysvarValue value) {
  values_.insert_or_assign(to_upper_ascii(name), std::move(value));
}

void SysvarTable::erase(std::string_view name) {
  // Erasing a name that is not there does nothing.
  if (auto it = values_.find(to_upper_ascii(name)); it != values_.end()) values_.erase(it);
}

// Expects an upper-cased name; a name outside the default table is never a text variable.
bool SysvarTable::is_text_variable(std::string_view upper_name) {
  for (const auto& [name, value] : defaults())
    if (name == upper_name) return std::holds_alternative<std::string>(value);
  return false;
}

// Examples: CLAYER with "12" stores the string "12", PICKBOX with "12" stores the integer 12, and
// LTSCALE with "0.5" stores a real. Integer is tried before real, so text that parse_int accepts
// is stored as an integer even for a variable whose default is real.
void SysvarTable::set_from_text(std::string_view name, std::string_view text) {
  if (is_text_variable(to_upper_ascii(name))) set(name, std::string(text));
  else if (auto i = parse_int(text)) set(name, *i);
  else if (auto r = parse_real(text)) set(name, *r);
  else set(name, std::string(text));
}

// Copies of the keys, in the map's iteration order.
std::vector<std::string> SysvarTable::names() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [name, value] : values_) out.push_back(name);
  return out;
}

// Compares case-sensitively, so callers pass upper-case names; DRAGMODE is listed although the
// default table has no entry for it.
bool is_display_sysvar(std::string_view n) {
  return n == "OSMODE" || n == "LTSCALE" || n == "PSLTSCALE" || n == "LWDISPLAY" || n == "FILLMODE" ||
         n == "DRAGMODE";
}

}  // namespace cad
