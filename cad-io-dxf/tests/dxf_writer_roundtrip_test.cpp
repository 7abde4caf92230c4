// Write, read back with the DXF reader, compare: what a save and load must
// keep (entities, extents, layers, layouts, each entity's layer, colour and
// lineweight), for a drawing built here and for every collected file that
// loads.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/core/utf8.h"
#include "cad/io_dxf/dxf_reader.h"
#include "dxf_test_util.h"
#include "cad/io_dxf/dxf_writer_wblock.h"
#include "dxf_writer_test_support.h"
#include "../src/dxf_pairs.h"
#include "../src/dxf_writer_output.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace {

using cad::dxf::testing::file_text;

namespace fs = std::filesystem;

// Parses the text with the reader a load would use. A parse error is recorded on the current test
// but still gives an empty Document, so the caller's comparisons run on and report the differences
// instead of stopping.
Document read_back(const std::string& dxf) {
  auto read = read_dxf(dxf);
  if (auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << "the written text does not load: " << *error;
    return Document{};
  }
  return std::move(std::get<DxfReadOutcome>(read).document);
}

// A name as a save and load give it back: one that is not UTF-8 (a file in
// a code page) comes back with its bytes as Latin-1 characters.
std::string as_read_back(std::string_view name) { return unescape(escape_text(name)); }

// UTF-8 whose only control characters are the line ends, and with no other
// character that some reader takes for a line break.
bool is_utf8_lines(std::string_view text) {
  // Walks the text one decoded character at a time. A zero length means the bytes at the front are
  // not valid UTF-8, so the whole text fails.
  while (!text.empty()) {
    const Utf8Char c = decode_utf8(text);
    if (c.length == 0) return false;
    // '\n' is the only C0 control let through, so '\r' and tab fail too. DEL, the C1 range 0x7F to
    // 0x9F and U+2028 and U+2029 also fail. For example "a\tb" stops at the tab, since 0x09 is
    // below 0x20.
    if (c.code_point != '\n' && (c.code_point < 0x20 || (c.code_point >= 0x7F && c.code_point <= 0x9F) ||
                                  c.code_point == 0x2028 || c.code_point == 0x2029))
      return false;
    text.remove_prefix(c.length);
  }
  return true;
}

// An id with no layer gives a marker instead of a null dereference, so the mismatch shows in the
// failure text. The name goes through as_read_back, so a non-UTF-8 name in the original compares
// equal to the one loaded.
std::string layer_name(const Document& doc, const EntityRecord& e) {
  const Layer* layer = doc.layers().find_by_id(props(e).layer);
  return layer ? as_read_back(layer->name) : "<missing layer>";
}

// What a save and load keeps of one entity, as text for readable failures.
std::string kept(const Document& doc, const EntityRecord& e) {
  // The colour kind and r,g,b print as integers. The lineweight prints "bylayer" or its
  // millimetres through to_string, so 0.5 shows as "0.500000". The member flag prints as 0 or 1.
  const EntityProperties& p = props(e);
  std::ostringstream out;
  out << entity_kind_name(kind_of(e)) << " layer=" << layer_name(doc, e) << " color=" << int(p.color.kind) << ":"
      << int(p.color.r) << "," << int(p.color.g) << "," << int(p.color.b) << " lw="
      << (p.lineweight.is_by_layer() ? std::string("bylayer") : std::to_string(*p.lineweight.millimetres()))
      << " member=" << doc.is_block_member(p.id);
  return out.str();
}

// Drawn entities in draw order, then block members in draw order: a file
// lists the members first, whatever order they were made in.
std::vector<std::string> kept_entities(const Document& doc) {
  // Members go to their own list and are appended after the drawn entities, so both documents are
  // compared in the same order.
  std::vector<std::string> out, members;
  for (const EntityRecord* e : without_dimension_pictures(doc))
    (doc.is_block_member(id_of(*e)) ? members : out).push_back(kept(doc, *e));
  out.insert(out.end(), members.begin(), members.end());
  return out;
}

// Sorted because the file need not list layers in the order they were added. Layouts are left
// unsorted, so their order must survive the round trip.
std::vector<std::string> kept_layers(const Document& doc) {
  std::vector<std::string> out;
  for (const Layer& l : doc.layers().records()) {
    std::ostringstream s;
    s << as_read_back(l.name) << " color=" << int(l.color.kind) << ":" << int(l.color.r) << "," << int(l.color.g) << ","
      << int(l.color.b) << " on=" << l.on << " frozen=" << l.frozen << " locked=" << l.locked << " plot=" << l.plot
      << " lt=" << l.linetype << " lw=" << l.lineweight;
    out.push_back(s.str());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> kept_layouts(const Document& doc) {
  std::vector<std::string> out;
  for (const Layout& l : doc.layouts().layouts()) {
    const PageSetup& s = l.page_setup;
    std::ostringstream text;
    text << as_read_back(l.name) << " model=" << l.is_model << " paper=" << s.paper.name()
         << " landscape=" << (s.orientation == Orientation::Landscape) << " scale=" << s.plot_scale
         << " margins=" << s.margins.left << "," << s.margins.bottom << "," << s.margins.right << ","
         << s.margins.top;
    out.push_back(text.str());
  }
  return out;
}

// Relative tolerance with a floor of 1. For a = 1000 it is 1e-6, so 1000 and 1000.0000005 count as
// equal. For a = 0.001 it is an absolute 1e-9.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

// A failed ASSERT_EQ returns from this helper only, so the test goes on with its other checks.
// When neither document has extents there is nothing more to compare.
void expect_same_extents(const Document& a, const Document& b, const std::string& what) {
  const auto ea = drawing_extents(a), eb = drawing_extents(b);
  ASSERT_EQ(ea.has_value(), eb.has_value()) << what;
  if (!ea) return;
  EXPECT_TRUE(near(ea->min.x, eb->min.x) && near(ea->min.y, eb->min.y) && near(ea->max.x, eb->max.x) &&
              near(ea->max.y, eb->max.y))
      << what << ": extents (" << ea->min.x << "," << ea->min.y << ")-(" << ea->max.x << "," << ea->max.y
      << ") became (" << eb->min.x << "," << eb->min.y << ")-(" << eb->max.x << "," << eb->max.y << ")";
}

// Texts whose bytes are not UTF-8 come back as other characters, so their
// estimated widths, and the extents, may change.
bool texts_are_utf8(const Document& doc) {
  // Checks each TEXT by its lead bytes. For example 0xE4 gives (0xE4 >> 4) == 14, a 3-byte
  // sequence. 0xFF matches no pattern and fails. "\xE4\xB8" at the end fails because i + 3 runs
  // past the end.
  for (const EntityRecord* e : doc.ordered_entities()) {
    const auto* t = entity_if<TextEntity>(*e);
    if (!t) continue;
    const std::string& s = t->text;
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      if (n == 0 || i + n > s.size()) return false;
      for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
  }
  return true;
}

// Only the first differing entity is reported, because one missing or extra entity would shift
// every later index and flag them all. Extents are compared only when every text is UTF-8.
void expect_kept(const Document& original, const Document& loaded, const std::string& what) {
  EXPECT_EQ(without_dimension_pictures(loaded).size(), without_dimension_pictures(original).size()) << what;
  const auto before = kept_entities(original), after = kept_entities(loaded);
  for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    if (before[i] == after[i]) continue;
    ADD_FAILURE() << what << ": entity " << i << " was " << before[i] << ", came back " << after[i];
    break;
  }
  EXPECT_EQ(kept_layers(loaded), kept_layers(original)) << what;
  EXPECT_EQ(kept_layouts(loaded), kept_layouts(original)) << what;
  if (texts_are_utf8(original)) expect_same_extents(original, loaded, what);
}

// Takes the entity by value and returns the changed copy. Colour and lineweight default to
// by-layer.
template <class E>
E on(E entity, const LayerId& layer, Color color = Color::by_layer(), Lineweight lw = Lineweight::by_layer()) {
  entity.props.layer = layer;
  entity.props.color = color;
  entity.props.lineweight = lw;
  return entity;
}

// A drawing with a little of everything the round trip must keep.
Document sample_drawing() {
  Document doc;
  // Two layers with different colours (an index colour and a true colour), linetypes, lineweights
  // and flags. One name holds non-ASCII UTF-8 bytes.
  Layer walls{Uuid::random_v4(), "Walls \xE5\xA2\x99", Color::aci(1), "Dashed", 35, true, false, true, false};
  Layer hidden{Uuid::random_v4(), "Hidden", Color::rgb(10, 20, 30), "Continuous", -3, false, true};
  doc.change_layers().add(walls);
  doc.change_layers().add(hidden);
  // std::get throws bad_variant_access if create returns its error alternative.
  const LayoutId sheet = std::get<LayoutId>(doc.change_layouts().create("Sheet \xF0\x9F\x93\x90"));
  doc.change_layouts().set_page_setup(sheet, "A3", "landscape", 2, Margins{10, 5, 6.35, 6.35});
  // Overrides the "A3" set just above with a custom size, so the layout comparison also covers
  // custom paper.
  doc.change_layouts().find(sheet)->page_setup.paper = PaperSize{PaperSize::Kind::Custom, 500, 300};

  doc.add_entity(on(make::line({0, 0, 0}, {100, 50, 0}), walls.id, Color::aci(3), Lineweight::value(0.5)));
  doc.add_entity(on(make::circle({10, 10, 0}, 5), hidden.id, Color::rgb(200, 100, 0)));
  // An empty LayerId is written as layer "0", as the POINT records in dxf_writer_test.cpp show.
  doc.add_entity(on(make::arc({0, 0, 0}, 3, 0.25, 2.5), LayerId{}, Color::by_block()));
  Polyline pl = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
  // One bulge per vertex. Only the middle segment is curved, so a bulge must keep its vertex
  // through the save.
  pl.bulges = {0, 0.5, 0};
  doc.add_entity(on(pl, walls.id));
  // Holds both a "\P" escape and a raw newline. The test below expects both back byte for byte.
  doc.add_entity(on(make::text({1, 2, 0}, "Line one\\Pline two \xE4\xB8\xAD\nraw break", 2.5), walls.id));
  doc.add_entity(on(make::ellipse({5, 5, 0}, {4, 1, 0}, 0.5), LayerId{}, Color::aci(5), Lineweight::value(0)));
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  dim.definition_point = {10, 5, 0};
  dim.text_position = {5, 5, 0};
  doc.add_entity(on(dim, walls.id));
  // The last Line added; the test finds it again after the load by taking the last Line in the
  // list.
  Line on_paper = on(make::line({0, 0, 0}, {200, 100, 0}), LayerId{});
  on_paper.props.space = Space::paper(sheet);
  doc.add_entity(on_paper);

  // Made as an ordinary entity, then moved into "Bolt" by define_block. The reference after it
  // carries one attribute.
  const EntityId member = doc.add_entity(on(make::circle({0, 0, 0}, 1), hidden.id, Color::aci(2)));
  define_block(doc, "Bolt", {member});
  doc.add_entity(on(make::block_reference("Bolt", {50, 50, 0}, {{"NO", "7", 0, {50, 52, 0}, 2.5}}), walls.id));
  return doc;
}

}  // namespace

TEST(DxfRoundTrip, ADrawingKeepsWhatASaveMustKeep) {
  const Document original = sample_drawing();
  const std::string dxf = written(original);
  const Document loaded = read_back(dxf);
  expect_kept(original, loaded, "sample drawing");
  // The paper-space line stays on its sheet, whose name had to be escaped.
  const EntityRecord* last_drawn = nullptr;
  // Relies on the paper-space line being the last Line in the loaded list. The block member is a
  // circle, so it cannot come between.
  for (const EntityRecord* e : without_dimension_pictures(loaded))
    if (entity_is<Line>(*e)) last_drawn = e;
  ASSERT_NE(last_drawn, nullptr);
  const auto& space = props(*last_drawn).space;
  ASSERT_FALSE(space.is_model());
  // Compared to the raw name, not through as_read_back, because that name is valid UTF-8.
  EXPECT_EQ(loaded.layouts().find(*space.paper_layout())->name, "Sheet \xF0\x9F\x93\x90");
  // Texts with every kind of character come back as they were.
  for (const EntityRecord* e : without_dimension_pictures(loaded)) {
    // The expected string repeats the one given to make::text in sample_drawing.
    if (const auto* t = entity_if<TextEntity>(*e)) EXPECT_EQ(t->text, "Line one\\Pline two \xE4\xB8\xAD\nraw break");
  }
}

TEST(DxfRoundTrip, WritingWhatWasReadGivesTheSameText) {
  const std::string first = written(sample_drawing());
  // The second save must give the same bytes. Anything the writer derives for the original must
  // come out the same for its loaded copy.
  const std::string second = written(read_back(first));
  EXPECT_EQ(second, first);
}

TEST(DxfRoundTrip, BlockReferenceClipsComeBack) {
  struct Case {
    // Every x is distinct, which makes it a key that survives the new ids a load assigns.
    double x;  // where the reference is inserted, which tells it apart after the load
    // shown is written as the reference's own clip_boundary. kept goes to the document's separate
    // clip map.
    std::vector<Point3D> shown;
    ReferenceClip kept;
  };
  const std::vector<Point3D> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const std::vector<Point3D> triangle = {{10, 0, 0}, {14, 0, 0}, {12, 3, 0}};
  const Case cases[] = {
      {0, {}, {}},                   // not clipped
      {10, square, {}},              // clipped
      {20, triangle, {{}, true}},    // clipped, inverted
      {30, {}, {square, false}},     // switched off: the boundary kept aside
      {40, {}, {triangle, true}},    // switched off and inverted
  };
  Document doc;
  define_block(doc, "B", {doc.add_entity(make::line({0, 0, 0}, {5, 5, 0}))});
  for (const Case& c : cases) {
    BlockEntity reference = make::block_reference("B", {c.x, 0, 0}, {});
    reference.clip_boundary = c.shown;
    const EntityId id = doc.add_entity(reference);
    // Only a clip that differs from the default is stored. An absent entry after the load
    // therefore stands for ReferenceClip{}, as the check at 272 assumes.
    if (c.kept != ReferenceClip{}) doc.change_reference_clips()[id] = c.kept;
  }
  // A clipped reference inside a definition is written among the block's members.
  BlockEntity nested = make::block_reference("B", {50, 0, 0}, {});
  nested.clip_boundary = triangle;
  const EntityId nested_id = doc.add_entity(nested);
  doc.change_reference_clips()[nested_id].inverted = true;
  define_block(doc, "Outer", {nested_id});

  const std::string dxf = written(doc);
  auto read = read_dxf(dxf);
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read));
  const Document& loaded = std::get<DxfReadOutcome>(read).document;
  const DxfFileExtras& extras = std::get<DxfReadOutcome>(read).extras;
  std::map<double, const BlockEntity*> by_x;
  for (const EntityRecord* e : loaded.ordered_entities())
    if (const auto* reference = entity_if<BlockEntity>(*e)) by_x[reference->insert_point.x] = reference;
  // The five cases plus the nested reference at x = 50.
  ASSERT_EQ(by_x.size(), std::size(cases) + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const BlockEntity& reference = *by_x.at(c.x);
    EXPECT_EQ(reference.clip_boundary, c.shown);
    const auto found = loaded.blocks().clips.find(reference.props.id);
    EXPECT_EQ(found == loaded.blocks().clips.end() ? ReferenceClip{} : found->second, c.kept);
  }
  const BlockEntity& member = *by_x.at(50);
  EXPECT_TRUE(loaded.is_block_member(member.props.id));
  EXPECT_EQ(member.clip_boundary, triangle);
  EXPECT_TRUE(loaded.blocks().clips.at(member.props.id).inverted);

  // The clip records must not come back among the file's extra dictionaries. Otherwise a second
  // save would write them twice.
  const auto holds_a_clip = [](const DxfDictionary& d) {
    return std::any_of(d.entries.begin(), d.entries.end(), [](const auto& entry) { return entry.first == "QUILLMAR_XCLIP"; });
  };
  EXPECT_TRUE(std::none_of(extras.dictionaries.begin(), extras.dictionaries.end(), holds_a_clip))
      << "the clip records went into the references, not among the file's dictionaries written back";
  EXPECT_EQ(written(loaded), dxf) << "a second save writes the same text";
}

TEST(DxfRoundTrip, AWriteBlockTextLoadsWithTheSameEntities) {
  Document doc = sample_drawing();
  std::vector<EntityId> ids;
  // Block members are left out of the ids because they are written inside the block that the
  // reference uses.
  for (const EntityRecord* e : doc.ordered_entities())
    if (!doc.is_block_member(id_of(*e))) ids.push_back(id_of(*e));
  const WriteBlockResult answer = wblock_to_dxf_string(doc, ids);
  ASSERT_TRUE(answer.ok) << answer.message;
  const Document loaded = read_back(answer.dxf);
  EXPECT_EQ(without_dimension_pictures(loaded).size(), without_dimension_pictures(doc).size());
  std::vector<std::string> kinds_before, kinds_after;
  for (const EntityRecord* e : without_dimension_pictures(doc)) kinds_before.push_back(kept(doc, *e));
  for (const EntityRecord* e : without_dimension_pictures(loaded)) kinds_after.push_back(kept(loaded, *e));
  // Sorted, because a write-block text need not keep the draw order. Only the multiset of kept
  // entities is compared.
  std::sort(kinds_before.begin(), kinds_before.end());
  std::sort(kinds_after.begin(), kinds_after.end());
  EXPECT_EQ(kinds_after, kinds_before);
}

TEST(DxfRoundTrip, EveryCollectedFileThatLoadsSurvivesASave) {
  const fs::path folder = fs::path(VANTREL_DXF_FIXTURES);
  // Skips rather than fails when VANTREL_DXF_FIXTURES names no folder.
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no fixtures at " << folder;
  std::size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".DXF") continue;
    auto read = read_dxf(file_text(entry.path()));
    // Files the reader rejects are skipped without a failure. Only those that load must survive a
    // save.
    if (!std::holds_alternative<DxfReadOutcome>(read)) continue;
    const DxfReadOutcome& outcome = std::get<DxfReadOutcome>(read);
    const std::string what = fs::relative(entry.path(), folder).string();
    // The extras read with the file go to the writer, so the file-level data it read is written
    // back.
    WriteResult result = write_dxf_document(outcome.document, &outcome.extras);
    if (auto* error = std::get_if<WriteError>(&result)) {
      ADD_FAILURE() << what << ": " << error->text();
      continue;
    }
    const std::string& dxf = std::get<std::string>(result);
    EXPECT_TRUE(is_utf8_lines(dxf)) << what << ": the text is not UTF-8 lines free of control characters";
    expect_kept(outcome.document, read_back(dxf), what);
    ++checked;
  }
  // Fails if the folder exists but fewer than 101 files were checked.
  EXPECT_GT(checked, 100u);
}
