/*
 * Tests the reader at two levels. The first is load_dxf, which fills a Drawing and answers with a
 * LoadResult holding ok, a message, counts and warnings. The second is read_dxf through read_ok,
 * which gives a document plus the extras it keeps for saving. A refused load leaves the drawing's
 * document, data version, history and file name as they were. A successful load replaces the
 * document, raises the version once and empties both undo stacks. The read tests cover section
 * order, trimming, header variables, blocks, attribute runs, objects, layout blocks and the
 * program's own tables section.
 */
#include "cad/io_dxf/dxf_reader.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using testing::pairs_text;
using testing::read_ok;
using testing::section_text;

// Adds the entity as one recorded step, as a command would.
EntityId add_recorded(Drawing& drawing, EntityRecord entity) {
  // The step is committed after the add, so history holds one undo entry per call. Later tests
  // count these entries.
  RecordedStep step(drawing);
  const EntityId id = drawing.doc().add_entity(std::move(entity));
  step.commit();
  return id;
}

TEST(LoadDxf, TwoLinesLoadAnEmptyDrawing) {
  // Even with no tables section the result counts one layer, and the entities that name none get
  // the empty LayerId.
  Drawing drawing;
  const LoadResult result = load_dxf(drawing, "0\nEOF");
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.entities, 0u);
  EXPECT_EQ(result.layers, 1u);
  EXPECT_TRUE(result.warnings.empty());
}

// A saved drawing cut short where a copy or a transfer may stop loads what it
// holds, and its answer says that the file ended early; the whole file, with
// or without its last line break, says nothing. The same whether the text is
// held whole or taken a slice at a time.
TEST(LoadDxf, AFileCutShortLoadsWhatItHoldsAndSaysSo) {
  // The drawing saved here holds INSUNITS 6, a layer "Walls" with colour 3, and six lines on it.
  // Line i runs from (i, 0.5) to (i, 10), so any cut can be checked against known values.
  Document saved;
  saved.change_sysvars().set_int("INSUNITS", 6);
  const Layer walls{Uuid::random_v4(), "Walls", Color::aci(3)};
  saved.change_layers().add(walls);
  for (int i = 0; i < 6; ++i) {
    Line line = make::line({double(i), 0.5, 0}, {double(i), 10, 0});
    line.props.layer = walls.id;
    saved.add_entity(line);
  }
  const std::string whole = std::get<std::string>(write_dxf_document(saved));
  // Gives the offset just past the first occurrence of what at or after from. That offset is where
  // a cut falls.
  const auto after = [&](const std::string& what, std::size_t from = 0) {
    const std::size_t at = whole.find(what, from);
    EXPECT_NE(at, std::string::npos) << what;
    return at + what.size();
  };
  // Starts at the ENTITIES section and steps six times to the next "  0\nLINE\n", ending at the
  // start of the last line record.
  std::size_t last_line = whole.find("  0\nSECTION\n  2\nENTITIES\n");
  for (int i = 0; i < 6; ++i) last_line = whole.find("  0\nLINE\n", last_line + 1);
  ASSERT_NE(last_line, std::string::npos);
  struct Case {
    const char* where;
    std::size_t length;
    std::size_t entities;
    bool walls;  // the layer record was read
    bool ended_early;
  };
  // Each case gives a cut length, the entities expected, whether the layer record survived, and
  // whether the warning is expected.
  const Case cases[] = {
      {"whole", whole.size(), 6, true, false},
      {"whole but its last line break", whole.size() - 1, 6, true, false},
      {"inside HEADER", after("  9\n$INSUNITS\n 70\n6\n"), 0, false, true},
      {"inside TABLES, in the layer table", after("  2\nWalls\n 62\n3\n"), 0, true, true},
      // The record the cut falls in is read with what it holds, as any
      // record that lacks values.
      {"inside ENTITIES, in a record", after(" 20\n0.5\n", last_line), 6, true, true},
      {"inside ENTITIES, in a value", after(" 20\n0.", last_line), 6, true, true},
      {"inside ENTITIES, between records", last_line, 5, true, true},
      {"just before EOF", whole.size() - std::string_view("  0\nEOF\n").size(), 6, true, true},
      {"without the EOF line", whole.size() - std::string_view("EOF\n").size(), 6, true, true},
      {"inside the EOF line", whole.size() - std::string_view("F\n").size(), 6, true, true},
  };
  for (const Case& c : cases) {
    const std::string text = whole.substr(0, c.length);
    Drawing held, sliced;
    testing::SlicedText slices(text, 64);
    // The same text is loaded twice: held whole, and through SlicedText in pieces of 64. Both
    // answers must match the case.
    for (const LoadResult& result : {load_dxf(held, text), load_dxf(sliced, slices)}) {
      ASSERT_TRUE(result.ok) << c.where << ": " << result.message;
      EXPECT_EQ(result.entities, c.entities) << c.where;
      if (c.ended_early) {
        EXPECT_EQ(result.warnings, std::vector<std::string>{"File ended early: no end-of-file marker"}) << c.where;
      } else {
        EXPECT_TRUE(result.warnings.empty()) << c.where << ": " << result.warnings.front();
      }
    }
    const Document& doc = held.doc();
    EXPECT_EQ(doc.sysvars().get_int("INSUNITS"), 6) << c.where;
    const Layer* layer = doc.layers().find("Walls");
    ASSERT_EQ(layer != nullptr, c.walls) << c.where;
    if (layer) EXPECT_EQ(layer->color, Color::aci(3)) << c.where;
    const auto lines = doc.ordered_entities();
    // Only the first five lines are checked, because the cut can fall in the sixth. Each of them
    // must keep its full end point. Each must also keep its layer, or the empty LayerId when the
    // tables were cut off.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 5); ++i) {
      const Line& line = entity_as<Line>(*lines[i]);
      EXPECT_EQ(line.end, (Point3D{double(i), 10, 0})) << c.where << ": a whole record is read whole";
      EXPECT_EQ(props(*lines[i]).layer, layer ? layer->id : LayerId{}) << c.where;
    }
  }
}

TEST(LoadDxf, ErrorMessages) {
  struct Case {
    std::string text, message;
  };
  // load_dxf puts "Parse error: " in front of the pair-level message and keeps its 1-based line
  // number.
  const Case cases[] = {
      {"", "Parse error: File too short"},
      {"0\n", "Parse error: File too short"},
      {"0\nSECTION\n1.0\nx\n", "Parse error: line 3: '1.0' is not a group code"},
      {"abc\nx\n", "Parse error: line 1: 'abc' is not a group code"},
  };
  for (const Case& c : cases) {
    Drawing drawing;
    const LoadResult result = load_dxf(drawing, c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.message, c.message) << c.text;
  }
}

TEST(LoadDxf, AFailedLoadChangesNothing) {
  Drawing drawing;
  drawing.set_filename("keep.dxf");
  const EntityId id = add_recorded(drawing, make::line({0, 0, 0}, {1, 1, 0}));
  const auto version = drawing.data_version();
  // The third line is not an integer, so the text is refused before anything is applied.
  const LoadResult result = load_dxf(drawing, "0\nSECTION\nbad code\nx\n");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(drawing.doc().entity_count(), 1u);
  EXPECT_NE(drawing.doc().get_entity(id), nullptr);
  EXPECT_EQ(drawing.data_version(), version);
  // The single entry from add_recorded is still there.
  EXPECT_EQ(drawing.history().undo_stack().size(), 1u);
  EXPECT_EQ(drawing.filename(), "keep.dxf");
}

TEST(LoadDxf, SuccessReplacesTheDocumentKeepsTheFileName) {
  Drawing drawing;
  drawing.set_filename("keep.dxf");
  const EntityId old = add_recorded(drawing, make::line({0, 0, 0}, {1, 1, 0}));
  drawing.take_display_changes();
  const auto version = drawing.data_version();
  // A circle with radius 2 and a point give 2 entities. The old line is gone and the document has
  // one layer.
  const std::string text = section_text("ENTITIES", pairs_text({{0, "CIRCLE"}, {40, "2"}, {0, "POINT"}}));
  const LoadResult result = load_dxf(drawing, text);
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.entities, 2u);
  EXPECT_EQ(result.layers, 1u);
  EXPECT_EQ(drawing.doc().get_entity(old), nullptr);
  // The version rises by exactly one, however many entities were read.
  EXPECT_EQ(drawing.data_version(), version + 1);
  EXPECT_TRUE(drawing.full_resync());
  EXPECT_TRUE(drawing.history().undo_stack().empty());
  EXPECT_TRUE(drawing.history().redo_stack().empty());
  EXPECT_EQ(drawing.filename(), "keep.dxf");
}

TEST(LoadDxf, ReplaceDocumentEmptiesBothStacks) {
  Drawing drawing;
  // Two adds and one undo leave one redo entry, so the test can show that replace_document clears
  // the redo stack too.
  add_recorded(drawing, make::point({1, 1, 0}));
  add_recorded(drawing, make::point({2, 2, 0}));
  drawing.undo();
  ASSERT_EQ(drawing.history().redo_stack().size(), 1u);
  drawing.replace_document(Document());
  EXPECT_TRUE(drawing.history().undo_stack().empty());
  EXPECT_TRUE(drawing.history().redo_stack().empty());
  EXPECT_EQ(drawing.doc().entity_count(), 0u);
}

TEST(ReadDxf, SectionsInAnyOrderLaterEntitiesSectionWins) {
  // The layer table comes after the entities that use it and is still applied. The second ENTITIES
  // section replaces the first, so the LINE is dropped and two entities remain.
  const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWALLS\n0\nENDSEC\n"
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALLS\n62\n3\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nWALLS\n0\nPOINT\n0\nENDSEC\n0\nEOF\n";
  const auto out = read_ok(text);
  ASSERT_EQ(out.document.entity_count(), 2u);
  const auto ordered = out.document.ordered_entities();
  ASSERT_TRUE(entity_is<Circle>(*ordered[0]));
  EXPECT_EQ(props(*ordered[0]).layer, out.document.layers().find("WALLS")->id);
  EXPECT_EQ(props(*ordered[1]).layer, LayerId{});  // no layer named: layer "0"
}

TEST(ReadDxf, CrLfSpacesAndBlankCodeLines) {
  // The blank line before "  0" is skipped, and the value "  hello  " is trimmed.
  const auto out = read_ok("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n\r\n  0\r\nTEXT\r\n  1\r\n  hello  \r\n  0\r\nENDSEC\r\n");
  ASSERT_EQ(out.document.entity_count(), 1u);
  EXPECT_EQ(entity_as<TextEntity>(*out.document.ordered_entities()[0]).text, "hello");
}

TEST(ReadDxf, HeaderVariables) {
  // A nonzero LWDISPLAY becomes 1. ACADVER is not kept as a variable. TITLE and REVISIONNUMBER go
  // to extras.summary, not to the sysvars.
  const std::string body = pairs_text({{9, "$INSUNITS"}, {70, "4"},        {9, "$LWDISPLAY"}, {290, "5"},
                                       {9, "$LTSCALE"},  {40, "2.5"},      {9, "$OSMODE"},    {70, "oops"},
                                       {9, "$DIMSTYLE"}, {2, "ISO\\U+4E2D"}, {9, "$TITLE"},   {1, "Plan"},
                                       {9, "$REVISIONNUMBER"}, {70, "7"},  {9, "$ACADVER"},   {1, "AC1015"},
                                       {9, "$POLARANG"}, {40, "1e999"}});
  const auto out = read_ok(section_text("HEADER", body));
  const SysvarTable& vars = out.document.sysvars();
  EXPECT_EQ(vars.get_int("INSUNITS"), 4);
  EXPECT_EQ(vars.get_int("LWDISPLAY"), 1);
  EXPECT_EQ(vars.get_real("LTSCALE"), 2.5);
  EXPECT_EQ(vars.get_int("OSMODE"), 39);                    // unparsable: unchanged
  EXPECT_EQ(vars.get_real("POLARANG"), 90.0);               // overflow is no number
  EXPECT_EQ(vars.get_text("DIMSTYLE"), "ISO\xE4\xB8\xAD");  // unescaped like every text
  EXPECT_FALSE(vars.get("ACADVER"));
  EXPECT_EQ(out.extras.summary.title, "Plan");
  EXPECT_EQ(out.extras.summary.revision_number, 7);
}

TEST(ReadDxf, BlocksWithMembersAttributesAndExternalReferences) {
  // In DOOR, a stray VERTEX is dropped without being reported, and HELIX is kept aside. Flag value
  // 9 sets the attribute's invisible and preset bits. SITE's flag value "4.0" is no strict
  // integer, yet SITE still loads as an external reference with its path from code 1.
  const std::string body = pairs_text({{0, "BLOCK"}, {2, "DOOR"}, {70, "0"}, {10, "5"}, {20, "6"},
                                       {0, "LINE"}, {11, "1"},
                                       {0, "ATTDEF"}, {2, "WIDTH"}, {3, "Width?"}, {1, "900"}, {70, "9"},
                                       {0, "VERTEX"}, {0, "HELIX"},
                                       {0, "ENDBLK"},
                                       {0, "BLOCK"}, {2, "SITE"}, {70, "4.0"}, {1, "C:\\plans\\site.dxf"},
                                       {0, "ENDBLK"}});
  const auto out = read_ok(section_text("BLOCKS", body));
  const BlockDefinition* door = out.document.blocks().definitions.find("DOOR");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->base_point, (Point3D{5, 6, 0}));
  // The attribute definition is a member like the line, in file order.
  ASSERT_EQ(door->members.size(), 2u);
  EXPECT_TRUE(out.document.is_block_member(door->members[0]));
  EXPECT_TRUE(out.document.is_block_member(door->members[1]));
  // The drawing has only the line and the attribute definition. HELIX is held in the extras, not
  // as an entity.
  EXPECT_EQ(out.document.entity_count(), 2u);
  const auto* attribute = entity_if<AttDefEntity>(*out.document.get_entity(door->members[1]));
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->tag, "WIDTH");
  EXPECT_EQ(attribute->prompt, "Width?");
  EXPECT_EQ(attribute->default_value, "900");
  EXPECT_TRUE(attribute->flags.invisible && attribute->flags.preset);
  // A kind the drawing does not model is kept as read, in its block.
  ASSERT_EQ(out.extras.kept_entities.size(), 1u);
  EXPECT_EQ(out.extras.kept_entities[0].type, "HELIX");
  EXPECT_EQ(out.extras.kept_entities[0].block, "DOOR");
  EXPECT_FALSE(out.extras.skipped_types.count("VERTEX"));

  const BlockDefinition* site = out.document.blocks().definitions.find("SITE");
  ASSERT_NE(site, nullptr);
  EXPECT_TRUE(site->is_xref);
  EXPECT_EQ(site->xref_path, "C:\\plans\\site.dxf");
  EXPECT_EQ(out.document.blocks().xrefs.at("SITE").path, "C:\\plans\\site.dxf");
}

TEST(ReadDxf, InsertTakesItsAttributeRun) {
  // After an INSERT with code 66 = 1, the ATTRIBs up to SEQEND become its attributes, not
  // entities, so with the LINE there are 2 entities. The second ATTRIB has no tag or height and
  // gets "TAG" and 2.5. Code 330 "1F" becomes a hard pointer to handle 0x1F.
  const std::string body = pairs_text({{0, "INSERT"}, {2, "DOOR"}, {66, "1"}, {330, "1F"},
                                       {0, "ATTRIB"}, {2, "W"}, {1, "900"}, {40, "3"},
                                       {0, "ATTRIB"}, {1, "x"},
                                       {0, "SEQEND"}, {0, "LINE"}});
  const auto out = read_ok(section_text("ENTITIES", body));
  ASSERT_EQ(out.document.entity_count(), 2u);
  const auto& insert = entity_as<BlockEntity>(*out.document.ordered_entities()[0]);
  ASSERT_EQ(insert.attributes.size(), 2u);
  EXPECT_EQ(insert.attributes[0].value, "900");
  EXPECT_EQ(insert.attributes[0].height, 3.0);
  EXPECT_EQ(insert.attributes[1].tag, "TAG");
  EXPECT_EQ(insert.attributes[1].height, 2.5);
  EXPECT_EQ(insert.definition_ref, (ObjectRef{ObjectRef::Kind::HardPointer, 0x1F}));
}

TEST(ReadDxf, ObjectsLayoutsDictionariesAndXrecords) {
  // The circle has code 67 = 1 and names its layout through an escape. It is matched to the layout
  // only after both names are unescaped.
  const std::string entities = pairs_text({{0, "LINE"}, {5, "2A"}, {0, "CIRCLE"}, {5, "2B"}, {67, "1"}, {410, "Sheet \\U+4E2D"}});
  const std::string objects = pairs_text({
      {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {3, "ACAD_CUSTOM"}, {350, "D"}, {3, "OTHER"}, {350, "E"},
      {0, "DICTIONARY"}, {5, "40"}, {330, "2A"}, {3, "NOTE"}, {360, "41"},
      {0, "XRECORD"}, {5, "41"}, {330, "40"}, {1, "hello"},
      {0, "LAYOUT"}, {5, "50"}, {1, "ISO_A3"}, {44, "420"}, {45, "297"}, {42, "5"}, {1, "Sheet \\U+4E2D"}, {70, "1"},
      {0, "LAYOUT"}, {1, "x"}, {1, "Model"}, {44, "210"}, {45, "297"}, {48, "2"},
  });
  const auto out = read_ok(section_text("ENTITIES", entities) + section_text("OBJECTS", objects));
  const auto& layouts = out.document.layouts().layouts();
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[1].name, "Sheet \xE4\xB8\xAD");
  EXPECT_EQ(layouts[1].page_setup.paper.kind, PaperSize::Kind::A3);
  EXPECT_EQ(layouts[1].page_setup.orientation, Orientation::Landscape);
  EXPECT_EQ(layouts[1].page_setup.margins.left, 5.0);
  EXPECT_EQ(layouts[0].page_setup.plot_scale, 2.0);

  const auto ordered = out.document.ordered_entities();
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(props(*ordered[1]).space, Space::paper(layouts[1].id));
  EXPECT_TRUE(props(*ordered[0]).space.is_model());
  const auto& xdata = props(*ordered[0]).xdata().apps;
  ASSERT_TRUE(xdata.count("__xrecord_data__"));
  const auto& record = xdata.at("__xrecord_data__");
  ASSERT_EQ(record.size(), 4u);  // 330 "40", 1 "hello"
  EXPECT_EQ(std::get<std::string>(record[3]), "hello");

  const auto& named = out.document.tables().named_objects;
  EXPECT_NE(std::find(named.begin(), named.end(), "ACAD_CUSTOM"), named.end());
  EXPECT_EQ(std::find(named.begin(), named.end(), "OTHER"), named.end());
  ASSERT_EQ(out.extras.dictionaries.size(), 2u);
  EXPECT_EQ(out.extras.dictionaries[1].handle, 0x40u);
}

TEST(ReadDxf, LayoutBlocksGiveBackTheirSheetsEntities) {
  // The objects name a sheet; its entities sit in its block, each naming it.
  const std::string blocks = pairs_text({
      {0, "BLOCK"}, {2, "*Model_Space"}, {0, "ENDBLK"},
      {0, "BLOCK"}, {2, "*PAPER_SPACE"}, {0, "ENDBLK"},
      {0, "BLOCK"}, {2, "*Paper_Space0"},
      {0, "CIRCLE"}, {67, "1"}, {410, "Sheet 2"}, {40, "3"},
      {0, "INSERT"}, {67, "1"}, {410, "Sheet 2"}, {2, "X"}, {66, "1"},
      {0, "ATTRIB"}, {2, "NO"}, {1, "7"}, {0, "SEQEND"},
      {0, "LINE"},  // no sheet named: a member, as of any block
      {0, "ENDBLK"},
  });
  const std::string objects = pairs_text({{0, "LAYOUT"}, {1, "x"}, {1, "Sheet 2"}});
  const auto out = read_ok(section_text("BLOCKS", blocks) + section_text("OBJECTS", objects));
  const Document& doc = out.document;
  ASSERT_EQ(doc.entity_count(), 3u);
  const Layout& sheet = doc.layouts().layouts().back();
  ASSERT_EQ(sheet.name, "Sheet 2");
  std::size_t drawn = 0;
  // Entities that are members of a block are skipped. Each of the others must be on the sheet, and
  // the insert must bring its one attribute.
  for (const EntityRecord* e : doc.ordered_entities()) {
    if (doc.is_block_member(id_of(*e))) {
      EXPECT_TRUE(entity_is<Line>(*e));
      continue;
    }
    ++drawn;
    EXPECT_EQ(props(*e).space, Space::paper(sheet.id));
    if (const auto* insert = entity_if<BlockEntity>(*e)) EXPECT_EQ(insert->attributes.size(), 1u);
  }
  EXPECT_EQ(drawn, 2u);
  // Empty layout blocks define nothing; one with members left keeps them.
  EXPECT_EQ(doc.blocks().definitions.size(), 1u);
  EXPECT_NE(doc.blocks().definitions.find("*Paper_Space0"), nullptr);
}

TEST(ReadDxf, TablesOnlyThisProgramReadsHaveASectionOfTheirOwn) {
  // The material's 10 and 11 x values become its first two byte values, 12 and 34. The LAYOUT
  // record adds a second layout after the model one, with tab order 3.
  const std::string tables = pairs_text({
      {0, "TABLE"}, {2, "MATERIAL"},
      {0, "MATERIAL"}, {2, "Brick"}, {10, "12"}, {20, "0"}, {30, "0"}, {11, "34"}, {21, "0"}, {31, "0"},
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "MLSTYLE"}, {0, "MLSTYLE"}, {2, "Wall"}, {91, "0"}, {0, "ENDTAB"},
      {0, "TABLE"}, {2, "LAYOUT"}, {0, "LAYOUT"}, {2, "Plan"}, {71, "3"}, {0, "ENDTAB"},
  });
  const auto out = read_ok(section_text("QUILLMAR_TABLES", tables));
  const Material* brick = out.document.tables().materials.find("Brick");
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->byte_values[0], 12);
  EXPECT_EQ(brick->byte_values[1], 34);
  EXPECT_NE(out.document.tables().mline_styles.find("Wall"), nullptr);
  ASSERT_EQ(out.document.layouts().layouts().size(), 2u);
  EXPECT_EQ(out.document.layouts().layouts()[1].name, "Plan");
  EXPECT_EQ(out.document.layouts().layouts()[1].tab_order, 3u);
}

}  // namespace
}  // namespace cad::dxf
