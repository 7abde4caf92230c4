// The checks every fuzzing harness makes on one input of outside text or
// bytes. Each hands the input to the reader through the same call the page
// makes, checks that what loaded survives a round trip through the matching
// writer, and then makes one more ordinary call that must answer normally.
// A failed check prints what went wrong and aborts, so libFuzzer keeps the
// input as a finding and the regression replay fails on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cad::fuzz {

using Input = std::span<const std::uint8_t>;

// Writes "check failed: <what>" and the detail to stderr, then aborts.
[[noreturn]] void check_failed(std::string_view what, std::string_view detail = {});
inline void require(bool condition, std::string_view what, std::string_view detail = {}) {
  if (!condition) check_failed(what, detail);
}

inline std::string_view as_text(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// DXF text: load; when it loads, save and load the saved text again, keeping
// the entity count and the layer names.
void check_dxf(Input input);
// DWG bytes: load replacing the drawing, then merged into what that left.
void check_dwg(Input input);
// LISP source: one run on a small drawing, with the step budget lowered.
void check_lisp(Input input);
// PGP text: import, export, and the export imported into a fresh registry
// counts every alias line it wrote.
void check_pgp(Input input);
// Interchange JSON: import; when it imports, the export of the new entities
// imported again gives the same stored fields.
void check_interchange(Input input);
// Event JSON: the mouse, key and batch readers with counting handlers.
void check_events(Input input);

}  // namespace cad::fuzz
