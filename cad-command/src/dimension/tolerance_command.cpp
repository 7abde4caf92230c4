/*
 * Builds a feature control frame in two steps. Text answered once at the first prompt is kept in
 * frame_text_. The following point parses that text into characteristic, values and datums, and
 * adds the frame there. Points before the text are ignored, and so is further text after it.
 */
#include "dimension/tolerance_command.h"

#include <vector>

#include "cad/command/dimension_shapes.h"
#include "cad/command/typed_input.h"

namespace cad::dimensions {
namespace {

// The characteristic when nothing is typed: flatness.
constexpr std::string_view kDefaultFrameText = "⏥";

// Splits at every separator and keeps empty parts: "a,,b" gives "a", "", "b", and an empty input
// gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// The trimmed pieces of a comma list, empty ones dropped.
std::vector<std::string> pieces(std::string_view list) {
  std::vector<std::string> kept;
  for (std::string_view piece : split(list, ','))
    if (const std::string_view trimmed = trim_unicode(piece); !trimmed.empty()) kept.emplace_back(trimmed);
  return kept;
}

// The frame the typed text describes, at the origin.
ToleranceEntity frame_from_text(std::string_view text) {
  const std::vector<std::string_view> parts = split(text, ';');
  ToleranceEntity frame;
  frame.props = EntityProperties::fresh();
  // split always returns at least one part, so parts[0] exists even with no ';'. For example,
  // "⊥;0.05;A" gives characteristic "⊥", values {"0.05"} and datums {"A"}.
  frame.geom_char = std::string(trim_unicode(parts[0]));
  if (parts.size() > 1) frame.tolerance_values = pieces(parts[1]);
  // Parts past the third are not read.
  if (parts.size() > 2) frame.datum_refs = pieces(parts[2]);
  return frame;
}

}  // namespace

std::optional<CommandPrompt> ToleranceCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (!frame_text_) return CommandPrompt{"输入公差规范 (特征;公差;基准)，如 ⊥;0.05;A", {}, false, true, false};
  return CommandPrompt{"指定插入点", {}, true, false, false};
}

StepOutcome ToleranceCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(status_) || frame_text_) return StepOutcome::ignored();
  const std::string_view trimmed = trim_unicode(text);
  // Blank or whitespace-only text gives the default characteristic alone.
  frame_text_ = std::string(trimmed.empty() ? kDefaultFrameText : trimmed);
  status_ = CommandStatus::Running;
  return StepOutcome::proceed();
}

StepOutcome ToleranceCommand::take_point(Point2D point, Document& doc) {
  if (!frame_text_) return StepOutcome::ignored();
  ToleranceEntity frame = frame_from_text(*frame_text_);
  frame.insertion = {point.x, point.y, 0.0};
  created_ = add_annotation(doc, std::move(frame));
  status_ = CommandStatus::Completed;
  return StepOutcome::created(*created_);
}

}  // namespace cad::dimensions
