// One LISP run on a drawing: the engine operation behind `run_lisp`.
//
// The text is cut into top-level forms by matching parentheses (outside
// strings and comments). A form headed "line", "circle", "arc" or "point"
// whose arguments are all number literals or x,y pairs is drawn at once
// without evaluation; every other text is read whole and then evaluated in a
// fresh interpreter whose bindings work on the drawing. The caller records
// the run as one step of the drawing's journal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/entities.h"

namespace cad::lisp {

struct LispRunResult {
  // Every entity the run added, in creation order (direct forms first).
  std::vector<EntityId> created;
  // The message of the first error; the entities made before it stay.
  std::optional<std::string> error;
};

LispRunResult run_lisp(Document& doc, std::string_view source);

// A top-level form headed "line", "circle", "arc" or "point" (any case) is
// drawn without evaluation: line x1 y1 x2 y2, circle cx cy r, point x y, arc
// cx cy r start end (degrees), each argument a number literal or an x,y
// pair, making an entity the drawing can hold. Nothing for every other form,
// which is evaluated: "(circle 0 0 (* 2 5))" calls the drawing function,
// and a form with too few numbers or a radius of 0 answers its error.
struct DirectForm {
  std::optional<EntityRecord> entity;
};
std::optional<DirectForm> direct_drawing_form(std::string_view form);

// The source cut at top-level forms: each piece is either a whole
// parenthesised form or the text around forms (an unclosed form and the
// text after it are such text). Parentheses inside strings and comments do
// not count.
struct SourcePiece {
  std::string_view text;
  bool is_form;
};
std::vector<SourcePiece> split_top_level(std::string_view source);

}  // namespace cad::lisp
