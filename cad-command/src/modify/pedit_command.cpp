/*
 * Runs PEDIT as a small state machine over three fields: mode_, chosen by a typed keyword;
 * asking_width_, set after W until a width is read; and status_. Each click picks one entity and
 * applies the current mode to that entity alone. A typed width applies at once to the ids taken
 * from the preselection, and it is kept for later picks in Width mode. The command stays open
 * through any number of picks and ends on X or a right click.
 */
#include "modify/pedit_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/core/number_text.h"
#include "cad/geom/join.h"
#include "cad/geom/pick.h"
#include "cad/geom/polyline_edit.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> PeditCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  // While a width is awaited, the prompt asks only for that width and offers no options.
  if (asking_width_) return CommandPrompt{"指定统一线宽:", {}, false, true, true};
  return CommandPrompt{fmt::format("PEDIT [{}]: 选择多段线；选项 [闭合(C)/打开(O)/合并(J)/宽度(W)/简化(S)/退出(X)]: ",
                                   static_cast<char>(mode_)),
                       {}, true, true, false};
}

// Takes "sel:" followed by ids joined with commas, trimming each piece and skipping pieces that do
// not parse, so "sel: a, junk, b" adds two ids when a and b parse. Answers true only if at least
// one id was added.
bool PeditCommand::use_preselection(std::string_view text) {
  text = trim(text);
  if (!text.starts_with("sel:")) return false;
  text.remove_prefix(4);
  const std::size_t before = preselected_.size();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (const auto id = Uuid::parse(trim(text.substr(0, comma)))) preselected_.push_back(*id);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return preselected_.size() > before;
}

StepOutcome PeditCommand::set_mode(Mode mode, const char* notice) {
  mode_ = mode;
  return StepOutcome::notice(notice);
}

StepOutcome PeditCommand::take_width(double width, Document& doc) {
  // NaN and infinities are refused; zero passes, and only negatives fail.
  if (!std::isfinite(width)) return StepOutcome::failed("请输入线宽数值");
  if (width < 0) return StepOutcome::failed("线宽不能为负");
  asking_width_ = false;
  width_ = width;
  // The preselection is read only here, so it takes effect only through a typed width; in the
  // other modes only the picked entities change.
  if (!preselected_.empty()) {
    const std::size_t count = geom::set_polylines_width(doc, preselected_, width);
    return StepOutcome::notice(fmt::format("PEDIT Width={:.4f} 已应用到 {} 条多段线", width, count));
  }
  return StepOutcome::notice(fmt::format("PEDIT: 宽度={:.4f}，点击多段线应用", width));
}

StepOutcome PeditCommand::apply(const EntityId& id, Document& doc) {
  switch (mode_) {
    case Mode::Close: geom::set_polylines_closed(doc, {id}, true); break;
    case Mode::Open: geom::set_polylines_closed(doc, {id}, false); break;
    case Mode::Simplify: geom::simplify_polylines(doc, {id}); break;
    // A line or an arc picked alone becomes a polyline.
    case Mode::Join: geom::join_entities(doc, {id}, 1); break;
    case Mode::Width:
      // Width mode picked before any width was read only tells the user, without changing the
      // entity, and the command keeps going.
      if (!width_) return StepOutcome::notice("PEDIT: 请先输入线宽");
      geom::set_polylines_width(doc, {id}, *width_);
      break;
  }
  return StepOutcome::proceed();
}

StepOutcome PeditCommand::take_right_click(Document& /*doc*/) {
  status_ = CommandStatus::Completed;
  return StepOutcome::proceed();
}

StepOutcome PeditCommand::take_point(Point2D point, Document& doc) {
  status_ = CommandStatus::Running;
  const auto hit = geom::pick_edit_entity(doc, point);
  if (!hit) return missed_pick(command_name());
  return apply(*hit, doc);
}

StepOutcome PeditCommand::handle_value(double value, Document& doc) {
  // A number counts only while the width prompt is open; at any other time it is ignored.
  if (is_finished(status_) || !asking_width_) return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  return take_width(value, doc);
}

StepOutcome PeditCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  if (asking_width_) {
    const auto number = parse_real(trim(text));
    if (!number) return StepOutcome::failed("请输入线宽数值");
    return take_width(*number, doc);
  }
  // Keywords are compared after option_keyword, so "合并(J)" chosen from a list reads as "J"; an
  // unmatched word is ignored and the mode stays as it was.
  const std::string word = option_keyword(text);
  if (word == "C") return set_mode(Mode::Close, "PEDIT: 点击多段线以闭合");
  if (word == "O" || word == "OPEN") return set_mode(Mode::Open, "PEDIT: 点击多段线以打开");
  if (word == "J" || word == "JOIN") return set_mode(Mode::Join, "PEDIT: 点击多段线以合并相邻段");
  if (word == "S") return set_mode(Mode::Simplify, "PEDIT: 点击多段线以简化");
  // W changes the mode and opens the width prompt; the width itself arrives later through
  // handle_value or handle_text.
  if (word == "W") {
    mode_ = Mode::Width;
    asking_width_ = true;
    return StepOutcome::proceed();
  }
  if (word == "X" || word == "EXIT") {
    status_ = CommandStatus::Completed;
    return StepOutcome::proceed();
  }
  return StepOutcome::ignored();
}

}  // namespace cad::modify
