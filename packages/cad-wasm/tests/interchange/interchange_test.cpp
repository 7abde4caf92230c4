// The interchange form on its own: the exact text the writer gives, the
// names and order of every kind's fields, the strict reader's refusals and
// positions, and that reading what was written gives the records back.
#include "cad/engine/interchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "cad/core/entity_factory.h"
#include "sample_entities.h"

using namespace cad;
using cad::interchange::entity_json;
using cad::interchange::read_entities;
using cad::interchange::ReadError;
using cad::interchange::write_entities;

namespace {

// A fixed id lets written text be compared byte for byte; the parse is dereferenced directly, so
// the literal must stay a valid UUID.
const Uuid kId = *Uuid::parse("6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b");

std::string write_one(const EntityRecord& entity) {
  // write_entities takes a list of record pointers, so a one-element array wraps a single record.
  const EntityRecord* list[] = {&entity};
  return write_entities(list);
}

// On a read error this records a test failure and returns an empty list, so later size assertions
// fail cleanly instead of reading a value that is not there.
std::vector<EntityRecord> read_ok(std::string_view text) {
  auto read = read_entities(text);
  if (auto* error = std::get_if<ReadError>(&read)) ADD_FAILURE() << error->message;
  return std::holds_alternative<ReadError>(read) ? std::vector<EntityRecord>{}
                                                 : std::get<std::vector<EntityRecord>>(std::move(read));
}

std::string read_error(std::string_view text) {
  // The mirror of read_ok: a text that reads without error is itself a failure, and the message
  // returned is then "".
  auto read = read_entities(text);
  if (auto* error = std::get_if<ReadError>(&read)) return error->message;
  ADD_FAILURE() << "read without error: " << text;
  return "";
}

// Only the seven props fields up to locked are given; xdata through space are left out, so reads
// of this text take their defaults.
constexpr const char* kProps =
    R"({"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000",)"
    R"("color":"ByLayer","linetype":"ByLayer","lineweight":"ByLayer","visible":true,"locked":false})";
// Integer coordinates, which the reader takes as doubles: a Line read with kPoint as its end
// compares equal to Point3D{1, 2, 0}.
constexpr const char* kPoint = R"({"x":1,"y":2,"z":0})";

std::string line_text(const std::string& line_fields) {
  // Builds one externally tagged Line, [{"Line":{"props":...,fields}}], with kProps first and the
  // given fields after it.
  return std::string(R"([{"Line":{"props":)") + kProps + "," + line_fields + "}}]";
}

Line example_line() {
  Line line = make::line({0, 0, 0}, {10, 0, 0});
  // Fixing id and layer makes the written text the same on every run, as the documented-text test
  // needs.
  line.props.id = kId;
  line.props.layer = LayerId{};
  return line;
}

// Every kind with its optional parts present and its tagged values in each
// of their forms, beside the plain samples of each kind.
std::vector<EntityRecord> rich_entities() {
  // Starts from one plain sample of each kind and appends variants that set the optional and
  // tagged parts those samples leave at their defaults.
  std::vector<EntityRecord> all = geom::samples::one_of_each_kind();
  Line styled = example_line();
  styled.props.color = Color::rgb(10, 20, 30);
  styled.props.linetype = Linetype::Phantom;
  styled.props.lineweight = Lineweight::value(0.35);
  styled.props.locked = true;
  styled.props.visible = false;
  // One xdata value of each of the five tagged forms, while OTHER is an app with no values, which
  // must also come back.
  styled.props.edit_xdata().apps["APP"] = {std::string("s"), 1.5, std::int32_t{-3}, Handle{255}, Point3D{1, 2, 3}};
  styled.props.edit_xdata().apps["OTHER"] = {};
  styled.props.set_extension_dict(42);
  styled.props.linetype_scale = 0.5;
  styled.props.set_material_name("Steel");
  styled.props.set_plot_style_name("Thin");
  // Paper space with a number writes as {"Paper":7}, unlike the plain "Model" of the samples.
  styled.props.space = Space::paper(7);
  all.push_back(styled);
  Line aci = example_line();
  aci.props.color = Color::aci(255);
  aci.props.linetype = Linetype::ByBlock;
  all.push_back(aci);
  Line by_block = example_line();
  by_block.props.color = Color::by_block();
  all.push_back(by_block);

  // One of each of the eight dimension types; the loop below gives every one the same association,
  // overrides and optional text fields.
  const std::vector<DimensionType> types = {
      dimension::Linear{{0, 0, 0}, {1, 0, 0}},       dimension::Aligned{{0, 0, 0}, {1, 1, 0}},
      dimension::Angular{{0, 0, 0}, 0.25, 1.5},      dimension::Radial{{1, 1, 0}, 2},
      dimension::Diametric{{1, 1, 0}, 4},            dimension::Ordinate{{1, 2, 0}, {3, 4, 0}, dimension::Ordinate::Axis::Y},
      dimension::ArcLength{{0, 0, 0}, 0.1, 0.2, 3},  dimension::Jogged{{0, 0, 0}, 5, 0.7, 1.25}};
  for (const DimensionType& type : types) {
    DimensionEntity d = make::dimension(type);
    d.association = DimensionAssociation{{Uuid::random_v4()}, DimensionAssociation::Kind::ArcLength,
                                         {{ObjectRef::Kind::HardOwner, 17}}};
    d.overrides = DimensionOverrides{{{"DIMSCALE", 2.0}, {"DIMTXT", 0.18}}};
    d.style_name = "ISO";
    d.rotation = 0.3;
    d.block_name = "*D1";
    d.tolerance_upper = 0.01;
    d.tolerance_lower = -0.02;
    d.text_override = "<>";
    all.push_back(d);
  }

  BlockEntity block = make::block_reference("B", {1, 2, 0}, {});
  block.scale_z = 3;
  block.entity_ids = {Uuid::random_v4(), Uuid::random_v4()};
  block.definition_ref = ObjectRef{ObjectRef::Kind::SoftPointer, 99};
  all.push_back(block);

  Hatch hatch = make::hatch("SOLID", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}});
  hatch.associative = false;
  hatch.boundary_refs = {Uuid::random_v4()};
  hatch.dirty = true;
  hatch.annotative_data = HatchAnnotativeData{2.0, true};
  hatch.pattern_defs = {{0.1, 1, 2, 3, 4, 5, {0.5, -0.25}}};
  hatch.pattern_angle = 0.5;
  hatch.pattern_scale = 2;
  hatch.hatch_style = 2;
  hatch.boundary_flags = {19, 0};
  all.push_back(hatch);

  // Dwf and Dgn each get an underlay, so both of these tagged names are written and read back.
  for (const UnderlayType type : {UnderlayType::Dwf, UnderlayType::Dgn}) {
    UnderlayEntity u{EntityProperties::fresh()};
    u.path = "c:/x.dgn";
    u.underlay_type = type;
    all.push_back(u);
  }

  ViewportEntity viewport{EntityProperties::fresh()};
  // A negative id checks that this field keeps its sign through the text.
  viewport.id = -2;
  viewport.status = 3;
  viewport.circle_sides = 1000;
  viewport.locked = true;
  viewport.viewport_on = false;
  viewport.scale_factor = 0.25;
  viewport.standard_scale = "1:4";
  viewport.frozen_layers = {Uuid::random_v4()};
  viewport.clip_boundary = 77;
  viewport.clip_shape = ClipPolygon{{{0, 0}, {1, 0}, {1, 1}}};
  all.push_back(viewport);
  // push_back copied the viewport above, so the first copy keeps its polygon clip while this
  // second one carries the circle.
  viewport.clip_shape = ClipCircle{{2, 3}, 4};
  all.push_back(viewport);

  AttDefEntity attdef{EntityProperties::fresh()};
  attdef.flags = {true, false, true, false};
  attdef.text_style = "Romans";
  all.push_back(attdef);

  PolyMesh mesh{EntityProperties::fresh(), 1, 1, {{0, 0, 0}}, true, true};
  all.push_back(mesh);
  SolidEntity solid = make::solid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
  // Clearing pt4 leaves the fourth point absent, so its empty form is written and read too.
  solid.pt4.reset();
  solid.thickness = 2;
  solid.is_3dface = true;
  all.push_back(solid);

  MLeader block_leader{EntityProperties::fresh()};
  block_leader.style.content_type = MLeaderContentType::Block;
  // Block content here and content type None below cover two MLeader content forms; the writer
  // test shows the third, MText.
  block_leader.content = MLeaderBlockContent{MLeaderContentBlock{"ARROW", {1, 2, 0}, 2, 0.5}};
  all.push_back(block_leader);
  MLeader bare{EntityProperties::fresh()};
  bare.style.content_type = MLeaderContentType::None;
  all.push_back(bare);

  TableEntity table{EntityProperties::fresh()};
  table.rows = 1;
  table.cols = 2;
  // One cell unmerged with no merge source and one merged with source (0, 0) cover both forms of
  // merge_src.
  table.cells = {{"a", false, std::nullopt, "Standard", 2.5}, {"", true, std::pair<std::uint32_t, std::uint32_t>{0, 0}, "S", 1}};
  table.style.column_widths = {10, 20};
  all.push_back(table);

  TextEntity mtext = make::text({0, 0, 0}, "a\\Pb", 2);
  mtext.reference_width = 30;
  mtext.alignment_h = 5;
  mtext.alignment_v = -1;
  all.push_back(mtext);

  // Aligned text keeps the point it starts at beside the one it ends at.
  TextEntity aligned = make::text({40, 30, 0}, "Run", 2);
  aligned.alignment_h = 3;
  // set_first_point adds a starting point beside the position (40, 30, 0), and the round trip must
  // keep both.
  aligned.set_first_point(Point3D{10, 0, 0});
  all.push_back(aligned);
  return all;
}

}  // namespace

TEST(InterchangeWriter, LineOnLayerZeroIsTheDocumentedText) {
  // Every props field is written, those at their defaults included, in the model's order, and
  // coordinates always carry a decimal point: 10 becomes 10.0.
  EXPECT_EQ(write_one(example_line()),
            R"([{"Line":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b",)"
            R"("layer":"00000000-0000-0000-0000-000000000000","color":"ByLayer","linetype":"ByLayer",)"
            R"("lineweight":"ByLayer","visible":true,"locked":false,"xdata":{"apps":{}},"extension_dict":null,)"
            R"("linetype_scale":1.0,"material_name":null,"plot_style_name":"ByLayer","space":"Model"},)"
            R"("start":{"x":0.0,"y":0.0,"z":0.0},"end":{"x":10.0,"y":0.0,"z":0.0}}}])");
  // An empty list writes as an empty array.
  EXPECT_EQ(write_entities({}), "[]");
}

TEST(InterchangeWriter, EncodesEachValueKind) {
  struct Case {
    std::function<void(Line&)> change;
    std::string expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Among the cases, non-finite values write as null (an infinite linetype_scale, a NaN x), a
  // small value uses exponent form with a two-digit exponent (-2.5e-7 as -2.5e-07), and a braced
  // upper-case UUID writes lower-case without braces.
  const std::vector<Case> cases = {
      {[](Line& l) { l.props.color = Color::rgb(1, 2, 255); }, R"("color":{"Rgb":{"r":1,"g":2,"b":255}})"},
      {[](Line& l) { l.props.color = Color::aci(5); }, R"("color":{"Aci":5})"},
      {[](Line& l) { l.props.color = Color::by_block(); }, R"("color":"ByBlock")"},
      {[](Line& l) { l.props.linetype = Linetype::Dashdot; }, R"("linetype":"Dashdot")"},
      {[](Line& l) { l.props.lineweight = Lineweight::value(0.35); }, R"("lineweight":{"Value":0.35})"},
      {[](Line& l) { l.props.lineweight = Lineweight::value(1); }, R"("lineweight":{"Value":1.0})"},
      {[](Line& l) { l.props.space = Space::paper(7); }, R"("space":{"Paper":7})"},
      {[](Line& l) { l.props.set_extension_dict(42); }, R"("extension_dict":42)"},
      {[](Line& l) { l.props.set_material_name("Steel"); }, R"("material_name":"Steel")"},
      {[inf](Line& l) { l.props.linetype_scale = inf; }, R"("linetype_scale":null)"},
      {[](Line& l) { l.start.x = std::nan(""); }, R"("start":{"x":null,"y":0.0,"z":0.0})"},
      {[](Line& l) { l.end.y = -2.5e-7; }, R"("end":{"x":10.0,"y":-2.5e-07,"z":0.0})"},
      {[](Line& l) { l.props.layer = *Uuid::parse("{ABCDEF01-2345-4678-9ABC-DEF012345678}"); },
       R"("layer":"abcdef01-2345-4678-9abc-def012345678")"},
      {[](Line& l) {
         l.props.edit_xdata().apps["APP"] = {std::string("s"), 1.0, std::int32_t{-3}, Handle{255}, Point3D{1, 2, 3}};
       },
       R"("xdata":{"apps":{"APP":[{"String":"s"},{"Real":1.0},{"Int32":-3},{"Handle":255},)"
       R"({"Point3D":{"x":1.0,"y":2.0,"z":3.0}}]}})"},
  };
  // Each case checks only a substring, so it tests one field's form and leaves the rest of the
  // text free.
  for (const Case& c : cases) {
    Line line = example_line();
    c.change(line);
    const std::string text = write_one(line);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

TEST(InterchangeWriter, TaggedMemberValues) {
  DimensionEntity d = make::dimension(dimension::Ordinate{{1, 2, 0}, {3, 4, 0}, dimension::Ordinate::Axis::Y});
  EXPECT_NE(write_one(d).find(R"("dimension_type":{"Ordinate":{"feature":{"x":1.0,"y":2.0,"z":0.0},)"
                              R"("leader_end":{"x":3.0,"y":4.0,"z":0.0},"axis":"Y"}})"),
            std::string::npos);
  // An ordinate made without association or overrides writes both as null, and actual_measurement
  // as 0.0.
  EXPECT_NE(write_one(d).find(R"("association":null,"actual_measurement":0.0,"overrides":null)"), std::string::npos);

  ViewportEntity v{EntityProperties::fresh()};
  v.clip_shape = ClipCircle{{2, 3}, 4};
  EXPECT_NE(write_one(v).find(R"("clip_shape":{"Circle":{"center":{"x":2.0,"y":3.0},"radius":4.0}})"),
            std::string::npos);
  v.clip_shape = ClipPolygon{{{0, 0}}};
  EXPECT_NE(write_one(v).find(R"("clip_shape":{"Polygon":{"vertices":[{"x":0.0,"y":0.0}]}})"), std::string::npos);

  MLeader m{EntityProperties::fresh()};
  // A fresh MLeader's style says MText while its content is the bare string "None", and it has no
  // leaders.
  EXPECT_NE(write_one(m).find(R"("content_type":"MText"},"content":"None","leaders":[])"), std::string::npos);
  m.content = MLeaderBlockContent{MLeaderContentBlock{"B", {1, 2, 0}, 2, 0}};
  EXPECT_NE(write_one(m).find(R"("content":{"Block":{"block_name":"B","insertion_point")"), std::string::npos);
  m.content = MLeaderMText{make::text({0, 0, 0}, "t", 1)};
  EXPECT_NE(write_one(m).find(R"("content":{"MText":{"props":{)"), std::string::npos);

  TableEntity t{EntityProperties::fresh()};
  // merge_src writes as null when absent and as a two-element array when present.
  t.cells = {{"a", false, std::nullopt, "Standard", 2.5}, {"b", true, std::pair<std::uint32_t, std::uint32_t>{0, 1}, "S", 1}};
  const std::string table = write_one(t);
  EXPECT_NE(table.find(R"("merged":false,"merge_src":null)"), std::string::npos);
  EXPECT_NE(table.find(R"("merged":true,"merge_src":[0,1])"), std::string::npos);

  UnderlayEntity u{EntityProperties::fresh()};
  u.underlay_type = UnderlayType::Dgn;
  EXPECT_NE(write_one(u).find(R"("underlay_type":"Dgn")"), std::string::npos);
}

// The names and order of each kind's fields, as the entity model lists them.
TEST(InterchangeWriter, EveryKindWritesItsFieldsInTheModelsOrder) {
  // Each kind's keys in writing order; the props object's keys are listed separately below and
  // must be the same for every kind.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Line", {"props", "start", "end"}},
      {"Circle", {"props", "center", "radius"}},
      {"Arc", {"props", "center", "radius", "start_angle", "end_angle"}},
      {"Polyline", {"props", "vertices", "bulges", "closed", "is_3d", "vertex_widths"}},
      {"Point", {"props", "location"}},
      {"Text",
       {"props", "position", "text", "height", "rotation", "oblique_angle", "width_factor", "alignment_h",
        "alignment_v", "style_name", "reference_width"}},
      {"Block",
       {"props", "name", "insert_point", "scale_x", "scale_y", "scale_z", "rotation", "entity_ids", "definition_ref",
        "attributes", "clip_boundary"}},
      {"Ellipse", {"props", "center", "major_axis", "radius_ratio", "start_param", "end_param"}},
      {"Spline", {"props", "control_points", "degree", "fit_points", "knots", "weights"}},
      {"XLine", {"props", "origin", "direction"}},
      {"Hatch",
       {"props", "pattern_name", "boundaries", "associative", "boundary_refs", "dirty", "annotative_data",
        "pattern_defs", "pattern_angle", "pattern_scale", "hatch_style", "boundary_flags"}},
      {"Ray", {"props", "origin", "direction"}},
      {"Dimension",
       {"props", "dimension_type", "definition_point", "text_position", "association", "actual_measurement",
        "overrides", "style_name", "rotation", "block_name", "tolerance_upper", "tolerance_lower", "text_override"}},
      {"Mline", {"props", "vertices", "scale", "justification", "style_name"}},
      {"Region", {"props", "outer_loop", "inner_loops"}},
      {"Wipeout", {"props", "boundary", "draw_frame"}},
      {"Tolerance", {"props", "insertion", "rotation", "geom_char", "tolerance_values", "datum_refs"}},
      {"Underlay", {"props", "path", "underlay_type", "insertion", "scale", "rotation", "clip_boundary"}},
      {"Viewport",
       {"props", "id", "center", "width", "height", "view_center", "view_target", "view_height", "twist_angle", "status",
        "circle_sides", "locked", "viewport_on", "scale_factor", "standard_scale", "frozen_layers", "clip_boundary",
        "clip_shape"}},
      {"AttDef",
       {"props", "tag", "prompt", "default_value", "flags", "position", "height", "rotation", "text_style"}},
      {"PolyFace", {"props", "vertices", "faces"}},
      {"PolyMesh", {"props", "m_count", "n_count", "vertices", "m_closed", "n_closed"}},
      {"Solid", {"props", "pt1", "pt2", "pt3", "pt4", "thickness", "is_3dface", "invisible_edges"}},
      {"MLeader", {"props", "style", "content", "leaders"}},
      {"Table", {"props", "position", "rows", "cols", "cells", "style"}},
  };
  const std::vector<std::string> props = {"id",     "layer",          "color",          "linetype",
                                          "lineweight", "visible",    "locked",         "xdata",
                                          "extension_dict", "linetype_scale", "material_name", "plot_style_name",
                                          "space"};
  const auto samples = geom::samples::one_of_each_kind();
  // The sample count must equal the number of kinds listed, so a kind added to the samples without
  // an entry here fails.
  ASSERT_EQ(samples.size(), expected.size());
  for (const EntityRecord& sample : samples) {
    const OrderedJson json = entity_json(sample);
    // An entity object has exactly one key, its kind's tag.
    ASSERT_EQ(json.size(), 1u);
    const std::string kind = json.begin().key();
    std::vector<std::string> keys, prop_keys;
    // OrderedJson keeps keys in insertion order, so iterating gives the writer's order rather than
    // a sorted one.
    for (auto it = json.begin()->begin(); it != json.begin()->end(); ++it) keys.push_back(it.key());
    for (auto it = (*json.begin())["props"].begin(); it != (*json.begin())["props"].end(); ++it)
      prop_keys.push_back(it.key());
    ASSERT_TRUE(expected.count(kind)) << kind;
    EXPECT_EQ(keys, expected.at(kind)) << kind;
    EXPECT_EQ(prop_keys, props) << kind;
  }
}

TEST(InterchangeRoundTrip, ReadingWhatWasWrittenGivesTheSameRecords) {
  // rich_entities uses random ids, so the comparison is record to record and text to text within
  // this one run.
  const std::vector<EntityRecord> all = rich_entities();
  std::vector<const EntityRecord*> list;
  for (const EntityRecord& e : all) list.push_back(&e);
  const std::string text = write_entities(list);
  const std::vector<EntityRecord> back = read_ok(text);
  ASSERT_EQ(back.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Copies the original and resets what the form does not carry: 2.5, 2.5 and 1.0 are the values
    // a dimension read from the form holds.
    EntityRecord expected = all[i];
    // A dimension's display sizes are not part of the form.
    visit_entity(
        [](auto& e) {
          if constexpr (std::is_same_v<std::decay_t<decltype(e)>, DimensionEntity>) {
            e.text_height = 2.5;
            e.arrow_size = 2.5;
            e.scale = 1.0;
          }
        },
        expected);
    EXPECT_EQ(back[i], expected) << "entity " << i << ": " << json_text(entity_json(all[i]));
  }
  // A second write of the same list must match the first byte for byte.
  EXPECT_EQ(write_entities(list), text) << "writing is deterministic";
}

TEST(InterchangeReader, FieldsThatMayBeAbsentTakeTheirDefaults) {
  // Only kProps and the two points are given, so the remaining props fields take the defaults
  // checked below.
  const auto lines = read_ok(line_text(std::string(R"("start":)") + kPoint + R"(,"end":)" + kPoint));
  ASSERT_EQ(lines.size(), 1u);
  const Line& line = entity_as<Line>(lines[0]);
  EXPECT_EQ(line.props.linetype_scale, 1.0);
  EXPECT_EQ(line.props.plot_style_name(), "ByLayer");
  EXPECT_TRUE(line.props.space.is_model());
  EXPECT_TRUE(line.props.xdata().apps.empty());
  EXPECT_FALSE(line.props.material_name());
  EXPECT_EQ(line.props.id, kId);

  const auto ellipses = read_ok(std::string(R"([{"Ellipse":{"props":)") + kProps + R"(,"center":)" + kPoint +
                                R"(,"major_axis":{"x":3,"y":0,"z":0},"radius_ratio":0.5}}])");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(entity_as<Ellipse>(ellipses[0]).start_param, 0.0);
  // An ellipse without start and end params reads as a full turn, 0 to 2π, compared exactly
  // against the literal.
  EXPECT_EQ(entity_as<Ellipse>(ellipses[0]).end_param, 2 * 3.141592653589793);

  const auto hatches = read_ok(std::string(R"([{"Hatch":{"props":)") + kProps +
                               R"(,"pattern_name":"SOLID","boundaries":[],"associative":true}}])");
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_EQ(entity_as<Hatch>(hatches[0]).pattern_scale, 1.0);
  EXPECT_FALSE(entity_as<Hatch>(hatches[0]).annotative_data);
  EXPECT_EQ(entity_as<Hatch>(hatches[0]).hatch_style, 0);
  EXPECT_TRUE(entity_as<Hatch>(hatches[0]).boundary_flags.empty());
  // An empty array reads as no records, with or without whitespace around and inside it.
  EXPECT_TRUE(read_ok("[]").empty());
  EXPECT_TRUE(read_ok(" \n[ ]\n").empty());
}

TEST(InterchangeReader, UnknownKeysAreSkipped) {
  const std::string fields = std::string(R"("start":)") + kPoint + R"(,"end":)" + kPoint;
  // Unknown keys are skipped both beside the kind tag (note, more) and inside the Line object
  // (extra), whatever shape their values have.
  const auto read = read_ok(std::string(R"([{"note":[1,{"a":2}],"Line":{"extra":{"deep":[null]},"props":)") + kProps +
                            "," + fields + R"(},"more":true}])");
  ASSERT_EQ(read.size(), 1u);
  // The end comes from kPoint, giving (1, 2, 0).
  EXPECT_EQ(entity_as<Line>(read[0]).end, (Point3D{1, 2, 0}));
}

TEST(InterchangeReader, RefusalsNameTheProblemAndWhere) {
  const std::string point = kPoint;
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {line_text(R"("start":)" + point), "missing field `end`"},
      {line_text(R"("start":)" + point + R"(,"end":{"x":1,"y":2})"), "missing field `z`"},
      {line_text(R"("start":)" + point + R"(,"start":)" + point + R"(,"end":)" + point), "duplicate field `start`"},
      {R"([{"MText":{}}])", "unknown variant `MText`, expected one of `Line`, `Circle`"},
      {R"([{}])", "expected an entity kind"},
      {R"([{"Line":{},"Circle":{}}])", "more than one entity kind in one object"},
      {R"([5])", "invalid type: integer `5`, expected an entity object"},
      {R"({"Line":{}})", "invalid type: map, expected an array of entities"},
      {R"("[]")", "invalid type: string, expected an array of entities"},
      {R"([{"Line":{"props":)" + std::string(kProps) + R"(,"start":)" + point + R"(,"end":{"x":"1","y":2,"z":0}}}])",
       "invalid type: string \"1\", expected f64"},
      {R"([{"Line":{"props":)" + std::string(kProps) + R"(,"start":)" + point + R"(,"end":{"x":null,"y":2,"z":0}}}])",
       "invalid type: null, expected f64"},
      {R"([{"Line":[]}])", "invalid type: sequence, expected an object"},
      {R"([{"Circle":{"props":{"id":"not-an-id"}}}])", "invalid value: string \"not-an-id\", expected a UUID"},
      {R"([{"Circle":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000","color":{"Aci":300}}}}])",
       "invalid value: integer `300`, expected u8"},
      {R"([{"Circle":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000","color":"Red"}}}])",
       "unknown variant `Red`, expected one of `ByLayer`, `ByBlock`, `Rgb`, `Aci`"},
      {R"([{"Circle":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000","color":"ByLayer","linetype":"Dash"}}}])",
       "unknown variant `Dash`"},
      {R"([{"Circle":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000","color":{"Rgb":{"r":1,"g":2,"b":3},"Aci":1}}}}])",
       "invalid value: map with 2 keys"},
      {R"([{"Circle":{"props":{"id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b","layer":"00000000-0000-0000-0000-000000000000","color":"Aci"}}}])",
       "invalid type: unit variant `Aci`"},
      {R"([{"Spline":{"props":)" + std::string(kProps) + R"(,"control_points":[],"degree":-1}}])",
       "invalid value: integer `-1`, expected u32"},
      {R"([{"Spline":{"props":)" + std::string(kProps) + R"(,"control_points":[],"degree":3.0}}])",
       "invalid type: floating point `3`, expected u32"},
      {"[", "invalid JSON: "},
      {R"([{"a":1,}])", "invalid JSON: "},
      {"", "invalid JSON: "},
      {"[] []", "invalid JSON: "},
      {"[1e999]", "invalid JSON: "},
      {R"([{"a":1,"a":2}])", "duplicate field `a`"},
      {R"([{"axb":1,"ayb":2,"":3,"":4}])", "duplicate field ``"},
      {R"([{"Circle":{"props":{"id":""}}}])", "invalid value: string \"\", expected a UUID"},
  };
  // Every refusal, whatever its kind, must end with its position as " at line N column M".
  const std::regex ends_with_position(".* at line [0-9]+ column [0-9]+$");
  for (const auto& c : cases) {
    const std::string message = read_error(c.text);
    // rfind at position 0 is a starts-with check: the message must begin with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message << "\n  for " << c.text;
    EXPECT_TRUE(std::regex_match(message, ends_with_position)) << message;
  }
}

TEST(InterchangeReader, PositionsCountLinesAndColumns) {
  // The missing field is found where its object closes.
  const std::string text = std::string("[\n  {\"Line\": {\"props\": ") + kProps + ",\n    \"start\": " + kPoint + "}}\n]";
  // The expected column is the length of the third line up to and including the brace that closes
  // the Line object, where the missing end is noticed.
  const std::string third_line = std::string("    \"start\": ") + kPoint + "}";
  EXPECT_EQ(read_error(text), "missing field `end` at line 3 column " + std::to_string(third_line.size()));
  // A key given twice is reported just after the second one.
  EXPECT_EQ(read_error("[{\"a\":1,\n\"a\":2}]"), "duplicate field `a` at line 2 column 3");
  EXPECT_EQ(read_error("[{\"Line\":{},\n \"Circle\":{}}]"), "more than one entity kind in one object at line 2 column 9");
  // Column 2 is the 7 itself, the element that is not an object.
  EXPECT_EQ(read_error("[7]"), "invalid type: integer `7`, expected an entity object at line 1 column 2");
}

TEST(InterchangeReader, LargeObjectsWithRepeatedKeysAreRefused) {
  std::string members;
  // 200 distinct keys, k0 to k199, each followed by a comma, so the k150 appended at the end
  // repeats a key 49 keys after its first use.
  for (int i = 0; i < 200; ++i) members += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  EXPECT_EQ(read_error("[{" + members + "\"k150\":0}]").rfind("duplicate field `k150`", 0), 0u);
  // Dropping the trailing comma leaves 200 unique keys; none is an entity kind, and the refusal
  // names the first, k0.
  members.pop_back();
  EXPECT_EQ(read_error("[{" + members + "}]").rfind("unknown variant `k0`", 0), 0u);
}

TEST(InterchangeReader, FieldsInAnyOrderAndIdsWrittenWithEscapesReadAsWritten) {
  // Fields out of the table's order are found all the same.
  const auto reversed = read_ok(std::string(R"([{"Line":{"end":{"z":0,"y":0,"x":10},"start":)") + kPoint +
                                R"(,"props":{"locked":false,"visible":true,"lineweight":"ByLayer","linetype":"ByLayer",)"
                                R"("color":"ByLayer","layer":"00000000-0000-0000-0000-000000000000",)"
                                R"("id":"6f1c2b0a-93d4-4e57-8a1b-2c3d4e5f6a7b"}}}])");
  ASSERT_EQ(reversed.size(), 1u);
  // The props fields and the entity's fields were given in reverse order, and the end's
  // coordinates as z, y, x.
  EXPECT_EQ(entity_as<Line>(reversed[0]).end, (Point3D{10, 0, 0}));
  EXPECT_EQ(entity_as<Line>(reversed[0]).props.id, kId);

  // Layer ids given again and again, alike but for their last digit, some
  // spelled with escapes: each entity gets the id its own text names.
  const std::string ids[] = {"11111111-0000-4000-8000-000000000001", "11111111-0000-4000-8000-000000000002",
                             "00000000-0000-0000-0000-000000000000"};
  const std::string spelled[] = {"\\u0031" + ids[0].substr(1), "\\u0031" + ids[1].substr(1), ids[2], ids[0], ids[1]};
  std::string text = "[";
  for (std::size_t i = 0; i < 5; ++i) {
    Line line = make::line({0, 0, 0}, {1, 0, 0});
    line.props.id = Uuid::random_v4();
    std::string one = write_one(line);
    const std::string layer = R"("layer":")";
    // The layer id sits right after the layer key, and 36 is the length of a UUID's text form, so
    // only the id is replaced.
    const std::size_t at = one.find(layer) + layer.size();
    one.replace(at, 36, spelled[i]);
    // Stripping the written list's brackets leaves one entity object, joined by commas into a
    // single array.
    text += (i > 0 ? "," : "") + one.substr(1, one.size() - 2);
  }
  text += "]";
  const auto lines = read_ok(text);
  ASSERT_EQ(lines.size(), 5u);
  const std::string expected[] = {ids[0], ids[1], ids[2], ids[0], ids[1]};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(props(lines[i]).layer.to_string(), expected[i]) << "entity " << i;
}
