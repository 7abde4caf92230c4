// Files saved by the earlier layout of the writer (before files carried
// handles, block records and a root dictionary) still load as they did: the
// same entities on the same layers, spaces and blocks, the same layers and
// layouts. The expected summaries were taken with the reader of that time.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "cad/io_dxf/dxf_reader.h"
#include "dxf_test_util.h"
#include "cad/io_dxf/dxf_writer.h"

using namespace cad;
using namespace cad::dxf;

namespace {

using cad::dxf::testing::file_text;

namespace fs = std::filesystem;

// Entity count, layers, layouts, and each entity's kind, layer, space and
// block membership, counted.
std::string drawing_summary(const Document& doc) {
  std::ostringstream out;
  out << "entities " << doc.entity_count() << "\n";
  std::vector<std::string> layers;
  for (const Layer& layer : doc.layers().records()) layers.push_back(layer.name);
  std::sort(layers.begin(), layers.end());
  for (const std::string& name : layers) out << "layer " << name << "\n";
  for (const Layout& layout : doc.layouts().layouts()) out << "layout " << layout.name << "\n";
  std::map<std::string, int> entities;
  for (const EntityRecord* e : doc.ordered_entities()) {
    const EntityProperties& p = props(*e);
    const Layer* layer = doc.layers().find_by_id(p.layer);
    const Layout* layout = p.space.is_model() ? nullptr : doc.layouts().find(*p.space.paper_layout());
    const std::string key = std::string(entity_kind_name(kind_of(*e))) +
                            " layer=" + (layer ? layer->name : "?") +
                            " space=" + (p.space.is_model() ? "Model" : layout ? layout->name : "?") +
                            " member=" + (doc.is_block_member(p.id) ? "1" : "0");
    ++entities[key];
  }
  for (const auto& [key, count] : entities) out << count << " x " << key << "\n";
  return out.str();
}

std::string summary_of(const std::string& dxf, const std::string& what) {
  auto read = read_dxf(dxf);
  if (const auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << what << ": " << *error;
    return {};
  }
  return drawing_summary(std::get<DxfReadOutcome>(read).document);
}

const fs::path kFolder = fs::path(VANTREL_DXF_TEST_DATA) / "earlier-writer";

}  // namespace

TEST(DxfEarlierFiles, LoadAsTheyDidAndSurviveASave) {
  std::size_t checked = 0;
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    if (entry.path().extension() != ".dxf") continue;
    const std::string name = entry.path().filename().string();
    fs::path expected_path = entry.path();
    expected_path.replace_extension(".summary");
    const std::string loaded = summary_of(file_text(entry.path()), name);
    EXPECT_EQ(loaded, file_text(expected_path)) << name;

    // Saved again in today's layout, it loads the same once more.
    auto read = read_dxf(file_text(entry.path()));
    const DxfReadOutcome& outcome = std::get<DxfReadOutcome>(read);
    WriteResult saved = write_dxf_document(outcome.document, &outcome.extras);
    ASSERT_TRUE(std::holds_alternative<std::string>(saved)) << name;
    EXPECT_EQ(summary_of(std::get<std::string>(saved), name + " saved again"), loaded) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 5u);
}
