/*
 * Creates, removes and selects multiline styles by name, ignoring case and surrounding blanks.
 * Lookups read the document's tables, and every change goes through the document's journaled style
 * access or its current-style setter. A replaced style keeps the spelling already stored.
 */
#include "cad/core/mlstyle_ops.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cmath>

#include "cad/core/number_text.h"

namespace cad {
namespace {

// Looked up only: the styles change through the document's journaled access.
const MlineStyle* find_upper(const Document& doc, const std::string& upper_name) {
  for (const MlineStyle& style : doc.tables().mline_styles.records())
    if (to_upper_ascii(style.name) == upper_name) return &style;
  return nullptr;
}

std::string normalized(const std::string& name) { return to_upper_ascii(trim(name)); }

// Orders every double, NaN and signed zeros included, as IEEE 754's totalOrder.
std::int64_t total_order_key(double d) {
  std::int64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);  // no std::bit_cast in the WebAssembly build's library
  // For a negative number every bit but the sign is flipped, so larger magnitudes get smaller
  // keys; signed integer order then matches the order of the doubles, with -0.0 just before +0.0.
  return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

}  // namespace

const MlineStyle* find_mline_style(const Document& doc, const std::string& name) {
  return find_upper(doc, normalized(name));
}

OpResult mlstyle_set(Document& doc, const std::string& name, const std::string& description,
                     std::vector<MlineElement> elements, int fill_color) {
  if (elements.size() < 2) return OpResult::refused("style needs at least 2 elements");
  // Elements go in ascending offset; the stable sort keeps the given order among equal offsets.
  std::stable_sort(elements.begin(), elements.end(), [](const MlineElement& a, const MlineElement& b) {
    return total_order_key(a.offset) < total_order_key(b.offset);
  });

  const std::string upper = normalized(name);
  MlineStyle style;
  // A new style's name is stored in upper case.
  style.name = upper;
  style.description = description;
  style.elements = std::move(elements);
  style.fill_color = fill_color;
  // A replaced style keeps its place and spelling.
  if (const MlineStyle* existing = find_upper(doc, upper)) style.name = existing->name;
  doc.change_mline_styles().put(std::move(style));
  return OpResult::success();
}

OpResult mlstyle_remove(Document& doc, const std::string& name) {
  const std::string upper = normalized(name);
  // STANDARD is refused in any case or padding.
  if (upper == "STANDARD") return OpResult::refused("cannot remove Standard");
  const MlineStyle* style = find_upper(doc, upper);
  if (!style) return OpResult::refused("MLineStyle '" + upper + "' not found");
  // The name is copied first because the pointer refers into the records that erase_if changes.
  const std::string stored = style->name;
  doc.change_mline_styles().erase_if([&](const MlineStyle& s) { return s.name == stored; });
  // If the removed style was current, Standard becomes current.
  if (equals_ignoring_ascii_case(doc.tables().current_mline_style, stored)) doc.set_current_mline_style("Standard");
  return OpResult::success();
}

OpResult mlstyle_set_current(Document& doc, const std::string& name) {
  const std::string upper = normalized(name);
  const MlineStyle* style = find_upper(doc, upper);
  if (!style) return OpResult::refused("style '" + upper + "' not found");
  doc.set_current_mline_style(style->name);
  return OpResult::success();
}

}  // namespace cad
