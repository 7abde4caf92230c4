// MTEXT: an insertion point, then the content as one typed line (its
// formatting codes kept as typed, for the renderer to read) or a second click
// for the default content. The result is a Text entity with a reference width.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/drawing_command.h"

namespace cad::annotate {

class MTextCommand final : public draw::DrawingCommand {
 public:
  std::string command_name() const override { return "MTEXT"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }
  StepOutcome make_text(Document& doc);

  std::optional<Point2D> insertion_;
  std::string content_ = "MTEXT";
  double height_ = 2.5;
  double reference_width_ = 40.0;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::annotate
