// TABLE: the size typed as "R<n>" and "C<n>" while the command waits for the
// insertion point; a point then places an empty table of the standard style
// with its top-left corner there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/drawing_command.h"

namespace cad::annotate {

class TableCommand final : public draw::DrawingCommand {
 public:
  // Larger sizes are refused: a million by a million cells would exhaust
  // the engine's memory.
  static constexpr std::uint32_t kMaxRowsOrColumns = 1000;

  std::string command_name() const override { return "TABLE"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

  // An empty table of the standard style.
  static TableEntity standard_table(Point2D top_left, std::uint32_t rows, std::uint32_t columns);

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  std::uint32_t rows_ = 2;
  std::uint32_t columns_ = 2;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::annotate
