// The drawing edits behind ARRAY, EXPLODE, MATCHPROP and DRAWORDER, shared
// by the interactive commands and the page's one-call operations so both
// change a drawing alike. Each works through the document, so the step that
// calls it records the change for undo and the display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/document.h"

namespace cad::modify {

// --- arrays --------------------------------------------------------------------

// Counts come from the page as any 32-bit number: more copies than this in
// one array would exhaust memory or freeze the page.
inline constexpr std::size_t kMaxArrayCopies = 100'000;
inline constexpr std::string_view kArrayTooLarge = "Array too large: at most 100000 copies";

struct ArrayOutcome {
  std::optional<std::string> error;  // kArrayTooLarge; nothing was made
  std::vector<EntityId> ids;         // the copies, in the order made
};

// For every row r and column c but (0, 0), and every source in id order, a
// copy translated by (c × column spacing, r × row spacing). Ids naming no
// entity are skipped; 0 rows or columns, or spacings that are not finite,
// make nothing.
ArrayOutcome array_rect(Document& doc, const std::vector<EntityId>& ids, std::uint32_t rows, std::uint32_t columns,
                        double row_spacing, double column_spacing);

// For i = 1..count-1 every source gets a copy turned by i × angle / count
// (radians) about the centre, or, without `turn`, moved as the turn would
// move the centre of its bounding box. A count below 2, or a centre or angle
// that is not finite, makes nothing.
ArrayOutcome array_polar(Document& doc, const std::vector<EntityId>& ids, Point2D centre, std::uint32_t count,
                         double angle, bool turn = true);

// --- explode -------------------------------------------------------------------

struct ExplodeError {
  enum class Kind { EntityNotFound, UnsupportedEntityType, TooManyParts };
  Kind kind = Kind::EntityNotFound;
  std::string entity_kind;  // for UnsupportedEntityType: "Line", "Circle", ...
  // "EntityNotFound", UnsupportedEntityType("Line"), "TooManyParts".
  std::string message() const;
};

struct ExplodeOutcome {
  std::optional<ExplodeError> error;  // nothing changed
  std::vector<EntityId> parts;
  bool clipped = false;  // a clipped reference: its parts are the whole definition
};

// Replaces a polyline, block reference, dimension or multiline by its parts
// (new entities with the source's properties). An external reference is
// refused as UnsupportedEntityType("Block"); so is every other kind, with
// its name. Parts past the display's expansion budget refuse the whole
// explode (TooManyParts), and references nested past its depth give none.
ExplodeOutcome explode_entity(Document& doc, const EntityId& id);

// True for a reference to an external-reference block (EXPLODE skips them).
bool is_external_reference(const Document& doc, const EntityRecord& entity);

// --- properties and draw order --------------------------------------------------

// Gives each target the source's layer, colour, linetype and lineweight, and
// a Text source's height, style, width factor, oblique angle and alignments
// to Text targets. Missing targets and those on locked layers are skipped.
// Answers the ids changed; nothing without a source.
std::vector<EntityId> match_properties(Document& doc, const EntityId& source, const std::vector<EntityId>& targets);

enum class DrawOrderMode { Front, Back, Above, Under };
// "front", "back", "above", "under" (the one-call names), or nothing.
std::optional<DrawOrderMode> draw_order_mode(std::string_view name);

// Moves the entities to the end or start of the draw order, or just after
// the last / just before the first of the references, keeping their relative
// order. Answers how many moved (none when Above or Under has no reference).
std::size_t reorder_entities(Document& doc, const std::vector<EntityId>& ids, DrawOrderMode mode,
                             const std::vector<EntityId>& references);

}  // namespace cad::modify
