/*
 * Supplies the prompt lists and builders for four point-pick dimensions. The shared base asks each
 * prompt in turn and calls build once every point is in, so each picks span holds exactly as many
 * points as its prompt list has entries.
 */
#include "dimension/linear_dimensions.h"

#include "cad/command/dimension_shapes.h"

namespace cad::dimensions {
namespace {

constexpr std::string_view kLinearPrompts[] = {
    "Specify first extension line origin", "Specify second extension line origin", "Specify dimension line location"};
constexpr std::string_view kAlignedPrompts[] = {"指定第一条尺寸界线的起点", "指定第二条尺寸界线的起点",
                                                "指定尺寸线位置"};
constexpr std::string_view kBaselinePrompts[] = {"指定基线起点", "指定标注文字位置"};
constexpr std::string_view kContinuePrompts[] = {"指定上一标注终点", "指定标注文字位置"};

// How far below its text a baseline dimension's line runs.
constexpr double kBaselineSpacing = 5.0;

}  // namespace

DimLinearCommand::DimLinearCommand() : PickDimensionCommand("DIMLINEAR", kLinearPrompts) {}

DimensionEntity DimLinearCommand::build(std::span<const Point2D> picks, const Document& doc) const {
  DimensionEntity dim = linear(picks[0], picks[1], picks[2]);
  // A DIMSTYLE variable that reads as non-empty text names the dimension's style; otherwise the
  // style set by the builder stays.
  if (auto style = doc.sysvars().get_as_text("DIMSTYLE"); style && !style->empty()) dim.style_name = *style;
  return dim;
}

DimAlignedCommand::DimAlignedCommand() : PickDimensionCommand("DIMALIGNED", kAlignedPrompts) {}

DimensionEntity DimAlignedCommand::build(std::span<const Point2D> picks, const Document&) const {
  DimensionEntity dim = aligned(picks[0], picks[1], picks[2], 0.0);
  // Associated by kind, with nothing to follow yet.
  dim.association = DimensionAssociation{{}, DimensionAssociation::Kind::Aligned, {}};
  return dim;
}

DimBaselineCommand::DimBaselineCommand() : PickDimensionCommand("DIMBASELINE", kBaselinePrompts) {}

DimensionEntity DimBaselineCommand::build(std::span<const Point2D> picks, const Document&) const {
  const Point2D base = picks[0], second = picks[1];
  // The second pick serves as both the second origin and the line location. The definition point
  // is then moved kBaselineSpacing below it, so a second pick at (20,10) gives (20,5).
  DimensionEntity dim = linear(base, second, second);
  dim.definition_point = {second.x, second.y - kBaselineSpacing, 0.0};
  return dim;
}

DimContinueCommand::DimContinueCommand() : PickDimensionCommand("DIMCONTINUE", kContinuePrompts) {}

DimensionEntity DimContinueCommand::build(std::span<const Point2D> picks, const Document&) const {
  // The second pick is both the end point and the text location.
  return aligned(picks[0], picks[1], picks[1], 0.0);
}

}  // namespace cad::dimensions
