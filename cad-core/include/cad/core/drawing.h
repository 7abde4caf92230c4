// One open drawing as the engine holds it: the document with its undo
// history, the data version the page polls, the set of entities changed since
// the last display-list delta, and the file name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "cad/core/document.h"
#include "cad/core/undo.h"

namespace cad {

class RecordedStep;

// Past this many changed entities, or past half the drawing when that is
// more, the display takes a full list rather than a delta: the drawing stops
// collecting their ids there. A large drawing edited in part keeps its
// deltas: a sixth of a million entities moved is still far less to send and
// apply than the whole list.
inline constexpr std::size_t kDeltaIdLimit = 2000;

// A drawing set aside while another is worked on in its place: its document
// and its undo and redo history, whole.
struct ParkedDrawing {
  Document doc;
  UndoHistory history;
  std::optional<std::string> filename;
};

class Drawing {
 public:
  Document& doc() { return doc_; }
  const Document& doc() const { return doc_; }

  std::uint64_t data_version() const { return data_version_; }
  // Raises the data version for a change that no undo step describes; the
  // next display-list delta must then be a full list.
  void raise_version_full_resync();

  // Undo or redo one whole step; nothing happens when there is none. The data
  // version rises; the display learns the step's entities as it does for a
  // committed step, so undoing an edit of part of a drawing is a delta too.
  void undo();
  void redo();

  // Read only: steps reach the history through RecordedStep, and leave it
  // through undo, redo, clear and replace_document.
  const UndoHistory& history() const { return history_; }

  // The entities changed since the display last took its changes, while
  // they are at most kDeltaIdLimit; past it the set is emptied and
  // full_resync() answers true.
  const std::unordered_set<EntityId>& dirty() const { return dirty_; }
  bool full_resync() const { return full_resync_; }
  // The display took its delta: start collecting afresh.
  void take_display_changes() {
    dirty_.clear();
    full_resync_ = false;
    display_taken_version_ = data_version_;
  }
  // The data version at which the display last took its changes: the set
  // holds nothing from before it, so a delta asked for since an older
  // version cannot be answered from the set.
  std::uint64_t display_taken_version() const { return display_taken_version_; }

  const std::optional<std::string>& filename() const { return filename_; }
  void set_filename(std::string name) { filename_ = std::move(name); }

  // A new empty document; history and file name forgotten; version raised.
  void clear();
  // Puts a whole new document in place (a file was read): history forgotten,
  // version raised with a full resync; the file name stays.
  void replace_document(Document doc);
  // Takes the document and its history out, leaving a new empty drawing;
  // resume puts a parked one back in place with its history, so undo and
  // redo go on where they stopped. The version rises with a full resync.
  ParkedDrawing park();
  void resume(ParkedDrawing parked);

 private:
  // Steps reach the history only through RecordedStep, which builds them
  // from the journal.
  friend class RecordedStep;
  // Records a committed step: the display learns what it touched, the data
  // version rises, the redo stack empties.
  void commit_undo_step(UndoStep step);
  // Adds the entities a step touches to the display's set, or marks a full
  // resync when the step changes more than entities or too many of them.
  void note_display_changes(const UndoStep& step);
  // Operations that move an entity in or out of the drawing keep it in
  // themselves while it is out.
  void apply(UndoOp& op, bool undoing);
  // Drops the collected ids: the display will take a full list.
  void mark_full_resync() {
    dirty_.clear();
    full_resync_ = true;
  }

  Document doc_;
  UndoHistory history_;
  std::uint64_t data_version_ = 1;
  std::unordered_set<EntityId> dirty_;
  bool full_resync_ = true;
  std::uint64_t display_taken_version_ = 0;
  std::optional<std::string> filename_;
};

}  // namespace cad
