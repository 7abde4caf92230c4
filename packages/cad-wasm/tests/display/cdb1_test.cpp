/*
 * Checks the CDB1 display-list stream from the normal and fast writers. The stream is a 16-byte
 * header of four little-endian 32-bit words (magic, entry count, byte length of the number block,
 * byte length of the JSON text), then the doubles, then the JSON records. The helpers build
 * expected streams by hand, and decode_cdb1 from the fixture reads streams back into entries,
 * records, numbers and the count. Most tests run both writers through kWriters and compare what
 * they decode to with each other or with the JSON list.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "cad/engine/display/cdb1_stream.h"
#include "cad/engine/display/display_lists.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

using Writer = std::vector<std::uint8_t> (*)(const Drawing&);
// Each test loops over this table so both writers face the same drawing; the name goes into
// failure messages.
const std::pair<const char*, Writer> kWriters[] = {{"normal", &display_list_binary},
                                                   {"fast", &display_list_binary_fast}};

// Lays out the four header words least significant byte first: header(1, 32, 120) gives the
// magic's four bytes, then 1,0,0,0, then 32,0,0,0, then 120,0,0,0.
std::vector<std::uint8_t> header(std::uint32_t n, std::uint32_t f, std::uint32_t j) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t v : {kCdb1Magic, n, f, j})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

// Copies each double's bit pattern through memcpy and writes its eight bytes low byte first,
// matching the writers' number block; doubles({0, 3}) gives 16 bytes.
std::vector<std::uint8_t> doubles(std::initializer_list<double> values) {
  std::vector<std::uint8_t> out(values.size() * 8);
  std::size_t at = 0;
  for (double v : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) out[at++] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  return out;
}

// The first vector is taken by value, so the header temporary is extended in place and then
// returned with the numbers and the JSON text after it.
std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b, const std::string& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

}  // namespace

TEST(Cdb1, EmptyDrawingGivesTheEighteenByteList) {
  DisplayDrawing d;
  EXPECT_EQ(display_list_json(d.drawing), "[]");
  // The magic's four bytes, zero entries, zero number bytes and a JSON length of 2, then the two
  // characters of an empty JSON array: 16 + 2 = 18 bytes.
  const std::vector<std::uint8_t> expected = {0x43, 0x44, 0x42, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, '[', ']'};
  for (const auto& [name, write] : kWriters) EXPECT_EQ(write(d.drawing), expected) << name << " writer";
}

TEST(Cdb1, LineStreamsAreByteExact) {
  DisplayDrawing d;
  d.add(make::line({0, 0, 0}, {3, 4, 0}), 1);
  const std::string normal_json =
      R"([{"m":{"type":"Line","layer":"0","color":"#ffffff","handle":1,"linetype":"continuous",)"
      R"("lineweight":null,"visible":true,"id":"00000000-0000-4000-8000-000000000001"},"g":{},)"
      R"("k":1,"o":0,"n":4,"u":false}])";
  // The line gives four numbers, start x and y then end x and y, so the number block is 4 × 8 = 32
  // bytes; its record points into them with offset o = 0 and count n = 4.
  EXPECT_EQ(display_list_binary(d.drawing),
            concat(header(1, 32, static_cast<std::uint32_t>(normal_json.size())), doubles({0, 0, 3, 4}), normal_json));

  // The fast writer leaves out what the reader supplies.
  const std::string fast_json =
      R"([{"m":{"id":"00000000-0000-4000-8000-000000000001","layer":"0","color":"#ffffff","handle":1},"k":1}])";
  // The fast record keeps only id, layer, color and handle in m, plus the kind; g, o, n and the
  // other metadata fields are absent.
  EXPECT_EQ(display_list_binary_fast(d.drawing),
            concat(header(1, 32, static_cast<std::uint32_t>(fast_json.size())), doubles({0, 0, 3, 4}), fast_json));
}

TEST(Cdb1, FastTextEntryCarriesItsTextKeysAndPlainLineweight) {
  DisplayDrawing d;
  d.add_layer("Notes", Color::aci(7), 25);
  TextEntity text = make::text({1, 2, 0}, "say \"hi\"\t\x01", 2.5);
  text.reference_width = -1;  // the fast writer pushes the width as stored
  d.add(text, 1, "Notes");
  const auto bytes = display_list_binary_fast(d.drawing);
  // The eight numbers begin with x = 1, y = 2 and the height 2.5, and end with the width -1 as
  // stored.
  const DecodedList list = decode_cdb1(bytes);
  EXPECT_EQ(list.numbers, (std::vector<double>{1, 2, 2.5, 0, 1, 0, 0, -1}));
  EXPECT_NE(text_of(bytes, 16 + 64).find(
                R"("lineweight":0.25},"g":{"text":"say \"hi\"\t\u0001","styleName":"Standard",)"
                R"("mirrorX":false,"fontFile":"txt.shx"},"k":10})"),
            std::string::npos)
      << text_of(bytes, 16 + 64);
  // The normal writer gives 0 for a width the record leaves out.
  EXPECT_EQ(decode_cdb1(display_list_binary(d.drawing)).numbers.back(), 0.0);
}

TEST(Cdb1, KindNumbersAndCounts) {
  DisplayDrawing d;
  d.add(make::polyline({{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}, true), 1);
  d.add(make::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 3), 2);
  d.add(make::hatch("SOLID", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}), 3);
  for (const auto& [name, write] : kWriters) {
    const DecodedList list = decode_cdb1(write(d.drawing));
    ASSERT_EQ(list.entries.size(), 3u) << name;
    const Json& polyline = list.entries[0];
    EXPECT_EQ(polyline["k"], 4);
    // The polyline's 11 numbers are two leading values and then its three points as x, y, z.
    EXPECT_EQ(std::vector<double>(list.numbers.begin(), list.numbers.begin() + 11),
              (std::vector<double>{1, 3, 1, 2, 0, 3, 4, 0, 5, 6, 0}))
        << name;
    const Json& spline = list.entries[1];
    EXPECT_EQ(spline["k"], 6);
    // The normal writer says where each entry's numbers lie; the fast one
    // leaves that to the reader, which counts them.
    const bool placed = std::string_view(name) == "normal";
    EXPECT_EQ(polyline.contains("n"), placed) << name;
    EXPECT_EQ(spline.contains("o"), placed) << name;
    if (placed) {
      EXPECT_EQ(polyline["n"], 11);
      EXPECT_EQ(spline["o"], 11);
      EXPECT_EQ(spline["n"], 11);
    }
    // The spline's numbers follow the polyline's directly, from index 11 to 22.
    EXPECT_EQ(std::vector<double>(list.numbers.begin() + 11, list.numbers.begin() + 22),
              (std::vector<double>{3, 4, 0, 0, 1, 1, 2, 0, 3, 1, 0}))
        << name;
    const Json& hatch = list.entries[2];
    // The hatch puts nothing in the number block: in both writers its count is 0 and its offset is
    // 22, the end of the spline's numbers, and its boundaries and pattern travel as JSON in g.
    EXPECT_EQ(hatch["k"], 0);
    EXPECT_EQ(hatch["n"], 0);
    EXPECT_EQ(hatch["o"], 22);
    EXPECT_EQ(json_text(hatch["g"]),
              R"({"areaLoops":[0],"boundaries":[[{"x":0.0,"y":0.0},{"x":1.0,"y":0.0},{"x":0.0,"y":1.0}]],)"
              R"("hatchStyle":0,"linetype_scale":1.0,"pattern":"SOLID","patternAngleDeg":0.0,"patternScale":1.0,)"
              R"("patternSegments":[],"solidFill":true})")
        << name;
  }
}

TEST(Cdb1, BlockContentCarriesInsertIdInBothWriters) {
  DisplayDrawing d;
  // The two lines are only members of B, so the list holds just their copies through the reference
  // at id 3, and the reference itself adds no entry: two entries in all.
  d.define("B", {d.add(make::line({0, 0, 0}, {1, 0, 0}), 1), d.add(make::line({0, 1, 0}, {1, 1, 0}), 2)});
  BlockEntity ref = make::block_reference("B", {0, 0, 0}, {});
  ref.clip_boundary = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  d.add(ref, 3);
  for (const auto& [name, write] : kWriters) {
    const DecodedList list = decode_cdb1(write(d.drawing));
    ASSERT_EQ(list.entries.size(), 2u) << name;
    for (const Json& entry : list.entries) {
      EXPECT_EQ(entry["k"], 1);
      // Each copied line names the reference that placed it, and the reference's clip polygon
      // appears in the line's g, never in its m.
      EXPECT_EQ(entry["m"]["insert_id"], fixed_id(3).to_string()) << name;
      EXPECT_EQ(entry["g"]["clip_boundary"]["type"], "polygonal") << name;
      EXPECT_FALSE(entry["m"].contains("clip_boundary"));
    }
  }
}

TEST(Cdb1, BinaryRoadDropsLinetypeScaleAndGeometry) {
  DisplayDrawing d;
  Line line = make::line({0, 0, 0}, {1, 0, 0});
  line.props.linetype_scale = 2;
  d.add(line, 1);
  // The JSON list keeps linetype_scale at the top of the record, while neither binary stream
  // yields it or a geometry field once decoded.
  EXPECT_EQ(Json::parse(display_list_json(d.drawing))[0]["linetype_scale"], 2.0);
  for (const auto& [name, write] : kWriters) {
    const Json record = decode_cdb1(write(d.drawing)).records.at(0);
    EXPECT_FALSE(record.contains("linetype_scale")) << name;
    EXPECT_FALSE(record.contains("geometry")) << name;
  }
}

// Every kind through both writers and back: the decoded records are the JSON
// list's records less what the binary road drops.
TEST(Cdb1, RoundTripMatchesTheJsonList) {
  DisplayDrawing d;
  d.add_layer("Red", Color::aci(1), 35);
  d.add(make::line({0, 0, 0}, {1, 2, 0}), 1, "Red");
  d.add(make::circle({1, 1, 0}, 2), 2);
  d.add(make::arc({1, 1, 0}, 2, 0.5, 1.5), 3);
  Polyline polyline = make::polyline({{0, 0, 0}, {1, 0, 0}}, false);
  polyline.bulges = {0.5, 0};
  d.add(polyline, 4);
  d.add(make::point({7, 8, 0}), 5);
  TextEntity text = make::text({1, 2, 0}, "Ünïcode ✓", 2.5);
  text.reference_width = 30;
  d.add(text, 6);
  d.add(make::ellipse({0, 0, 0}, {2, 0, 0}, 0.5), 7);
  Spline spline = make::spline({{0, 0, 0}, {1, 1, 0}}, 1);
  spline.fit_points = {{0, 0, 0}};
  d.add(spline, 8);
  d.add(XLine{EntityProperties::fresh(), {1, 1, 0}, {1, 0, 0}}, 9);
  d.add(Ray{EntityProperties::fresh(), {1, 1, 0}, {0, 1, 0}}, 10);
  d.add(make::solid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}), 11);
  d.add(make::dimension(dimension::Radial{{0, 0, 0}, 3}), 12);
  d.add(TableEntity{}, 13);
  d.define("B", {d.add(make::circle({0, 0, 0}, 1), 14)});
  d.add(make::block_reference("B", {5, 5, 0}, {AttributeRef{"T", "v", 0, {5, 5, 0}, 1}}), 15);

  const Json list = Json::parse(display_list_json(d.drawing));
  // Thirteen top-level entities plus the circle and the attribute that the reference at 15 brings
  // make 15; member 14 is not listed on its own.
  ASSERT_EQ(list.size(), 15u);
  std::vector<Json> expected;
  // as_cdb1_reads removes from each JSON record what the binary road drops, so decoded records can
  // be compared field for field.
  for (const Json& record : list) expected.push_back(as_cdb1_reads(record));
  for (const auto& [name, write] : kWriters) {
    const DecodedList decoded = decode_cdb1(write(d.drawing));
    EXPECT_EQ(decoded.magic, kCdb1Magic);
    ASSERT_EQ(decoded.records.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(decoded.records[i], expected[i]) << name << " record " << i << ": " << json_text(decoded.records[i])
                                                 << "\n  vs " << json_text(expected[i]);
  }
}

TEST(Cdb1, JsonStringsEscapeControlsAndRepairBadUtf8) {
  std::string out;
  // The input holds a quote, backslash, tab, newline, return, 0x08, 0x1f, valid two- and
  // three-byte UTF-8 sequences, a lone 0xFF, and 0xC3 cut short by z.
  append_json_string(out, std::string("a\"\\\t\n\r\x08\x1f\xC3\xA9\xE2\x9C\x93") + "\xFF" + "\xC3" + "z");
  EXPECT_EQ(out, "\"a\\\"\\\\\\t\\n\\r\\u0008\\u001f\xC3\xA9\xE2\x9C\x93\xEF\xBF\xBD\xEF\xBF\xBDz\"");
}

// The count the page prints when a drawing is opened, before any list is
// written: hidden entities, block members, expansions (nested, attributes
// shown and hidden, a missing definition) counted as every list holds them.
TEST(Cdb1, RecordCountAgreesWithEveryList) {
  // Left out of the six: the circle on Off, the point on Frozen, the invisible point, Inner's
  // point on Off, the hidden attribute, and anything from the reference to the undefined Nowhere;
  // references and block members give no record of their own.
  DisplayDrawing d;
  d.add_layer("Off");
  d.layer("Off").on = false;
  d.add_layer("Frozen");
  d.layer("Frozen").frozen = true;
  d.add(make::line({0, 0, 0}, {1, 0, 0}), 1);
  d.add(make::circle({0, 0, 0}, 1), 2, "Off");
  d.add(make::point({0, 0, 0}), 3, "Frozen");
  PointEntity invisible = make::point({0, 0, 0});
  invisible.props.visible = false;
  d.add(invisible, 4);
  d.define("Inner", {d.add(make::point({0, 0, 0}), 5), d.add(make::point({1, 0, 0}), 6, "Off")});
  d.define("Outer", {d.add(make::line({0, 0, 0}, {0, 1, 0}), 7),
                     d.add(make::block_reference("Inner", {1, 0, 0}, {AttributeRef{"T", "v", 0, {1, 0, 0}, 1}}), 8)});
  d.add(make::block_reference("Outer", {5, 5, 0},
                              {AttributeRef{"A", "shown", 0, {5, 5, 0}, 1}, AttributeRef{"H", "hidden", 1, {}, 1}}),
        9);
  d.add(make::block_reference("Nowhere", {0, 0, 0}, {}), 10);
  d.add(make::text({2, 2, 0}, "t", 1), 11);

  // The line, the outer line, the inner point, the inner attribute, the
  // outer attribute shown, the text.
  EXPECT_EQ(display_record_count(d.drawing), 6u);
  // The JSON list's length and both binary headers' counts must equal the count taken without
  // writing any list.
  EXPECT_EQ(Json::parse(display_list_json(d.drawing)).size(), 6u);
  for (const auto& [name, write] : kWriters) EXPECT_EQ(decode_cdb1(write(d.drawing)).count, 6u) << name;

  DisplayDrawing empty;
  EXPECT_EQ(display_record_count(empty.drawing), 0u);
}
