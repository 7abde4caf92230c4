// The loops every whole-entity edit shares: which ids take part (each once,
// existing, not on a locked layer) and how an edited record goes back into
// the document, in place or as a new entity; and how an edit that makes new
// geometry (trim, offset, fillet) adds it in place of its source.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "cad/core/document.h"
#include "cad/geom/edit.h"

namespace cad::geom::detail {

using geom::on_locked_layer;

// A new entity made from `source`: the source's properties under a new id.
template <class Kind>
EntityId add_in_place_of(Document& doc, const EntityRecord& source, Kind made) {
  made.props = props(source);
  made.props.id = Uuid::random_v4();
  return doc.add_entity(std::move(made));
}

// An edit of one record; false leaves the entity as it was.
using RecordEdit = std::function<bool(EntityRecord&)>;

// Replaces each entity by its edited record; answers the ids changed.
std::vector<EntityId> edit_in_place(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit);

// Adds the edited copy of each entity under a new id, removing the source
// unless `keep_sources`; answers the new ids.
std::vector<EntityId> add_edited_copies(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit,
                                        bool keep_sources);

// The edited copies add_edited_copies would add (sources kept), appended to
// `out` for the caller to add in one batch.
void append_edited_copies(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit,
                          std::vector<EntityRecord>& out);

}  // namespace cad::geom::detail
