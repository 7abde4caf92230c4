/*
 * Checks the DXF writer's output group code by group code: the whole text of an empty drawing, the
 * form of reals and texts, and the records for layers, text styles, header variables, blocks and
 * layouts. Most tests build a small Document, call written(), and cut one section or table out of
 * the text with section_body or table_text, often passed through without_links before the
 * comparison. Several also load the text with read_ok to check what a reader gets back. The last
 * test shows that a non-finite number makes write_dxf_document return a WriteError naming the
 * record and group code, not text.
 */
#include "cad/io_dxf/dxf_writer.h"
#include "cad/io_dxf/dxf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_writer_wblock.h"
#include "dxf_test_util.h"
#include "dxf_writer_test_support.h"
#include "dxf_writer_new_document.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace {

// An empty LayerId is written as layer "0", which is why the expected POINT records below read "
// 8\n0".
PointEntity point_on_layer_zero(Point3D at) {
  PointEntity p = make::point(at);
  p.props.layer = LayerId{};
  return p;
}

// Returns the value of the first group code 1 in ENTITIES, the TEXT's string in this one-entity
// drawing. The + 4 skips the four characters "  1\n". For "plain text" the body holds "  1\nplain
// text\n", so the result is "plain text".
std::string written_text(const std::string& text) {
  Document doc;
  TextEntity t = make::text({0, 0, 0}, text, 1);
  t.props.layer = LayerId{};
  doc.add_entity(t);
  const std::string body = section_body(written(doc), "ENTITIES");
  const auto start = body.find("  1\n") + 4;
  return body.substr(start, body.find('\n', start) - start);
}

}  // namespace

// The whole file is compared to kNewDocumentDxf. Any change to what the writer puts in an empty
// drawing must be made there too.
TEST(DxfWriter, ANewDocumentIsWrittenWhole) { EXPECT_EQ(written(Document{}), kNewDocumentDxf); }

// No exponent is ever used. 1e21 comes out as a 22-digit integer and 1e-7 as "0.0000001". 1.0/3
// keeps 16 digits, the fewest that read back as the same double. Whole values lose their ".0", so
// 1.0 becomes "1".
TEST(DxfWriter, RealsInTheirShortestFixedForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.0, "1"},          {0.5, "0.5"},         {-2.25, "-2.25"},
               {1e-7, "0.0000001"}, {0.1, "0.1"},         {1e21, "1000000000000000000000"},
               {1.0 / 3, "0.3333333333333333"},           {123456.789, "123456.789"}};
  for (const auto& c : cases) {
    Document doc;
    doc.add_entity(point_on_layer_zero({c.value, 0, 0}));
    // The record also shows a new point's defaults: colour 256 (by layer) and lineweight -1 (by
    // layer).
    EXPECT_EQ(without_links(section_body(written(doc), "ENTITIES")),
              std::string("  0\nPOINT\n100\nAcDbEntity\n  8\n0\n 62\n256\n370\n-1\n100\nAcDbPoint\n 10\n") + c.text +
                  "\n 20\n0\n 30\n0\n")
        << c.value;
  }
}

TEST(DxfWriter, TextsAreUtf8EscapedOnlyWhereTheyWouldNotReadBack) {
  const struct {
    // text goes in; expected is the string the file holds; read_back is what the reader returns
    // from it.
    std::string text, expected, read_back;
  } cases[] = {
      {"plain text", "plain text", "plain text"},
      {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},                               // é
      {"ABC \xE4\xB8\xAD\xE6\x96\x87 W\xC3\xA4nde", "ABC \xE4\xB8\xAD\xE6\x96\x87 W\xC3\xA4nde",
       "ABC \xE4\xB8\xAD\xE6\x96\x87 W\xC3\xA4nde"},                        // ABC 中文 Wände
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},    // U+1F600, above U+FFFF
      {"line\nbreak\r\ttab", "line\\U+000Abreak\\U+000D\\U+0009tab", "line\nbreak\r\ttab"},
      {"\x7F", "\\U+007F", "\x7F"},
      {"next\xC2\x85line", "next\\U+0085line", "next\xC2\x85line"},          // a C1 control (NEL)
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\U+2028b\\U+2029", "a\xE2\x80\xA8" "b\xE2\x80\xA9"},  // separators
      // White space from U+0080 up: kept inside, escaped at the ends, which
      // a reader trims.
      {"a\xC2\xA0" "b", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
      {"\xE3\x80\x80\xE5\xA2\x99 \xC2\xA0", "\\U+3000\xE5\xA2\x99 \\U+00A0", "\xE3\x80\x80\xE5\xA2\x99 \xC2\xA0"},
      {"\xE3\x80\x80", "\\U+3000", "\xE3\x80\x80"},
      // Not UTF-8 (a file in a code page): taken as Latin-1, so the file
      // stays UTF-8; controls and the no-break space escaped as above.
      {"bad \xFF byte", "bad \xC3\xBF byte", "bad \xC3\xBF byte"},
      {"cut \xE4\xB8", "cut \xC3\xA4\xC2\xB8", "cut \xC3\xA4\xC2\xB8"},
      {"\xED\xA0\x80", "\xC3\xAD\\U+00A0\\U+0080", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate's bytes
      // An escape the text holds is written as it stands, and read as its character.
      {"\\U+0041 kept", "\\U+0041 kept", "A kept"},
  };
  for (const auto& c : cases) {
    // Checks the written form first, then loads the same text from a fresh save to check the
    // reader gets read_back.
    EXPECT_EQ(written_text(c.text), c.expected) << c.text;
    Document doc;
    doc.add_entity(make::text({0, 0, 0}, c.text, 1));
    const DxfReadOutcome read = read_ok(written(doc));
    const auto entities = read.document.ordered_entities();
    ASSERT_EQ(entities.size(), 1u) << c.text;
    EXPECT_EQ(entity_as<TextEntity>(*entities[0]).text, c.read_back) << c.text;
  }
}

// The names and texts of the drawing as they are written and read back: a
// layer, a text and a multiline text, a block and its reference with an
// attribute, a sheet.
TEST(DxfWriter, NamesAndTextsBeyondAsciiAreWrittenInUtf8AndReadBack) {
  Document doc;
  const Layer walls{Uuid::random_v4(), "\xE5\xA2\x99\xE4\xBD\x93", Color::aci(1)};  // 墙体
  doc.change_layers().add(walls);
  const auto on_walls = [&](auto entity) {
    entity.props.layer = walls.id;
    return doc.add_entity(std::move(entity));
  };
  const std::string text = "ABC \xE4\xB8\xAD\xE6\x96\x87 W\xC3\xA4nde";                    // ABC 中文 Wände
  const std::string paragraphs = "\xE7\xAC\xAC\xE4\xB8\x80\\P\xE7\xAC\xAC\xE4\xBA\x8C W\xC3\xA4nde";  // 第一\P第二 Wände
  const std::string block = "\xE9\x97\xA8-T\xC3\xBCr";                                         // 门-Tür
  const AttributeRef number{"\xE7\xBC\x96\xE5\x8F\xB7", "\xE7\x94\xB2-1", 0, {9, 11, 0}, 2.5};  // 编号 = 甲-1
  const std::string sheet = "\xE5\x9B\xBE\xE7\xBA\xB8 1";                                       // 图纸 1
  on_walls(make::text({0, 0, 0}, text, 2.5));
  on_walls(make::text({0, 5, 0}, paragraphs, 2.5));
  ASSERT_TRUE(define_block(doc, block, {on_walls(make::circle({0, 0, 0}, 1))}).ok);
  on_walls(make::block_reference(block, {9, 9, 0}, {number}));
  ASSERT_TRUE(std::holds_alternative<LayoutId>(doc.change_layouts().create(sheet)));

  const std::string dxf = written(doc);
  // No "\U+" escape is expected anywhere: every name and text here is valid UTF-8 with no controls
  // or edge white space.
  EXPECT_EQ(dxf.find("\\U+"), std::string::npos) << dxf;
  // Each name and text stands in its pair as the drawing has it.
  const struct {
    const char* section;
    std::string pair;
  } pairs[] = {
      {"TABLES", "  0\nLAYER\n  2\n" + walls.name + "\n"},
      {"ENTITIES", "  0\nTEXT\n  8\n" + walls.name + "\n"},
      {"ENTITIES", "  1\n" + text + "\n"},
      {"ENTITIES", "  0\nMTEXT\n  8\n" + walls.name + "\n"},
      {"ENTITIES", "  1\n" + paragraphs + "\n"},
      {"BLOCKS", "  0\nBLOCK\n  8\n0\n  2\n" + block + "\n"},
      {"ENTITIES", "  0\nINSERT\n  8\n" + walls.name + "\n"},
      {"ENTITIES", "  2\n" + block + "\n"},
      {"ENTITIES", "  1\n" + number.value + "\n"},
      {"ENTITIES", "  2\n" + number.tag + "\n"},
      {"OBJECTS", "  1\n" + sheet + "\n"},
  };
  for (const auto& c : pairs)
    EXPECT_NE(record_fields(section_body(dxf, c.section)).find(c.pair), std::string::npos) << c.section << ": " << c.pair;

  const DxfReadOutcome read = read_ok(dxf);
  const Document& back = read.document;
  const Layer* layer = back.layers().find(walls.name);
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> texts;
  for (const EntityRecord* e : back.ordered_entities()) {
    // Every loaded entity, the block's member circle included, must still point at the layer found
    // by name.
    EXPECT_EQ(props(*e).layer, layer->id) << entity_kind_name(kind_of(*e));
    if (const auto* t = entity_if<TextEntity>(*e)) texts.push_back(t->text);
    if (const auto* b = entity_if<BlockEntity>(*e)) {
      EXPECT_EQ(b->name, block);
      ASSERT_EQ(b->attributes.size(), 1u);
      EXPECT_EQ(b->attributes[0].tag, number.tag);
      EXPECT_EQ(b->attributes[0].value, number.value);
    }
  }
  // Draw order is kept: the single-line text before the paragraphs.
  EXPECT_EQ(texts, (std::vector<std::string>{text, paragraphs}));
  EXPECT_NE(back.blocks().definitions.find(block), nullptr);
  const auto& layouts = back.layouts().layouts();
  EXPECT_TRUE(std::any_of(layouts.begin(), layouts.end(), [&](const Layout& l) { return l.name == sheet; }));

  // Write-block writes through the same writer.
  const WriteBlockResult answer = wblock_block_to_dxf_string(doc, block);
  ASSERT_TRUE(answer.ok) << answer.message;
  const std::string& block_file = answer.dxf;
  EXPECT_EQ(block_file.find("\\U+"), std::string::npos);
  EXPECT_NE(read_ok(block_file).document.layers().find(walls.name), nullptr);
}

TEST(DxfWriter, LayerRecords) {
  const struct {
    Layer layer;
    std::string expected;
  } cases[] = {
      {{Uuid::random_v4(), "Off", Color::aci(1), "Continuous", -3, false},
       "  0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nOff\n 62\n-1\n 70\n0\n  6\nContinuous\n290\n1\n370\n-3\n"},
      {{Uuid::random_v4(), "Frozen locked", Color::aci(5), "Dashed", 50, true, true, true, false},
       "  0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nFrozen locked\n 62\n5\n 70\n5\n  6\nDashed\n290\n0\n370\n50\n"},
      // A true colour carries the nearest index beside it, for readers of the index alone.
      {{Uuid::random_v4(), "Rgb", Color::rgb(0, 0, 250), "Continuous", -3},
       "  0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nRgb\n 62\n5\n420\n250\n 70\n0\n  6\nContinuous\n290\n1\n370\n-3\n"},
  };
  for (const auto& c : cases) {
    Document doc;
    doc.change_layers().add(c.layer);
    const std::string table = without_links(table_text(written(doc), "LAYER"));
    EXPECT_NE(table.find(c.expected), std::string::npos) << table;
  }
}

TEST(DxfWriter, ANewDrawingSaysItIsMetricInMillimetres) {
  const std::string header = section_body(written(Document{}), "HEADER");
  // In DXF, $INSUNITS 4 is millimetres and $MEASUREMENT 1 is metric. For the imperial case, 1 is
  // inches and 0 is English.
  EXPECT_NE(header.find("  9\n$INSUNITS\n 70\n4\n  9\n$MEASUREMENT\n 70\n1\n"), std::string::npos) << header;
  // A drawing read from an imperial file keeps its units.
  Document imperial;
  imperial.change_sysvars().set_int("INSUNITS", 1);
  imperial.change_sysvars().set_int("MEASUREMENT", 0);
  const std::string kept = section_body(written(imperial), "HEADER");
  EXPECT_NE(kept.find("  9\n$INSUNITS\n 70\n1\n  9\n$MEASUREMENT\n 70\n0\n"), std::string::npos) << kept;
}

TEST(DxfWriter, TheStandardStyleNamesAFontWithChineseGlyphs) {
  // Other programs show text in the Standard style's font: the shape font
  // "txt" has no Chinese glyphs, so the style as a new drawing has it names
  // a TrueType font that has them. A style of another font keeps its own.
  Document doc;
  TextStyle mono;
  mono.name = "Mono";
  mono.font = "txt";
  doc.change_text_styles().add(mono);
  const std::string table = without_links(table_text(written(doc), "STYLE"));
  // The writer puts simhei.ttf in the Standard record only in the text it writes. The read-back at
  // 543 shows the document's own Standard keeps "txt".
  EXPECT_NE(table.find("  2\nStandard\n 70\n0\n 40\n2.5\n 41\n1\n 51\n0\n 71\n0\n  3\nsimhei.ttf\n"), std::string::npos)
      << table;
  // A default TextStyle's height 0 is written as it stands, next to the "txt" font it was given.
  EXPECT_NE(table.find("  2\nMono\n 70\n0\n 40\n0\n 41\n1\n 51\n0\n 71\n0\n  3\ntxt\n"), std::string::npos) << table;
  // Our reader keeps its own Standard style.
  const auto back = read_ok(written(doc));
  EXPECT_EQ(back.document.tables().text_styles.find("Standard")->font, "txt");
}

TEST(DxfWriter, HeaderVariablesOnlyWhenTheyHoldTheirType) {
  Document doc;
  doc.change_sysvars().set_real("SNAPUNIT_X", 0.5);
  // A variable is written only when its stored type matches the group code it needs: an integer
  // for $INSUNITS (70), a real for $LTSCALE and $SNAPUNIT_X (40), a name for $DIMSTYLE (2).
  doc.change_sysvars().set_text("INSUNITS", "mm");  // not an integer: left out
  doc.change_sysvars().set_int("LTSCALE", 2);       // not a real: left out
  doc.change_sysvars().set_text("DIMSTYLE", "ISO-25");
  const std::string header = section_body(written(doc), "HEADER");
  EXPECT_NE(header.find("  9\n$SNAPUNIT_X\n 40\n0.5\n"), std::string::npos);
  EXPECT_EQ(header.find("$INSUNITS"), std::string::npos);
  EXPECT_EQ(header.find("$LTSCALE"), std::string::npos);
  EXPECT_NE(header.find("  9\n$DIMSTYLE\n  2\nISO-25\n"), std::string::npos);
}

TEST(DxfWriter, SummaryOfTheFileLastRead) {
  Document doc;
  DxfFileExtras extras;
  // Extras with an empty summary write the same text as no extras at all.
  EXPECT_EQ(written(doc, &extras), written(doc));  // nothing to say: nothing written
  extras.summary.title = "Plan";
  extras.summary.author = "Lì";
  const std::string header = without_links(section_body(written(doc, &extras), "HEADER"));
  // Compares everything from $TITLE to the end of the header. The summary comes just before
  // $HANDSEED, with a revision number 0 added, and the author's non-ASCII letter is kept as UTF-8.
  EXPECT_EQ(header.substr(header.find("  9\n$TITLE")),
            "  9\n$TITLE\n  1\nPlan\n  9\n$AUTHOR\n  1\nL\xC3\xAC\n  9\n$REVISIONNUMBER\n 70\n0\n  9\n$HANDSEED\n");
}

TEST(DxfWriter, PaperPlacementOfTheFileLastRead) {
  // $PLIMMAX has "x" for its y, so that point fails to parse. The "0.0" and "210.0" in $PINSBASE
  // are rewritten in the shortest form.
  const std::string file = "0\nSECTION\n2\nHEADER\n9\n$PINSBASE\n10\n0.0\n20\n210.0\n30\n0.0\n"
                           "9\n$PLIMMIN\n10\n0\n20\n0\n9\n$PLIMMAX\n10\n297\n20\nx\n0\nENDSEC\n0\nEOF\n";
  auto read = read_dxf(file);
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read));
  const DxfReadOutcome& outcome = std::get<DxfReadOutcome>(read);
  const std::string header = without_links(section_body(written(outcome.document, &outcome.extras), "HEADER"));
  // A point that does not parse is left out.
  EXPECT_EQ(header.substr(header.find("  9\n$PINSBASE")),
            "  9\n$PINSBASE\n 10\n0\n 20\n210\n  9\n$PLIMMIN\n 10\n0\n 20\n0\n  9\n$HANDSEED\n");
  // These points come only from the extras. Written without them, the header has no $PINSBASE.
  EXPECT_EQ(section_body(written(outcome.document), "HEADER").find("$PINSBASE"), std::string::npos);
}

TEST(DxfWriter, ABlockMemberIsWrittenOnceInsideItsBlock) {
  Document doc;
  const EntityId member = doc.add_entity(point_on_layer_zero({1, 2, 0}));
  doc.add_entity(point_on_layer_zero({3, 4, 0}));
  ASSERT_TRUE(define_block(doc, "Pin", {member}).ok);
  BlockDefinition* xref = nullptr;
  doc.change_block_definitions().put(BlockDefinition::named("Site"));
  xref = doc.change_block_definitions().find("Site");
  xref->is_xref = true;
  xref->xref_path = "dir/site.dxf";
  AttDefEntity number;
  number.props = EntityProperties::fresh();
  number.tag = "NO";
  number.default_value = "1";
  number.height = 2.5;
  number.flags.invisible = true;
  // Sets the members to the attribute definition first, then the point, which is the order they
  // are expected inside "Pin".
  ASSERT_TRUE(set_block_members(doc, "Pin", {doc.add_entity(number), member}).ok);

  const std::string dxf = written(doc);
  const auto block = [](const std::string& name, const std::string& codes, const std::string& content) {
    return "  0\nBLOCK\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n" + name + "\n" + codes + "  3\n" + name +
           "\n" + content + "  0\nENDBLK\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n";
  };
  const std::string origin = " 10\n0\n 20\n0\n 30\n0\n";
  // Expects the *Model_Space and *Paper_Space blocks, then "Pin", then "Site". Site is an xref,
  // with flag 70 = 4, its path in group 1 and no contents. The invisible attribute definition
  // writes 70 = 1.
  EXPECT_EQ(without_links(section_body(dxf, "BLOCKS")),
            block("*Model_Space", " 70\n0\n" + origin, "") + block("*Paper_Space", " 70\n0\n" + origin, "") +
                block("Pin", " 70\n0\n" + origin,
                      "  0\nATTDEF\n100\nAcDbEntity\n  8\n0\n 62\n256\n370\n-1\n100\nAcDbText\n" + origin +
                          " 40\n2.5\n 50\n0\n  1\n1\n  7\nStandard\n100\nAcDbAttributeDefinition\n  2\nNO\n  3\n\n 70\n1\n"
                          "  0\nPOINT\n100\nAcDbEntity\n  8\n0\n 62\n256\n370\n-1\n100\nAcDbPoint\n 10\n1\n 20\n2\n 30\n0\n") +
                block("Site", " 70\n4\n" + origin + "  1\ndir/site.dxf\n", ""));
  // The member point is gone from ENTITIES; only the point left out of the block is drawn there.
  EXPECT_EQ(without_links(section_body(dxf, "ENTITIES")),
            "  0\nPOINT\n100\nAcDbEntity\n  8\n0\n 62\n256\n370\n-1\n100\nAcDbPoint\n 10\n3\n 20\n4\n 30\n0\n");
}

TEST(DxfWriter, PaperLayoutsInBothTablesAndInObjects) {
  Document doc;
  const LayoutId id = std::get<LayoutId>(doc.change_layouts().create("Blatt \xC3\xBC"));
  ASSERT_TRUE(doc.change_layouts().set_page_setup(id, "A3", "landscape", 0.5, Margins{10, 5, 6.35, 6.35}).ok);
  const std::string dxf = written(doc);
  // Index 0 and index 1 are two LAYOUT tables with different group lists for the same layout. The
  // OBJECTS record checked below is a third copy. Each is matched exactly, so a change in any one
  // of them is caught.
  EXPECT_NE(without_links(table_text(dxf, "LAYOUT", 0))
                .find("  0\nLAYOUT\n  2\nBlatt \xC3\xBC\n 70\n0\n 71\n1\n100\nAcDbLayoutRecord\n"
                      "100\nAcDbPlotSettings\n 40\n10\n 41\n6.35\n 42\n5\n 43\n6.35\n  2\nA3\n 11\n0\n 21\n0\n"
                      " 44\n420\n 45\n297\n 46\n0.5\n 47\n0.5\n 54\n1\n 74\n0\n100\nAcDbLayout\n  1\nBlatt \xC3\xBC\n"
                      " 71\n1\n 76\n0\n"),
            std::string::npos)
      << dxf;
  EXPECT_NE(without_links(table_text(dxf, "LAYOUT", 1))
                .find("  0\nLAYOUT\n  2\nBlatt \xC3\xBC\n 70\n0\n 71\n1\n 40\n10\n 41\n6.35\n 42\n5\n"
                      " 43\n6.35\n 11\n0\n 21\n0\n 44\n420\n 45\n297\n 46\n0.5\n 54\n1\n 74\n0\n"),
            std::string::npos)
      << dxf;
  const std::string objects = without_links(section_body(dxf, "OBJECTS"));
  // The landscape A3 sheet shows as 420 by 297 in groups 44 and 45, with the scale 0.5 also in
  // group 48. The paper name in group 1 gives the size as 297 by 420.
  EXPECT_NE(objects.find("  0\nLAYOUT\n100\nAcDbPlotSettings\n  1\nISO_A3_(297.00_x_420.00_MM)\n  2\n\n"
                         "  4\n\n  6\n0\n 40\n0\n 41\n0\n 42\n10\n 43\n6.35\n 44\n420\n 45\n297\n 46\n5\n 47\n6.35\n"
                         " 48\n0.5\n 49\n1\n140\n10\n141\n6.35\n142\n430\n143\n303.35\n 70\n0\n 72\n1\n 73\n0\n"
                         "100\nAcDbLayout\n  1\nBlatt \xC3\xBC\n 70\n1\n 71\n1\n"),
            std::string::npos)
      << objects;
}

TEST(DxfWriter, AValueThatIsNotAFiniteNumberRefusesTheFile) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // Each case breaks a fresh Document in one place. message is the exact text the WriteError
    // must give.
    std::function<void(Document&)> damage;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"entity",
       [&](Document& d) {
         d.add_entity(point_on_layer_zero({0, 0, 0}));
         d.add_entity(point_on_layer_zero({1, nan, 0}));
       },
       "Write error: POINT 2 has a value that is not a finite number (group code 20)"},
      {"lineweight",
       [&](Document& d) {
         PointEntity p = point_on_layer_zero({0, 0, 0});
         p.props.lineweight = Lineweight::value(inf);
         d.add_entity(p);
       },
       "Write error: POINT 1 has a value that is not a finite number (group code 370)"},
      {"header", [&](Document& d) { d.change_sysvars().set_real("LTSCALE", inf); },
       "Write error: HEADER has a value that is not a finite number (group code 40)"},
      {"table record",
       [&](Document& d) { d.change_text_styles().find("Standard")->height = nan; },
       "Write error: STYLE 'Standard' has a value that is not a finite number (group code 40)"},
      {"layout",
       [&](Document& d) { d.change_layouts().find(0)->page_setup.plot_scale = -inf; },
       "Write error: LAYOUT 'Model' has a value that is not a finite number (group code 46)"},
  };
  for (const Case& c : cases) {
    Document doc;
    c.damage(doc);
    const WriteResult result = write_dxf_document(doc);
    ASSERT_TRUE(std::holds_alternative<WriteError>(result)) << c.name;
    EXPECT_EQ(std::get<WriteError>(result).text(), c.message) << c.name;
  }
}
