// The layer operations of the layer panel: create, add, delete, rename, make
// current and change a flag, colour, linetype or lineweight, with their refusals and undo steps.
// Each rule also works on a bare document, for commands that change layers
// inside the step their session records.
#pragma once

#include <string>

#include "cad/core/drawing.h"
#include "cad/core/result.h"

namespace cad {

// A layer with the defaults of a new layer under a new id.
Layer new_layer(std::string name);

// The rules on the document: they change the tables through the document's
// journaled accessors and record nothing themselves.
OpResult create_layer(Document& doc, const std::string& name, std::string* created = nullptr);
OpResult delete_layer(Document& doc, const std::string& name);
OpResult rename_layer(Document& doc, const std::string& old_name, const std::string& new_name);
OpResult set_current_layer(Document& doc, const std::string& name);
OpResult set_layer_property(Document& doc, const std::string& name, const std::string& key,
                            const std::string& value);

// Creates a layer under the trimmed name and records an undo step; on success
// `created` holds the name used.
OpResult create_layer(Drawing& drawing, const std::string& name, std::string* created = nullptr);
// Adds a layer (name as given) when none has that name; no undo step, no
// version change.
void add_layer(Drawing& drawing, const std::string& name);
// Deletes a layer, moving its entities to layer "0", as one undo step.
OpResult delete_layer(Drawing& drawing, const std::string& name);
OpResult rename_layer(Drawing& drawing, const std::string& old_name, const std::string& new_name);
OpResult set_current_layer(Drawing& drawing, const std::string& name);
// visible / frozen / locked / plot ("true" or "1"), color (hex RRGGBB),
// linetype (a name, kept as given) or lineweight (millimetres, stored in
// hundredths); no undo step.
OpResult set_layer_property(Drawing& drawing, const std::string& name, const std::string& key,
                            const std::string& value);

// True when the layer is the current one (CLAYER, ignoring ASCII case).
bool is_current_layer(const Document& doc, const std::string& name);

}  // namespace cad
