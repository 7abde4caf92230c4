// The state that the drawing bindings of a run share: the entity records the
// run makes (in creation order, handles "E1", "E2", ...), the run's own
// variable store and the prompt texts. A run creates one context and
// activates it for its duration; a context is never entered twice, and a
// second activation while one is active is refused. At the end of a
// successful run the records of drawable types become entities.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/core/document.h"
#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

struct LispEntityRecord {
  std::string handle;
  std::string type;  // upper case
  LispValue data;    // association list of (code . value) pairs
  bool erased = false;
};

class LispBindingContext {
 public:
  LispBindingContext(Document& doc, LispHeap& heap);

  Document& document() { return doc_; }
  std::vector<LispEntityRecord>& records() { return records_; }
  // Appends a record and answers its new handle.
  const std::string& add_record(std::string type, LispValue data);
  // The live record of that handle, null when there is none. Handles are
  // read as their counter, so finding one costs no search.
  LispEntityRecord* find(std::string_view handle);
  // The first live record after the one of that handle (from the start
  // without one); null at the end or for an unknown handle.
  const LispEntityRecord* next(std::optional<std::string_view> after);
  // The newest live record, null when there is none.
  const LispEntityRecord* last() const;
  std::unordered_map<std::string, LispValue>& variables() { return variables_; }
  // Texts of the run's heap, which outlives this context: kept, not copied.
  std::vector<std::string_view>& prompts() { return prompts_; }

  // Adds an entity, with the current properties, for every LINE, CIRCLE, ARC
  // and POINT record (a missing code counts as 0; arc angles are degrees);
  // answers their ids in record order.
  std::vector<EntityId> write_entities();

 private:
  Document& doc_;
  std::optional<std::size_t> index_of(std::string_view handle) const;

  std::vector<LispEntityRecord> records_;
  std::uint64_t next_handle_ = 1;
  std::unordered_map<std::string, LispValue> variables_;
  std::vector<std::string_view> prompts_;
};

// Adds the entity with the current properties (CLAYER, CECOLOR, ...), as
// every entity a run makes gets them.
EntityId add_with_current_properties(Document& doc, EntityRecord entity);

// Marks a context active for a scope. Throws LispError when a context is
// already active.
class LispBindingActivation {
 public:
  explicit LispBindingActivation(LispBindingContext& context);
  ~LispBindingActivation();
  LispBindingActivation(const LispBindingActivation&) = delete;
  LispBindingActivation& operator=(const LispBindingActivation&) = delete;

  // The active context, null when none is.
  static LispBindingContext* active();
};

}  // namespace cad::lisp
