// Where PRINT, PRINC, PRIN1 and TERPRI write: the engine's standard output,
// which neither the page nor a run's answer sees. A capture put in place for
// a scope (tests) receives the text instead.
#pragma once

#include <string>
#include <string_view>

namespace cad::lisp {

void write_lisp_output(std::string_view text);

// Collects what is written on this thread while it lives.
class LispOutputCapture {
 public:
  LispOutputCapture();
  ~LispOutputCapture();
  LispOutputCapture(const LispOutputCapture&) = delete;
  LispOutputCapture& operator=(const LispOutputCapture&) = delete;

  const std::string& text() const { return text_; }

 private:
  friend void write_lisp_output(std::string_view text);
  std::string text_;
  LispOutputCapture* previous_;
};

}  // namespace cad::lisp
