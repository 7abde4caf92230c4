// Times load_dxf on a large DXF file and, when Debian's python3-ezdxf is
// present, ezdxf's readfile on the same file in the same run.
//   dxf_load_bench [FILE]   (default build/dxf-bench/bench_200000_R2000.dxf,
//   made by shared/fixtures/gen/gen_bench.py)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "build/dxf-bench/bench_200000_R2000.dxf";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::printf("no file %s: make it with /usr/bin/python3 shared/fixtures/gen/gen_bench.py build/dxf-bench\n",
                path.c_str());
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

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
  }
  std::printf("load_dxf: %.1f MB, %zu entities, best of 3 %.3f s, %.0f entities/s, %.1f MB/s\n",
              text.size() / 1e6, entities, best, entities / best, text.size() / 1e6 / best);

  const double ezdxf = ezdxf_readfile_seconds(path);
  if (ezdxf > 0) std::printf("ezdxf readfile: %.3f s; load_dxf is %.1fx faster\n", ezdxf, ezdxf / best);
  else std::printf("ezdxf readfile: not available (apt-get install python3-ezdxf)\n");
  return 0;
}
