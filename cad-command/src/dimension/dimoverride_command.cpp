/*
 * DIMOVERRIDE takes a pick of one dimension, then one line of text. "C" clears all of its
 * overrides; otherwise NAME=number pairs are parsed and each is set in turn. Either way the
 * dimension is rewritten once and the command ends, while a bad line fails and leaves the prompt
 * open.
 */
#include "dimension/dimoverride_command.h"

#include <cmath>
#include <map>

#include "cad/core/number_text.h"

namespace cad::dimensions {
namespace {

// "DIMTXT=3.5 DIMASZ=2": names upper-cased; nothing when any piece is not
// NAME=number.
std::optional<std::map<std::string, double>> parse_pairs(std::string_view text) {
  std::map<std::string, double> pairs;
  std::size_t from = 0;
  // Pieces are split on space, tab or comma, and repeated separators are skipped. So
  // "DIMTXT=3.5,,dimasz=2" gives DIMTXT 3.5 and DIMASZ 2, but "A = 1" splits into pieces and
  // fails.
  while (from < text.size()) {
    const std::size_t end = text.find_first_of(" \t,", from);
    const std::string_view piece = text.substr(from, end == std::string_view::npos ? text.size() - from : end - from);
    from = end == std::string_view::npos ? text.size() : end + 1;
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string name = to_upper_ascii(trim(piece.substr(0, equals)));
    const std::optional<double> value = parse_real(trim(piece.substr(equals + 1)));
    if (name.empty() || !value || !std::isfinite(*value)) return std::nullopt;
    // A repeated name keeps its last value.
    pairs[name] = *value;
  }
  // A line made only of separators yields nothing, which the caller reports as invalid.
  if (pairs.empty()) return std::nullopt;
  return pairs;
}

}  // namespace

std::optional<CommandPrompt> DimOverrideCommand::current_prompt() const {
  if (finished()) return std::nullopt;
  if (!chosen()) return CommandPrompt{"选择要覆盖的标注", {}, true, false, false};
  return CommandPrompt{"输入覆盖项 VAR=值（如 DIMTXT=3.5），输入 C 清除全部覆盖", {}, false, true, false};
}

StepOutcome DimOverrideCommand::take_point(Point2D point, Document& doc) {
  // Once a dimension is chosen, further picks are ignored.
  if (chosen()) return StepOutcome::ignored();
  return choose_at(point, doc);
}

StepOutcome DimOverrideCommand::handle_text(std::string_view text, Document& doc) {
  if (finished()) return StepOutcome::ignored();
  if (!chosen()) return text.empty() ? nothing_chosen() : StepOutcome::ignored();
  // Only a lone C, in either case, clears the overrides.
  if (text == "C" || text == "c") return rewrite(doc, [](DimensionEntity& dim) { dim.overrides.reset(); });
  const auto pairs = parse_pairs(text);
  if (!pairs) return StepOutcome::failed("无效的覆盖项");
  return rewrite(doc, [&](DimensionEntity& dim) {
    for (const auto& [name, value] : *pairs) set_override(dim, name, value);
  });
}

}  // namespace cad::dimensions
