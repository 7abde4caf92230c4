// Test support: a drawing saved to a temporary file and read by one of the
// ezdxf scripts (python3-ezdxf), whose printed output the test then checks.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace cad::testing {

struct EzdxfOutput {
  bool missing = false;  // ezdxf is not installed: the script exits 77
  bool ok = false;       // the script exited 0
  std::string text;      // what it printed
};

// Runs `/usr/bin/python3 SCRIPT FILE` on the DXF text written to FILE.
inline EzdxfOutput read_with_ezdxf(const std::string& script, const std::string& dxf, const std::string& stem) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".dxf");
  std::ofstream(file) << dxf;
  const std::string command = "/usr/bin/python3 " + script + " " + file.string();
  EzdxfOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
  const int status = pclose(pipe);
  std::filesystem::remove(file);
  out.missing = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

}  // namespace cad::testing
