// An array reference (a multiple insert) is picked, selected, measured,
// snapped to and exploded as every copy it draws; an invisible entity is
// neither picked, selected nor snapped to.
#include <gtest/gtest.h>

#include <algorithm>

#include "../session_fixture.h"
#include "cad/command/selection/selection.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/pick.h"
#include "cad/snap/snap_candidates.h"
#include "cad/snap/snap_scene.h"
#include "cad/command/edit_operations.h"

namespace cad::testing {
namespace array_reference {

// Block "T": the line (0,0)-(10,0). The array at (100,100): 3 columns 30
// apart, 2 rows 40 apart, so copies start at x 100, 130, 160 and y 100, 140.
class ArrayReference : public EditCommandTest {
 protected:
  // line() adds the source segment to the drawing and returns its id for define_block; ok being
  // true means the block was made.
  ArrayReference() {
    EXPECT_TRUE(define_block(drawing.doc(), "T", {line(0, 0, 10, 0)}).ok);
    BlockEntity ref = make::block_reference("T", {100, 100, 0}, {});
    ref.columns = 3;
    ref.rows = 2;
    ref.column_spacing = 30;
    ref.row_spacing = 40;
    array = add(ref);
  }
  EntityId array;
};

TEST_F(ArrayReference, EveryCopyIsPickedAndNothingBeyondThem) {
  // x + 5 is the midpoint of each copy's line; both the idle pick with tolerance 2 and the editing
  // pick must return the one array id.
  for (const double x : {105.0, 135.0, 165.0})
    for (const double y : {100.0, 140.0}) {
      SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
      EXPECT_EQ(pick_entity(drawing.doc(), {x, y}, 2.0), array);
      EXPECT_EQ(geom::pick_edit_entity(drawing.doc(), {x, y}), array);
    }
  // (195, 100) is where a fourth column's midpoint would be, (105, 180) a third row's, and (120,
  // 120) lies in the gap between copies.
  EXPECT_EQ(pick_entity(drawing.doc(), {195, 100}, 2.0), std::nullopt) << "no fourth column";
  EXPECT_EQ(pick_entity(drawing.doc(), {105, 180}, 2.0), std::nullopt) << "no third row";
  EXPECT_EQ(pick_entity(drawing.doc(), {120, 120}, 2.0), std::nullopt) << "between the copies";
}

TEST_F(ArrayReference, ItsBoxAndWindowsCoverEveryCopy) {
  // The box spans all copies: x from 100 to 160 + 10 = 170, y from 100 to 140, since each copy is
  // a flat line.
  const auto box = drawing.doc().store().view(array)->box;
  EXPECT_DOUBLE_EQ(box->min.x, 100);
  EXPECT_DOUBLE_EQ(box->min.y, 100);
  EXPECT_DOUBLE_EQ(box->max.x, 170);
  EXPECT_DOUBLE_EQ(box->max.y, 140);
  EXPECT_EQ(window_selection(drawing.doc(), {99, 99}, {171, 141}, false), std::vector<EntityId>{array});
  // A window must hold the whole reference to select it, while a crossing selects it as soon as it
  // touches any copy.
  EXPECT_EQ(window_selection(drawing.doc(), {99, 99}, {111, 101}, false), std::vector<EntityId>{})
      << "a window round the first copy alone";
  EXPECT_EQ(window_selection(drawing.doc(), {164, 139}, {166, 141}, true), std::vector<EntityId>{array})
      << "a crossing over the last copy";
}

TEST_F(ArrayReference, EachCopyOffersItsInsertionPoint) {
  for (const double x : {100.0, 130.0, 160.0})
    for (const double y : {100.0, 140.0}) {
      const Point2D at{x + 1, y + 1};
      // osmode 64 asks for insertion snaps only; from one unit up and right of each copy's base,
      // the first candidate is that copy's insertion point, credited to the array.
      const auto found = snap_candidates(collect_snap_scene(drawing.doc(), at), at, SnapKindSet::from_osmode(64));
      ASSERT_FALSE(found.empty()) << x << ", " << y;
      EXPECT_EQ(found.front().point, (Point2D{x, y}));
      EXPECT_EQ(found.front().entity, array);
    }
}

TEST_F(ArrayReference, ExplodeGivesEveryCopy) {
  // Exploding gives one line per copy, 3 columns by 2 rows; the starts are sorted so the order of
  // parts does not matter.
  const ExplodeOutcome out = explode_entity(drawing.doc(), array);
  ASSERT_FALSE(out.error);
  ASSERT_EQ(out.parts.size(), 6u);
  std::vector<std::pair<double, double>> starts;
  for (const EntityId& part : out.parts) {
    const Line& l = entity_as<Line>(*drawing.doc().get_entity(part));
    starts.emplace_back(l.start.x, l.start.y);
  }
  std::sort(starts.begin(), starts.end());
  const std::vector<std::pair<double, double>> expected = {{100, 100}, {100, 140}, {130, 100},
                                                           {130, 140}, {160, 100}, {160, 140}};
  EXPECT_EQ(starts, expected);
}

TEST_F(ArrayReference, AnInvisibleEntityIsNeitherPickedSelectedNorSnappedTo) {
  Line hidden = make::line({0, 0, 0}, {20, 0, 0});
  // With visible false, the pick, both window kinds and running snaps near this line must all find
  // nothing.
  hidden.props.visible = false;
  add(hidden);
  EXPECT_EQ(pick_entity(drawing.doc(), {10, 0}, 2.0), std::nullopt);
  EXPECT_EQ(geom::pick_edit_entity(drawing.doc(), {10, 0}), std::nullopt);
  EXPECT_EQ(window_selection(drawing.doc(), {-1, -1}, {21, 1}, false), std::vector<EntityId>{});
  EXPECT_EQ(window_selection(drawing.doc(), {-1, -1}, {21, 1}, true), std::vector<EntityId>{});
  EXPECT_TRUE(snap_candidates(collect_snap_scene(drawing.doc(), {0.5, 0.5}), {0.5, 0.5}, SnapKindSet::running()).empty());
}

}  // namespace array_reference
}  // namespace cad::testing
