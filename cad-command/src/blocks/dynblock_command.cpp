/*
 * Runs DYNBLOCK in two steps. First, take_point picks a block reference; if the reference's block
 * has a dynamic-block record with visibility states, the block's name goes into block_. After
 * that, typed text or a typed number goes to switch_to, which matches it as an index or a state
 * name and writes the block's current state in the document. Whether block_ is empty tells the
 * prompt, picks_objects and the handlers which step is due. A block without states, a vanished
 * record or a successful switch completes the command, while a bad name or index fails and leaves
 * it running.
 */
#include "blocks/dynblock_command.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "blocks/reference_pick.h"
#include "cad/core/number_text.h"

namespace cad::blocks {
namespace {

// Puts ", " only between names: {"On", "Off"} gives "On, Off", and an empty list gives the empty
// string.
std::string joined(const std::vector<std::string>& states) {
  std::string text;
  for (const std::string& state : states) text += (text.empty() ? "" : ", ") + state;
  return text;
}

// A state typed as its index: digits only.
std::optional<std::size_t> index_of(std::string_view text) {
  // from_chars must consume the whole text. "2" gives 2, while "2a", "-1", "" or a value too large
  // for size_t give nullopt, and that text is then matched as a name.
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return index;
}

}  // namespace

std::optional<CommandPrompt> DynblockCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  // Text is taken here too, to say that a click is wanted.
  if (block_.empty()) return CommandPrompt{"Select dynamic block reference: ", {}, true, true, false};
  // Once a block is chosen, the prompt names it and the next answer is read as a state.
  return CommandPrompt{fmt::format("Enter visibility state name or index for '{}': ", block_), {}, false, true, false};
}

StepOutcome DynblockCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  // Text typed before any block is chosen is refused and the status is left alone, so a click can
  // still follow.
  if (block_.empty()) return StepOutcome::failed("Expected point input for block selection");
  return switch_to(trim(text), doc);
}

StepOutcome DynblockCommand::handle_value(double value, Document& doc) {
  // A typed number goes through format_real and then the text path, so whether it counts as an
  // index depends on the text format_real yields.
  return handle_text(format_real(value), doc);
}

StepOutcome DynblockCommand::take_point(Point2D point, Document& doc) {
  // After a block is chosen, clicks are refused and the chosen block is kept.
  if (!block_.empty()) return StepOutcome::failed("Expected text input for visibility state");
  const ReferencePick pick = pick_reference(doc, point);
  if (pick.kind == ReferencePick::Kind::Nothing) return StepOutcome::failed("No block reference found at that point.");
  if (pick.kind == ReferencePick::Kind::NotAReference) return StepOutcome::failed("Selected entity is not a block reference");
  // Only a Reference pick gets here, so the entity is a BlockEntity and entity_as can read its
  // block name.
  const std::string& name = entity_as<BlockEntity>(*doc.get_entity(pick.id)).name;
  const auto record = doc.blocks().dynamic_blocks.find(name);
  // A missing record and a record with no visibility states are treated alike: the command ends,
  // since no state could be chosen.
  if (record == doc.blocks().dynamic_blocks.end() || record->second.visibility_states.empty()) {
    status_ = CommandStatus::Completed;
    return StepOutcome::failed(fmt::format("Block '{}' is not a dynamic block (no visibility parameters)", name));
  }
  block_ = name;
  status_ = CommandStatus::Running;
  return StepOutcome::notice(
      fmt::format("DYNBLOCK: selected block '{}'. Available states: {}", name, joined(record->second.visibility_states)));
}

StepOutcome DynblockCommand::switch_to(std::string_view state, Document& doc) {
  // The record is looked up again by name rather than kept from the click; if it is no longer
  // there, the command ends.
  const auto record = doc.blocks().dynamic_blocks.find(block_);
  if (record == doc.blocks().dynamic_blocks.end()) {
    status_ = CommandStatus::Completed;
    return StepOutcome::failed(fmt::format("Dynamic block '{}' not found", block_));
  }
  const std::vector<std::string>& states = record->second.visibility_states;
  std::string chosen;
  std::string answer;
  // Text that parses fully as an index is never tried as a name, so a state literally named "2" is
  // reached only through its own position in the list.
  if (const auto index = index_of(state)) {
    // An out-of-range index fails without ending the command, so another answer can be typed; with
    // three states, "3" fails and "2" picks the last.
    if (*index >= states.size()) return StepOutcome::failed(fmt::format("Visibility state index {} out of range", state));
    chosen = states[*index];
    answer = fmt::format("DYNBLOCK: switched to visibility state index {}", *index);
  } else {
    if (std::find(states.begin(), states.end(), state) == states.end())
      return StepOutcome::failed(fmt::format("Visibility state '{}' not found", state));
    chosen = std::string(state);
    answer = fmt::format("DYNBLOCK: switched to visibility state '{}'", state);
  }
  // Setting the state it already has changes nothing and records nothing.
  if (record->second.current_state != chosen) doc.change_dynamic_blocks().at(block_).current_state = chosen;
  // A real change and a no-op switch both complete the command with the same notice.
  status_ = CommandStatus::Completed;
  return StepOutcome::notice(std::move(answer));
}

}  // namespace cad::blocks
