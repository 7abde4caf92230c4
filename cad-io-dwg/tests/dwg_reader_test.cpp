/*
 * Exercises read_dwg and load_dwg on files made by DwgFileBuilder. It covers refusals of short,
 * unknown-version or inconsistent files, one entity per object kind with its defaults, and the
 * skipping of objects that are unknown, cut short or hold non-finite numbers. It also covers the
 * rules for handles and layers, and loading into a Drawing by replacing or merging. read_ok and
 * refusal split the reader's variant result. The AC1015 layout used throughout puts six nine-byte
 * section records at byte 13, so a build with no objects or entries is 67 bytes long.
 */
#include "cad/io_dwg/dwg_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "dwg_file_builder.h"
#include "cad/core/non_finite.h"

using namespace cad;
using namespace cad::dwg;
using cad::dwg::testing::DwgFileBuilder;

namespace {

using cad::kNaN;

// Records a failure when read_dwg refuses; std::get then throws bad_variant_access, which ends the
// test rather than using an outcome that isn't there.
DwgReadOutcome read_ok(const std::vector<std::uint8_t>& file) {
  auto read = read_dwg(file);
  if (auto* error = std::get_if<DwgError>(&read)) ADD_FAILURE() << "refused: " << error->text();
  return std::get<DwgReadOutcome>(std::move(read));
}

// Answers the refusal's text, or "(read)" when the file was accepted, so an unexpected success
// shows up as a mismatched message.
std::string refusal(const std::vector<std::uint8_t>& file) {
  auto read = read_dwg(file);
  const auto* error = std::get_if<DwgError>(&read);
  return error ? error->text() : "(read)";
}

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// A file holding the single object that `write` puts in, mapped under handle 5.
template <class Write>
std::vector<std::uint8_t> one_object(Write write) {
  // The default builder writes AC1015, whose records begin at byte 13.
  DwgFileBuilder b;
  b.entry(5, write(b));
  return b.build();
}

// Expects exactly one entity; at(0) throws when there is none, so an empty drawing is never
// dereferenced.
const EntityRecord& only_entity(const Document& doc) {
  const auto entities = doc.ordered_entities();
  EXPECT_EQ(entities.size(), 1u);
  return *entities.at(0);
}

}  // namespace

TEST(DwgReader, RefusesWhatIsNotAFileOfAnAcceptedVersion) {
  struct Case {
    std::vector<std::uint8_t> file;
    const char* error;
  };
  // Padded to 200 bytes so that the file is long enough and the refusal names the version.
  std::vector<std::uint8_t> long_unknown = bytes_of("AC1009");
  long_unknown.resize(200, 0);
  // Five version characters and then a lone 0xC3 lead byte followed by zero: the six bytes are not
  // valid UTF-8, which is refused as a bad format and not as an unknown version.
  std::vector<std::uint8_t> bad_utf8 = {'A', 'C', '1', '0', '1', 0xC3};
  bad_utf8.resize(64, 0);
  // One byte short of the 32 the reader needs; thirty_two below is accepted.
  std::vector<std::uint8_t> thirty_one = bytes_of("AC1015");
  thirty_one.resize(31, 0);
  // Both long texts fail only on the version, matched exactly, so the lowercase spelling is
  // unknown too.
  for (const Case& c : {Case{bytes_of("AC101"), "Invalid file format"},
                        Case{bytes_of("AC1015"), "Invalid file format"},
                        Case{thirty_one, "Invalid file format"},
                        Case{bad_utf8, "Invalid file format"},
                        Case{long_unknown, "Unsupported DWG version: AC1009"},
                        Case{bytes_of("AC1013 and more text than 32 bytes ..."), "Unsupported DWG version: AC1013"},
                        Case{bytes_of("ac1015 and more text than 32 bytes ..."), "Unsupported DWG version: ac1015"}})
    EXPECT_EQ(refusal(c.file), c.error) << std::string(c.file.begin(), c.file.end()).substr(0, 6);
  // With AC1015's records at byte 13, 32 bytes leave 19, room for two whole nine-byte records,
  // both zero. No record has a size, so there is no map and the drawing read is empty.
  std::vector<std::uint8_t> thirty_two = bytes_of("AC1015");
  thirty_two.resize(32, 0);
  EXPECT_EQ(read_ok(thirty_two).counts.entities_ok, 0u) << "32 zero bytes are an empty drawing";
}

TEST(DwgReader, ErrorTextsOfEveryKind) {
  EXPECT_EQ((DwgError{DwgError::Kind::Io, "closed"}.text()), "IO error: closed");
  EXPECT_EQ((DwgError{DwgError::Kind::Parse, "x"}.text()), "Parse error: x");
  EXPECT_EQ((DwgError{DwgError::Kind::Compression, "y"}.text()), "Compression error: y");
  EXPECT_EQ((DwgError{DwgError::Kind::UnsupportedVersion, "AC1009"}.text()), "Unsupported DWG version: AC1009");
  // The InvalidFormat text leaves out the detail it was given.
  EXPECT_EQ((DwgError{DwgError::Kind::InvalidFormat, "ignored"}.text()), "Invalid file format");
}

TEST(DwgReader, LogsTheVersionOnlyWhenItIsAccepted) {
  std::vector<std::string> lines;
  const InfoLog log = [&](const std::string& line) { lines.push_back(line); };
  auto short_file = bytes_of("AC1015");
  read_dwg(short_file, log);
  auto unknown = bytes_of("AC1009");
  unknown.resize(64, 0);
  read_dwg(unknown, log);
  // The line shows the table entry's name and then its text in parentheses; for AC1015 the two are
  // the same.
  EXPECT_EQ(lines, std::vector<std::string>{"DWG version detected: AC1015 (AC1015)"})
      << "the version is logged before the length test; nothing for AC1009";
}

// Each entry of the version table is read with its own record start: 11 for AC1027 and 13 for the
// others, as the builder writes.
TEST(DwgReader, EveryAcceptedVersionFindsItsRecords) {
  for (const char* version : {"AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
    DwgFileBuilder b(version);
    b.entry(1, b.point(1, 2));
    const auto outcome = read_ok(b.build());
    EXPECT_EQ(outcome.version.name, version);
    EXPECT_EQ(outcome.counts.entities_ok, 1u) << version;
  }
  // The layout of any other version, read as AC1027, finds records two
  // bytes early, whose offsets run past the end.
  DwgFileBuilder b("AC1015");
  b.entry(1, b.point(1, 2));
  auto file = b.build();
  // copy_n takes six characters, leaving out the literal's terminating NUL, so only the version
  // text changes.
  std::copy_n("AC1027", 6, file.begin());
  EXPECT_EQ(refusal(file), "Invalid file format");
}

TEST(DwgReader, ARecordPastTheEndFailsEvenWhenAnotherHoldsTheMap) {
  DwgFileBuilder b;
  b.entry(1, b.point(1, 2));
  auto file = b.build();
  const auto length = static_cast<std::uint32_t>(file.size());
  // Record 0 starts at byte 13, with its offset at 14 and its size at 18 after the leading byte.
  // It is moved to nine bytes before the end, while record 5, the last with a size, still points
  // at the map.
  DwgFileBuilder::put_u32(file, 13 + 1, length - 9);
  DwgFileBuilder::put_u32(file, 13 + 5, 10);  // one byte past the end
  EXPECT_EQ(refusal(file), "Invalid file format");
  DwgFileBuilder::put_u32(file, 13 + 5, 9);  // up to the end exactly
  EXPECT_EQ(read_ok(file).counts.entities_ok, 1u);
}

TEST(DwgReader, EachKindBecomesItsEntity) {
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.line(1, 2, 3, 4); }));
    const auto& line = entity_as<Line>(only_entity(o.document));
    // The file holds only x and y, so every point comes back with z = 0.
    EXPECT_EQ(line.start, (Point3D{1, 2, 0}));
    EXPECT_EQ(line.end, (Point3D{3, 4, 0}));
    EXPECT_EQ(o.document.handle_of(line.props.id), 5u) << "the map's handle";
    // Colour, linetype and lineweight aren't stored in the file and come out by layer.
    EXPECT_EQ(line.props.color, Color::by_layer());
    EXPECT_EQ(line.props.linetype, Linetype::ByLayer);
    EXPECT_TRUE(line.props.lineweight.is_by_layer());
    EXPECT_EQ(o.document.layers().find_by_id(line.props.layer), nullptr) << "a layer id that names no layer";
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.circle(1, 2, 3); }));
    const auto& c = entity_as<Circle>(only_entity(o.document));
    EXPECT_EQ(c.center, (Point3D{1, 2, 0}));
    EXPECT_EQ(c.radius, 3);
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.arc(1, 2, 3, 7, -1); }));
    const auto& a = entity_as<Arc>(only_entity(o.document));
    EXPECT_EQ(a.start_angle, 7) << "angles as stored";
    EXPECT_EQ(a.end_angle, -1);
  }
  {
    // A two-byte UTF-8 character in the content checks that valid text passes through unchanged.
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.text(2.5, 0.5, "Héllo", 3, 4); }));
    const auto& t = entity_as<TextEntity>(only_entity(o.document));
    EXPECT_EQ(t.text, "Héllo");
    EXPECT_EQ(t.height, 2.5);
    EXPECT_EQ(t.rotation, 0.5);
    EXPECT_EQ(t.position, (Point3D{3, 4, 0}));
    // Style, width factor and alignments aren't in the file and take their defaults.
    EXPECT_EQ(t.style_name(), "Standard");
    EXPECT_EQ(t.width_factor(), 1);
    EXPECT_EQ(t.alignment_h, 0);
    EXPECT_EQ(t.alignment_v, 0);
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.point(-1, 8); }));
    EXPECT_EQ(entity_as<PointEntity>(only_entity(o.document)).location, (Point3D{-1, 8, 0}));
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.block("DOOR", 3, 4, 0x2A); }));
    const auto& ref = entity_as<BlockEntity>(only_entity(o.document));
    EXPECT_EQ(ref.name, "DOOR");
    EXPECT_EQ(ref.insert_point, (Point3D{3, 4, 0}));
    EXPECT_EQ(ref.scale_x, 1);
    EXPECT_EQ(ref.rotation, 0);
    EXPECT_TRUE(ref.entity_ids.empty());
    // A nonzero definition handle becomes a hard pointer to that handle; 0, in the next case,
    // gives no reference.
    EXPECT_EQ(ref.definition_ref, (ObjectRef{ObjectRef::Kind::HardPointer, 0x2A}));
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.block("DOOR", 3, 4, 0); }));
    EXPECT_FALSE(entity_as<BlockEntity>(only_entity(o.document)).definition_ref.has_value());
  }
  {
    const auto o = read_ok(one_object([](DwgFileBuilder& b) { return b.ellipse(1, 2, 3, 0, 0.5); }));
    const auto& e = entity_as<Ellipse>(only_entity(o.document));
    // The major axis is written as (3, 0) and comes back with z = 0; the file stores no
    // parameters, yet the ellipse spans 0 to 2π.
    EXPECT_EQ(e.major_axis, (Point3D{3, 0, 0}));
    EXPECT_EQ(e.radius_ratio, 0.5);
    EXPECT_EQ(e.start_param, 0);
    EXPECT_EQ(e.end_param, 2 * std::numbers::pi);
  }
}

TEST(DwgReader, PolylinesOfThreeOrMoreVerticesAreClosed) {
  // Vertices are (i, i²); the file holds only a count and points, so closing depends on the vertex
  // count alone.
  for (std::size_t n : {0, 1, 2, 3, 4}) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < n; ++i) points.emplace_back(double(i), double(i * i));
    const auto o = read_ok(one_object([&](DwgFileBuilder& b) { return b.polyline(points); }));
    const auto& p = entity_as<Polyline>(only_entity(o.document));
    EXPECT_EQ(p.vertices.size(), n);
    EXPECT_EQ(p.closed, n > 2) << n << " vertices";
  }
}

TEST(DwgReader, ObjectsThatDoNotFitOrAreUnknownAreSkipped) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> object;
    bool past_end = true;  // the file ends before the object does
  };
  // A type byte then data_bytes zeros. The short line, circle, arc, point and ellipse are each one
  // byte under the 32, 24, 40, 16 and 40 bytes of their doubles.
  auto tail = [](std::uint8_t type, std::size_t data_bytes) {
    std::vector<std::uint8_t> o(1 + data_bytes, 0);
    o[0] = type;
    return o;
  };
  // A count of 0xFFFFFFFF points of 16 bytes each, far more than the 59 bytes that follow can
  // hold.
  std::vector<std::uint8_t> huge_polyline{4, 0xFF, 0xFF, 0xFF, 0xFF};
  huge_polyline.resize(64, 0);
  // The length byte claims a 200-byte name, but only two bytes of it are present.
  std::vector<std::uint8_t> long_layer_name{5, 200, 'a', 'b'};
  // Byte 17 follows the type byte and the two doubles for height and rotation, so it is the
  // content's length; 100 runs past the 40 data bytes.
  std::vector<std::uint8_t> long_text = tail(6, 40);
  long_text[17] = 100;
  for (const Case& c : {Case{"type 0", tail(0, 40), false}, Case{"type 10", tail(10, 40), false},
                        Case{"short line", tail(1, 31)},
                        Case{"short circle", tail(2, 23)}, Case{"short arc", tail(3, 39)},
                        Case{"short point", tail(7, 15)}, Case{"short ellipse", tail(9, 39)},
                        Case{"polyline without count", tail(4, 3)}, Case{"huge polyline count", huge_polyline},
                        Case{"layer of one byte", tail(5, 1)}, Case{"layer name past the end", long_layer_name},
                        Case{"short text", tail(6, 24)}, Case{"text past the end", long_text},
                        Case{"short block reference", tail(8, 24)}}) {
    // The object is the last thing before the map is not enough: it must be
    // the file's last bytes, so it is written after the map and pointed at.
    DwgFileBuilder b;
    // An empty AC1015 build is 67 bytes (13 + 6 × 9). One entry adds a map of three bytes: a
    // length byte and the one-byte steps 1 and 70. So the object appended below begins at 70.
    const auto at = b.build().size() + 3;
    b.entry(1, at);
    auto file = b.build();
    // Appending after build leaves the map as it is, so the object ends exactly where the file
    // does.
    file.insert(file.end(), c.object.begin(), c.object.end());
    const auto o = read_ok(file);
    EXPECT_EQ(o.counts.skipped, 1u) << c.what;
    // Types 0 and 10 are unknown and skipped whole; every other case runs out of bytes and also
    // counts as past the end.
    EXPECT_EQ(o.counts.past_end, c.past_end ? 1u : 0u) << c.what;
    EXPECT_EQ(o.counts.entities_ok + o.counts.layers_ok, 0u) << c.what;
  }
}

TEST(DwgReader, ObjectsWithNumbersThatAreNotFiniteAreSkipped) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  DwgFileBuilder b;
  b.entry(1, b.line(0, 0, kNaN, 1));
  b.entry(2, b.circle(0, 0, inf));
  b.entry(3, b.arc(0, 0, 1, 0, kNaN));
  b.entry(4, b.polyline({{0, 0}, {1, -inf}, {2, 2}}));
  b.entry(5, b.text(kNaN, 0, "x", 0, 0));
  b.entry(6, b.point(inf, 0));
  b.entry(7, b.block("B", 0, kNaN, 1));
  b.entry(8, b.ellipse(0, 0, 1, 0, kNaN));
  b.entry(9, b.line(0, 0, 1, 1));
  const auto o = read_ok(b.build());
  // Each of the first eight objects holds one NaN or infinity somewhere among its numbers; only
  // entry 9 is finite.
  EXPECT_EQ(o.counts.skipped, 8u);
  EXPECT_EQ(o.counts.past_end, 0u) << "whole objects, only their numbers unusable";
  EXPECT_EQ(o.counts.entities_ok, 1u);
  // Extents come from the one finite line, (0, 0) to (1, 1), so no skipped object widened them.
  const auto extents = drawing_extents(o.document);
  ASSERT_TRUE(extents.has_value());
  EXPECT_EQ(extents->max.x, 1);
}

TEST(DwgReader, NamesAndTextsReplaceInvalidUtf8) {
  // The literal is split so that 'b' and 'c' aren't read as more hex digits of the escapes before
  // them. It holds a lone 0xFF, a three-byte sequence cut after two bytes, and a valid four-byte
  // emoji.
  const std::string bad = "a\xFF" "b\xE2\x82" "c\xF0\x9F\x98\x80";
  const auto o = read_ok(one_object([&](DwgFileBuilder& b) { return b.text(1, 0, bad, 0, 0); }));
  // The cut sequence becomes a single U+FFFD, not one per byte.
  EXPECT_EQ(entity_as<TextEntity>(only_entity(o.document)).text, "a\uFFFDb\uFFFDc\U0001F600");
}

TEST(DwgReader, LayersAreRecordedAndLayerZeroKeepsItsId) {
  DwgFileBuilder b;
  // A layer's colour byte comes back as an ACI colour of that number.
  b.entry(1, b.layer("0", 3));
  b.entry(2, b.layer("Walls", 1));
  b.entry(3, b.layer("Walls", 5));
  const auto o = read_ok(b.build());
  EXPECT_EQ(o.counts.layers_ok, 3u);
  EXPECT_EQ(o.counts.handles_mapped, 3u);
  EXPECT_EQ(o.counts.entities_ok, 0u);
  const Layer* zero = o.document.layers().find("0");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->id, LayerId{}) << "layer 0 has the all-zero id in every document";
  EXPECT_EQ(zero->color, Color::aci(3));
  // Lineweight −1 and Continuous are defaults, since the file holds only a name and a colour.
  EXPECT_EQ(zero->lineweight, -1);
  EXPECT_EQ(zero->linetype, "Continuous");
  const Layer* walls = o.document.layers().find("Walls");
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(walls->color, Color::aci(5)) << "the later record takes the place of the earlier";
  EXPECT_NE(walls->id, LayerId{});
  EXPECT_TRUE(walls->on && walls->plot && !walls->frozen && !walls->locked);
  // Three records give two layers, because the second Walls record replaces the first.
  EXPECT_EQ(o.document.layers().size(), 2u);
}

// Handles 0, 0, 3, 3 become 1, 2, 3, 4. Handle 0 isn't kept, so the first two entries take the
// next free handles, 1 and 2. The first 3 is free and kept, and its repeat moves on to 4.
TEST(DwgReader, HandleZeroOrHeldTwiceTakesTheNextFreeHandle) {
  // Offsets all 0 step nothing; handle steps 0 then 0 then 3.
  DwgFileBuilder b;
  const auto first = b.point(1, 1);
  b.entry(0, first);
  b.entry(0, first);
  b.entry(3, first);
  b.entry(3, first);
  const auto o = read_ok(b.build());
  ASSERT_EQ(o.counts.entities_ok, 4u);
  std::vector<Handle> handles;
  for (const auto* e : o.document.ordered_entities()) handles.push_back(*o.document.handle_of(id_of(*e)));
  EXPECT_EQ(handles, (std::vector<Handle>{1, 2, 3, 4}));
}

TEST(DwgReader, AnEmptyMapOrUnknownObjectsGiveAnEmptyDrawing) {
  DwgFileBuilder empty;
  const auto none = read_ok(empty.build());
  EXPECT_EQ(none.counts.skipped, 0u);
  EXPECT_EQ(none.document.entity_count(), 0u);
  DwgFileBuilder unknown;
  // Type 42 is no known kind; the same object is mapped twice, and both entries are skipped.
  const auto at = unknown.raw({42, 0, 0, 0});
  unknown.entry(1, at);
  unknown.entry(2, at);
  // 1 << 27 still fits the map's four seven-bit bytes, whose largest value is 0x0FFFFFFF, so the
  // entry is read and then found beyond the file.
  unknown.entry(3, 1u << 27);  // past the end
  const auto skipped = read_ok(unknown.build());
  EXPECT_EQ(skipped.counts.skipped, 3u);
  EXPECT_EQ(skipped.document.entity_count(), 0u);
}

TEST(DwgLoad, ReplacingPutsTheDrawingInPlaceAndAnswersItsCounts) {
  Drawing drawing;
  drawing.set_filename("plan.dwg");
  {
    RecordedStep step(drawing);
    drawing.doc().add_entity(make::line({0, 0, 0}, {1, 1, 0}));
    step.commit();
  }
  ASSERT_TRUE(drawing.history().can_undo());
  DwgFileBuilder b;
  b.entry(1, b.layer("A", 2));
  b.entry(2, b.circle(0, 0, 1));
  // A lone byte of no known kind: skipped and not counted among the mapped handles.
  b.entry(3, b.raw({77}));
  const auto before = drawing.data_version();
  // false asks for replacing, so the drawing's document and undo history give way to the file's.
  const auto result = load_dwg(drawing, b.build(), false);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.entities, 1u);
  // result.layers counts the new document's layers, one more than the single layer read.
  EXPECT_EQ(result.layers, 2u);
  EXPECT_EQ(result.counts.entities_ok, 1u);
  EXPECT_EQ(result.counts.layers_ok, 1u);
  EXPECT_EQ(result.counts.handles_mapped, 2u);
  EXPECT_EQ(result.counts.skipped, 1u);
  EXPECT_FALSE(result.merge);
  EXPECT_EQ(result.version, "AC1015");
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(drawing.doc().entity_count(), 1u);
  // Replacing bumps the data version once, asks for a full resync and leaves nothing to undo,
  // while the file name set earlier stays.
  EXPECT_EQ(drawing.data_version(), before + 1);
  EXPECT_TRUE(drawing.full_resync());
  EXPECT_FALSE(drawing.history().can_undo());
  EXPECT_EQ(drawing.filename(), "plan.dwg");
}

// Four lines of 33 bytes each, written after the map: a file cut short
// inside them still has its whole map, which points past its end.
std::vector<std::uint8_t> four_lines_after_the_map() {
  DwgFileBuilder b;
  constexpr std::size_t kLines = 4, kLineBytes = 33;
  // A length byte, then a pair of one-byte steps per line.
  const std::uint64_t first = b.build().size() + 1 + 2 * kLines;
  for (std::size_t i = 0; i < kLines; ++i) b.entry(i + 1, first + kLineBytes * i);
  std::vector<std::uint8_t> file = b.build();
  // Confirms that the map ends exactly where the first line is to begin.
  EXPECT_EQ(file.size(), first);
  for (std::size_t i = 0; i < kLines; ++i) {
    DwgFileBuilder one;
    // Each line is written by a builder of its own, and its 33 bytes are copied from its offset
    // there, leaving that builder's header and map behind.
    const auto at = static_cast<std::ptrdiff_t>(one.line(double(i), 0, double(i), 1));
    const std::vector<std::uint8_t> object = one.build();
    file.insert(file.end(), object.begin() + at, object.begin() + at + kLineBytes);
  }
  return file;
}

TEST(DwgLoad, AFileCutShortLoadsWhatItHoldsAndSaysSo) {
  const std::vector<std::uint8_t> whole = four_lines_after_the_map();
  std::vector<std::uint8_t> unknown_last = whole;
  // Type 42 replaces the last line's type byte, making that object unknown but whole, so it is
  // skipped without a warning.
  unknown_last[whole.size() - 33] = 42;
  struct Case {
    const char* where;
    std::vector<std::uint8_t> file;
    std::size_t lines, skipped;
    const char* warning;  // none for a whole file
  };
  // Keeps all but the last `bytes` bytes of the whole file.
  const auto cut = [&](std::size_t bytes) { return std::vector<std::uint8_t>(whole.begin(), whole.end() - bytes); };
  // Line objects are 33 bytes, so cutting 33 × k bytes removes exactly k lines, and a smaller cut
  // leaves a fragment that counts as past the end.
  const Case cases[] = {
      {"whole", whole, 4, 0, nullptr},
      {"an unknown last object, whole", unknown_last, 3, 1, nullptr},
      {"inside the last line", cut(10), 3, 1, "File ended early: 1 of its objects lie past its end"},
      {"after the type byte of the last line", cut(32), 3, 1, "File ended early: 1 of its objects lie past its end"},
      {"between two lines", cut(2 * 33), 2, 2, "File ended early: 2 of its objects lie past its end"},
      {"right after the map", cut(4 * 33), 0, 4, "File ended early: 4 of its objects lie past its end"},
  };
  for (const Case& c : cases) {
    // Replacing and merging must load the same lines and give the same warning.
    for (bool merge : {false, true}) {
      Drawing drawing;
      const DwgLoadResult result = load_dwg(drawing, c.file, merge);
      ASSERT_TRUE(result.ok) << c.where << ": " << result.message;
      EXPECT_EQ(result.counts.entities_ok, c.lines) << c.where;
      EXPECT_EQ(result.counts.skipped, c.skipped) << c.where;
      if (c.warning) {
        EXPECT_EQ(result.warnings, std::vector<std::string>{c.warning}) << c.where;
      } else {
        EXPECT_TRUE(result.warnings.empty()) << c.where << ": " << result.warnings.front();
      }
      const auto lines = drawing.doc().ordered_entities();
      ASSERT_EQ(lines.size(), c.lines) << c.where;
      // The lines that do load keep map order: line i starts at (i, 0).
      for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(entity_as<Line>(*lines[i]).start, (Point3D{double(i), 0, 0})) << c.where;
    }
  }
}

TEST(DwgLoad, MergingAddsTheReadEntitiesAfterTheDrawingsOwn) {
  Drawing drawing;
  const EntityId own = drawing.doc().add_entity(make::line({0, 0, 0}, {1, 1, 0}));
  drawing.doc().change_layers().put(Layer{Uuid::random_v4(), "Mine"});
  DwgFileBuilder b;
  b.entry(1, b.layer("Theirs", 2));
  // Handles 40 and 41 belong to the file; the checks below show that merging doesn't keep them.
  b.entry(40, b.point(5, 5));
  b.entry(41, b.circle(0, 0, 2));
  // true merges: the file is read into a document of its own, whose entities are then added after
  // the drawing's.
  const auto result = load_dwg(drawing, b.build(), true);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.merge);
  EXPECT_EQ(result.entities, 2u) << "the file's document is counted";
  const auto ordered = drawing.doc().ordered_entities();
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(id_of(*ordered[0]), own);
  EXPECT_TRUE(entity_is<PointEntity>(*ordered[1]));
  EXPECT_TRUE(entity_is<Circle>(*ordered[2]));
  EXPECT_EQ(entity_as<Circle>(*ordered[2]).radius, 2.0) << "the records arrive whole";
  EXPECT_EQ(drawing.doc().get_entity(id_of(*ordered[2])), ordered[2]) << "and are found by id";
  EXPECT_EQ(drawing.doc().handle_of(id_of(*ordered[1])), 2u) << "new handles after the drawing's";
  EXPECT_EQ(drawing.doc().handle_of(id_of(*ordered[2])), 3u);
  EXPECT_EQ(drawing.doc().layers().find("Theirs"), nullptr) << "the layers read stay behind";
  EXPECT_NE(drawing.doc().layers().find("Mine"), nullptr);
  EXPECT_FALSE(drawing.history().can_undo()) << "no undo step";
  EXPECT_EQ(drawing.doc().store().query_intersecting({-3, -3, 6, 6}).size(), 3u) << "the index holds the merged";
}

TEST(DwgLoad, AFailedLoadChangesNothing) {
  for (bool merge : {false, true}) {
    Drawing drawing;
    drawing.set_filename("plan.dwg");
    drawing.doc().add_entity(make::line({0, 0, 0}, {1, 1, 0}));
    const auto before = drawing.data_version();
    // Six bytes are too short. The fourth argument fails the test if load_dwg ever calls it, so a
    // refused file must not reach it.
    const auto result = load_dwg(drawing, bytes_of("AC1015"), merge, [] { FAIL() << "nothing is replaced"; });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Invalid file format");
    EXPECT_EQ(drawing.doc().entity_count(), 1u);
    // Neither the data version, the entities nor the file name change, whether merging or
    // replacing.
    EXPECT_EQ(drawing.data_version(), before);
    EXPECT_EQ(drawing.filename(), "plan.dwg");
  }
}
