/*
 * Maps between an entity's linetype value and the name it was given, and holds the dash patterns
 * of the standard linetypes. An entity keeps a spelling only when it differs from the usual one.
 * linetype_name_of rebuilds the name from that kept spelling or from the value.
 */
#include "cad/core/linetype_names.h"

#include <array>
#include <cctype>

namespace cad {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The spelling written for each value when the entity keeps none.
std::string_view usual_name(Linetype linetype) {
  switch (linetype) {
    case Linetype::ByLayer: return "ByLayer";
    case Linetype::ByBlock: return "ByBlock";
    case Linetype::Continuous: return "Continuous";
    case Linetype::Dashed: return "DASHED";
    case Linetype::Dotted: return "DOTTED";
    case Linetype::Center: return "CENTER";
    case Linetype::Hidden: return "HIDDEN";
    case Linetype::Dashdot: return "DASHDOT";
    case Linetype::Phantom: return "PHANTOM";
    // A Named value with no kept spelling is written as Continuous.
    case Linetype::Named: return "Continuous";
  }
  return "ByLayer";
}

constexpr std::array<double, 2> kDashed{0.5, -0.25};
constexpr std::array<double, 2> kDot{0.0, -0.25};
constexpr std::array<double, 4> kCenter{1.25, -0.25, 0.25, -0.25};
constexpr std::array<double, 2> kHidden{0.25, -0.125};
constexpr std::array<double, 4> kDashdot{0.5, -0.25, 0.0, -0.25};
constexpr std::array<double, 6> kPhantom{1.25, -0.25, 0.25, -0.25, 0.25, -0.25};

}  // namespace

std::optional<Linetype> standard_linetype(std::string_view name) {
  // "DOT" is an extra spelling of Dotted, checked before the name table.
  if (same_ignoring_case(name, "DOT")) return Linetype::Dotted;
  for (const auto& [known, value] : kLinetypeNames)
    if (same_ignoring_case(name, known)) return value;
  return std::nullopt;
}

void set_linetype_by_name(EntityProperties& props, std::string_view name) {
  // An empty name means ByLayer and clears any kept spelling.
  if (name.empty()) {
    props.linetype = Linetype::ByLayer;
    props.set_linetype_name({});
    return;
  }
  const std::optional<Linetype> standard = standard_linetype(name);
  // Any name that is not standard becomes Named, and the name is kept.
  props.linetype = standard.value_or(Linetype::Named);
  // The usual spelling needs no keeping (most entities then pay nothing),
  // nor does ByLayer's, which a save leaves out.
  const bool usual = standard && (name == usual_name(*standard) || *standard == Linetype::ByLayer);
  // "DASHED" keeps nothing, while "dashed" or "Dot" is kept because it differs from the usual
  // spelling.
  props.set_linetype_name(usual ? std::string() : std::string(name));
}

std::string linetype_name_of(const EntityProperties& props) {
  const std::string& kept = props.linetype_name();
  // A kept name counts only while it still says the entity's value: code
  // that sets the value alone leaves an old spelling behind.
  if (!kept.empty() && (props.linetype == Linetype::Named ? !standard_linetype(kept)
                                                          : standard_linetype(kept) == props.linetype))
    return kept;
  // A Named entity keeping "MYLINE" answers "MYLINE"; an entity whose value was later set to
  // Center but which still keeps "dashed" answers "CENTER".
  return std::string(usual_name(props.linetype));
}

void copy_linetype(const EntityProperties& from, EntityProperties& to) {
  to.linetype = from.linetype;
  // Copying the spelling with the value keeps a name such as "Dot" on the copy.
  to.set_linetype_name(from.linetype_name());
}

std::optional<StandardLinetype> standard_linetype_pattern(std::string_view name) {
  const std::optional<Linetype> value = standard_linetype(name);
  if (!value) return std::nullopt;
  // Lengths are positive for dashes, negative for gaps and zero for dots, which is how patterned()
  // in linetype_looks reads them.
  switch (*value) {
    case Linetype::Dashed: return StandardLinetype{"DASHED", "Dashed __ __ __ __ __ __", kDashed};
    case Linetype::Dotted:
      // The DOT alias answers the name DOT rather than DOTTED; both share the pattern.
      return StandardLinetype{same_ignoring_case(name, "DOT") ? "DOT" : "DOTTED", "Dot . . . . . . . .", kDot};
    case Linetype::Center: return StandardLinetype{"CENTER", "Center ____ _ ____ _ ____", kCenter};
    case Linetype::Hidden: return StandardLinetype{"HIDDEN", "Hidden __ __ __ __ __ __", kHidden};
    case Linetype::Dashdot: return StandardLinetype{"DASHDOT", "Dash dot __ . __ . __ .", kDashdot};
    case Linetype::Phantom: return StandardLinetype{"PHANTOM", "Phantom ______ __ __ ______", kPhantom};
    // ByLayer, ByBlock, Continuous and Named have no pattern.
    default: return std::nullopt;
  }
}

}  // namespace cad
