// Loads every DXF file under a folder and saves what was loaded into another
// folder, so outside readers can be tried on the files this program writes.
//   dxf_resave SOURCE_DIR OUT_DIR
// Output names are the source paths relative to SOURCE_DIR with "/" turned
// into "__". Files the reader refuses are listed and left out. Without the
// source folder the output folder is left empty and the exit status is 77.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;  // what the test runner counts as skipped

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dxf_resave SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  fs::remove_all(out);
  fs::create_directories(out);
  if (!fs::is_directory(source)) {
    std::printf("no folder %s: nothing to save\n", source.c_str());
    return kSkipped;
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
