// The dash pattern an entity is drawn and plotted with: its linetype
// resolved through its layer, looked up in the drawing's linetype table (the
// standard patterns standing in for records the table lacks) and scaled by
// LTSCALE and the entity's own linetype scale. Patterns are made once per
// linetype and scale and shared by every entity drawn with them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/core/document.h"

namespace cad {

struct LinetypeLook {
  std::string name;  // lower case, as records name it
  // Drawing units: a positive length is a dash, a negative one a gap, 0 a
  // dot. Empty draws the line whole.
  std::vector<double> dashes;
};

class LinetypeLooks {
 public:
  explicit LinetypeLooks(const Document& doc);

  // The look of a linetype name (any case) at an entity's linetype scale;
  // null for a continuous line, and for DASHED and DOTTED named by no
  // record of the table, which the page draws with its own screen patterns.
  std::shared_ptr<const LinetypeLook> look(std::string_view name, double entity_scale) const;
  // The same for an entity on `layer` (null when its layer is not found).
  std::shared_ptr<const LinetypeLook> look_of(const EntityProperties& props, const Layer* layer) const;

 private:
  std::unordered_map<std::string, const std::vector<double>*> table_;  // upper-case name → dash lengths
  double ltscale_ = 1.0;
  mutable std::unordered_map<std::string, std::shared_ptr<const LinetypeLook>> made_;
  mutable std::string key_;
};

// LTSCALE when it is a positive number, else 1.
double drawing_ltscale(const Document& doc);

}  // namespace cad
