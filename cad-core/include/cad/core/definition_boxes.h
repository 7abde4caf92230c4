// The boxes of block references: a reference measures what it draws, its
// definition's members placed by its insertion point, scales and rotation,
// with its attributes, and cut to its clip boundary. A definition's own box
// is computed once and kept until a definition changes, so boxing many
// references of one block walks its members once.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "cad/core/entities.h"

namespace cad {

class Document;

class DefinitionBoxes {
 public:
  // The box of what the reference draws in the document; its insertion
  // point alone when its definition draws nothing.
  Box3 reference_box(const Document& doc, const BlockEntity& reference) const;
  // Forgets every definition's box.
  void forget() const { boxes_.clear(); }

 private:
  // The box of the definition's drawn members in its own coordinates, or
  // nothing when it draws nothing (or is missing, or nests too deep).
  std::optional<Box3> definition_box(const Document& doc, const std::string& name, int depth) const;
  std::optional<Box3> placed_box(const Document& doc, const BlockEntity& reference, int depth) const;

  mutable std::unordered_map<std::string, std::optional<Box3>> boxes_;
};

}  // namespace cad
