// The plot to SVG as the engine answers it.
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "cad/render/plot_svg.h"

namespace cad {

std::string Engine::plot_to_svg() const {
  auto plotted = render::plot_to_svg(drawing_.doc());
  if (const auto* refused = std::get_if<OpResult>(&plotted)) return error_answer(refused->message);
  const std::string& svg = std::get<render::SvgPlot>(plotted).svg;
  // Streamed rather than built as a JSON value: the document can be many
  // megabytes and is copied once.
  std::string answer;
  answer.reserve(svg.size() + svg.size() / 8 + 32);
  answer += R"({"status":"ok","svg":)";
  write_json_string(answer, svg);
  answer += '}';
  return answer;
}

}  // namespace cad
