/*
 * Decides whether text typed for a system variable may be stored, and as what value.
 * decide_sysvar_text upper-cases the name and then goes by kind. A variable listed in kRules is
 * parsed as a whole number or a real and checked against its range; a failure gives a refusal that
 * names the range. CLAYER must name an existing layer, matched exactly or ignoring ASCII case, and
 * stores that layer's own spelling. A text variable from the default table takes the text as
 * typed, and any other name is typed by a scratch SysvarTable and marked unknown_name.
 */
#include "cad/core/sysvar_rules.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "cad/core/number_text.h"

namespace cad {
namespace {

// Int and Real choose the parser in decide_number and the wording that range_text gives.
enum class Type { Int, Real, Text };

// The range of a numeric variable; both ends included unless said.
struct Rule {
  std::string_view name;
  Type type;
  // The infinite defaults equal kAny, so an end left at its default is no bound; range_text finds
  // open ends by comparing with plus or minus kAny.
  double low = -HUGE_VAL, high = HUGE_VAL;
  // When true the low end itself is refused: SNAPUNIT, with low 0, takes 0.5 but not 0.
  bool low_excluded = false;
};

// in_range checks isfinite first, so an infinite value is refused even by a rule whose ends are
// infinite.
constexpr double kAny = HUGE_VAL;

// The variables the drawing knows beyond their type in the default table:
// what a setting can take without leaving the drawing unusable.
constexpr Rule kRules[] = {
    {"FILLMODE", Type::Int, 0, 1},     {"LWDISPLAY", Type::Int, 0, 1},   {"TILEMODE", Type::Int, 0, 1},
    {"OSMODE", Type::Int, 0, 32767},   {"AUTOSNAP", Type::Int, 0, 63},   {"POLARMODE", Type::Int, 0, 15},
    {"ORTHOMODE", Type::Int, 0, 1},    {"SNAPMODE", Type::Int, 0, 1},    {"GRIDMODE", Type::Int, 0, 1},
    {"PSLTSCALE", Type::Int, 0, 1},    {"QTEXTMODE", Type::Int, 0, 1},   {"PICKFIRST", Type::Int, 0, 1},
    {"PICKBOX", Type::Int, 0, 50},     {"PICKADD", Type::Int, 0, 2},     {"APERTURE", Type::Int, 1, 50},
    {"MIRRTEXT", Type::Int, 0, 1},     {"INSUNITS", Type::Int, 0, 24},   {"MEASUREMENT", Type::Int, 0, 1},
    {"LUNITS", Type::Int, 1, 5},       {"LUPREC", Type::Int, 0, 8},      {"AUNITS", Type::Int, 0, 4},
    {"AUPREC", Type::Int, 0, 8},       {"CVPORT", Type::Int, 1, kAny},   {"DIMASSOC", Type::Int, 0, 2},
    {"DIMDEC", Type::Int, 0, 8},       {"UNDOCTL", Type::Int, 0, kAny},  {"PLINEGEN", Type::Int, 0, 1},
    {"PDMODE", Type::Int, 0, 100},     {"PSTYLEMODE", Type::Int, 0, 1},  {"ANNOALLVISIBLE", Type::Int, 0, 1},
    {"CELWEIGHT", Type::Int, -3, 211}, {"OTRACKMODE", Type::Int, 0, kAny},
    {"SNAPISOPAIR", Type::Int, 0, 2},
    {"POLARANG", Type::Real, -kAny, kAny},
    {"SNAPUNIT", Type::Real, 0, kAny, true},
    {"GRIDUNIT", Type::Real, 0, kAny, true},
    {"SNAPUNIT_X", Type::Real, 0, kAny, true},
    {"SNAPUNIT_Y", Type::Real, 0, kAny, true},
    {"GRIDUNIT_X", Type::Real, 0, kAny, true},
    {"GRIDUNIT_Y", Type::Real, 0, kAny, true},
    {"LTSCALE", Type::Real, 0, kAny, true},
    {"CELTSCALE", Type::Real, 0, kAny, true},
    {"LWDEFAULT", Type::Real, 0, 2.11},
    {"TEXTSIZE", Type::Real, 0, kAny, true},
    {"DIMSCALE", Type::Real, 0, kAny},
    {"DIMTXT", Type::Real, 0, kAny, true},
    {"DIMASZ", Type::Real, 0, kAny},
    {"DIMEXO", Type::Real, 0, kAny},
    {"DIMEXE", Type::Real, 0, kAny},
    {"DIMGAP", Type::Real, -kAny, kAny},
    {"DIMTSZ", Type::Real, 0, kAny},
    {"PDSIZE", Type::Real, -kAny, kAny},
    {"SNAPANG", Type::Real, -kAny, kAny},
    {"SNAPBASEX", Type::Real, -kAny, kAny},
    {"SNAPBASEY", Type::Real, -kAny, kAny},
    {"SNAPBASE_X", Type::Real, -kAny, kAny},
    {"SNAPBASE_Y", Type::Real, -kAny, kAny},
    {"ELEVATION", Type::Real, -kAny, kAny},
    {"THICKNESS", Type::Real, -kAny, kAny},
    {"UCSORGX", Type::Real, -kAny, kAny},
    {"UCSORGY", Type::Real, -kAny, kAny},
    {"UCSORGZ", Type::Real, -kAny, kAny},
    {"UCSXDIRX", Type::Real, -kAny, kAny},
    {"UCSXDIRY", Type::Real, -kAny, kAny},
    {"UCSXDIRZ", Type::Real, -kAny, kAny},
    {"UCSYDIRX", Type::Real, -kAny, kAny},
    {"UCSYDIRY", Type::Real, -kAny, kAny},
    {"UCSYDIRZ", Type::Real, -kAny, kAny},
};

// Linear search by exact name, so the caller must pass the name already upper-cased; null sends
// decide_sysvar_text on to CLAYER and its other cases.
const Rule* rule_of(std::string_view upper) {
  for (const Rule& rule : kRules)
    if (rule.name == upper) return &rule;
  return nullptr;
}

// Builds the phrase that follows "takes" in a refusal. POLARANG gives "a finite number", SNAPUNIT
// gives "a number greater than 0", CVPORT gives "a number at least 1", PICKBOX gives "a whole
// number from 0 to 50" and LWDEFAULT gives "a number from 0 to 2.11".
std::string range_text(const Rule& rule) {
  const bool no_low = rule.low == -kAny, no_high = rule.high == kAny;
  if (no_low && no_high) return "a finite number";
  if (no_high) return fmt::format("a number {} {}", rule.low_excluded ? "greater than" : "at least", rule.low);
  if (no_low) return fmt::format("a number at most {}", rule.high);
  if (rule.low_excluded) return fmt::format("a number greater than {} and at most {}", rule.low, rule.high);
  return fmt::format("{} from {} to {}", rule.type == Type::Int ? "a whole number" : "a number", rule.low, rule.high);
}

// The negated comparisons also refuse NaN. Example: LTSCALE refuses 0 because its low end is
// excluded, and takes 0.001.
bool in_range(const Rule& rule, double v) {
  if (!std::isfinite(v)) return false;
  if (rule.low_excluded ? !(v > rule.low) : !(v >= rule.low)) return false;
  return v <= rule.high;
}

SysvarDecision refused(std::string message) { return {std::move(message), false}; }

// The refusal text is built before parsing. An integer is widened to double for the range check,
// so "PICKADD" with "3" parses but is refused with "PICKADD takes a whole number from 0 to 2".
SysvarDecision decide_number(const Rule& rule, std::string_view text) {
  const std::string refusal = fmt::format("{} takes {}", rule.name, range_text(rule));
  if (rule.type == Type::Int) {
    const auto i = parse_int(text);
    if (!i || !in_range(rule, static_cast<double>(*i))) return refused(refusal);
    return {SysvarValue{*i}};
  }
  const auto r = parse_real(text);
  if (!r || !in_range(rule, *r)) return refused(refusal);
  return {SysvarValue{*r}};
}

}  // namespace

SysvarDecision decide_sysvar_text(std::string_view name, std::string_view text, const LayerTable& layers) {
  const std::string upper = to_upper_ascii(name);
  // An empty name is refused before any lookup.
  if (upper.empty()) return refused("a system variable needs a name");
  if (const Rule* rule = rule_of(upper)) return decide_number(*rule, text);
  if (upper == "CLAYER") {
    const std::string wanted(text);
    // An exact match is tried first. The loop then compares upper-cased names, so "walls" finds a
    // layer named "Walls" and stores "Walls", the first such layer in records order.
    if (layers.find(wanted)) return {SysvarValue{wanted}};
    // A layer named in another case is that layer.
    for (const Layer& layer : layers.records())
      if (to_upper_ascii(layer.name) == to_upper_ascii(wanted)) return {SysvarValue{layer.name}};
    return refused(fmt::format("CLAYER must name a layer: there is no layer \"{}\"", wanted));
  }
  // A name counts as text only if its default is a string, such as CTAB or CELTYPE; the text is
  // stored unchecked.
  if (SysvarTable::is_text_variable(upper)) return {SysvarValue{std::string(text)}};
  // Not a variable the drawing knows: kept as typed, read by nothing.
  SysvarTable scratch;
  // The scratch table types the text the way set_from_text types a stored value: integer if
  // parse_int accepts it, else real, else text.
  scratch.set_from_text(upper, text);
  // The get cannot be empty, since set_from_text has just written this upper-cased name.
  SysvarDecision kept{*scratch.get(upper)};
  kept.unknown_name = true;
  return kept;
}

}  // namespace cad
