// Where the DXF reader takes its text from. A caller that holds the text
// whole hands it over as it is (WholeText); one that would rather not hold it
// whole in memory at all (the page's text, outside the WebAssembly module)
// hands it over a slice at a time, each slice a run of whole lines, so that a
// line is never split between two of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cad::dxf {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // The UTF-8 text from byte `offset` on, up to and including the '\n' of a
  // line (or to the text's end): at least one whole line, empty at or past
  // the end. `offset` is 0, the end of a slice read before, or a place inside
  // a slice read before where a line begins. The text is written into
  // `buffer` (which the reader keeps apart for it and reuses) or viewed where
  // it already lies; either way it stays valid while `buffer` lives unwritten.
  virtual std::string_view read(std::size_t offset, std::string& buffer) = 0;
};

// A text held whole: one slice, viewed in place.
class WholeText final : public TextSource {
 public:
  explicit WholeText(std::string_view text) : text_(text) {}
  std::string_view read(std::size_t offset, std::string&) override {
    return offset < text_.size() ? text_.substr(offset) : std::string_view{};
  }

 private:
  std::string_view text_;
};

}  // namespace cad::dxf
