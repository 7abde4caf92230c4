// INSERT: a click places a reference to the block the last BLOCK made in
// this drawing ("UnnamedBlock" when none was made), scale 1, rotation 0.
// When the block defines attributes, each value is asked for in turn, with
// the definition's prompt and its default (Enter takes the default), and the
// reference is placed with the last answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modify/pick_command.h"

namespace cad::blocks {

class InsertCommand final : public modify::PickCommand {
 public:
  std::string command_name() const override { return "INSERT"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  // Enter from the page: the default of the value asked for.
  StepOutcome take_right_click(Document& doc) override { return take_value("", doc); }
  // The answer to the value asked for; the empty text keeps its default.
  StepOutcome take_value(std::string_view text, Document& doc);
  StepOutcome place(Document& doc);

  CommandStatus status_ = CommandStatus::Active;
  struct Question {
    std::string prompt, default_value;
  };
  // The reference waiting for its attribute values, one question per
  // attribute in its order, and how many are answered.
  std::optional<BlockEntity> reference_;
  std::vector<Question> questions_;
  std::size_t answered_ = 0;
};

}  // namespace cad::blocks
