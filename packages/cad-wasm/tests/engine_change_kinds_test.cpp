// Every kind of change of the drawing, through the operation the page (or a
// command) uses for it: after each, the undo history, the data version and
// the display delta must agree with what the drawing now holds. An undoable
// change is undone and redone whole; a change kept out of undo still passes
// through the journal, so a step around it takes it back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "dwg_file_builder.h"

using namespace cad;

namespace change_kinds {

// A line along the x axis, a circle, a layer "Walls" with nothing on it, a
// layout "Sheet", the text style "Notes" and the reference "site", for the
// changes that need them. The display has taken its list.
struct Sample {
  Engine engine;
  EntityId line, circle;

  Sample() {
    Drawing& drawing = engine.drawing();
    {
      RecordedStep setup(drawing, StepRecord::NoUndo);
      Document& doc = drawing.doc();
      line = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
      circle = doc.add_entity(make::circle({50, 50, 0}, 5));
      doc.change_text_styles().add(TextStyle{.name = "Notes"});
      doc.change_layouts().create("Sheet");
    }
    engine.create_layer("Walls");
    engine.xref_command("attach", R"({"path":"site.dxf"})");
    engine.display_list_delta(0);
  }
  Document& doc() { return engine.drawing().doc(); }
  std::uint64_t version() const { return engine.data_version(); }
  std::size_t undo_steps() const { return engine.drawing().history().undo_stack().size(); }
  std::string ids(std::initializer_list<EntityId> list) const {
    Json array = Json::array();
    for (const EntityId& id : list) array.push_back(id.to_string());
    return json_text(array);
  }
};

// All of the drawing a change can touch: every entity as the display
// shows it, in draw order, with its membership of a block, and every table,
// setting and variable.
struct DrawingState {
  std::vector<std::string> entities;
  DocumentSettings settings;
  bool operator==(const DrawingState&) const = default;
};

DrawingState state_of(const Sample& s) {
  const Document& doc = s.engine.drawing().doc();
  DrawingState state;
  for (const EntityRecord* e : doc.ordered_entities()) {
    const EntityId& id = props(*e).id;
    state.entities.push_back(s.engine.entity_json(id.to_string()) + (doc.is_block_member(id) ? " member" : ""));
  }
  state.settings.tables = doc.tables();
  state.settings.sysvars = doc.sysvars();
  state.settings.blocks = doc.blocks();
  state.settings.layouts = doc.layouts();
  state.settings.groups = doc.groups();
  return state;
}

enum class Undo { Undone, NotUndone };
enum class Delta { Ids, FullList, Nothing };

struct ChangeKind {
  const char* what;
  // Makes the change; answers the ids the display must be told of: those
  // added marked by a leading "+", those removed by a "-".
  std::function<std::set<std::string>(Sample&)> change;
  Undo undo;
  // 1 for a change that is a new data version, 0 for one the display does
  // not draw from.
  std::uint64_t versions;
  Delta delta;
};

struct DeltaSeen {
  bool full = false;
  std::set<std::string> ids;
};

DeltaSeen delta_since(Sample& s, std::uint64_t version) {
  const Json delta = Json::parse(s.engine.display_list_delta(version));
  DeltaSeen seen{delta.at("fullResync").get<bool>(), {}};
  for (const Json& r : delta.at("upserted")) seen.ids.insert(r.at("id").get<std::string>());
  for (const Json& id : delta.at("removed")) seen.ids.insert("-" + id.get<std::string>());
  return seen;
}

// The ids as a delta names them: upserted plain, removed after a "-". Undone,
// an addition is a removal and a removal an addition.
std::set<std::string> as_delta(const std::set<std::string>& touched, bool undone) {
  std::set<std::string> out;
  for (const std::string& id : touched) {
    if (id.starts_with("+")) out.insert(undone ? "-" + id.substr(1) : id.substr(1));
    else if (id.starts_with("-")) out.insert(undone ? id.substr(1) : id);
    else out.insert(id);
  }
  return out;
}

void expect_delta(Sample& s, std::uint64_t since, Delta kind, const std::set<std::string>& ids, const std::string& what) {
  const DeltaSeen seen = delta_since(s, since);
  switch (kind) {
    case Delta::Ids:
      EXPECT_FALSE(seen.full) << what;
      EXPECT_EQ(seen.ids, ids) << what;
      break;
    case Delta::FullList: EXPECT_TRUE(seen.full) << what; break;
    case Delta::Nothing:
      EXPECT_FALSE(seen.full) << what;
      EXPECT_TRUE(seen.ids.empty()) << what;
      break;
  }
}

std::set<std::string> no_ids(Sample&) { return {}; }

// The ids the drawing holds that the sample did not.
std::set<std::string> new_ids(Sample& s) {
  std::set<std::string> ids;
  for (const EntityRecord* e : s.doc().ordered_entities()) {
    const EntityId& id = props(*e).id;
    if (id != s.line && id != s.circle) ids.insert("+" + id.to_string());
  }
  return ids;
}

const ChangeKind kChangeKinds[] = {
    {"an entity added by a script line",
     [](Sample& s) {
       s.engine.execute_command_string("LINE 0 20 10 20");
       return new_ids(s);
     },
     Undo::Undone, 1, Delta::Ids},
    {"an entity moved",
     [](Sample& s) {
       s.engine.modify_move(s.ids({s.line}), 0, 0, 0, 5);
       return std::set<std::string>{s.line.to_string()};
     },
     Undo::Undone, 1, Delta::Ids},
    {"an entity erased",
     [](Sample& s) {
       s.engine.modify_erase(s.ids({s.circle}));
       return std::set<std::string>{"-" + s.circle.to_string()};
     },
     Undo::Undone, 1, Delta::Ids},
    {"a layer made",
     [](Sample& s) {
       s.engine.create_layer("Doors");
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
    {"a layer renamed",
     [](Sample& s) {
       s.engine.rename_layer("Walls", "Partitions");
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
    {"a layer switched off",
     [](Sample& s) {
       s.engine.set_layer_property("0", "visible", "false");
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a text style purged",
     [](Sample& s) {
       s.engine.purge(R"(["TextStyle"])");
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a linetype defined",
     [](Sample& s) {
       RecordedStep step(s.engine.drawing(), StepRecord::OneStep);
       s.doc().change_linetypes().add(LinetypeDef{.name = "Fence", .dashes = {5, -2}});
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
    {"a dimension style changed",
     [](Sample& s) {
       RecordedStep step(s.engine.drawing(), StepRecord::OneStep);
       s.doc().change_dim_styles().find("ISO-25")->text_height = 5;
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
    {"a multiline style made",
     [](Sample& s) {
       s.engine.mlstyle_set("wall", "two faces", R"([{"offset":1},{"offset":-1}])", 0);
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a multiline style made current",
     [](Sample& s) {
       s.engine.mlstyle_set("wall", "two faces", R"([{"offset":1},{"offset":-1}])", 0);
       s.engine.mlstyle_set_current("wall");
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a block made by BLOCK",
     [](Sample& s) {
       s.engine.begin_command("BLOCK");
       s.engine.click(5, 5, false);
       s.engine.click(5, 0, false);
       s.engine.right_click(0, 0);
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
    {"a block defined by the panel",
     [](Sample& s) {
       s.engine.register_block_definition("door", s.ids({s.line}));
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a layout made",
     [](Sample& s) {
       s.engine.layout_create("Plan");
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a layout removed",
     [](Sample& s) {
       s.engine.layout_remove(1);
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a page setup",
     [](Sample& s) {
       s.engine.set_layout_page_setup(1, "a3", "landscape", 2, 5, 5, 5, 5);
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    // The layout's sheet is shown in place of the model.
    {"paper space entered",
     [](Sample& s) {
       s.engine.enter_paper_space(1);
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a reference unloaded",
     [](Sample& s) {
       s.engine.xref_command("unload", R"({"name":"site"})");
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a reference detached",
     [](Sample& s) {
       s.engine.xref_command("detach", R"({"name":"site"})");
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"a reference bound",
     [](Sample& s) {
       s.engine.xref_command("bind", R"({"name":"site"})");
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a variable the display draws from",
     [](Sample& s) {
       s.engine.set_sysvar("FILLMODE", "0");
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"a variable the display does not draw from",
     [](Sample& s) {
       s.engine.set_sysvar("ORTHOMODE", "1");
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"the running object snaps",
     [](Sample& s) {
       s.engine.set_osmode(512);
       return no_ids(s);
     },
     Undo::NotUndone, 0, Delta::Nothing},
    {"entities merged from a DWG file",
     [](Sample& s) {
       dwg::testing::DwgFileBuilder file;
       file.entry(10, file.line(0, 0, 4, 4));
       s.engine.load_dwg_bytes(file.build(), true);
       return no_ids(s);
     },
     Undo::NotUndone, 1, Delta::FullList},
    {"the draw order",
     [](Sample& s) {
       s.engine.modify_draworder(s.ids({s.line}), "front", "[]");
       return no_ids(s);
     },
     Undo::Undone, 1, Delta::FullList},
};

}  // namespace change_kinds

using namespace change_kinds;

TEST(ChangeKinds, UndoRedoVersionAndDeltaAgreeWithTheDrawing) {
  for (const ChangeKind& c : kChangeKinds) {
    SCOPED_TRACE(c.what);
    Sample s;
    const DrawingState before = state_of(s);
    const std::uint64_t v0 = s.version();
    const std::size_t steps = s.undo_steps();

    const std::set<std::string> touched = c.change(s);
    const DrawingState after = state_of(s);
    ASSERT_FALSE(after == before) << "the change changed the drawing";
    EXPECT_EQ(s.version(), v0 + c.versions);
    expect_delta(s, v0, c.delta, as_delta(touched, false), "after the change");

    if (c.undo == Undo::NotUndone) {
      EXPECT_EQ(s.undo_steps(), steps) << "no undo step";
      continue;
    }
    ASSERT_EQ(s.undo_steps(), steps + 1) << "one undo step";
    const std::uint64_t v1 = s.version();
    s.engine.undo();
    EXPECT_TRUE(state_of(s) == before) << "undo restores the drawing";
    EXPECT_EQ(s.version(), v1 + 1);
    expect_delta(s, v1, c.delta, as_delta(touched, true), "after undo");

    const std::uint64_t v2 = s.version();
    s.engine.redo();
    EXPECT_TRUE(state_of(s) == after) << "redo makes the change again";
    EXPECT_EQ(s.version(), v2 + 1);
    expect_delta(s, v2, c.delta, as_delta(touched, false), "after redo");
  }
}

// A change that records no undo step of its own is still journaled: made
// inside a step that records one (as a script run makes it), it is undone
// with that step.
TEST(ChangeKinds, ChangesWithoutUndoAreJournaled) {
  for (const ChangeKind& c : kChangeKinds) {
    if (c.undo == Undo::Undone) continue;
    SCOPED_TRACE(c.what);
    Sample s;
    const DrawingState before = state_of(s);
    {
      RecordedStep around(s.engine.drawing(), StepRecord::OneStep);
      c.change(s);
    }
    ASSERT_FALSE(state_of(s) == before);
    s.engine.undo();
    EXPECT_TRUE(state_of(s) == before);
  }
}
