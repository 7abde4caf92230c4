/*
 * Reads R<n> and C<n> typed while the command waits for the insertion point, and stores each count
 * for the table that the next point places. standard_table then builds a rows by columns grid of
 * empty cells with its corner at that point.
 */
#include "annotate/table_command.h"

#include <algorithm>

#include <fmt/format.h>

#include "cad/core/number_text.h"
#include "draw/new_entity.h"

namespace cad::annotate {

std::optional<CommandPrompt> TableCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{"指定表格插入点",
                       {fmt::format("行数 R<n> / 列数 C<n>（当前 {}行×{}列）", rows_, columns_)},
                       true,
                       true,
                       false};
}

StepOutcome TableCommand::handle_text(std::string_view raw, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string text = to_upper_ascii(trim(raw));
  // The text is upper-cased first, so "r5" works too. Only R or C followed by at least one
  // character counts as a size; anything else is ignored, not failed.
  if (text.size() < 2 || (text[0] != 'R' && text[0] != 'C')) return StepOutcome::ignored();
  std::string_view digits = std::string_view(text).substr(1);
  // One leading plus is dropped. A minus is skipped only for the digit check, so "R-3" reaches
  // parse_int and is refused by the range test rather than ignored.
  if (digits.front() == '+') digits.remove_prefix(1);
  const std::string_view magnitude = !digits.empty() && digits.front() == '-' ? digits.substr(1) : digits;
  if (magnitude.empty() || !std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return StepOutcome::ignored();
  // Counts too large for 64 bits are refused as out of range too.
  const std::optional<std::int64_t> count = parse_int(digits);
  if (!count || *count < 1 || *count > kMaxRowsOrColumns) return StepOutcome::failed("行列数必须在 1 到 1000 之间");
  (text[0] == 'R' ? rows_ : columns_) = static_cast<std::uint32_t>(*count);
  status_ = 2;
  return StepOutcome::proceed();
}

TableEntity TableCommand::standard_table(Point2D top_left, std::uint32_t rows, std::uint32_t columns) {
  TableEntity table;
  table.props = EntityProperties::fresh();
  table.position = top_left;
  table.rows = rows;
  table.cols = columns;
  table.style.header_row_height = 8.0;
  table.style.data_row_height = 6.0;
  // One width stands for every column.
  table.style.column_widths = {20.0};
  table.style.border_lineweight = 0.25;
  TableCell empty;
  empty.text_height = 2.5;
  // There is one default cell per row and column pair, so 3 rows by 4 columns gives 12 cells; the
  // product is taken in size_t.
  table.cells.assign(static_cast<std::size_t>(rows) * columns, empty);
  return table;
}

StepOutcome TableCommand::take_point(Point2D point, Document& doc) {
  created_ = draw::add_with_current_properties(doc, standard_table(point, rows_, columns_));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::annotate
