/*
 * Implements the FIELD command, a two-step exchange: typed text picks a field code from a keyword
 * table, then a clicked point places it. Choosing a field sets chosen_, code_ and preview_,
 * evaluating the preview once from the environment's clock and drawing file name. The click then
 * adds a Text entity with the current properties, marks the command Completed and keeps the new id
 * in created_. Text typed after the choice is refused, and a click before it only draws a notice.
 */
#include "annotate/field_command.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "cad/command/clock.h"
#include "cad/core/drawing.h"
#include "cad/core/entity_factory.h"
#include "cad/core/number_text.h"
#include "draw/new_entity.h"

namespace cad::annotate {
namespace {

constexpr std::string_view kDate = "%<Date \\YYYY-MM-DD%>";
constexpr std::string_view kTime = "%<Time \\HH:MM:SS%>";
constexpr std::string_view kFileName = "%<FileName%>";
constexpr std::string_view kFileNameFull = "%<FileNameFull%>";
constexpr std::string_view kFilePath = "%<FilePath%>";

struct FieldWord {
  std::string_view word;
  std::string_view code;
};

// Matching is done against the trimmed, ASCII-upper-cased input, so the Latin words must be stored
// in upper case. FILENAMEFULL has no short or Chinese form.
constexpr std::array<FieldWord, 13> kFieldWords{{
    {"D", kDate},          {"DATE", kDate},         {"日期", kDate},
    {"T", kTime},          {"TIME", kTime},         {"时间", kTime},
    {"F", kFileName},      {"FILENAME", kFileName}, {"文件名", kFileName},
    {"FILENAMEFULL", kFileNameFull},
    {"P", kFilePath},      {"FILEPATH", kFilePath}, {"路径", kFilePath},
}};

}  // namespace

std::string field_preview(std::string_view code, const std::optional<std::string>& filename, const Clock& clock) {
  // Date and time are formatted in UTC from the clock's Unix seconds.
  if (code == kDate) return format_date(to_utc(clock.unix_seconds()));
  if (code == kTime) return format_time(to_utc(clock.unix_seconds()));
  const std::string name = filename.value_or("Untitled");
  if (code == kFileNameFull) return name;
  // With no dot, rfind gives npos and substr keeps the whole name. For example, "plan.v2.dwg"
  // becomes "plan.v2", and no file name gives "Untitled".
  if (code == kFileName) return name.substr(0, name.rfind('.'));
  // The command holds no path.
  return {};
}

std::optional<CommandPrompt> FieldCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (!chosen_)
    return CommandPrompt{"选择字段 [日期(D)/时间(T)/文件名(F)/路径(P)]:",
                         {"日期(D)", "时间(T)", "文件名(F)", "路径(P)"},
                         false,
                         true,
                         false};
  return CommandPrompt{fmt::format("指定插入点（代码 {} → 预览「{}」）:", code_, preview_), {}, true, true, false};
}

StepOutcome FieldCommand::handle_text(std::string_view raw, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (chosen_) return StepOutcome::failed("请指定插入点");
  const std::string word = to_upper_ascii(trim(raw));
  for (const FieldWord& field : kFieldWords) {
    if (field.word != word) continue;
    // The platform clock is used when the environment supplies none.
    const Clock& clock = environment_.clock ? *environment_.clock : system_clock();
    const std::optional<std::string> no_name;
    code_ = field.code;
    preview_ = field_preview(code_, environment_.drawing ? environment_.drawing->filename() : no_name, clock);
    chosen_ = true;
    // Status 2 is Running in CommandStatus; the 3 set after placing the text is Completed.
    status_ = 2;
    return StepOutcome::notice(fmt::format("字段代码 {}；求值预览「{}」。指定插入点。", code_, preview_));
  }
  return StepOutcome::failed("未知字段。可用: DATE / TIME / FILENAME / FILEPATH");
}

StepOutcome FieldCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (input.kind == CommandInput::Kind::Cancel) {
    reset_command();
    return StepOutcome::cancelled();
  }
  if (!chosen_) return StepOutcome::notice("请先选择字段类型");
  if (input.kind != CommandInput::Kind::Point) return StepOutcome::ignored();
  // The text sits at z 0 with height 2.5 and reads "code [preview]", so the preview stays as it
  // was when the field was chosen.
  TextEntity text = make::text({input.point.x, input.point.y, 0}, fmt::format("{} [{}]", code_, preview_), 2.5);
  created_ = draw::add_with_current_properties(doc, std::move(text));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::annotate
