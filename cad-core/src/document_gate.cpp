// The gate of a recorded step: before a step's changes become history, each
// entity it added or changed is tested, and a step that would store a value
// the drawing cannot hold is taken back whole.
#include <algorithm>

#include "cad/core/document.h"
#include "cad/core/entity_validity.h"

namespace cad {

std::optional<std::string_view> Document::step_fault(JournalMark mark) const {
  for (std::size_t i = std::min(mark, journal_.size()); i < journal_.size(); ++i) {
    const JournalEntry& e = journal_[i];
    if (e.kind != JournalEntry::Kind::Added && e.kind != JournalEntry::Kind::Modified) continue;
    if (const EntityRecord* now = store_.get(e.id))
      if (const auto fault = entity_fault(*now)) return fault;
  }
  return std::nullopt;
}

void Document::discard_step(JournalMark mark) {
  // Frames opened inside the step end with it.
  while (!frames_.empty() && frames_.back().mark >= mark) {
    settings_ = std::move(frames_.back().settings);
    frames_.pop_back();
  }
  while (journal_.size() > mark) {
    undo_entry(journal_.back());
    journal_.pop_back();
  }
  if (!step_marks_.empty()) step_marks_.pop_back();
  for (Frame& frame : frames_) frame.steps_open = std::min(frame.steps_open, step_marks_.size());
  release_journal_if_idle();
  definitions_touched();
  refresh_reference_boxes();
}

}  // namespace cad
