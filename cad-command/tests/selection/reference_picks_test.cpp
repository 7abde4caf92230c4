// Picks and selection windows meet a block reference by what it draws: its
// definition's members where the reference places them, not the empty room
// inside its box, whichever asks (the idle pick, the block commands' pick,
// the editing commands' pick that EXPLODE, MATCHPROP and LIST use).
#include <gtest/gtest.h>

#include <numbers>

#include "../session_fixture.h"
#include "cad/command/selection/selection.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/pick.h"

namespace cad::testing {
namespace reference_picks {

// Block "B": the lines (0,0)-(50,0) and (0,30)-(50,30), so its box holds a
// wide empty band between them. `plain` sits at (100,100); `turned` at
// (500,0), scaled 2 and turned a quarter: its lines run up x = 500 and
// x = 440 from y = 0 to y = 100.
class ReferencePicks : public EditCommandTest {
 protected:
  ReferencePicks() {
    EXPECT_TRUE(define_block(drawing.doc(), "B", {line(0, 0, 50, 0), line(0, 30, 50, 30)}).ok);
    plain = add(make::block_reference("B", {100, 100, 0}, {}));
    BlockEntity ref = make::block_reference("B", {500, 0, 0}, {});
    ref.scale_x = ref.scale_y = 2;
    ref.rotation = std::numbers::pi / 2;
    turned = add(ref);
  }
  EntityId plain, turned;
};

TEST_F(ReferencePicks, AClickPicksTheReferenceOnlyOnWhatItDraws) {
  struct Case {
    const char* name;
    Point2D at;
    std::optional<EntityId> picked;
  };
  const Case cases[] = {
      {"on the lower line", {125, 100}, plain},
      {"on the upper line", {140, 130}, plain},
      {"within the tolerance of a line", {125, 104}, plain},
      {"inside the box, away from both lines", {125, 115}, std::nullopt},
      {"at the insertion point, on a drawn end", {100, 100}, plain},
      {"beside the box", {200, 200}, std::nullopt},
      {"on a line of the turned reference", {500, 50}, turned},
      {"on its other line", {440, 90}, turned},
      {"between the turned reference's lines", {470, 50}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick_entity(drawing.doc(), c.at, 5.0), c.picked);
    EXPECT_EQ(pick_by_box(drawing.doc(), c.at, 5.0), c.picked) << "the block commands' pick agrees";
    EXPECT_EQ(geom::pick_edit_entity(drawing.doc(), c.at), c.picked) << "the editing commands' pick agrees";
  }
}

TEST_F(ReferencePicks, WindowsTakeWholeReferencesCrossingsTakeDrawnPieces) {
  struct Case {
    const char* name;
    Point2D a, b;
    bool crossing;
    std::vector<EntityId> selected;
  };
  const Case cases[] = {
      {"a window around the whole drawn box", {99, 99}, {151, 131}, false, {plain}},
      {"a window around part of it", {99, 99}, {140, 131}, false, {}},
      {"a crossing over part of it", {99, 99}, {140, 131}, true, {plain}},
      {"a crossing over a line", {110, 95}, {120, 105}, true, {plain}},
      {"a crossing inside the box between the lines", {110, 110}, {140, 120}, true, {}},
      {"a window around the turned reference", {430, -1}, {501, 101}, false, {turned}},
      {"a crossing between the turned lines", {450, 10}, {490, 90}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(window_selection(drawing.doc(), c.a, c.b, c.crossing), c.selected);
  }
}

TEST_F(ReferencePicks, BlockCommandsChooseAReferenceByADrawnLine) {
  drawing.doc().change_dynamic_blocks()["B"] = DynamicBlockRecord{{"Open", "Closed"}, "Open"};
  struct Case {
    const char* command;
    const char* not_found;
  };
  const Case cases[] = {
      {"BEDIT", "No block reference found at that point."},
      {"DYNBLOCK", "No block reference found at that point."},
      {"XCLIP", "未选择块参照"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    begin(c.command);
    EXPECT_EQ(message(click(125, 115)), c.not_found) << "the empty band between the lines";
    const CommandAnswer on_line = click(125, 100);
    EXPECT_NE(message(on_line), c.not_found);
    EXPECT_NE(kind(on_line), StepOutcome::Kind::Failed) << message(on_line);
    session.cancel_command();
  }
}

TEST_F(ReferencePicks, AClippedReferenceIsNotPickedWhereTheClipHidesIt) {
  BlockEntity ref = entity_as<BlockEntity>(*drawing.doc().get_entity(plain));
  ref.clip_boundary = {{95, 95, 0}, {120, 135, 0}};
  drawing.doc().replace_entity(plain, ref);
  EXPECT_EQ(pick_entity(drawing.doc(), {110, 100}, 5.0), plain);
  EXPECT_EQ(pick_entity(drawing.doc(), {140, 100}, 5.0), std::nullopt) << "clipped away";
  EXPECT_EQ(window_selection(drawing.doc(), {94, 94}, {121, 136}, false), std::vector<EntityId>{plain})
      << "the box is cut to the clip";
}

}  // namespace reference_picks
}  // namespace cad::testing
