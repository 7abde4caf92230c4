// The name index of named tables stays in step with every change: after
// each step of a mixed sequence, every name finds exactly the record a walk
// over the records finds, and names no record has find nothing.
#include "cad/core/named_table.h"

#include <gtest/gtest.h>

#include <functional>

#include "cad/core/layer_ops.h"

namespace {

// A minimal record with a name; its equality lets whole tables be compared.
struct Named {
  std::string name;
  int value = 0;
  bool operator==(const Named&) const = default;
};

// Checks that find returns the very record a linear walk over records() finds, or null when none
// has the name, so the index must point into the stored records.
void expect_index_matches(const cad::NamedTable<Named>& table, const std::vector<std::string>& probes) {
  for (const std::string& name : probes) {
    const Named* walked = nullptr;
    for (const Named& record : table.records())
      if (record.name == name) walked = &record;
    EXPECT_EQ(table.find(name), walked) << name;
  }
}

TEST(NamedTable, TheIndexFollowsAddPutRemoveRenameAndErase) {
  // Keep is reserved: it can be added but not removed.
  cad::NamedTable<Named> table({"Keep"});
  const std::vector<std::string> probes{"Keep", "a", "b", "c", "d", "A", "renamed", "gone"};
  // Each call returns true when it refuses, so EXPECT_FALSE marks a success.
  const std::vector<std::function<void()>> steps{
      [&] { EXPECT_FALSE(table.add({"Keep", 0})); },
      [&] { EXPECT_FALSE(table.add({"a", 1})); },
      [&] { EXPECT_FALSE(table.add({"b", 2})); },
      [&] { EXPECT_TRUE(table.add({"a", 9})) << "a second record of one name is refused"; },
      [&] { table.put({"c", 3}); },
      [&] { table.put({"a", 4}); },
      [&] { EXPECT_FALSE(table.remove("a")); },
      [&] { EXPECT_TRUE(table.remove("Keep")) << "reserved"; },
      [&] { EXPECT_TRUE(table.remove("gone")); },
      [&] { EXPECT_FALSE(table.rename("b", "renamed")); },
      [&] { EXPECT_TRUE(table.rename("c", "renamed")) << "the name is taken"; },
      [&] { EXPECT_TRUE(table.rename("b", "d")) << "b is gone"; },
      [&] { EXPECT_FALSE(table.add({"A", 5})) << "names are compared exactly"; },
      [&] { EXPECT_EQ(table.erase_if([](const Named& r) { return r.value == 3; }), 1u); },
      [&] { EXPECT_FALSE(table.add({"d", 6})); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    // Labels any failure of the index check with the step just run.
    SCOPED_TRACE("after step " + std::to_string(i));
    expect_index_matches(table, probes);
  }
  // The record named "renamed" carries b's value 2, and A keeps its own value 5.
  EXPECT_EQ(table.find("renamed")->value, 2);
  EXPECT_EQ(table.find("A")->value, 5);

  // Renaming in the copy must leave the original table untouched.
  cad::NamedTable<Named> copy = table;
  EXPECT_EQ(copy, table);
  EXPECT_FALSE(copy.rename("renamed", "moved"));
  EXPECT_EQ(copy.find("moved")->value, 2);
  EXPECT_NE(table.find("renamed"), nullptr) << "a copy has its own index";
}

TEST(NamedTable, LayerRenamesAndTheirUndoKeepTheIndex) {
  cad::Drawing drawing;
  ASSERT_TRUE(cad::create_layer(drawing, "Walls").ok);
  ASSERT_TRUE(cad::rename_layer(drawing, "Walls", "Doors").ok);
  EXPECT_EQ(drawing.doc().layers().find("Walls"), nullptr);
  ASSERT_NE(drawing.doc().layers().find("Doors"), nullptr);
  // The first undo reverts the rename, so the index must find Walls again; the second undo removes
  // the created layer.
  drawing.undo();
  EXPECT_EQ(drawing.doc().layers().find("Doors"), nullptr);
  ASSERT_NE(drawing.doc().layers().find("Walls"), nullptr);
  EXPECT_EQ(drawing.doc().layers().find("Walls")->name, "Walls");
  drawing.undo();
  EXPECT_EQ(drawing.doc().layers().find("Walls"), nullptr);
  // Redoing both steps brings back the create and then the rename.
  drawing.redo();
  drawing.redo();
  ASSERT_NE(drawing.doc().layers().find("Doors"), nullptr);
  EXPECT_EQ(drawing.doc().layers().find("Doors")->name, "Doors");
}

}  // namespace
