// The output primitives and the sink they write to.
#include "cad/lisp/lisp_output.h"

#include <cstdio>

#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// The innermost live capture on this thread; while it is null, output goes to stdout.
thread_local LispOutputCapture* g_capture = nullptr;

// Returns its argument unchanged, so PRINT and PRINC can wrap a value inside a larger expression.
LispValue write_printed(LispInterpreter& in, LispArgs args, bool line_feed) {
  expect_count(args, 1);
  std::string text = print_value(args[0], &in);
  if (line_feed) text += '\n';
  write_lisp_output(text);
  return args[0];
}

LispValue print_line(LispInterpreter& in, LispArgs args) { return write_printed(in, args, true); }
LispValue print_plain(LispInterpreter& in, LispArgs args) { return write_printed(in, args, false); }

LispValue new_line(LispInterpreter&, LispArgs args) {
  expect_count(args, 0);
  write_lisp_output("\n");
  return {};
}

constexpr LispBuiltin kOutput[] = {
    {"PRINT", print_line},
    {"PRINC", print_plain},
    {"PRIN1", print_plain},
    {"TERPRI", new_line},
};

}  // namespace

// With a capture active, the text is appended to it; otherwise it is written to stdout and flushed
// at once, so output shows up as soon as each primitive runs.
void write_lisp_output(std::string_view text) {
  if (g_capture != nullptr) {
    g_capture->text_ += text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Each capture saves the one before it and the destructor puts it back, so captures nest and must
// end in the reverse order of their creation.
LispOutputCapture::LispOutputCapture() : previous_(g_capture) { g_capture = this; }
LispOutputCapture::~LispOutputCapture() { g_capture = previous_; }

std::span<const LispBuiltin> output_primitives() { return kOutput; }

}  // namespace cad::lisp
