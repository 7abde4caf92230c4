// Times load_dxf on a large DXF file and, when Debian's python3-ezdxf is
// present, ezdxf's readfile on the same file in the same run.
//   dxf_load_bench [--no-ezdxf] [FILE]   (default build/dxf-bench/mixed_200000.dxf,
//   made by bench/dxf/gen_mixed_dxf.py; scripts/bench-dxf.sh runs it all)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "cad/io_dxf/dxf_code_page.h"
#include "cad/io_dxf/dxf_reader.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds ezdxf's readfile takes on the file, timed inside Python; < 0 when unavailable.
double ezdxf_readfile_seconds(const std::string& path) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys,time,ezdxf; t=time.perf_counter(); ezdxf.readfile(sys.argv[1]); "
      "print(time.perf_counter()-t)\" '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  return got && status == 0 ? std::atof(line) : -1;
}

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"), 0 where /proc is missing.
double status_bytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) * 1024.0;
  return 0;
}

// Lowers the peak resident memory (VmHWM) to the present one, so the next peak is the load's own.
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  bool with_ezdxf = true;
  std::string path = "build/dxf-bench/mixed_200000.dxf";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-ezdxf") == 0) with_ezdxf = false;
    else path = argv[i];
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::printf("no file %s: make it with python3 bench/dxf/gen_mixed_dxf.py build/dxf-bench 200000\n",
                path.c_str());
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  buffer = std::ostringstream();
  reset_peak_rss();
  const double rss_before = status_bytes("VmRSS:");
  double rss_first_load = 0;

  double best = 1e9;
  std::size_t entities = 0;
  for (int run = 0; run < 3; ++run) {
    cad::Drawing drawing;
    const auto start = std::chrono::steady_clock::now();
    const cad::dxf::LoadResult result = cad::dxf::load_dxf(drawing, text);
    const double s = seconds_since(start);
    if (!result.ok) {
      std::printf("load failed: %s\n", result.message.c_str());
      return 1;
    }
    entities = result.entities;
    best = std::min(best, s);
    if (run == 0) rss_first_load = status_bytes("VmHWM:");
  }
  std::printf("load_dxf: %.1f MB, %zu entities, best of 3 %.3f s, %.0f entities/s, %.1f MB/s\n",
              text.size() / 1e6, entities, best, entities / best, text.size() / 1e6 / best);
  if (rss_before > 0 && rss_first_load > 0)
    std::printf("load_dxf peak memory above the text held: %.0f MB, %.2fx the file size\n",
                (rss_first_load - rss_before) / 1e6, (rss_first_load - rss_before) / static_cast<double>(text.size()));

  // A text whose source is read as it is skips the check of its characters:
  // the load as it was before a file's code page was read, timed in turn
  // with the load that checks, so that both meet the machine alike.
  double checked = 1e9, unchecked = 1e9, check = 1e9;
  for (int run = 0; run < 5; ++run) {
    {
      cad::Drawing drawing;
      const auto start = std::chrono::steady_clock::now();
      cad::dxf::load_dxf(drawing, text);
      checked = std::min(checked, seconds_since(start));
    }
    {
      cad::Drawing drawing;
      cad::dxf::WholeText source(text);
      const auto start = std::chrono::steady_clock::now();
      cad::dxf::load_dxf(drawing, source);
      unchecked = std::min(unchecked, seconds_since(start));
    }
    const auto start = std::chrono::steady_clock::now();
    const bool decoded = cad::dxf::dxf_file_code_page(text) != nullptr;
    check = std::min(check, seconds_since(start));
    if (decoded && run == 0) std::printf("the file is not UTF-8: it is decoded by its code page\n");
  }
  std::printf("load_dxf in turn with and without the code-page check, best of 5: %.3f s and %.3f s, %.3fx "
              "(the check alone: %.4f s)\n",
              checked, unchecked, checked / unchecked, check);

  if (!with_ezdxf) return 0;
  const double ezdxf = ezdxf_readfile_seconds(path);
  if (ezdxf > 0) std::printf("ezdxf readfile: %.3f s; load_dxf is %.1fx faster\n", ezdxf, ezdxf / best);
  else std::printf("ezdxf readfile: not available (apt-get install python3-ezdxf)\n");
  return 0;
}
