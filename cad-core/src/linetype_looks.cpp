/*
 * Turns an entity's linetype into a dash pattern scaled for drawing, or null for a solid line. A
 * LinetypeLooks takes the document's LTSCALE and pointers to the dash lists in its linetype table,
 * so it must not outlive those records. look() caches one answer for each name and scale.
 */
#include "cad/core/linetype_looks.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "cad/core/linetype_names.h"

namespace cad {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A pattern draws something other than a whole line when it has a gap and
// some length to repeat over.
bool patterned(const std::vector<double>& dashes) {
  bool gap = false;
  double length = 0.0;
  for (double d : dashes) {
    // A non-finite entry makes the whole pattern solid; {0.5, -0.25} is patterned, while {0.5} has
    // no gap and is not.
    if (!std::isfinite(d)) return false;
    gap = gap || d < 0;
    length += std::fabs(d);
  }
  return gap && length > 0;
}

}  // namespace

double drawing_ltscale(const Document& doc) {
  double value = 1.0;
  if (const auto real = doc.sysvars().get_real("LTSCALE")) value = *real;
  else if (const auto whole = doc.sysvars().get_int("LTSCALE")) value = static_cast<double>(*whole);
  // A missing, zero, negative or non-finite LTSCALE counts as 1.
  return std::isfinite(value) && value > 0 ? value : 1.0;
}

LinetypeLooks::LinetypeLooks(const Document& doc) : ltscale_(drawing_ltscale(doc)) {
  for (const LinetypeDef& def : doc.tables().linetypes.records()) table_.emplace(upper(def.name), &def.dashes);
}

std::shared_ptr<const LinetypeLook> LinetypeLooks::look(std::string_view name, double entity_scale) const {
  const double scale = std::isfinite(entity_scale) && entity_scale > 0 ? entity_scale : 1.0;
  key_.assign(name);
  for (char& c : key_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key_ == "CONTINUOUS" || key_ == "BYLAYER" || key_ == "BYBLOCK" || key_.empty()) return nullptr;
  const std::size_t name_end = key_.size();
  key_.push_back('\0');
  // The cache key is the upper-case name, a NUL and the scale's raw bytes, so one name used at two
  // scales is cached twice; key_ is a member buffer reused across calls.
  key_.append(reinterpret_cast<const char*>(&scale), sizeof scale);
  if (const auto made = made_.find(key_); made != made_.end()) return made->second;

  std::vector<double> dashes;
  const std::string table_name = key_.substr(0, name_end);
  // The drawing's own definition wins; only when it has none are the built-in patterns used, and
  // never those for Dashed and Dotted.
  if (const auto found = table_.find(table_name); found != table_.end()) {
    dashes = *found->second;
  } else if (const auto standard = standard_linetype_pattern(table_name);
             standard && standard_linetype(table_name) != Linetype::Dashed &&
             standard_linetype(table_name) != Linetype::Dotted) {
    dashes.assign(standard->dashes.begin(), standard->dashes.end());
  }
  std::shared_ptr<const LinetypeLook> made;
  if (patterned(dashes)) {
    auto look = std::make_shared<LinetypeLook>();
    look->name = lower(table_name);
    // Each length is multiplied by both scales: a drawing's {0.5, -0.25} with LTSCALE 2 and entity
    // scale 3 becomes {3, -1.5}.
    for (double& d : dashes) d *= ltscale_ * scale;
    look->dashes = std::move(dashes);
    made = std::move(look);
  }
  // Solid answers are cached as null too, so a repeated name skips the lookups.
  made_.emplace(key_, made);
  return made;
}

std::shared_ptr<const LinetypeLook> LinetypeLooks::look_of(const EntityProperties& props, const Layer* layer) const {
  switch (props.linetype) {
    case Linetype::Continuous:
    case Linetype::ByBlock: return nullptr;
    // ByLayer takes the layer's linetype name with the entity's own scale; without a layer it is
    // solid.
    case Linetype::ByLayer: return layer ? look(layer->linetype, props.linetype_scale) : nullptr;
    default: return look(linetype_name_of(props), props.linetype_scale);
  }
}

}  // namespace cad
