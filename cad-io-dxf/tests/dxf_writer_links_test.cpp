// What other readers need of a written file besides its values: a handle on
// every record, owner links that lead to written records, a handle seed above
// them all, a block record per block, layouts and multiline styles reachable
// from the root dictionary, and the entities of each paper layout where
// readers look for them; and that the reader takes all of it back as it was.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_reader.h"
#include "dxf_writer_test_support.h"
#include "../src/dxf_pairs.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace {

struct Sheets {
  Document doc;
  LayoutId first = 0, second = 0;
};

// Model space, two sheets with entities of their own, a block with an
// attributed reference, and the records that bring sub-records with them.
Sheets drawing_on_two_sheets() {
  Sheets s;
  Document& doc = s.doc;
  s.first = std::get<LayoutId>(doc.change_layouts().create("Sheet 1"));
  s.second = std::get<LayoutId>(doc.change_layouts().create("Sheet \xC3\xBC"));
  const auto on_layer_zero = [](auto entity, Space space) {
    entity.props.layer = LayerId{};
    entity.props.space = space;
    return entity;
  };
  doc.add_entity(on_layer_zero(make::line({0, 0, 0}, {1, 1, 0}), Space::model()));
  doc.add_entity(on_layer_zero(make::circle({0, 0, 0}, 2), Space::paper(s.second)));
  doc.add_entity(on_layer_zero(make::line({0, 0, 0}, {2, 2, 0}), Space::paper(s.first)));
  Polyline path = on_layer_zero(make::polyline({{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}, false), Space::paper(s.second));
  path.is_3d = true;
  path.props.color = Color::rgb(1, 2, 3);
  doc.add_entity(path);
  const EntityId member = doc.add_entity(on_layer_zero(make::point({0, 0, 0}), Space::model()));
  define_block(doc, "Pin", {member});
  doc.add_entity(on_layer_zero(make::block_reference("Pin", {5, 5, 0}, {{"NO", "7", 0, {5, 6, 0}, 2.5}}),
                               Space::paper(s.second)));
  return s;
}

struct Record {
  std::string type;
  std::vector<std::pair<int, std::string>> pairs;
  std::string first(int code) const {
    for (const auto& [c, v] : pairs)
      if (c == code) return v;
    return {};
  }
  std::string last(int code) const {
    std::string found;
    for (const auto& [c, v] : pairs)
      if (c == code) found = v;
    return found;
  }
};

// Every record of the file with the section and block it lies in.
struct Parsed {
  std::vector<std::tuple<std::string, std::string, Record>> records;  // section, block name, record
  std::string handle_seed;
};

Parsed parse(const std::string& dxf) {
  Parsed out;
  std::string section, block;
  Record* current = nullptr;
  const auto pairs = pairs_of(dxf);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    if (p.code == 0) {
      current = nullptr;
      if (p.value == "SECTION") section = i + 1 < pairs.size() ? std::string(pairs[i + 1].value) : "";
      if (p.value == "SECTION" || p.value == "ENDSEC" || p.value == "EOF") continue;
      out.records.emplace_back(section, block, Record{std::string(p.value), {}});
      current = &std::get<2>(out.records.back());
    } else if (current) {
      current->pairs.emplace_back(p.code, std::string(p.value));
      if (current->type == "BLOCK" && p.code == 2) block = p.value;
    } else if (p.code == 9 && p.value == "$HANDSEED") {
      out.handle_seed = pairs[i + 1].value;
    }
  }
  return out;
}

bool is_hex(const std::string& text) {
  return !text.empty() && text.size() <= 16 &&
         text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

}  // namespace

TEST(DxfWriterLinks, EveryRecordHasAHandleAndEveryOwnerLinkLeadsToARecord) {
  const Parsed file = parse(written(drawing_on_two_sheets().doc));
  std::set<std::uint64_t> handles;
  std::uint64_t highest = 0;
  for (const auto& [section, block, r] : file.records) {
    if (section == "HEADER" || r.type == "ENDTAB") continue;
    const std::string handle = r.type == "DIMSTYLE" ? r.first(105) : r.first(5);
    ASSERT_TRUE(is_hex(handle)) << r.type << " in " << section << ": handle '" << handle << "'";
    const std::uint64_t value = std::stoull(handle, nullptr, 16);
    EXPECT_TRUE(handles.insert(value).second) << r.type << ": handle " << handle << " given twice";
    highest = std::max(highest, value);
  }
  for (const auto& [section, block, r] : file.records)
    for (const auto& [code, value] : r.pairs)
      if (code == 330 && value != "0")
        EXPECT_TRUE(is_hex(value) && handles.count(std::stoull(value, nullptr, 16)))
            << r.type << " in " << section << " links to " << value << ", which no record has";
  ASSERT_TRUE(is_hex(file.handle_seed));
  EXPECT_GT(std::stoull(file.handle_seed, nullptr, 16), highest);
}

TEST(DxfWriterLinks, EachSheetHasItsBlockRecordAndLayoutObject) {
  const Parsed file = parse(written(drawing_on_two_sheets().doc));
  std::map<std::string, std::string> record_of_block;  // block name -> block record handle
  std::map<std::string, std::string> layout_object;    // block record handle -> its LAYOUT object
  std::map<std::string, std::string> owner_of;         // handle -> owner
  std::string root, layouts_dictionary;
  std::map<std::string, std::string> layout_entries;  // name -> handle, in the layout dictionary
  for (const auto& [section, block, r] : file.records) {
    owner_of[r.first(5)] = r.first(330);
    if (r.type == "BLOCK_RECORD") {
      record_of_block[r.first(2)] = r.first(5);
      layout_object[r.first(5)] = r.first(340);
    }
    if (r.type == "DICTIONARY" && root.empty()) {
      root = r.first(5);
      EXPECT_EQ(r.first(330), "0");
      for (std::size_t i = 0; i + 1 < r.pairs.size(); ++i)
        if (r.pairs[i] == std::pair<int, std::string>{3, "ACAD_LAYOUT"}) layouts_dictionary = r.pairs[i + 1].second;
    } else if (r.type == "DICTIONARY" && r.first(5) == layouts_dictionary) {
      for (std::size_t i = 0; i + 1 < r.pairs.size(); ++i)
        if (r.pairs[i].first == 3) layout_entries[r.pairs[i].second] = r.pairs[i + 1].second;
    }
  }
  ASSERT_FALSE(layouts_dictionary.empty()) << "no ACAD_LAYOUT in the root dictionary";
  EXPECT_EQ(owner_of[layouts_dictionary], root);
  const std::map<std::string, std::string> sheets = {
      {"Model", "*Model_Space"}, {"Sheet 1", "*Paper_Space"}, {"Sheet \xC3\xBC", "*Paper_Space0"}};
  for (const auto& [layout, block] : sheets) {
    ASSERT_TRUE(layout_entries.count(layout)) << layout;
    const std::string object = layout_entries[layout];
    EXPECT_EQ(owner_of[object], layouts_dictionary) << layout;
    EXPECT_EQ(layout_object[record_of_block[block]], object) << block << " does not point at " << layout;
    for (const auto& [section, in_block, r] : file.records)
      if (r.type == "LAYOUT" && r.first(5) == object)
        EXPECT_EQ(r.last(330), record_of_block[block]) << layout << " does not point at " << block;
  }
  EXPECT_TRUE(record_of_block.count("Pin"));

  // Entities hang from the block record of the space they are drawn in; the
  // second sheet's are inside its block.
  for (const auto& [section, block, r] : file.records) {
    if (section != "ENTITIES" && block != "*Paper_Space0") continue;
    if (r.type == "VERTEX" || r.type == "SEQEND" || r.type == "ATTRIB" || r.type == "BLOCK" || r.type == "ENDBLK")
      continue;
    const std::string expected = r.first(67) != "1"           ? "*Model_Space"
                                 : r.first(410) == "Sheet 1" ? "*Paper_Space"
                                                              : "*Paper_Space0";
    EXPECT_EQ(r.first(330), record_of_block[expected]) << r.type << " " << r.first(410);
    EXPECT_EQ(section == "ENTITIES", expected != "*Paper_Space0") << r.type << " " << r.first(410);
  }
}

TEST(DxfWriterLinks, SubRecordsBelongToTheRecordTheyFollow) {
  const Parsed file = parse(written(drawing_on_two_sheets().doc));
  std::string owner;
  std::size_t followers = 0;
  for (const auto& [section, block, r] : file.records) {
    if (r.type == "POLYLINE" || r.type == "INSERT") owner = r.first(5);
    if (r.type == "VERTEX" || r.type == "ATTRIB" || r.type == "SEQEND") {
      EXPECT_EQ(r.first(330), owner) << r.type;
      ++followers;
    }
  }
  EXPECT_EQ(followers, 6u);  // three vertices and a SEQEND; an attribute and a SEQEND
}

TEST(DxfWriterLinks, SheetsComeBackWithTheirEntities) {
  const Sheets s = drawing_on_two_sheets();
  auto read = read_dxf(written(s.doc));
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read)) << std::get<std::string>(read);
  const Document& back = std::get<DxfReadOutcome>(read).document;
  const auto layout_name = [](const Document& doc, const EntityRecord& e) {
    const Space& space = props(e).space;
    return space.is_model() ? std::string("Model") : doc.layouts().find(*space.paper_layout())->name;
  };
  std::multiset<std::string> before, after;
  for (const EntityRecord* e : s.doc.ordered_entities())
    before.insert(std::string(entity_kind_name(kind_of(*e))) + " on " + layout_name(s.doc, *e) +
                  (s.doc.is_block_member(id_of(*e)) ? " in a block" : ""));
  for (const EntityRecord* e : back.ordered_entities())
    after.insert(std::string(entity_kind_name(kind_of(*e))) + " on " + layout_name(back, *e) +
                 (back.is_block_member(id_of(*e)) ? " in a block" : ""));
  EXPECT_EQ(after, before);
  // No block definitions for the spaces' own blocks.
  EXPECT_EQ(back.blocks().definitions.size(), s.doc.blocks().definitions.size());
  // The sheets' attributes and colours come back too.
  for (const EntityRecord* e : back.ordered_entities()) {
    if (const auto* insert = entity_if<BlockEntity>(*e)) EXPECT_EQ(insert->attributes.size(), 1u);
    if (const auto* path = entity_if<Polyline>(*e)) EXPECT_EQ(path->props.color, Color::rgb(1, 2, 3));
  }
}

// What a file gives back as it read it (dictionary entries, the arrowhead
// blocks of a dimension style) never names a new record by chance, and a
// drawing saved, read and saved again has the same handles.
TEST(DxfWriterLinks, HandlesWrittenBackNameNoNewRecordAndSavesRepeatThemselves) {
  Document doc;
  doc.add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  DimStyle style = *doc.tables().dim_styles.find("Standard");
  style.arrow_block = "45";
  doc.change_dim_styles().put(style);
  DxfFileExtras extras;
  extras.dictionaries.push_back({0x40, 0x2A, {{"FOREIGN", "3A"}}});
  const std::string first = written(doc, &extras);
  std::set<std::string> own;
  for (const auto& [section, block, record] : parse(first).records) own.insert(record.first(5));
  EXPECT_FALSE(own.count("45")) << "the arrowhead block's handle";
  EXPECT_FALSE(own.count("3A")) << "the dictionary entry's handle";

  auto read = read_dxf(first);
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read));
  const DxfReadOutcome& once = std::get<DxfReadOutcome>(read);
  auto again = read_dxf(written(once.document, &once.extras));
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(again));
  const DxfReadOutcome& twice = std::get<DxfReadOutcome>(again);
  EXPECT_EQ(written(twice.document, &twice.extras), written(once.document, &once.extras));
}
