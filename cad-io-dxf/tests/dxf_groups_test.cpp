// Named groups in a saved file: each a GROUP object under the root
// dictionary's ACAD_GROUP entry, naming its members by handle, and read back
// into the group table with its members, description and selectable flag.
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dxf_test_util.h"

using namespace cad;
using namespace cad::dxf;
using cad::dxf::testing::read_ok;

namespace {

std::string saved(const Document& doc, const DxfFileExtras* extras = nullptr) {
  auto text = save_dxf_to_string(doc, extras);
  if (const auto* error = std::get_if<WriteError>(&text)) {
    ADD_FAILURE() << "not saved: " << error->text();
    return {};
  }
  return std::get<std::string>(text);
}

// A group as names and places that survive a reload (ids do not).
std::string described(const Document& doc, const EntityGroup& group) {
  std::string out = group.name + " [" + group.description + "] " + (group.selectable ? "selectable" : "not selectable");
  for (const EntityId& id : group.members) {
    const EntityRecord* e = doc.get_entity(id);
    if (const auto* line = e ? entity_if<Line>(*e) : nullptr) out += " line@" + std::to_string(line->start.x);
    else if (const auto* circle = e ? entity_if<Circle>(*e) : nullptr) out += " circle@" + std::to_string(circle->center.x);
    else out += " ?";
  }
  return out;
}

std::vector<std::string> groups_of(const Document& doc) {
  std::vector<std::string> out;
  for (const EntityGroup& group : doc.groups().records()) out.push_back(described(doc, group));
  return out;
}

// Two groups, one with a Chinese name and a member on the second sheet
// (written inside that sheet's block), one member erased after grouping.
Document grouped_drawing() {
  Document doc;
  doc.change_layouts().create("Sheet 1");
  const LayoutId second = std::get<LayoutId>(doc.change_layouts().create("Sheet 2"));
  const EntityId a = doc.add_entity(make::line({1, 0, 0}, {5, 0, 0}));
  const EntityId b = doc.add_entity(make::circle({2, 2, 0}, 1));
  const EntityId gone = doc.add_entity(make::line({3, 0, 0}, {9, 9, 0}));
  EntityRecord on_sheet = make::line({4, 0, 0}, {6, 0, 0});
  props(on_sheet).space = Space::paper(second);
  const EntityId c = doc.add_entity(std::move(on_sheet));
  doc.add_entity(make::line({7, 0, 0}, {8, 0, 0}));
  doc.change_groups().add(EntityGroup{"Frame", {b, a, gone}, "outer frame", true});
  doc.change_groups().add(EntityGroup{"图框 2", {c}, "", false});
  doc.remove_entity(gone);
  return doc;
}

TEST(DxfGroups, SaveAndLoadKeepGroupsAndMembers) {
  const Document doc = grouped_drawing();
  const std::string text = saved(doc);
  const DxfReadOutcome read = read_ok(text);
  const std::vector<std::string> expected = {"Frame [outer frame] selectable circle@2.000000 line@1.000000",
                                             "图框 2 [] not selectable line@4.000000"};
  EXPECT_EQ(groups_of(read.document), expected);
  // Saved again from what was read: the same groups.
  EXPECT_EQ(groups_of(read_ok(saved(read.document, &read.extras)).document), expected);
}

TEST(DxfGroups, GroupsHangFromTheRootDictionary) {
  const std::string text = saved(grouped_drawing());
  const auto objects = text.find("OBJECTS");
  ASSERT_NE(objects, std::string::npos);
  EXPECT_NE(text.find("  3\nACAD_GROUP\n350\n", objects), std::string::npos);
  EXPECT_EQ(text.find("ACAD_GROUP", text.find("ACAD_GROUP", objects) + 1), std::string::npos) << "one entry";
  EXPECT_NE(text.find("  0\nGROUP\n", objects), std::string::npos);
  EXPECT_NE(text.find("100\nAcDbGroup\n300\nouter frame\n 70\n0\n 71\n1\n340\n", objects), std::string::npos);
  // A drawing without groups still has the (empty) group dictionary.
  EXPECT_NE(saved(Document{}).find("  3\nACAD_GROUP\n350\n"), std::string::npos);
}

TEST(DxfGroups, ReadingDropsWhatNamesNoDrawnEntity) {
  std::string text = saved(grouped_drawing());
  // Point the second group's member at a handle the file does not hold.
  const auto group = text.find("  0\nGROUP\n", text.find("  0\nGROUP\n") + 1);
  const auto member = text.find("340\n", group);
  ASSERT_NE(member, std::string::npos);
  text.replace(member + 4, text.find('\n', member + 4) - (member + 4), "FFFFFF");
  const Document read = std::move(read_ok(text).document);
  ASSERT_EQ(read.groups().size(), 2u);
  EXPECT_TRUE(read.groups().records()[1].members.empty());
  EXPECT_EQ(read.groups().records()[0].members.size(), 2u);
}

TEST(DxfGroups, UnnamedGroupsAndGroupsOutsideTheDictionaryAreNotRead) {
  std::string text = saved(grouped_drawing());
  // The first group marked unnamed (70 = 1).
  const auto first = text.find("  0\nGROUP\n");
  const auto flags = text.find(" 70\n0\n", first);
  ASSERT_NE(flags, std::string::npos);
  text.replace(flags, 6, " 70\n1\n");
  const Document read = std::move(read_ok(text).document);
  ASSERT_EQ(read.groups().size(), 1u);
  EXPECT_EQ(read.groups().records()[0].name, "图框 2");
}

}  // namespace
