// A DXF file of blocks nested `levels` deep, shared by the nesting test and
// its bench: block Bi holds a reference to B(i-1), B0 a line, and the
// drawing inserts the deepest. `users_first` writes each block before the
// block it inserts.
#pragma once

#include <string>

#include <fmt/format.h>

namespace cad::test_files {

inline std::string nested_blocks_file(int levels, bool users_first) {
  std::string blocks;
  for (int k = 0; k < levels; ++k) {
    const int i = users_first ? levels - 1 - k : k;
    blocks += fmt::format("0\nBLOCK\n2\nB{}\n70\n0\n10\n0\n20\n0\n", i);
    if (i == 0) blocks += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    else blocks += fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n1\n20\n0\n", i - 1);
    blocks += "0\nENDBLK\n";
  }
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n0\n20\n0\n", levels - 1) + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace cad::test_files
