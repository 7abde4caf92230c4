// HATCH, BOUNDARY and REGION driven through the session as the page drives
// them: the prompts and the island toggle, the entity each click makes (one
// undo step, in the next display delta, with the current properties), and
// the refusals that leave the drawing and the command where they were.
#include <cmath>
#include <limits>

#include "cad/core/entity_factory.h"
#include "../session_fixture.h"

using namespace cad;
using cad::testing::EditCommandTest;

namespace {

constexpr const char* kHatchPrompt = "拾取内部点以确定边界或 [岛(I)]（岛=开）:";
constexpr const char* kHatchPromptOff = "拾取内部点以确定边界或 [岛(I)]（岛=关）:";

class HatchBoundaryRegion : public EditCommandTest {
 protected:
  // The square from (x, y) with side `side` as four separate lines.
  void loose_square(double x, double y, double side) {
    line(x, y, x + side, y);
    line(x + side, y, x + side, y + side);
    line(x + side, y + side, x, y + side);
    line(x, y + side, x, y);
  }
  EntityId closed_rectangle(double x0, double y0, double x1, double y1) {
    return add(make::polyline({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true));
  }
  std::size_t entity_count() const { return drawing.doc().entity_count(); }
};

std::vector<Point2D> flat(const std::vector<Point3D>& loop) {
  std::vector<Point2D> out;
  for (const Point3D& p : loop) out.push_back({p.x, p.y});
  return out;
}

// Each click inside the loose square is expected to add exactly one hatch, one undo step, one data
// version and one display change.
TEST_F(HatchBoundaryRegion, HatchFillsARectangleOfFourLines) {
  loose_square(0, 0, 10);
  begin("HATCH");
  EXPECT_EQ(prompt(), kHatchPrompt);
  EXPECT_EQ(current_prompt()->options, std::vector<std::string>{"岛(I)"});
  // Clearing pending display changes here means the dirty set checked after the click holds only
  // what the click produced.
  drawing.take_display_changes();
  // Version and undo depth are read after HATCH began, so the click alone must account for any
  // growth.
  const auto version = drawing.data_version();
  const std::size_t steps = drawing.history().undo_stack().size();

  const CommandAnswer made = click(5, 5);
  ASSERT_EQ(kind(made), StepOutcome::Kind::Created);
  EXPECT_EQ(status(made), CommandStatus::Completed);
  const auto* hatch = entity_if<Hatch>(created(made));
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->pattern_name, "SOLID");
  EXPECT_EQ(hatch->pattern_scale, 1.0);
  EXPECT_EQ(hatch->pattern_angle, 0.0);
  EXPECT_TRUE(hatch->associative);
  ASSERT_EQ(hatch->boundaries.size(), 1u);
  EXPECT_EQ(flat(hatch->boundaries[0]), (std::vector<Point2D>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));

  EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1);
  EXPECT_EQ(drawing.data_version(), version + 1);
  EXPECT_EQ(drawing.dirty().size(), 1u);
  // Undoing that one step leaves the four lines, so the step held only the new hatch.
  drawing.undo();
  EXPECT_EQ(entity_count(), 4u);
}

TEST_F(HatchBoundaryRegion, HatchWithoutABoundaryStaysAtItsPrompt) {
  begin("HATCH");
  // A point that would later lie inside a square and one well outside are both refused while the
  // drawing is empty.
  for (const auto& at : {Point2D{5, 5}, Point2D{-3, 7}}) {
    const CommandAnswer refused = click(at.x, at.y);
    EXPECT_EQ(kind(refused), StepOutcome::Kind::Failed);
    EXPECT_EQ(message(refused), "未找到闭合边界，请先绘制闭合线段环");
    EXPECT_EQ(prompt(), kHatchPrompt);
    EXPECT_EQ(entity_count(), 0u);
  }
  loose_square(0, 0, 10);
  // (20,20) lies outside the square just drawn, so it still finds no loop, and the count stays at
  // the four lines.
  const CommandAnswer outside = click(20, 20);
  EXPECT_EQ(message(outside), "未找到闭合边界，请先绘制闭合线段环");
  EXPECT_EQ(entity_count(), 4u);
  // The refusals did not end the command, since the same run picks inside the square and gets a
  // hatch.
  EXPECT_EQ(kind(click(5, 5)), StepOutcome::Kind::Created) << "the command was still waiting for a point";
}

TEST_F(HatchBoundaryRegion, IslandDetectionTogglesByWord) {
  begin("HATCH");
  struct Step {
    const char* typed;
    StepOutcome::Kind kind;
    const char* message;
    const char* prompt;
  };
  // Each word flips the state rather than setting it. Starting on, "I" turns detection off,
  // "island" turns it on, the Chinese word turns it off and " i " turns it on, so surrounding
  // spaces and lower case must still match.
  const Step steps[] = {
      {"I", StepOutcome::Kind::Notice, "岛检测 = 关", kHatchPromptOff},
      {"island", StepOutcome::Kind::Notice, "岛检测 = 开", kHatchPrompt},
      {"岛", StepOutcome::Kind::Notice, "岛检测 = 关", kHatchPromptOff},
      {" i ", StepOutcome::Kind::Notice, "岛检测 = 开", kHatchPrompt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    const CommandAnswer answer = type(s.typed);
    EXPECT_EQ(kind(answer), s.kind);
    EXPECT_EQ(message(answer), s.message);
    EXPECT_EQ(prompt(), s.prompt);
  }
  // An unknown word passes if the answer is not a CommandResult or is a result of kind Ignored.
  // Either way, the prompt must still show detection on and no entity may appear.
  const CommandAnswer other = type("X");
  EXPECT_FALSE(std::holds_alternative<CommandResult>(other) && kind(other) != StepOutcome::Kind::Ignored);
  EXPECT_EQ(prompt(), kHatchPrompt);
  EXPECT_EQ(entity_count(), 0u);
}

TEST_F(HatchBoundaryRegion, HatchFillsTheClickedHalfOfASquareWithADivider) {
  // The divider runs past the square on both sides, from y -100 to 1100. Its ends dangle, so the
  // loop search must split the square where it crosses the bottom and top edges.
  loose_square(20000, 0, 1000);
  line(20500, -100, 20500, 1100);
  begin("HATCH");
  const auto* left = entity_if<Hatch>(created(click(20250, 500)));
  ASSERT_NE(left, nullptr);
  // The left half starts at (20000,0) and goes counter-clockwise. The crossings (20500,0) and
  // (20500,1000) become corners, and the dangling ends of the divider are left out.
  EXPECT_EQ(left->boundaries, (std::vector<std::vector<Point3D>>{
                                  {{20000, 0, 0}, {20500, 0, 0}, {20500, 1000, 0}, {20000, 1000, 0}}}));
  // HATCH completed with the first click, so a second run is needed for the right half.
  begin("HATCH");
  const auto* right = entity_if<Hatch>(created(click(20750, 500)));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->boundaries, (std::vector<std::vector<Point3D>>{
                                   {{20500, 0, 0}, {21000, 0, 0}, {21000, 1000, 0}, {20500, 1000, 0}}}));
}

TEST_F(HatchBoundaryRegion, ATypedPointIsPicked) {
  loose_square(0, 0, 10);
  begin("HATCH");
  // Typed coordinates are taken as a pick at that point and give the same hatch as a click there.
  const CommandAnswer made = type("5,5");
  ASSERT_EQ(kind(made), StepOutcome::Kind::Created);
  EXPECT_NE(entity_if<Hatch>(created(made)), nullptr);
}

TEST_F(HatchBoundaryRegion, IslandsBecomeInnerLoopsWhileDetectionIsOn) {
  // A 20-by-20 closed rectangle holds a circle of radius 3 at its middle, and the pick at (2,2)
  // lies between them.
  closed_rectangle(0, 0, 20, 20);
  add(make::circle({10, 10, 0}, 3));
  begin("HATCH");
  const auto* with_island = entity_if<Hatch>(created(click(2, 2)));
  ASSERT_NE(with_island, nullptr);
  ASSERT_EQ(with_island->boundaries.size(), 2u);
  EXPECT_EQ(with_island->boundaries[0].size(), 4u);
  EXPECT_EQ(with_island->boundaries[1].size(), 256u) << "the circle, as finely as the screen draws it";

  begin("HATCH");
  // Typing "I" before picking turns island detection off, so the same pick keeps only the outer
  // rectangle.
  type("I");
  const auto* without = entity_if<Hatch>(created(click(2, 2)));
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(without->boundaries.size(), 1u);
}

TEST_F(HatchBoundaryRegion, HatchSearchesTheCurrentSpaceOnly) {
  // Lines of a layout's paper space and of a block definition around the
  // pick; only the paper-space ones count, and only in paper space.
  const LayoutId sheet = std::get<LayoutId>(drawing.doc().change_layouts().create("Sheet"));
  // Inset 0 gives a 10-by-10 square in the Sheet layout's paper space. Inset 2 gives a 6-by-6
  // square in the default space, flagged as a block member. (5,5) lies inside both.
  for (double inset : {0.0, 2.0}) {
    Polyline square = make::polyline({{inset, inset, 0}, {10 - inset, inset, 0}, {10 - inset, 10 - inset, 0},
                                      {inset, 10 - inset, 0}},
                                     true);
    if (inset == 0.0) square.props.space = Space::paper(sheet);
    const EntityId id = add(square);
    if (inset != 0.0) drawing.doc().set_block_member(id, true);
  }
  begin("HATCH");
  // In the starting space the paper-space square is not searched and the block member is skipped,
  // so no loop is found.
  EXPECT_EQ(message(click(5, 5)), "未找到闭合边界，请先绘制闭合线段环");
  session.cancel_command();
  // After cancelling, switching to the sheet's paper space lets the next HATCH see the outer
  // square.
  drawing.doc().change_layouts().set_space(space::Paper{sheet});
  begin("HATCH");
  const auto* hatch = entity_if<Hatch>(created(click(5, 5)));
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->boundaries[0][0].x, 0.0) << "the block member is no boundary";
}

TEST_F(HatchBoundaryRegion, BoundaryCopiesTheSmallestClosedPolylineAroundThePick) {
  // Three loops surround (5,5): a 40-by-40 rectangle, the rounded square and a plain square with
  // the same vertices. BOUNDARY must copy the rounded one.
  closed_rectangle(-10, -10, 30, 30);
  Polyline rounded = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  // A bulge on the segment from (10,0) to (10,10) turns that side into an arc, which the copy must
  // keep.
  rounded.bulges = {0, 0.5, 0, 0};
  add(rounded);
  closed_rectangle(0, 0, 10, 10);  // the same area: the first drawn wins
  begin("BOUNDARY");
  EXPECT_EQ(prompt(), "选择内部点");
  drawing.take_display_changes();
  const std::size_t steps = drawing.history().undo_stack().size();
  const CommandAnswer made = click(5, 5);
  ASSERT_EQ(kind(made), StepOutcome::Kind::Created);
  EXPECT_EQ(status(made), CommandStatus::Completed);
  const auto* outline = entity_if<Polyline>(created(made));
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->closed);
  EXPECT_EQ(outline->vertices, rounded.vertices);
  EXPECT_EQ(outline->bulges, rounded.bulges) << "the copy keeps its arc";
  EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1);
  EXPECT_EQ(drawing.dirty().size(), 1u);
  // A depth of zero after completion shows no transaction is left open.
  EXPECT_EQ(drawing.doc().transaction_depth(), 0u);
}

TEST_F(HatchBoundaryRegion, RegionTakesTheVertexLoop) {
  closed_rectangle(0, 0, 10, 5);
  begin("REGION");
  EXPECT_EQ(prompt(), "选择封闭区域内部点");
  const CommandAnswer made = click(5, 2);
  ASSERT_EQ(kind(made), StepOutcome::Kind::Created);
  const auto* region = entity_if<RegionEntity>(created(made));
  ASSERT_NE(region, nullptr);
  // The outer loop keeps the polyline's own vertex order, with z dropped for the comparison.
  EXPECT_EQ(flat(region->outer_loop), (std::vector<Point2D>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
  EXPECT_TRUE(region->inner_loops.empty());
}

TEST_F(HatchBoundaryRegion, BoundaryAndRegionFindOnlyClosedPolylines) {
  struct Case {
    const char* command;
    const char* refusal;
  };
  // NaN leaves one vertex undefined, so that polyline cannot form a loop.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  add(make::circle({50, 50, 0}, 5));
  loose_square(0, 0, 10);
  add(make::polyline({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}, false));  // open
  add(make::polyline({{40, 0, 0}, {50, 0, 0}}, true));                             // two vertices
  add(make::polyline({{60, 0, 0}, {70, 0, 0}, {nan, 10, 0}, {60, 10, 0}}, true));  // undefined vertex
  for (const Case& c : {Case{"BOUNDARY", "未找到边界"}, Case{"REGION", "无法创建面域：未找到封闭边界"}}) {
    SCOPED_TRACE(c.command);
    begin(c.command);
    // The picks land inside the circle, the loose lines, the open polyline and the NaN polyline,
    // on the two-vertex one, and in empty space. Each is refused because these two commands accept
    // closed polylines only.
    for (const auto& at : {Point2D{50, 50}, Point2D{5, 5}, Point2D{25, 5}, Point2D{45, 0}, Point2D{65, 5},
                           Point2D{100, 100}}) {
      const CommandAnswer refused = click(at.x, at.y);
      EXPECT_EQ(kind(refused), StepOutcome::Kind::Failed);
      EXPECT_EQ(message(refused), c.refusal);
    }
    EXPECT_NE(prompt(), "") << "the command waits for another point";
    session.cancel_command();
  }
  // Eight entities remain, the circle, four lines and three polylines, so neither command created
  // anything.
  EXPECT_EQ(entity_count(), 8u);
}

TEST_F(HatchBoundaryRegion, EntitiesTakeTheCurrentProperties) {
  // The new layer is made current through CLAYER and colour ACI 1 through CECOLOR before any
  // command runs.
  const LayerId walls = Uuid::random_v4();
  drawing.doc().change_layers().put(Layer{walls, "Walls"});
  drawing.doc().change_sysvars().set_text("CLAYER", "Walls");
  drawing.doc().change_sysvars().set_text("CECOLOR", "ACI:1");
  closed_rectangle(0, 0, 10, 10);
  for (const char* command : {"HATCH", "BOUNDARY", "REGION"}) {
    SCOPED_TRACE(command);
    begin(command);
    // All three commands pick inside the same rectangle, and each new entity must carry that layer
    // id and colour.
    const EntityRecord& made = created(click(5, 5));
    EXPECT_EQ(props(made).layer, walls);
    EXPECT_EQ(props(made).color, Color::aci(1));
  }
}

}  // namespace
