// Fake DWG converters for the tests (Debian packages none): shell scripts that
// record their arguments and behave as FAKE_CONVERTER_MODE says:
//   copy (default)  dwg2dxf copies the input to the output; the ODA fake
//                   copies every .dwg of the input folder as .dxf;
//   fail            "boom" on standard error, exit status 3;
//   nothing         exit 0 without writing;
//   blank           writes only blank lines.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace vantrel::testing {

inline void write_script(const std::filesystem::path& path, const std::string& body) {
  std::filesystem::create_directories(path.parent_path());
  { std::ofstream(path) << "#!/bin/sh\n" << body; }
  ::chmod(path.c_str(), 0755);
}

// A dwg2dxf fake at `path`; its arguments go to `args_log`, one per line.
inline void write_fake_dwg2dxf(const std::filesystem::path& path, const std::filesystem::path& args_log) {
  write_script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args_log.string() + R"('
case "${FAKE_CONVERTER_MODE:-copy}" in
  fail) echo boom >&2; echo '  more  ' >&2; exit 3 ;;
  nothing) exit 0 ;;
  blank) printf '  \n\n\t\n' > "$2" ;;
  *) cat "$3" > "$2" ;;
esac
)");
}

inline void write_fake_oda(const std::filesystem::path& path, const std::filesystem::path& args_log) {
  write_script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args_log.string() + R"('
case "${FAKE_CONVERTER_MODE:-copy}" in
  fail) echo 'oda boom' >&2; exit 2 ;;
  nothing) exit 0 ;;
  *) for f in "$1"/*.dwg; do n=$(basename "$f"); cat "$f" > "$2/${n%.*}.dxf"; done ;;
esac
)");
}

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vantrel::testing
