/*
 * Runs SPLINEDIT as a four-state machine. SelectSpline finds a spline by the control point nearest
 * the click, and ChoosePoint picks one of its control points. NewPosition then either moves that
 * point or, after A, adds a new one, and Done follows X. Only the spline's id is kept between
 * steps: every edit rereads the spline through current_spline, changes the copy and writes it back
 * with store inside a transaction. Typed options work only once a spline is chosen, and the
 * options listed in kUnoffered answer with their refusal and change nothing.
 */
#include "modify/splinedit_command.h"

#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "cad/core/number_text.h"
#include "cad/geom/spline_edit.h"

namespace cad::modify {
namespace {

// Options that are recognised but not offered: any of their names answers
// the refusal.
struct Unoffered {
  // Four slots hold the names an option goes by; the unused slots are empty and are skipped by
  // refusal_for.
  std::array<std::string_view, 4> names;  // letter, English words, Chinese name
  std::string_view refusal;
};
constexpr std::array<Unoffered, 10> kUnoffered = {{
    {{"C", "CLOSE", "闭合", ""}, "SPLINEDIT Close: 尚未实现（样条闭合）"},
    {{"F", "FIT", "拟合", ""}, "SPLINEDIT Fit: 尚未实现（拟合点数据）"},
    {{"J", "JOIN", "合并", ""}, "SPLINEDIT Join: 尚未实现"},
    {{"P", "CONVERT", "CONVERT TO POLYLINE", "转换为多段线"}, "SPLINEDIT Convert to polyline: 尚未实现"},
    {{"R", "REVERSE", "反转", ""}, "SPLINEDIT Reverse: 尚未实现"},
    {{"U", "UNDO", "放弃", ""}, "SPLINEDIT Undo: 尚未实现（请用全局 UNDO）"},
    {{"K", "KNOT", "节点", ""}, "SPLINEDIT Knot: 尚未实现"},
    {{"T", "TANGENT", "切向", ""}, "SPLINEDIT Tangent: 尚未实现"},
    {{"W", "WEIGHT", "权值", ""}, "SPLINEDIT Weight: 尚未实现"},
    {{"E", "EDIT", "EDIT VERTEX", "编辑顶点"}, "SPLINEDIT Edit vertex: 尚未实现（请点选控制点移动）"},
}};

// Words arrive upper-cased and trimmed by option_keyword, so a multi-word name such as "CONVERT TO
// POLYLINE" matches only when typed in full.
std::optional<std::string_view> refusal_for(std::string_view word) {
  for (const Unoffered& option : kUnoffered)
    for (std::string_view name : option.names)
      if (!name.empty() && name == word) return option.refusal;
  return std::nullopt;
}

// Measures in the plane only; the control point's z takes no part in the distance.
double distance_to(const Point3D& p, Point2D q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The index of the control point nearest to the point within the radius.
std::optional<std::size_t> nearest_control_point(const Spline& s, Point2D point, double radius) {
  std::optional<std::size_t> best;
  double best_distance = std::numeric_limits<double>::infinity();
  // Because the comparison is strict, the lower index is kept when two points are equally near; a
  // spline with no control points gives nothing.
  for (std::size_t i = 0; i < s.control_points.size(); ++i) {
    const double d = distance_to(s.control_points[i], point);
    if (d <= radius && d < best_distance) best = i, best_distance = d;
  }
  return best;
}

}  // namespace

std::optional<CommandPrompt> SplineditCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  switch (state_) {
    case State::SelectSpline: return CommandPrompt{"选择样条曲线: ", {}, true, false, false};
    case State::ChoosePoint:
      return CommandPrompt{"选择控制点或选项 [添加(A)/删除(D)/阶数(O)/闭合(C)/拟合(F)/退出(X)]: ",
                           {"添加(A)", "删除(D)", "阶数(O)", "闭合(C)", "拟合(F)", "退出(X)"}, true, true, false};
    case State::NewPosition: return CommandPrompt{"指定控制点的新位置: ", {}, true, true, false};
    case State::Done: return CommandPrompt{"完成", {}, false, false, false};
  }
  return std::nullopt;
}

std::optional<Spline> SplineditCommand::current_spline(const Document& doc, std::string& why) const {
  // With no spline chosen yet, the lookup is skipped and the answer is the not-found message.
  const EntityRecord* e = spline_ ? doc.get_entity(*spline_) : nullptr;
  if (!e) {
    why = "Entity not found";
    return std::nullopt;
  }
  const auto* spline = entity_if<Spline>(*e);
  if (!spline) {
    why = "不是样条曲线";
    return std::nullopt;
  }
  // Returns a copy, so edits change nothing in the document until store writes the copy back.
  return *spline;
}

bool SplineditCommand::store(Document& doc, Spline edited) const {
  const EntityRecord* e = doc.get_entity(*spline_);
  // A layer id the document cannot find counts as unlocked; only a missing entity or a locked
  // layer refuses the write.
  const Layer* layer = e ? doc.layers().find_by_id(props(*e).layer) : nullptr;
  if (!e || (layer && layer->locked)) return false;
  doc.begin_transaction();
  doc.replace_entity(*spline_, std::move(edited));
  doc.commit_transaction();
  return true;
}

StepOutcome SplineditCommand::take_point(Point2D point, Document& doc) {
  status_ = CommandStatus::Running;
  if (state_ == State::SelectSpline) {
    std::optional<EntityId> best;
    double best_distance = std::numeric_limits<double>::infinity();
    // Every spline in the document is tried. Among those with a control point within
    // kSplinePickRadius of the click, the one whose nearest point is closest wins, and ties go to
    // the spline earlier in ordered_entities.
    for (const EntityRecord* e : doc.ordered_entities()) {
      const auto* spline = entity_if<Spline>(*e);
      if (!spline) continue;
      const auto near = nearest_control_point(*spline, point, kSplinePickRadius);
      if (!near) continue;
      const double d = distance_to(spline->control_points[*near], point);
      if (d < best_distance) best = id_of(*e), best_distance = d;
    }
    if (!best) return StepOutcome::failed("未找到样条曲线，请重试");
    spline_ = best;
    state_ = State::ChoosePoint;
    return StepOutcome::notice("已选择样条曲线，请选择要移动的控制点");
  }
  std::string why;
  auto spline = current_spline(doc, why);
  if (!spline) return StepOutcome::failed(why);
  if (state_ == State::ChoosePoint) {
    // Once a spline is chosen, control points are picked within the tighter kPointPickRadius.
    const auto hit = nearest_control_point(*spline, point, kPointPickRadius);
    if (!hit) return StepOutcome::failed("未找到控制点，请重试");
    selected_ = hit;
    state_ = State::NewPosition;
    return StepOutcome::notice(fmt::format("已选择控制点 {}，请指定新位置", *hit));
  }
  if (adding_) {
    geom::add_spline_control_point(*spline, point);
    if (!store(doc, std::move(*spline))) return StepOutcome::failed("移动失败，请重试");
    adding_ = false;
    state_ = State::ChoosePoint;
    return StepOutcome::proceed();
  }
  // The spline is reread at each step, so the remembered index is checked against its current
  // count before it is used.
  const std::size_t index = selected_.value_or(0);
  const std::size_t count = spline->control_points.size();
  if (index >= count) return StepOutcome::failed(fmt::format("控制点索引 {} 超出范围 (共 {} 个)", index, count));
  // Only x and y follow the click, and z stays as stored. selected_ is kept, so a D typed right
  // after a move deletes the point just moved.
  spline->control_points[index].x = point.x;
  spline->control_points[index].y = point.y;
  if (!store(doc, std::move(*spline))) return StepOutcome::failed("移动失败，请重试");
  state_ = State::ChoosePoint;
  return StepOutcome::notice(fmt::format("控制点 {} 已移动", index));
}

StepOutcome SplineditCommand::delete_point(Document& doc) {
  if (!selected_) return StepOutcome::failed("请先选择要删除的控制点");
  std::string why;
  auto spline = current_spline(doc, why);
  if (!spline) return StepOutcome::failed(why);
  const std::size_t count = spline->control_points.size();
  if (*selected_ >= count) return StepOutcome::failed(fmt::format("控制点索引 {} 超出范围 (共 {} 个)", *selected_, count));
  // A spline of degree d needs d + 1 control points. With degree 3 and 4 points the deletion is
  // refused, because only 3 would remain.
  if (count - 1 < spline->degree + 1)
    return StepOutcome::failed(
        fmt::format("无法删除：至少需要 {} 个控制点（当前阶数 {}）", spline->degree + 1, spline->degree));
  geom::remove_spline_control_point(*spline, *selected_);
  if (!store(doc, std::move(*spline))) return StepOutcome::failed("移动失败，请重试");
  // After the removal the index no longer names the same point, so it is cleared.
  selected_.reset();
  state_ = State::ChoosePoint;
  return StepOutcome::notice("控制点已删除");
}

StepOutcome SplineditCommand::set_degree(std::string_view digits, Document& doc) {
  // Only a single digit from 2 to 6 is accepted: "O3" gives degree 3, while "O", "O10" or "O7"
  // fail with the usage message.
  if (digits.size() != 1 || digits[0] < '2' || digits[0] > '6') return StepOutcome::failed("请输入阶数 O<2-6>，例如 O3");
  const auto degree = static_cast<std::uint32_t>(digits[0] - '0');
  std::string why;
  auto spline = current_spline(doc, why);
  if (!spline) return StepOutcome::failed(why);
  const std::size_t count = spline->control_points.size();
  // Follows the same d + 1 rule as deletion: degree 4 on a spline with 4 control points is
  // refused.
  if (count < degree + 1)
    return StepOutcome::failed(fmt::format("控制点数量不足：阶数 {} 需要至少 {} 个控制点（当前 {} 个）", degree,
                                           degree + 1, count));
  spline->degree = degree;
  // The knots depend on the degree, so they are rebuilt before the spline is stored.
  geom::rebuild_spline_knots(*spline);
  if (!store(doc, std::move(*spline))) return StepOutcome::failed("移动失败，请重试");
  return StepOutcome::proceed();
}

StepOutcome SplineditCommand::handle_text(std::string_view text, Document& doc) {
  // Until a spline is picked, typed text is ignored.
  if (is_finished(status_) || state_ == State::SelectSpline) return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  const std::string word = option_keyword(text);
  if (word == "X" || word == "EXIT" || word == "退出") {
    state_ = State::Done;
    status_ = CommandStatus::Completed;
    return StepOutcome::proceed();
  }
  if (word == "A" || word == "ADD" || word == "添加") {
    // Adding needs no selected point; the next click in NewPosition adds a point and returns to
    // ChoosePoint.
    adding_ = true;
    state_ = State::NewPosition;
    return StepOutcome::notice("添加控制点模式（请指定位置）");
  }
  if (word == "D" || word == "DELETE" || word == "删除") return delete_point(doc);
  // Any word starting with O goes to set_degree, with the rest of the word read as the degree, so
  // "O5" sets degree 5.
  if (word.starts_with("O")) return set_degree(std::string_view(word).substr(1), doc);
  // The Chinese option name carries no digit, so it always gets the usage message.
  if (word == "阶数") return set_degree({}, doc);
  if (const auto refusal = refusal_for(word)) return StepOutcome::failed(std::string(*refusal));
  return StepOutcome::failed(
      fmt::format("SPLINEDIT: 未知选项 '{}'. 可用: A/D/O/X；未实现: C/F/J/P/R… 见 SPLINEDITMATRIX", trim(text)));
}

}  // namespace cad::modify
