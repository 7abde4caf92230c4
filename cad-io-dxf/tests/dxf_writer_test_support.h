// Helpers shared by the DXF writer tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "cad/core/document.h"
#include "cad/io_dxf/dxf_writer.h"

namespace cad::dxf::testing {

// The entities of a drawing in draw order, less the members of its
// dimensions' geometry blocks: the pictures a save writes for dimensions,
// which a load keeps as blocks of their own.
inline std::vector<const EntityRecord*> without_dimension_pictures(const Document& doc) {
  std::unordered_set<EntityId> pictures;
  for (const BlockDefinition& block : doc.blocks().definitions.records())
    if (block.kind == BlockDefinition::Kind::Dimension) pictures.insert(block.members.begin(), block.members.end());
  std::vector<const EntityRecord*> out;
  for (const EntityRecord* e : doc.ordered_entities())
    if (!pictures.count(id_of(*e))) out.push_back(e);
  return out;
}

inline std::string written(const Document& doc, const DxfFileExtras* extras = nullptr) {
  WriteResult result = write_dxf_document(doc, extras);
  if (const auto* error = std::get_if<WriteError>(&result)) {
    ADD_FAILURE() << "unexpected write error: " << error->text();
    return {};
  }
  return std::get<std::string>(result);
}

// The text between the opening of a section and its ENDSEC.
inline std::string section_body(const std::string& dxf, const std::string& name) {
  const std::string open = "  0\nSECTION\n  2\n" + name + "\n";
  const auto start = dxf.find(open);
  if (start == std::string::npos) return "<no " + name + " section>";
  const auto body = start + open.size();
  const auto end = dxf.find("  0\nENDSEC\n", body);
  return dxf.substr(body, end - body);
}

// The text of one table, from its TABLE pair to its ENDTAB pair, included.
inline std::string table_text(const std::string& dxf, const std::string& name, std::size_t occurrence = 0) {
  const std::string open = "  0\nTABLE\n  2\n" + name + "\n";
  std::size_t start = dxf.find(open);
  for (std::size_t i = 0; i < occurrence && start != std::string::npos; ++i) start = dxf.find(open, start + 1);
  if (start == std::string::npos) return "<no " + name + " table>";
  const std::string close = "  0\nENDTAB\n";
  const auto end = dxf.find(close, start);
  return dxf.substr(start, end + close.size() - start);
}

// The text with the pairs of the given codes taken out.
inline std::string without_codes(const std::string& text, std::initializer_list<std::string_view> codes) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t code_end = text.find('\n', at);
    if (code_end == std::string::npos) break;
    const std::size_t value_end = text.find('\n', code_end + 1);
    const std::size_t end = value_end == std::string::npos ? text.size() : value_end + 1;
    const std::string_view code(text.data() + at, code_end - at);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) out.append(text, at, end - at);
    at = end;
  }
  return out;
}

// The text with its handle (5, and 105 of a dimension style) and owner (330)
// pairs taken out, for tests of what records say rather than where they hang.
inline std::string without_links(const std::string& text) { return without_codes(text, {"  5", "105", "330"}); }

// What a record says in its own fields: links and subclass markers (100) taken
// out. The markers are checked on their own, kind by kind.
inline std::string record_fields(const std::string& text) { return without_codes(text, {"  5", "105", "330", "100"}); }

}  // namespace cad::dxf::testing
