// Layers: the only table entities refer to by id.
#pragma once

#include <string>

#include "cad/core/named_table.h"
#include "cad/core/properties.h"

namespace cad {

struct Layer {
  LayerId id;
  std::string name;
  Color color = Color::aci(7);
  std::string linetype = "Continuous";
  int lineweight = -3;  // hundredths of a millimetre; -3 is the default lineweight
  bool on = true;
  bool frozen = false;
  bool locked = false;
  bool plot = true;
  bool operator==(const Layer&) const = default;
};

class LayerTable : public NamedTable<Layer> {
 public:
  // A new table holds the layer "0" with the all-zero id.
  LayerTable();
  const Layer* find_by_id(const LayerId& id) const;
  Layer* find_by_id(const LayerId& id) {
    return const_cast<Layer*>(static_cast<const LayerTable&>(*this).find_by_id(id));
  }
};

}  // namespace cad
