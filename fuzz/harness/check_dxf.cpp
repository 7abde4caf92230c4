// DXF: a load into a cleared engine; a text that loads is saved and the
// saved text loaded again, which must keep the entity count and the layer
// names in their order.
#include <vector>

#include "engine_answers.h"
#include "fuzz_checks.h"

namespace cad::fuzz {
namespace {

// The reader does no code-page handling, so bytes that are not UTF-8 stay
// in a name as they came; the writer writes such a byte as the Latin-1
// character of the same number. A name that comes back so is kept.
std::string as_written(std::string_view name) {
  std::string out;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
  const auto continuation = [&](std::size_t i) { return i < name.size() && (byte(i) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < name.size();) {
    const unsigned lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    for (std::size_t k = 1; k < length; ++k)
      if (!continuation(i + k)) length = 0;
    if (length == 3 && ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) >= 0xA0))) length = 0;
    if (length == 4 && ((lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) >= 0x90))) length = 0;
    if (length == 0) {
      out.push_back(static_cast<char>(0xC0 | (lead >> 6)));
      out.push_back(static_cast<char>(0x80 | (lead & 0x3F)));
      ++i;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::vector<std::string> layer_names(const Engine& engine) {
  std::vector<std::string> names;
  // From the layer table itself: the page's JSON would show bytes that are
  // not UTF-8 as U+FFFD and hide what the writer made of them.
  for (const Layer& layer : engine.drawing().doc().layers().records()) names.push_back(layer.name);
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "[" + name + "]";
  return text;
}

}  // namespace

void check_dxf(Input input) {
  // One engine for the whole run: building its command table per input
  // would spend most of the time there.
  static Engine engine;
  engine.clear();
  const Json loaded = answer_object("load_dxf", engine.load_dxf(as_text(input)));
  if (answered_ok("load_dxf", loaded)) {
    const std::uint32_t count = engine.entity_count();
    std::vector<std::string> names = layer_names(engine);
    for (std::string& name : names) name = as_written(name);
    const std::string saved = engine.save_dxf_to_string();
    engine.clear();
    const Json reloaded = answer_object("load_dxf of the saved text", engine.load_dxf(saved));
    require(answered_ok("load_dxf of the saved text", reloaded), "the saved text does not load", reloaded.dump());
    require(engine.entity_count() == count, "the saved text changes the entity count",
            std::to_string(count) + " before, " + std::to_string(engine.entity_count()) + " after");
    const std::vector<std::string> names_again = layer_names(engine);
    require(names_again == names, "the saved text changes the layer names", joined(names) + " before, " + joined(names_again) + " after");
  }
  require_engine_answers(engine);
}

}  // namespace cad::fuzz
