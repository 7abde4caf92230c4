// The name of a text's style, as a text entity keeps it. Texts are common and
// every stored entity is as large as the largest common kind, so the name is
// kept behind one pointer: the usual "Standard" takes no room at all, any
// other name a string on the heap. It reads as the std::string it holds and
// assigns, compares and prints like one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace cad {

class TextStyleName {
 public:
  TextStyleName() = default;
  TextStyleName(std::string name) { assign(std::move(name)); }
  TextStyleName(std::string_view name) { assign(std::string(name)); }
  TextStyleName(const char* name) { assign(std::string(name)); }
  TextStyleName(const TextStyleName& other) : name_(other.name_ ? std::make_unique<std::string>(*other.name_) : nullptr) {}
  TextStyleName(TextStyleName&& other) noexcept = default;
  TextStyleName& operator=(const TextStyleName& other) {
    if (this != &other) name_ = other.name_ ? std::make_unique<std::string>(*other.name_) : nullptr;
    return *this;
  }
  // A name moved from reads as "Standard".
  TextStyleName& operator=(TextStyleName&& other) noexcept = default;

  const std::string& str() const { return name_ ? *name_ : standard(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }

  friend bool operator==(const TextStyleName& a, const TextStyleName& b) { return a.str() == b.str(); }
  friend bool operator==(const TextStyleName& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const TextStyleName& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const TextStyleName& a, const char* b) { return a.str() == b; }
  template <class Stream>
  friend Stream& operator<<(Stream& out, const TextStyleName& name) {
    out << name.str();
    return out;
  }

 private:
  static const std::string& standard() {
    static const std::string name = "Standard";
    return name;
  }
  void assign(std::string name) {
    if (name == standard()) name_.reset();
    else name_ = std::make_unique<std::string>(std::move(name));
  }

  std::unique_ptr<std::string> name_;
};

}  // namespace cad
