// TEXT (typed DTEXT as well): one line of text, placed by a click or a typed
// point, after optional justification and style steps, then height, rotation
// and the text itself. Every typed line reaches the command as text, numbers
// included, so the height and rotation steps read their numbers themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/drawing_command.h"

namespace cad::annotate {

class TextCommand final : public draw::DrawingCommand {
 public:
  std::string command_name() const override { return "TEXT"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  enum class Step : std::uint8_t { Point = 0, Justify = 1, Style = 2, Height = 3, Rotation = 4, Content = 5 };

  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }
  // The page's Enter: the steps that show a default take it.
  StepOutcome take_right_click(Document& doc) override;
  StepOutcome take_keyword(std::string_view text);
  StepOutcome take_justification(std::string_view text);
  StepOutcome take_content(std::string_view text, Document& doc);

  std::optional<Point2D> insertion_;
  double height_ = 2.5;
  double rotation_ = 0.0;  // radians
  double width_factor_ = 1.0;
  std::string style_ = "Standard";
  std::int32_t h_ = 0;
  std::int32_t v_ = 0;
  Step step_ = Step::Point;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::annotate
