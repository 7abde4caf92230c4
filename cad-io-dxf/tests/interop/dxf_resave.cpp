// Loads every DXF file under a folder and saves what was loaded into another
// folder, so outside readers can be tried on the files this program writes.
//   dxf_resave SOURCE_DIR OUT_DIR
// Output names are the source paths relative to SOURCE_DIR with "/" turned
// into "__". Files the reader refuses are listed and left out. A drawing made
// here, with entities on model space and on two sheets, true colours, an
// attributed block reference on a sheet, two clipped references (one clip
// inverted, one switched off) and two named groups, is saved beside them as
// "made-here__sheets.dxf", and one whose layer, block, text and attribute
// names go beyond ASCII as "made-here__unicode.dxf" (ezdxf_interop.py knows
// what it holds), and one dimension of each kind as
// "made-here__dimensions.dxf", and hatches, colours, a Chinese text and
// turned dimensions as "made-here__exchange.dxf", also when the source
// folder is absent.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_dxf(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".dxf" || ext == ".DXF";
}

std::string flat_name(const fs::path& relative) {
  std::string name = relative.generic_string();
  for (std::size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at + 2)) name.replace(at, 1, "__");
  return name;
}

cad::Document drawing_on_sheets() {
  using namespace cad;
  Document doc;
  const LayoutId first = std::get<LayoutId>(doc.change_layouts().create("Sheet 1"));
  const LayoutId second = std::get<LayoutId>(doc.change_layouts().create("Sheet 2"));
  const auto place = [&](auto entity, Space space, Color color) {
    entity.props.layer = LayerId{};
    entity.props.space = space;
    entity.props.color = color;
    return doc.add_entity(std::move(entity));
  };
  const EntityId model_line = place(make::line({0, 0, 0}, {100, 50, 0}), Space::model(), Color::rgb(200, 10, 10));
  const EntityId model_circle = place(make::circle({20, 20, 0}, 10), Space::model(), Color::aci(3));
  place(make::text({5, 5, 0}, "Model", 2.5), Space::model(), Color::by_layer());
  place(make::line({0, 0, 0}, {200, 100, 0}), Space::paper(first), Color::rgb(10, 200, 10));
  place(make::arc({50, 50, 0}, 20, 0, 2), Space::paper(first), Color::aci(5));
  const EntityId sheet_circle = place(make::circle({30, 30, 0}, 15), Space::paper(second), Color::rgb(10, 10, 200));
  Polyline path = make::polyline({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}}, true);
  path.is_3d = true;
  place(path, Space::paper(second), Color::aci(1));
  const EntityId member = place(make::point({0, 0, 0}), Space::model(), Color::by_block());
  define_block(doc, "Mark", {member});
  place(make::block_reference("Mark", {40, 40, 0}, {{"NO", "7", 0, {40, 42, 0}, 2.5}}), Space::paper(second),
        Color::rgb(1, 2, 3));
  BlockEntity clipped = make::block_reference("Mark", {60, 60, 0}, {});
  clipped.clip_boundary = {{55, 55, 0}, {65, 55, 0}, {65, 65, 0}, {55, 65, 0}};
  const EntityId inverted = place(clipped, Space::model(), Color::by_layer());
  doc.change_reference_clips()[inverted].inverted = true;
  const EntityId switched_off = place(make::block_reference("Mark", {80, 80, 0}, {}), Space::model(), Color::aci(2));
  doc.change_reference_clips()[switched_off].held_boundary = {{75, 75, 0}, {85, 75, 0}, {80, 85, 0}};
  doc.change_groups().add(EntityGroup{"Frame", {model_circle, model_line}, "outer frame", true});
  doc.change_groups().add(EntityGroup{"Sheet marks", {sheet_circle}, "", false});
  return doc;
}

// Layers "墙体" and "Wände", a text "ABC 中文 Wände" and a two-line
// multiline text on "墙体", the block "门-Tür" inserted there with the
// attribute 编号 = "甲-1", and a 3-D polyline on "Wände": the block reference
// and the polyline each end in a SEQEND on their layer.
cad::Document drawing_in_unicode() {
  using namespace cad;
  Document doc;
  Layer walls{Uuid::random_v4(), "墙体", Color::aci(1)};
  Layer other{Uuid::random_v4(), "Wände", Color::aci(3)};
  doc.change_layers().add(walls);
  doc.change_layers().add(other);
  const auto place = [&](auto entity, const Layer& layer) {
    entity.props.layer = layer.id;
    return doc.add_entity(std::move(entity));
  };
  place(make::text({0, 0, 0}, "ABC 中文 Wände", 2.5), walls);
  TextEntity paragraphs = make::text({0, 10, 0}, "第一行\\P第二行 Wände", 2.5);
  paragraphs.reference_width = 40;
  place(paragraphs, walls);
  const EntityId member = place(make::circle({0, 0, 0}, 1), walls);
  define_block(doc, "门-Tür", {member});
  place(make::block_reference("门-Tür", {20, 0, 0}, {{"编号", "甲-1", 0, {20, 2, 0}, 2.5}}), walls);
  Polyline path = make::polyline({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}}, false);
  path.is_3d = true;
  place(path, other);
  return doc;
}

// One dimension of each kind, as the dimension commands make them: no
// stored measurement except where the command names one, so each shows the
// value worked out from its geometry (ezdxf_interop.py knows the values).
cad::Document drawing_of_dimensions() {
  using namespace cad;
  namespace k = dimension;
  constexpr double kQuarter = 1.5707963267948966;
  Document doc;
  const auto place = [&](DimensionType type, Point3D definition, Point3D text, double measurement = 0.0,
                         double rotation = 0.0) {
    DimensionEntity dim = make::dimension(type);
    dim.props.layer = LayerId{};
    dim.definition_point = definition;
    dim.text_position = text;
    dim.actual_measurement = measurement;
    dim.rotation = rotation;
    doc.add_entity(std::move(dim));
  };
  place(k::Linear{{0, 0, 0}, {120, 0, 0}}, {60, 10, 0}, {60, 10, 0}, 120.0);
  place(k::Aligned{{60, 80, 0}, {30, 40, 0}}, {30, 70, 0}, {30, 70, 0});
  place(k::Angular{{0, 0, 0}, 0.0, kQuarter}, {15, 15, 0}, {15, 15, 0});
  place(k::Radial{{200, 0, 0}, 10}, {215, 5, 0}, {215, 5, 0});
  place(k::Diametric{{300, 0, 0}, 5}, {310, 5, 0}, {310, 5, 0});
  place(k::Ordinate{{40, 25, 0}, {40, 60, 0}, k::Ordinate::Axis::Y}, {40, 60, 0}, {40, 60, 0}, 25.0);
  place(k::ArcLength{{0, 100, 0}, 0.0, kQuarter, 10}, {12, 112, 0}, {12, 112, 0}, 10 * kQuarter);
  place(k::Jogged{{100, 100, 0}, 7.5, 38.66, 10}, {115, 105, 0}, {115, 105, 0}, 7.5);
  place(k::Aligned{{0, -20, 0}, {0, -50, 0}}, {0, -50, 0}, {0, -50, 0});
  return doc;
}

// What other programs must read as the page shows it (ezdxf_interop.py
// knows the values): a vertical and a turned linear dimension, a pattern
// hatch with an island, a solid hatch under a Chinese room name in the
// Standard style, and entities in true colours. A new drawing's header.
cad::Document drawing_for_exchange() {
  using namespace cad;
  constexpr double kQuarter = 1.5707963267948966;
  Document doc;
  const auto place = [&](auto entity, Color color = Color::by_layer()) {
    entity.props.layer = LayerId{};
    entity.props.color = color;
    return doc.add_entity(std::move(entity));
  };
  DimensionEntity vertical = make::dimension(dimension::Linear{{0, 0, 0}, {0, 40, 0}});
  vertical.definition_point = {-10, 40, 0};
  vertical.text_position = {-10, 20, 0};
  vertical.rotation = kQuarter;
  place(vertical);
  DimensionEntity turned = make::dimension(dimension::Linear{{0, 0, 0}, {30, 40, 0}});
  turned.definition_point = {-8, 6, 0};
  turned.text_position = {7, 26, 0};
  turned.rotation = std::atan2(4.0, 3.0);
  place(turned);
  Hatch pattern = make::hatch("ANSI31", {{{100, 0, 0}, {160, 0, 0}, {160, 40, 0}, {100, 40, 0}},
                                         {{120, 10, 0}, {140, 10, 0}, {140, 30, 0}, {120, 30, 0}}});
  pattern.pattern_scale = 20;
  pattern.pattern_angle = kQuarter / 3;
  place(pattern);
  place(make::hatch("SOLID", {{{200, 0, 0}, {260, 0, 0}, {260, 40, 0}, {200, 40, 0}}}), Color::rgb(0, 0, 250));
  place(make::text({205, 20, 0}, "卧室", 5), Color::rgb(250, 250, 10));
  place(make::line({0, -20, 0}, {100, -20, 0}), Color::rgb(0, 0, 0));
  return doc;
}

bool save_made_here(const fs::path& path, const cad::Document& doc, const char* what) {
  auto made = cad::dxf::save_dxf_to_string(doc);
  if (const auto* error = std::get_if<cad::dxf::WriteError>(&made)) {
    std::printf("not saved: %s: %s\n", what, error->text().c_str());
    return false;
  }
  std::ofstream(path, std::ios::binary) << std::get<std::string>(made);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dxf_resave SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  fs::remove_all(out);
  fs::create_directories(out);
  if (!save_made_here(out / "made-here__sheets.dxf", drawing_on_sheets(), "the drawing on sheets") ||
      !save_made_here(out / "made-here__unicode.dxf", drawing_in_unicode(), "the drawing in Unicode") ||
      !save_made_here(out / "made-here__dimensions.dxf", drawing_of_dimensions(), "the drawing of dimensions") ||
      !save_made_here(out / "made-here__exchange.dxf", drawing_for_exchange(), "the drawing for exchange"))
    return 1;
  if (!fs::is_directory(source)) {
    std::printf("no folder %s: only the drawings made here saved\n", source.c_str());
    return 0;
  }
  int saved = 0, refused = 0, failed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file() || !is_dxf(entry.path())) continue;
    const fs::path relative = fs::relative(entry.path(), source);
    auto read = cad::dxf::read_dxf(file_text(entry.path()));
    if (const auto* error = std::get_if<std::string>(&read)) {
      std::printf("refused %s: %s\n", relative.c_str(), error->c_str());
      ++refused;
      continue;
    }
    const auto& loaded = std::get<cad::dxf::DxfReadOutcome>(read);
    auto text = cad::dxf::save_dxf_to_string(loaded.document, &loaded.extras);
    if (const auto* error = std::get_if<cad::dxf::WriteError>(&text)) {
      std::printf("not saved %s: %s\n", relative.c_str(), error->text().c_str());
      ++failed;
      continue;
    }
    std::ofstream(out / flat_name(relative), std::ios::binary) << std::get<std::string>(text);
    ++saved;
  }
  std::printf("saved %d, refused by our reader %d, not saved %d\n", saved, refused, failed);
  return failed == 0 ? 0 : 1;
}
