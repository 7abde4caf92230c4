/*
 * Keeps a running area total for AREA. Each pick or preselected id is measured through the
 * geometry library's entity area, then added, subtracted or only reported, according to the
 * current mode. Typed option words switch the mode, and Enter or "完成" ends with the total and the
 * count. A "sel:" list parsed here is measured when the command receives its first text.
 */
#include "inquiry/area_command.h"

#include <fmt/format.h>

#include "cad/command/typed_input.h"
#include "cad/geom/measure.h"
#include "cad/geom/pick.h"

namespace cad::inquiry {
namespace {

using settings::fixed;

const char* mode_name(int mode) {
  static constexpr const char* kNames[] = {"加", "减", "对象"};
  // The mode's integer value is the index, so the names must keep the order Add, Subtract, Object.
  return kNames[mode];
}

}  // namespace

std::vector<EntityId> preselected_ids(std::string_view text) {
  std::vector<EntityId> ids;
  text = trim_unicode(text);
  // Text without the "sel:" prefix gives an empty list, which makes use_preselection answer false.
  if (text.substr(0, 4) != "sel:") return ids;
  text.remove_prefix(4);
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // Each comma-separated entry is trimmed before parsing. Entries that do not parse as ids are
    // skipped, and the entries after them are still read.
    if (const auto id = Uuid::parse(std::string(trim_unicode(text.substr(0, comma))))) ids.push_back(*id);
    // The last entry has no comma after it, so the loop ends there. A trailing comma leaves an
    // empty text, which also ends the loop.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::optional<CommandPrompt> AreaCommand::current_prompt() const {
  return asking({fmt::format("AREA [{}]: 选择对象或 [加(A)/减(S)/对象(O)/完成] 累计={}:", mode_name(static_cast<int>(mode_)),
                             fixed(total_, 4)),
                 {"加", "减", "对象", "完成"},
                 true,
                 true,
                 false});
}

bool AreaCommand::use_preselection(std::string_view text) {
  preselected_ = preselected_ids(text);
  return !preselected_.empty();
}

StepOutcome AreaCommand::finish_report() {
  // With nothing measured, the count is left out of the final report.
  if (count_ == 0) return finish(StepOutcome::notice("AREA 完成: 累计 = " + fixed(total_, 6)));
  return finish(StepOutcome::notice(fmt::format("AREA 完成: 累计 = {} ({} 次)", fixed(total_, 6), count_)));
}

StepOutcome AreaCommand::measure(const EntityId& id, const Document& doc) {
  const EntityRecord* entity = doc.get_entity(id);
  if (!entity) return StepOutcome::notice("对象不存在");
  const auto area = geom::entity_area(*entity);
  if (!area) return StepOutcome::notice("AREA: 需圆/闭合多段线/填充/遮罩/椭圆");
  // Object mode reports the single area without touching total_ or count_.
  if (mode_ == Mode::Object) return StepOutcome::notice("面积 = " + fixed(*area, 6));
  // Subtract mode adds the negated area, so the total can go below zero. For example, adding 10
  // and then subtracting 4 gives 6 with a count of 2.
  total_ += mode_ == Mode::Add ? *area : -*area;
  ++count_;
  return StepOutcome::notice(fmt::format("本次 {}  累计 = {}  ({} 个对象)", fixed(*area, 6), fixed(total_, 6), count_));
}

StepOutcome AreaCommand::take_point(Point2D point, Document& doc) {
  const auto id = geom::pick_edit_entity(doc, point);
  if (!id) return StepOutcome::notice("未命中可测面积对象");
  return measure(*id, doc);
}

StepOutcome AreaCommand::take_text(std::string_view text, Document& doc) {
  if (!preselected_.empty()) {
    // The preselection is measured when the command starts; the last answer stands.
    StepOutcome last = StepOutcome::proceed();
    for (const EntityId& id : preselected_) last = measure(id, doc);
    // Clearing the list makes the next text read as an option, and wants_preselection turns false.
    preselected_.clear();
    return last;
  }
  const std::string word = settings::upper_word(text);
  // An empty word, which includes a bare Enter, ends the command with the report.
  if (word.empty() || text == "完成") return finish_report();
  if (word == "A" || text == "加") {
    mode_ = Mode::Add;
    return StepOutcome::notice("AREA: 加模式");
  }
  if (word == "S" || text == "减") {
    mode_ = Mode::Subtract;
    return StepOutcome::notice("AREA: 减模式");
  }
  if (word == "O" || text == "对象") {
    mode_ = Mode::Object;
    return StepOutcome::notice("AREA: 对象模式");
  }
  // A typed point is a pick: the session hands it back as a point.
  if (reads_as_typed_point(text)) return StepOutcome::ignored();
  return StepOutcome::notice("未知选项");
}

}  // namespace cad::inquiry
