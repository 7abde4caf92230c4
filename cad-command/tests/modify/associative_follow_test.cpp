// A hatch made by HATCH follows the entities it was traced from when
// STRETCH, MOVE, SCALE or a grip drag changes them, and UNDO takes both back.
#include <algorithm>
#include <string>
#include <vector>

#include "../session_fixture.h"
#include "cad/command/selection/selection_controller.h"

namespace associative_follow_test {
namespace {

using namespace cad;
using cad::testing::EditCommandTest;

// The bounding box of a hatch's boundary points. The defaulted == compares all four values
// exactly.
struct Extent {
  double min_x, min_y, max_x, max_y;
  bool operator==(const Extent&) const = default;
};

class AssociativeFollow : public EditCommandTest {
 protected:
  // A 10 by 10 square and the hatch traced inside it.
  EntityId hatched_square(bool of_lines) {
    if (of_lines) {
      // boundary keeps the ids in creation order, the order the hatch's boundary_refs must match.
      boundary = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0)};
    } else {
      boundary = {add(make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true))};
    }
    begin("HATCH");
    // HATCH picks the inside point (5, 5). Throwing when nothing is created fails the test at
    // once, instead of going on with no id.
    const auto id = cad::testing::created_id(click(5, 5));
    if (!id) throw std::runtime_error("no hatch");
    return *id;
  }

  Extent hatch_extent(const EntityId& id) const {
    const Hatch& hatch = entity_as<Hatch>(*drawing.doc().get_entity(id));
    // Starting from ±1e300 lets the first point set all four bounds.
    Extent e{1e300, 1e300, -1e300, -1e300};
    for (const auto& loop : hatch.boundaries)
      for (const Point3D& p : loop) e = {std::min(e.min_x, p.x), std::min(e.min_y, p.y), std::max(e.max_x, p.x),
                                          std::max(e.max_y, p.y)};
    return e;
  }

  std::vector<EntityId> boundary;
};

}  // namespace

TEST_F(AssociativeFollow, HatchRecordsWhatBoundsIt) {
  const EntityId square = hatched_square(false);
  line(20, 0, 30, 0);  // made after, and elsewhere
  // The refs are exactly the square's parts; the line made later and elsewhere is not among them.
  EXPECT_EQ(entity_as<Hatch>(*drawing.doc().get_entity(square)).boundary_refs, boundary);
}

TEST_F(AssociativeFollow, HatchFollowsEditsOfItsBoundary) {
  struct Edit {
    std::string command;
    std::vector<std::string> inputs;  // "x,y" typed as points
    Extent after;
  };
  const Edit edits[] = {
      {"STRETCH", {"8,-1", "12,11", "0,0", "5,0"}, {0, 0, 15, 10}},
      {"MOVE", {"window", "", "0,0", "100,50"}, {100, 50, 110, 60}},
      {"SCALE", {"window", "", "0,0", "2"}, {0, 0, 20, 20}},
      {"ROTATE", {"window", "", "0,0", "90"}, {-10, 0, 0, 10}},
  };
  for (const bool of_lines : {false, true}) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(edit.command + (of_lines ? " of four lines" : " of a polyline"));
      // Each pass starts from an empty drawing, so ids and extents from earlier passes cannot mix
      // in.
      drawing.clear();
      const EntityId hatch = hatched_square(of_lines);
      const Extent before = hatch_extent(hatch);
      begin(edit.command);
      for (const std::string& input : edit.inputs) {
        // Only the boundary is chosen: the hatch follows it.
        if (input == "window")
          session.window_select(-1, -1, 11, 11, true), selection.ids.clear();
        else
          type(input);
      }
      // Every input list must finish its command, or the checked extent would not be final.
      ASSERT_EQ(session.active_command(), nullptr);
      const Extent after = hatch_extent(hatch);
      EXPECT_NEAR(after.min_x, edit.after.min_x, 1e-9);
      EXPECT_NEAR(after.min_y, edit.after.min_y, 1e-9);
      EXPECT_NEAR(after.max_x, edit.after.max_x, 1e-9);
      EXPECT_NEAR(after.max_y, edit.after.max_y, 1e-9);
      drawing.undo();
      // A single undo must restore both the boundary and the hatch extent.
      EXPECT_EQ(hatch_extent(hatch), before) << "one undo takes the boundary and the hatch back";
    }
  }
}

TEST_F(AssociativeFollow, HatchFollowsAGripDragOfItsBoundary) {
  const EntityId hatch = hatched_square(false);
  SelectionController grips;
  grips.select_by_ids({boundary[0]});
  const std::span<const Grip> shown = grips.grips_for(drawing.doc(), boundary[0].to_string());
  // The vertex grip at (10,10) dragged to (20,10).
  const auto corner = std::find_if(shown.begin(), shown.end(), [](const Grip& g) { return g.x == 10 && g.y == 10; });
  ASSERT_NE(corner, shown.end());
  // Dragging the polyline's (10, 10) vertex to (20, 10) leaves the corners (0, 0), (10, 0), (20,
  // 10) and (0, 10), so the hatch reaches x = 20.
  ASSERT_TRUE(grips.grip_drag(drawing, corner->index, 20, 10));
  EXPECT_EQ(hatch_extent(hatch), (Extent{0, 0, 20, 10}));
}

}  // namespace associative_follow_test
