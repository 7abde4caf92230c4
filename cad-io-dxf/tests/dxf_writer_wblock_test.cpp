/*
 * Tests the calls that write a selection, or one named block, as a standalone DXF string and
 * answer a WriteBlockResult with ok, message, count, block name and text. Each test builds a
 * drawing, calls the writer, and reads the written text through the shared helpers. Links and
 * subclass markers are stripped first, so only field values are compared. The fixture provides a
 * layer with a colour, one entity on it, one on the default layer, and a point that is the only
 * member of block "Mark".
 */
#include "cad/io_dxf/dxf_writer_wblock.h"

#include <gtest/gtest.h>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "dxf_writer_test_support.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace {

struct Fixture {
  Drawing drawing;
  LayerId walls_id = Uuid::random_v4();
  EntityId line, circle, member;

  Fixture() {
    Document& doc = drawing.doc();
    Layer walls;
    walls.id = walls_id;
    walls.name = "Walls";
    walls.color = Color::aci(3);
    doc.change_layers().add(walls);
    Line l = make::line({0, 0, 0}, {10, 0, 0});
    l.props.layer = walls_id;
    line = doc.add_entity(l);
    Circle c = make::circle({5, 5, 0}, 1);
    // An empty LayerId is written as layer "0", as the CIRCLE check in the selection test expects.
    c.props.layer = LayerId{};
    circle = doc.add_entity(c);
    PointEntity p = make::point({1, 1, 0});
    p.props.layer = walls_id;
    member = doc.add_entity(p);
    define_block(doc, "Mark", {member});
  }
};

}  // namespace

TEST(WriteBlock, Refusals) {
  Fixture f;
  const Document& doc = f.drawing.doc();
  const struct {
    WriteBlockResult answer;
    std::string message;
  } cases[] = {
      {wblock_to_dxf_string(doc, {}), "no selection"},
      {wblock_to_dxf_string(doc, {Uuid::random_v4()}), "no selection"},
      {wblock_block_to_dxf_string(doc, "   "), "block name required"},
      {wblock_block_to_dxf_string(doc, "Door"), "block not found: Door"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.answer.ok) << c.message;
    EXPECT_EQ(c.answer.message, c.message);
    EXPECT_TRUE(c.answer.dxf.empty()) << c.message;
  }
}

// The block exists, but its only member id matches no entity, so nothing is left to write.
TEST(WriteBlock, ABlockWhoseMembersAreGoneIsEmpty) {
  Document doc;
  BlockDefinition block = BlockDefinition::named("Ghost");
  block.members = {Uuid::random_v4()};
  doc.change_block_definitions().put(block);
  EXPECT_EQ(wblock_block_to_dxf_string(doc, "Ghost").message, "empty block");
}

TEST(WriteBlock, SelectedEntitiesGoToANewDocumentWithTheirLayers) {
  Fixture f;
  const Document& doc = f.drawing.doc();
  const auto version = f.drawing.data_version();
  // The line is passed twice but counted once, so repeated ids give a single copy; a selection
  // write answers an empty block name.
  const WriteBlockResult answer = wblock_to_dxf_string(doc, {f.line, f.circle, f.line});
  ASSERT_TRUE(answer.ok) << answer.message;
  EXPECT_EQ(answer.count, 2u);
  EXPECT_EQ(answer.block, "");
  const std::string& dxf = answer.dxf;
  const std::string entities = record_fields(section_body(dxf, "ENTITIES"));
  EXPECT_NE(entities.find("  0\nLINE\n  8\nWalls\n"), std::string::npos) << entities;
  EXPECT_NE(entities.find("  0\nCIRCLE\n  8\n0\n"), std::string::npos) << entities;
  // The layer table carries Walls with the ACI colour 3 set in the fixture.
  EXPECT_NE(table_text(dxf, "LAYER").find("  2\nWalls\n 62\n3\n"), std::string::npos);
  // The open drawing is untouched.
  EXPECT_EQ(f.drawing.data_version(), version);
  EXPECT_EQ(doc.entity_count(), 3u);
}

TEST(WriteBlock, CopiesGetNewIdsAndModelSpace) {
  Fixture f;
  Document& doc = f.drawing.doc();
  const LayoutId sheet = std::get<LayoutId>(doc.change_layouts().create("Sheet"));
  Line on_paper = make::line({0, 0, 0}, {1, 1, 0});
  on_paper.props.space = Space::paper(sheet);
  const EntityId paper_id = doc.add_entity(on_paper);
  // The copy is a separate document: the paper-space line arrives in model space with a fresh id,
  // and handles there start again at 1.
  const Document copy = copy_for_write_block(doc, {paper_id});
  ASSERT_EQ(copy.entity_count(), 1u);
  const EntityRecord& copied = *copy.ordered_entities().front();
  EXPECT_NE(id_of(copied), paper_id);
  EXPECT_TRUE(props(copied).space.is_model());
  EXPECT_EQ(copy.handle_of(id_of(copied)), Handle{1});
}

TEST(WriteBlock, AnInsertTakesItsBlockDefinitionAlong) {
  Fixture f;
  Document& doc = f.drawing.doc();
  BlockEntity insert = make::block_reference("Mark", {20, 0, 0}, {});
  insert.props.layer = LayerId{};
  const EntityId insert_id = doc.add_entity(insert);
  const WriteBlockResult answer = wblock_to_dxf_string(doc, {insert_id});
  ASSERT_TRUE(answer.ok) << answer.message;
  EXPECT_EQ(answer.count, 1u);
  const std::string& dxf = answer.dxf;
  // After the model and paper space blocks that every file carries.
  const std::string blocks = record_fields(section_body(dxf, "BLOCKS"));
  const std::string mark = "  0\nBLOCK\n  8\n0\n  2\nMark\n";
  ASSERT_NE(blocks.find(mark), std::string::npos) << blocks;
  // Taking the substring from "Mark" to the end also proves Mark is the last block. Its point
  // keeps layer Walls, colour 256 (by layer) and lineweight -1.
  EXPECT_EQ(blocks.substr(blocks.find(mark)),
            mark +
                " 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nMark\n"
                "  0\nPOINT\n  8\nWalls\n 62\n256\n370\n-1\n 10\n1\n 20\n1\n 30\n0\n  0\nENDBLK\n  8\n0\n");
  // Sixteen characters cover the first record's type and layer: the INSERT itself, on layer 0,
  // opens the entities.
  EXPECT_EQ(record_fields(section_body(dxf, "ENTITIES")).substr(0, 16), "  0\nINSERT\n  8\n0");
}

TEST(WriteBlock, ABlockByItsTrimmedName) {
  Fixture f;
  // Leading and trailing spaces are trimmed before lookup, and the answer names the trimmed block.
  const WriteBlockResult answer = wblock_block_to_dxf_string(f.drawing.doc(), "  Mark ");
  ASSERT_TRUE(answer.ok) << answer.message;
  EXPECT_EQ(answer.block, "Mark");
  EXPECT_EQ(answer.count, 1u);
  const std::string& dxf = answer.dxf;
  // The members become ordinary entities of the written drawing.
  EXPECT_EQ(record_fields(section_body(dxf, "ENTITIES")),
            "  0\nPOINT\n  8\nWalls\n 62\n256\n370\n-1\n 10\n1\n 20\n1\n 30\n0\n");
  // Only the model and paper space blocks that every file carries.
  EXPECT_EQ(record_fields(section_body(dxf, "BLOCKS")),
            "  0\nBLOCK\n  8\n0\n  2\n*Model_Space\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\n*Model_Space\n"
            "  0\nENDBLK\n  8\n0\n"
            "  0\nBLOCK\n  8\n0\n  2\n*Paper_Space\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\n*Paper_Space\n"
            "  0\nENDBLK\n  8\n0\n");
}

TEST(WriteBlock, AWriteErrorIsAnswered) {
  Document doc;
  // An infinite radius fails the finite-number check. The message names the record by type and its
  // handle in the copied document, 1.
  const EntityId bad = doc.add_entity(make::circle({0, 0, 0}, std::numeric_limits<double>::infinity()));
  const WriteBlockResult answer = wblock_to_dxf_string(doc, {bad});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.message, "Write error: CIRCLE 1 has a value that is not a finite number (group code 40)");
}
