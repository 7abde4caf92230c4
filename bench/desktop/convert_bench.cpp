// DWG conversion overhead: convert_dwg_to_dxf through a fake first-kind
// converter that copies a 50 MB DXF, against running that fake converter
// directly, in one run. Built with -DVANTREL_DESKTOP_BENCH=ON; run by hand.
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/dwg_converter.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / ("vantrel-convert-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "bin");
  // The fake dwg2dxf copies its third argument into its second, which matches the "-o OUTPUT
  // INPUT" call below. The PATH set after it puts its folder first, so a lookup of that name finds
  // the fake before /usr/bin.
  const auto fake = folder / "bin" / "dwg2dxf";
  { std::ofstream(fake) << "#!/bin/sh\ncat \"$3\" > \"$2\"\n"; }
  ::chmod(fake.c_str(), 0755);
  ::setenv("PATH", ((folder / "bin").string() + ":/usr/bin:/bin").c_str(), 1);

  const auto input = folder / "drawing.dwg";
  {
    std::ofstream out(input, std::ios::binary);
    const std::string record = "  0\nLINE\n  8\n0\n 10\n12.5\n 20\n-3.25\n 11\n100.0\n 21\n200.0\n";
    // The record is repeated until at least 50 × 1024 × 1024 = 52,428,800 bytes are written, so
    // the file can overshoot by less than one record.
    for (std::size_t written = 0; written < 50u * 1024 * 1024; written += record.size()) out << record;
  }
  const auto direct_output = folder / "direct.dxf";
  constexpr int kRounds = 9;

  // The fastest round of each: the machine is shared, and noise only adds.
  double direct = 1e9, converted = 1e9;
  // Each round times the direct run and then the conversion, so both meet the same load on the
  // machine, and the minimum of each is kept.
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    GSubprocess* child = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, nullptr, fake.c_str(), "-o", direct_output.c_str(),
                                          input.c_str(), nullptr);
    g_subprocess_wait(child, nullptr, nullptr);
    g_object_unref(child);
    std::filesystem::remove(direct_output);
    direct = std::min(direct, seconds_since(start));

    start = std::chrono::steady_clock::now();
    auto result = vantrel::host::convert_dwg_to_dxf(input.string());
    converted = std::min(converted, seconds_since(start));
    // An empty text means the conversion failed, and the run ends with status 1 and the
    // converter's error.
    if (!result.text) {
      std::fprintf(stderr, "conversion failed: %s\n", result.error.c_str());
      return 1;
    }
  }
  std::filesystem::remove_all(folder);
  // The ratio is the cost of convert_dwg_to_dxf over a bare copy. For example, 120 ms against 100
  // ms prints 1.20.
  std::printf("fake converter alone: %.1f ms\nconvert_dwg_to_dxf:   %.1f ms\nratio: %.2f\n", direct * 1000,
              converted * 1000, converted / direct);
  return 0;
}
