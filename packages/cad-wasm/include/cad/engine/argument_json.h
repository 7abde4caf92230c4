// The page's JSON arguments read into the plain values the engine libraries
// take: lists of ids, purge kinds, external-reference parameters, multiline
// style elements and clip outlines. Each reader answers what the page's text
// gives, and nothing more, for whatever text it is handed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/core/block_ops.h"
#include "cad/core/document.h"
#include "cad/core/entity_property_edit.h"
#include "cad/core/tables.h"

namespace cad {

// The items of a JSON array of plain ASCII texts without escapes (ids as
// the page sends them), read without building a JSON document; nothing for
// any other text, which the full parser then reads. A selection of a hundred
// thousand ids is sent with several calls, and a document of it each time
// cost more than the call's own work.
std::optional<std::vector<std::string_view>> plain_json_texts(std::string_view json);
// One entry per item of a JSON array: the id an id text names, none for any
// other item. Empty for a text that is not an array.
std::vector<std::optional<EntityId>> id_list_from_json(std::string_view json);
// The ids that read from a JSON array of id texts, in its order, repeats kept.
std::vector<EntityId> ids_from_json(std::string_view json);
// Of those, the ones that name entities of the drawing, each once.
std::vector<EntityId> existing_ids_from_json(const Document& doc, std::string_view json);

// The kinds a purge text names: "ALL" (also in double quotes, blanks around
// either) or a JSON array of kind names ("Layer" or "LAYER", "TextStyle" or
// "TEXTSTYLE", "BlockDefinition" or "BLOCK"; others passed over); the
// refusal's text otherwise.
std::variant<std::vector<PurgeKind>, std::string> purge_kinds_from_text(std::string_view text);

// "name" and "path" of a JSON object, trimmed; empty where missing, not
// texts, or the text is no object.
XrefParams xref_params_from_json(std::string_view json);

// The items of a JSON array of {"tag","prompt","default"} objects, each
// text trimmed (empty where missing or not a text), other items passed
// over; none when the text is not an array.
std::vector<AttributeDefinitionText> attribute_texts_from_json(std::string_view json);

// The elements of a JSON array of {"offset","color","linetype"} objects,
// each field kept at its default when missing or of another type, other
// items passed over; none when the text is not an array.
std::optional<std::vector<MlineElement>> mline_elements_from_json(std::string_view json);

// A clip outline in one of its JSON forms: {"vertices":[{x,y,z?}...]},
// {minX,minY,maxX,maxY} (a rectangle) or [{x,y,z?}...]; the refusal
// ("invalid clip_boundary JSON: ...", "vertex.x", "vertex.y") otherwise.
ClipOutline clip_outline_from_json(std::string_view json);

}  // namespace cad
