// System variables: the drawing's named settings. Names are case-insensitive
// (stored upper case); a value keeps the type it was last written with, and a
// typed read of another type finds nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cad {

using SysvarValue = std::variant<std::int64_t, double, std::string>;

class SysvarTable {
 public:
  // A table holding the defaults of a new document.
  static SysvarTable with_defaults();
  // The defaults in the order a new document writes them.
  static const std::vector<std::pair<std::string_view, SysvarValue>>& defaults();

  std::optional<SysvarValue> get(std::string_view name) const;
  std::optional<std::int64_t> get_int(std::string_view name) const;
  std::optional<double> get_real(std::string_view name) const;
  std::optional<std::string> get_text(std::string_view name) const;

  void set(std::string_view name, SysvarValue value);
  void set_int(std::string_view name, std::int64_t value) { set(name, value); }
  void set_real(std::string_view name, double value) { set(name, value); }
  void set_text(std::string_view name, std::string value) { set(name, std::move(value)); }
  void erase(std::string_view name);

  // A variable the default table holds as text (CLAYER, CECOLOR, ...) keeps
  // the text unchanged, so a layer named "2" or the colour "1" stays text.
  // Any other name stores the text as Int when it is an integer, else Real
  // when it is a decimal number, else Str unchanged.
  void set_from_text(std::string_view name, std::string_view text);

  // The value as text: a Str as it is, an Int as its decimal digits (a text
  // variable may hold one when engine code wrote it as a number); nothing
  // when absent or a Real.
  std::optional<std::string> get_as_text(std::string_view name) const;

  // Whether the default table holds this (upper-case) name as text.
  static bool is_text_variable(std::string_view upper_name);

  // All names, ascending by character code.
  std::vector<std::string> names() const;

  bool operator==(const SysvarTable&) const = default;

 private:
  std::map<std::string, SysvarValue, std::less<>> values_;
};

// Variables whose change alters what is drawn: writing one forces a full
// redraw of the display list.
bool is_display_sysvar(std::string_view upper_name);

}  // namespace cad
