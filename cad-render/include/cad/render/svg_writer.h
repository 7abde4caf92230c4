// The plot's SVG document, written element by element into one buffer:
// the declaration, an svg element sized in millimetres, one element per
// primitive each on its own line, and the closing tag. Numbers take their
// shortest plain decimal form; stroke widths are not scaled.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "cad/render/plot_conversion.h"
#include "cad/render/plot_pens.h"
#include "cad/render/plot_transform.h"

namespace cad::render {

class SvgWriter {
 public:
  // `expected_bytes` sizes the buffer up front.
  SvgWriter(SheetSize sheet, const PlotTransform& transform, std::size_t expected_bytes = 0);

  // Writes one entity's primitives, mapped onto the sheet. An entity any of
  // whose numbers is not finite is left out whole; answers whether it was
  // written.
  bool write_entity(std::span<const PlotPrimitive> primitives, const PlotStyle& style);

  // What is written between these shows only inside the polygon (drawing
  // coordinates): a paper-space viewport's model inside its frame.
  void begin_clip(std::span<const Point2D> polygon);
  void end_clip();

  // Closes the document and hands it over.
  std::string finish() &&;

 private:
  void number(double value);
  void point(Point2D drawing_point);
  void attribute(std::string_view name, double value);
  void element(const PlotLine& line);
  void element(const PlotCircle& circle);
  void element(const PlotArc& arc);
  void element(const PlotPath& path);
  void element(const PlotText& text);
  void element(const PlotEllipse& ellipse);
  void element(const PlotCurve& curve);

  PlotTransform transform_;
  std::string out_;
  // The current entity's stroke attributes and fill colour.
  std::string stroke_;
  std::string color_;
  bool dashed_ = false;
  bool finite_ = true;
  int clips_ = 0;
};

}  // namespace cad::render
