// ARRAY, ERASE, EXPLODE, MATCHPROP and DRAWORDER: the shared edits (copies in
// their order, exploded parts, matched properties, moved draw order) and the
// interactive commands through the session, with their prompts and messages
// word for word, each change one undo step.
#include <cmath>
#include <numbers>

#include "cad/command/edit_operations.h"
#include "cad/core/entity_factory.h"
#include "modify/erase_explode_commands.h"
#include "../session_fixture.h"
#include "cad/geom/angles.h"

using namespace cad;
using namespace cad::testing;
using namespace cad::modify;

namespace array_explode_test {

using cad::geom::kPi;

class ArrayExplode : public SessionTest {
 protected:
  // All helpers go through the drawing's document, so whatever a command does through the session
  // is visible to them at once.
  Document& doc() { return drawing.doc(); }
  EntityId add(EntityRecord e) { return doc().add_entity(std::move(e)); }
  EntityId line(double x0, double y0, double x1, double y1) { return add(make::line({x0, y0, 0}, {x1, y1, 0})); }
  const EntityRecord& get(const EntityId& id) { return *doc().get_entity(id); }
  template <class Kind>
  const Kind& as(const EntityId& id) {
    return entity_as<Kind>(get(id));
  }
  // Reads the session's command state into state_ and returns the active command's prompt message,
  // or an empty string when no command is active or the active one shows no prompt.
  std::string prompt() {
    state_ = session.command_state();
    const auto* active = std::get_if<ActiveCommand>(&state_);
    return active && active->state.prompt ? active->state.prompt->message : std::string();
  }
  // std::get throws std::bad_variant_access unless the answer holds a CommandResult, so this is
  // used only on steps that return one.
  static const CommandResult& result(const CommandAnswer& answer) { return std::get<CommandResult>(answer); }
  // A block defined by hand, its members kept out of the drawing's top level.
  void define(const std::string& name, Point3D base, std::vector<EntityRecord> members) {
    BlockDefinition def = BlockDefinition::named(name);
    def.base_point = base;
    for (EntityRecord& m : members) {
      // Each member is added to the document first so it has an id, then flagged as a block
      // member; the flag is what top_level() uses to skip it.
      const EntityId id = add(std::move(m));
      doc().set_block_member(id, true);
      def.members.push_back(id);
    }
    // The definition is stored only after every member id has been pushed, so it never lists an id
    // that is not in the document.
    doc().change_block_definitions().put(def);
  }
  // Lists the document's ids in draw order, without block members; tests count and compare what a
  // command leaves at the drawing's top level with it.
  std::vector<EntityId> top_level() {
    std::vector<EntityId> out;
    for (const EntityId& id : doc().store().ordered_ids())
      if (!doc().is_block_member(id)) out.push_back(id);
    return out;
  }

  CommandAnswer state_;
};

// Compares x and y within 1e-9 and ignores z, because every entity in these tests lies in the z =
// 0 plane.
void expect_point(const Point3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// --- arrays -----------------------------------------------------------------------

TEST_F(ArrayExplode, RectangularCopiesRunByRowThenColumn) {
  const EntityId source = line(0, 0, 1, 0);
  // The list holds a second, random id that is not in the document; it adds no copies, so the five
  // offsets all come from the one line. The call asks for 2 rows spaced 10 and 3 columns spaced
  // 20.
  const ArrayOutcome out = array_rect(doc(), {source, Uuid::random_v4()}, 2, 3, 10, 20);
  ASSERT_FALSE(out.error);
  // The cell (0, 0) is the source itself, so 2 × 3 − 1 = 5 copies. Columns step x by 20 and rows
  // step y by 10, and the whole first row comes before the second.
  const std::vector<std::pair<double, double>> offsets = {{20, 0}, {40, 0}, {0, 10}, {20, 10}, {40, 10}};
  ASSERT_EQ(out.ids.size(), offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    expect_point(as<Line>(out.ids[i]).start, offsets[i].first, offsets[i].second);
    EXPECT_NE(out.ids[i], source);
  }
}

TEST_F(ArrayExplode, PolarStepIsTheAngleOverTheCount) {
  const EntityId source = line(10, 0, 11, 0);
  // The step is the full angle divided by the count, not by count − 1: 360° / 4 = 90° and 180° / 4
  // = 45°. The count includes the source, so 4 gives 3 copies.
  for (const auto& [degrees, expected] : std::vector<std::pair<double, std::vector<double>>>{
           {360, {90, 180, 270}}, {180, {45, 90, 135}}}) {
    const ArrayOutcome out = array_polar(doc(), {source}, {0, 0}, 4, degrees * kPi / 180);
    ASSERT_EQ(out.ids.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const double a = expected[i] * kPi / 180;
      expect_point(as<Line>(out.ids[i]).start, 10 * std::cos(a), 10 * std::sin(a));
      // Turned with the array.
      expect_point(as<Line>(out.ids[i]).end, 11 * std::cos(a), 11 * std::sin(a));
    }
  }
}

TEST_F(ArrayExplode, ArraysThatMakeNothingOrTooMuch) {
  const EntityId source = line(0, 0, 1, 0);
  const double nan = std::nan("");
  // Zero rows, a NaN spacing, a polar count of 1, a NaN centre and an infinite angle each make no
  // copies and add nothing to the document.
  EXPECT_TRUE(array_rect(doc(), {source}, 0, 5, 1, 1).ids.empty());
  EXPECT_TRUE(array_rect(doc(), {source}, 2, 2, nan, 1).ids.empty());
  EXPECT_TRUE(array_polar(doc(), {source}, {0, 0}, 1, 1).ids.empty());
  EXPECT_TRUE(array_polar(doc(), {source}, {nan, 0}, 3, 1).ids.empty());
  EXPECT_TRUE(array_polar(doc(), {source}, {0, 0}, 3, INFINITY).ids.empty());
  // The largest 32-bit row and column counts are reported as too large instead of wrapping around.
  const ArrayOutcome huge = array_rect(doc(), {source}, 4'294'967'295u, 4'294'967'295u, 1, 1);
  EXPECT_EQ(huge.error, "Array too large: at most 100000 copies");
  // The limit counts copies: 100002 items is 100001 copies and fails, while 100001 items is
  // exactly 100000 copies and succeeds.
  EXPECT_EQ(array_polar(doc(), {source}, {0, 0}, 100'002, 1).error, "Array too large: at most 100000 copies");
  EXPECT_FALSE(array_polar(doc(), {source}, {0, 0}, 100'001, 1).error);
  // Only the 100001-item polar array added entities; every refused or empty call left the single
  // source line.
  EXPECT_EQ(doc().entity_count(), 1u + 100'000u);
}

TEST_F(ArrayExplode, InteractiveRectangularArray) {
  line(0, 0, 10, 0);
  begin("ARRAY");
  EXPECT_EQ(prompt(), "选择源对象: ");
  click(5, 2);  // within PICKBOX (3 pixels, a unit each) of the line
  EXPECT_EQ(prompt(), "输入阵列类型 [矩形(R)/环形(P)/路径(PA)] <R>: ");
  // An unknown keyword is ignored and the prompt stays at the type step. The lowercase "r" on the
  // next line is still accepted.
  EXPECT_EQ(result(type("Q")).outcome.kind, StepOutcome::Kind::Ignored);
  type("r");
  EXPECT_EQ(prompt(), "输入行数, 列数, 行距, 列距 (用逗号分隔): ");
  // Each of these is refused: three values, a non-number, a negative count and five values.
  for (const char* bad : {"2,3,5", "2,x,5,5", "-2,3,5,5", "2,3,5,5,5"})
    EXPECT_EQ(result(type(bad)).outcome.kind, StepOutcome::Kind::Ignored) << bad;
  EXPECT_EQ(result(type("2, 0, 5, 5")).outcome.message, "Array dimensions must be at least 1x1");
  // 1000 × 1000 cells is far past the 100000-copy limit. The failure adds nothing, so the source
  // is still the only top-level entity.
  const CommandAnswer too_large = type("+1000,1000,1,1");
  EXPECT_EQ(result(too_large).outcome.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(result(too_large).outcome.message, "Array too large: at most 100000 copies");
  EXPECT_EQ(top_level().size(), 1u);
  // A leading "+" and spaces after the commas are accepted. A 2 × 2 grid is the source plus 3
  // copies.
  const CommandAnswer done = type("+2, 2, 5, 20");
  EXPECT_EQ(result(done).status, CommandStatus::Completed);
  EXPECT_EQ(top_level().size(), 4u);
  // One undo removes all three copies, so the whole array is a single undo step.
  drawing.undo();
  EXPECT_EQ(top_level().size(), 1u);
}

TEST_F(ArrayExplode, InteractivePolarArrayTakesRadians) {
  const EntityId source = line(10, 0, 12, 0);
  // With a preselection, "ARRAY POLAR" skips both the pick step and the type step and goes
  // straight to the polar parameters.
  selection.ids = {source};
  begin("ARRAY POLAR");
  EXPECT_EQ(prompt(), "输入数量, 角度(弧度), 中心X, 中心Y, 旋转(Y/N): ");
  EXPECT_EQ(result(type("1, 3.14159, 0, 0, Y")).outcome.message, "Polar array must have at least 2 items");
  type("4, 3.14159, 0, 0, Y");
  const auto ids = top_level();
  ASSERT_EQ(ids.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    // ids[0] is the source. Copy i sits at i × 3.14159 / 4 around the origin, the angle over the
    // count as in array_polar.
    const double a = i * 3.14159 / 4;
    EXPECT_NEAR(as<Line>(ids[i]).start.x, 10 * std::cos(a), 1e-9);
    EXPECT_NEAR(as<Line>(ids[i]).start.y, 10 * std::sin(a), 1e-9);
  }
}

TEST_F(ArrayExplode, UnturnedPolarCopiesMoveWithTheirBoxCentre) {
  const EntityId source = line(9, 0, 11, 0);
  selection.ids = {source};
  begin("ARRAY POLAR");
  // Two items over π make one copy stepped by π / 2, with "N" for no turning. The centre (10, 0)
  // of the line's box goes to (0, 10), and the line keeps its horizontal direction with x from −1
  // to 1.
  type("2, 3.141592653589793, 0, 0, N");
  const auto ids = top_level();
  // The source plus one copy.
  ASSERT_EQ(ids.size(), 3u - 1u);
  // Half a turn of the box centre (10, 0) is (0, 10); the copy is not turned.
  expect_point(as<Line>(ids[1]).start, -1, 10);
  expect_point(as<Line>(ids[1]).end, 1, 10);
}

TEST_F(ArrayExplode, ArrayRefusals) {
  line(0, 0, 10, 0);
  begin("ARRAY");
  // A click far from the line picks nothing, and the command stays at the pick step.
  click(500, 500);
  EXPECT_EQ(prompt(), "选择源对象: ");
  click(0, 0);
  // The path type ends the command at once with a message, so no command is left active.
  const CommandAnswer path = type("PA");
  EXPECT_EQ(result(path).outcome.message,
            "路径阵列（ARRAY Path）尚未实现；请使用矩形(R)或环形(P)。关联/路径阵列已移出对齐分母。");
  EXPECT_FALSE(session.active_command());

  const EntityId gone = line(0, 0, 1, 1);
  selection.ids = {gone};
  begin("ARRAY");
  // The preselected source is removed after the command starts. It is looked up again only when
  // the array is made, which is why the error comes at the dimensions step.
  doc().remove_entity(gone);
  type("R");
  EXPECT_EQ(result(type("2,2,1,1")).outcome.message, "Source entity not found");
}

// --- explode ----------------------------------------------------------------------

TEST_F(ArrayExplode, ClosedTwoVertexPolylineGivesTwoHalfCircles) {
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}}, true);
  // By the polyline bulge rule, bulge = tan(θ / 4); a bulge of 1 is a half circle. Both segments
  // between (0, 0) and (10, 0) therefore become arcs of radius 5 about (5, 0).
  p.bulges = {1, 1};
  const EntityId id = add(p);
  const ExplodeOutcome out = explode_entity(doc(), id);
  ASSERT_FALSE(out.error);
  ASSERT_EQ(out.parts.size(), 2u);
  // A successful explode removes the source entity and leaves only its parts.
  EXPECT_FALSE(doc().get_entity(id));
  for (const EntityId& part : out.parts) {
    const Arc& arc = as<Arc>(part);
    expect_point(arc.center, 5, 0);
    EXPECT_NEAR(arc.radius, 5, 1e-9);
    EXPECT_NEAR(arc.end_angle - arc.start_angle, kPi, 1e-9);
  }
  // Adding 2π before fmod folds an angle of −π and an angle of π to the same value. A positive
  // bulge runs counter-clockwise from (0, 0), which lies at angle π from the centre.
  EXPECT_NEAR(std::fmod(as<Arc>(out.parts[0]).start_angle + 2 * kPi, 2 * kPi), kPi, 1e-9);
}

TEST_F(ArrayExplode, NegativeBulgeRunsCounterClockwiseFromTheEnd) {
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false);
  // A bulge of −1 is a clockwise half circle from (0, 0) to (10, 0). It is stored as a
  // counter-clockwise arc from (10, 0), angle 0, to angle π. The second segment has bulge 0, so it
  // becomes a plain line.
  p.bulges = {-1, 0};
  p.props.color = Color::aci(1);
  const ExplodeOutcome out = explode_entity(doc(), add(p));
  ASSERT_EQ(out.parts.size(), 2u);
  const Arc& arc = as<Arc>(out.parts[0]);
  expect_point(arc.center, 5, 0);
  EXPECT_NEAR(std::cos(arc.start_angle), 1, 1e-9);  // from the end (10, 0)
  EXPECT_NEAR(arc.end_angle - arc.start_angle, kPi, 1e-9);
  EXPECT_TRUE(entity_is<Line>(get(out.parts[1])));
  // Parts take the polyline's own properties; here the segment line keeps red, ACI 1.
  EXPECT_EQ(props(get(out.parts[1])).color, Color::aci(1));
}

TEST_F(ArrayExplode, KindsThatDoNotExplode) {
  const EntityId l = line(0, 0, 1, 1);
  const EntityId c = add(make::circle({0, 0, 0}, 1));
  // A line and a circle are refused by type, and an unknown id gives EntityNotFound. A refused
  // explode leaves the entity in place.
  EXPECT_EQ(explode_entity(doc(), l).error->message(), "UnsupportedEntityType(\"Line\")");
  EXPECT_EQ(explode_entity(doc(), c).error->message(), "UnsupportedEntityType(\"Circle\")");
  EXPECT_EQ(explode_entity(doc(), Uuid::random_v4()).error->message(), "EntityNotFound");
  EXPECT_TRUE(doc().get_entity(l));
}

TEST_F(ArrayExplode, BlockReferenceExplodesAsTheDisplayPlacesIt) {
  Line red = make::line({0, 0, 0}, {1, 0, 0});
  red.props.color = Color::by_block();
  define("INNER", {0, 0, 0}, {make::line({0, 0, 0}, {0, 1, 0})});
  // B's first member is ByBlock and takes its colour from the reference. B also nests INNER at (1,
  // 1), and its own base point is (1, 1).
  define("B", {1, 1, 0}, {red, make::block_reference("INNER", {1, 1, 0}, {})});
  // The second attribute, whose third field is 1, produces no part. Only "TAG" becomes the third
  // part.
  BlockEntity ref = make::block_reference("B", {10, 10, 0}, {{"TAG", "V1", 0, {3, 4, 0}, 2.0}, {"HID", "x", 1, {0, 0, 0}, 1}});
  ref.scale_x = ref.scale_y = 2;
  ref.props.color = Color::aci(3);
  // The parts come in order: B's line, then the nested INNER line, then the attribute text.
  const ExplodeOutcome out = explode_entity(doc(), add(ref));
  ASSERT_FALSE(out.error);
  ASSERT_EQ(out.parts.size(), 3u);
  // (0,0)-(1,0) in the block, base (1,1): twice the size at the insert point.
  expect_point(as<Line>(out.parts[0]).start, 8, 8);
  expect_point(as<Line>(out.parts[0]).end, 10, 8);
  EXPECT_EQ(props(get(out.parts[0])).color, Color::aci(3));
  // The nested reference's line, placed by both.
  expect_point(as<Line>(out.parts[1]).start, 10, 10);
  expect_point(as<Line>(out.parts[1]).end, 10, 12);
  const TextEntity& attribute = as<TextEntity>(out.parts[2]);
  EXPECT_EQ(attribute.text, "V1");
  // The attribute text keeps its own stored position (3, 4) and height 2. The reference's insert
  // point and scale do not move or resize it.
  expect_point(attribute.position, 3, 4);
  EXPECT_EQ(attribute.height, 2.0);
}

TEST_F(ArrayExplode, BlockPartsTakeNewIdsAndOneUndoPutsTheReferenceBack) {
  define("INNER", {0, 0, 0}, {make::line({0, 0, 0}, {0, 1, 0})});
  define("B", {0, 0, 0}, {make::line({0, 0, 0}, {1, 0, 0}), make::block_reference("INNER", {1, 1, 0}, {})});
  const EntityId ref = add(make::block_reference("B", {10, 10, 0}, {{"TAG", "V1", 0, {3, 4, 0}, 2.0}}));
  const auto everything = [&] {
    std::vector<EntityRecord> out;
    // Copies every record in the store's order, block members included, so the comparison after
    // undo covers both order and content.
    doc().store().for_each_ordered([&](const EntityRecord& e) { out.push_back(e); });
    return out;
  };
  const std::vector<EntityRecord> before = everything();
  selection.ids = {ref};
  // EXPLODE with a preselection runs at once on begin and reports the part count.
  EXPECT_EQ(result(begin("EXPLODE")).outcome.message, "EXPLODE 完成: 生成 3 个对象");
  // The two lines and the attribute's text, each under an id nothing else held:
  // the definitions' members are untouched beside them.
  const std::vector<EntityId> parts = top_level();
  ASSERT_EQ(parts.size(), 3u);
  for (const EntityId& part : parts) EXPECT_NE(part, ref);
  // The source is gone and three parts are new, while the definitions' members stay in the count.
  // So the total is before − 1 + 3.
  EXPECT_EQ(doc().entity_count(), before.size() - 1 + parts.size());
  for (const EntityRecord& member : before)
    if (id_of(member) != ref) EXPECT_EQ(get(id_of(member)), member);
  drawing.undo();
  // A single undo brings back the reference and removes the parts, restoring the store record for
  // record in the same order.
  EXPECT_EQ(everything(), before);
}

TEST_F(ArrayExplode, ReferencesPastTheDisplayLimits) {
  // A definition that holds itself gives no parts past the depth limit.
  BlockDefinition self = BlockDefinition::named("SELF");
  const EntityId inner = add(make::block_reference("SELF", {0, 0, 0}, {}));
  doc().set_block_member(inner, true);
  self.members = {inner};
  doc().change_block_definitions().put(self);
  // The reference to SELF expands into itself. The depth limit stops it quietly: there is no error
  // and no parts.
  const ExplodeOutcome looped = explode_entity(doc(), add(make::block_reference("SELF", {0, 0, 0}, {})));
  EXPECT_FALSE(looped.error);
  EXPECT_TRUE(looped.parts.empty());

  // Ten times ten, seven levels deep: past the expansion budget.
  std::vector<EntityRecord> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(make::line({0, 0, 0}, {double(i), 1, 0}));
  define("L0", {0, 0, 0}, lines);
  // Each level Ln holds 10 references to Ln−1. L6 therefore expands to 10⁶ × 10 = 10⁷ lines.
  for (int level = 1; level <= 6; ++level) {
    std::vector<EntityRecord> refs;
    for (int i = 0; i < 10; ++i) refs.push_back(make::block_reference("L" + std::to_string(level - 1), {0, 0, 0}, {}));
    define("L" + std::to_string(level), {0, 0, 0}, refs);
  }
  const EntityId big = add(make::block_reference("L6", {0, 0, 0}, {}));
  const std::size_t before = doc().entity_count();
  EXPECT_EQ(explode_entity(doc(), big).error->message(), "TooManyParts");
  // A refused explode adds nothing and keeps the reference.
  EXPECT_EQ(doc().entity_count(), before);
}

TEST_F(ArrayExplode, DimensionAndMultilineParts) {
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  dim.definition_point = {10, 5, 0};
  dim.text_position = {5, 6, 0};
  dim.actual_measurement = 10;
  const ExplodeOutcome out = explode_entity(doc(), add(dim));
  ASSERT_EQ(out.parts.size(), 4u);
  // The measurement 10 is written with two decimals as the first part, at height 2.5.
  EXPECT_EQ(as<TextEntity>(out.parts[0]).text, "10.00");
  EXPECT_EQ(as<TextEntity>(out.parts[0]).height, 2.5);
  // The next line part runs from the definition point (10, 5) to the text position (5, 6).
  expect_point(as<Line>(out.parts[1]).start, 10, 5);
  expect_point(as<Line>(out.parts[1]).end, 5, 6);
  // Then comes the line from the first measured point (0, 0) up to the dimension line's height 5,
  // and the last line ends at (10, 5).
  expect_point(as<Line>(out.parts[2]).start, 0, 0);
  expect_point(as<Line>(out.parts[2]).end, 0, 5);
  expect_point(as<Line>(out.parts[3]).end, 10, 5);

  MlineEntity mline;
  mline.props = EntityProperties::fresh();
  mline.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // The multiline is built by hand with fresh properties. Its three vertices, two segments, give
  // two parts.
  EXPECT_EQ(explode_entity(doc(), add(mline)).parts.size(), 2u);
}

TEST_F(ArrayExplode, InteractiveExplodeAndErase) {
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  const EntityId pl = add(p);
  begin("EXPLODE");
  EXPECT_EQ(prompt(), "EXPLODE: 选择对象（点击添加，右键/Enter 分解）: ");
  // Enter with nothing picked reports it; the next lines show the command is still picking.
  EXPECT_EQ(result(type("")).outcome.message, "EXPLODE: 未选择对象");
  click(5, 0);
  EXPECT_EQ(prompt(), "EXPLODE: 已选 1 个（右键/Enter 分解）: ");
  // A right click confirms the pick. The two-segment polyline becomes two parts.
  const CommandAnswer done = session.right_click(0, 0);
  EXPECT_EQ(result(done).outcome.message, "EXPLODE 完成: 生成 2 个对象");
  EXPECT_FALSE(doc().get_entity(pl));
  // Undo brings back the polyline and removes both parts, leaving one top-level entity.
  drawing.undo();
  EXPECT_TRUE(doc().get_entity(pl));
  EXPECT_EQ(top_level().size(), 1u);

  // Preselected: ERASE acts at once, and leaves locked layers alone.
  Layer locked;
  locked.name = "LOCKED";
  locked.id = Uuid::random_v4();
  locked.locked = true;
  doc().change_layers().put(locked);
  Line kept = make::line({0, 20, 0}, {1, 20, 0});
  // The line is placed on the locked layer by the id looked up from its name.
  kept.props.layer = doc().layers().find("LOCKED")->id;
  const EntityId k = add(kept);
  selection.ids = {pl, k};
  // With a preselection, ERASE runs on begin. Only the polyline counts as erased; the line on the
  // locked layer stays.
  const CommandAnswer erased = begin("ERASE");
  EXPECT_EQ(result(erased).outcome.message, "ERASE 完成: 删除 1 个对象");
  EXPECT_TRUE(doc().get_entity(k));
  EXPECT_FALSE(doc().get_entity(pl));

  begin("ERASE");
  EXPECT_EQ(prompt(), "ERASE: 选择对象（点击添加，右键/Enter 删除）: ");
  // Right-clicking with nothing picked reports it.
  EXPECT_EQ(result(session.right_click(0, 0)).outcome.message, "ERASE: 未选择对象");
}

// --- match properties and draw order ------------------------------------------------------

TEST_F(ArrayExplode, MatchPropertiesCopiesTheTextLookOnlyOntoText) {
  TextEntity source = make::text({0, 0, 0}, "A", 5);
  source.props.color = Color::aci(1);
  source.set_width_factor(0.5);
  source.alignment_h = 2;
  const EntityId s = add(source);
  const EntityId l = line(0, 0, 1, 1);
  const EntityId t = add(make::text({5, 5, 0}, "B", 1));
  // The random target is skipped, so 2 targets change. The line takes the colour but keeps its
  // geometry.
  EXPECT_EQ(match_properties(doc(), s, {l, t, Uuid::random_v4()}).size(), 2u);
  EXPECT_EQ(props(get(l)).color, Color::aci(1));
  expect_point(as<Line>(l).end, 1, 1);
  // The text target takes the source's height, width factor and horizontal alignment, but keeps
  // its own string.
  EXPECT_EQ(as<TextEntity>(t).height, 5);
  EXPECT_EQ(as<TextEntity>(t).width_factor(), 0.5);
  EXPECT_EQ(as<TextEntity>(t).alignment_h, 2);
  EXPECT_EQ(as<TextEntity>(t).text, "B");
  // An unknown source changes nothing and returns an empty list.
  EXPECT_TRUE(match_properties(doc(), Uuid::random_v4(), {l}).empty());
}

TEST_F(ArrayExplode, InteractiveMatchProp) {
  Line red = make::line({0, 0, 0}, {10, 0, 0});
  red.props.color = Color::aci(1);
  add(red);
  const EntityId target = line(0, 20, 10, 20);
  begin("MATCHPROP");
  EXPECT_EQ(prompt(), "选择源对象，然后选择目标对象: ");
  // The first click picks the source and the second applies to the target right away, before the
  // command is confirmed.
  click(5, 0);
  click(5, 20);
  EXPECT_EQ(props(get(target)).color, Color::aci(1));
  EXPECT_EQ(result(session.right_click(0, 0)).status, CommandStatus::Completed);
  drawing.undo();
  // Undo takes the applied colour back.
  EXPECT_NE(props(get(target)).color, Color::aci(1));
}

TEST_F(ArrayExplode, DrawOrderModes) {
  std::vector<EntityId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(line(i, 0, i, 1));
  const auto order = [&] {
    std::vector<int> out;
    // Maps each top-level id back to its creation index, so an order reads as a list of small
    // numbers.
    for (const EntityId& id : top_level()) out.push_back(int(std::find(ids.begin(), ids.end(), id) - ids.begin()));
    return out;
  };
  // Front returns the number moved, here 2. From 0 1 2 3 4, both go to the end in their existing
  // order (1 before 3), not in the order given.
  EXPECT_EQ(reorder_entities(doc(), {ids[3], ids[1]}, DrawOrderMode::Front, {}), 2u);
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 4, 1, 3}));
  reorder_entities(doc(), {ids[4]}, DrawOrderMode::Back, {});
  EXPECT_EQ(order(), (std::vector<int>{4, 0, 2, 1, 3}));
  // From 4 0 2 1 3, the moved ones (4, 0, in existing order) go right after the later reference in
  // draw order, which is 1.
  reorder_entities(doc(), {ids[4], ids[0]}, DrawOrderMode::Above, {ids[2], ids[1]});
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 4, 0, 3}));
  // From 2 1 4 0 3, entity 3 goes just before the earlier reference in draw order, which is 1.
  reorder_entities(doc(), {ids[3]}, DrawOrderMode::Under, {ids[0], ids[1]});
  EXPECT_EQ(order(), (std::vector<int>{2, 3, 1, 4, 0}));
  // Under with no reference moves nothing and returns 0.
  EXPECT_EQ(reorder_entities(doc(), {ids[3]}, DrawOrderMode::Under, {}), 0u);
}

TEST_F(ArrayExplode, InteractiveDrawOrder) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId b = line(0, 5, 10, 5);
  begin("DRAWORDER");
  // Enter with nothing picked gives a message instead of moving on.
  EXPECT_EQ(result(type("")).outcome.message, "请先选择对象");
  click(5, 0);
  EXPECT_EQ(prompt(), "DRAWORDER: 已选 1 个（右键/Enter 选择次序）: ");
  type("");
  EXPECT_EQ(prompt(), "输入选项 [前置(F)/后置(B)/之上(A)/之下(U)]: ");
  // Any other letter is refused with a message, and the option prompt stays; lowercase "a" is
  // accepted next.
  EXPECT_EQ(result(type("X")).outcome.message, "无效选项，请输入 F/B/A/U");
  type("a");
  EXPECT_EQ(prompt(), "选择参照对象: ");
  // A reference pick that misses every entity reports it and waits.
  EXPECT_EQ(result(click(50, 50)).outcome.message, "未命中参照对象");
  click(5, 5);
  // Picking b as the reference puts a above b, so a is drawn last.
  EXPECT_EQ(top_level(), (std::vector<EntityId>{b, a}));
  drawing.undo();
  EXPECT_EQ(top_level(), (std::vector<EntityId>{a, b}));

  // The page's DRAWORDER FRONT with a preselection, then Enter.
  selection.ids = {a};
  begin("DRAWORDER FRONT");
  // With a preselection and the mode in the start arguments, Enter completes the command at once.
  EXPECT_EQ(result(type("")).status, CommandStatus::Completed);
  EXPECT_EQ(top_level(), (std::vector<EntityId>{b, a}));
}

TEST_F(ArrayExplode, ExplodeStatusLineNotesSkippedReferencesAndClips) {
  define("PART", {0, 0, 0}, {make::line({0, 0, 0}, {1, 0, 0})});
  define("EXT", {0, 0, 0}, {make::line({0, 0, 0}, {1, 0, 0})});
  doc().change_block_definitions().find("EXT")->is_xref = true;
  BlockEntity clipped = make::block_reference("PART", {0, 0, 0}, {});
  // A clip boundary does not block the explode; the status line below notes that it was not
  // applied.
  clipped.clip_boundary = {{0, 0, 0}, {1, 1, 0}};
  const EntityId c = add(clipped);
  const EntityId x = add(make::block_reference("EXT", {0, 0, 0}, {}));

  ExplodeCommand command;
  // The preselection is "sel:" followed by comma-separated ids: here one clipped reference and one
  // external reference.
  ASSERT_TRUE(command.use_preselection("sel:" + c.to_string() + "," + x.to_string()));
  EXPECT_TRUE(command.wants_preselection());
  // Only the clipped reference explodes, into its one line.
  EXPECT_EQ(command.handle_text("", doc()).message, "EXPLODE 完成: 生成 1 个对象");
  EXPECT_EQ(command.status_line(),
            "EXPLODE: 已生成 1 个对象。\n已跳过 1 个外部参照（不可分解）XCLIP 未 bake：分解后子实体保留完整定义范围");
  // The external reference is skipped and stays in the drawing.
  EXPECT_TRUE(doc().get_entity(x));

  ExplodeCommand nothing;
  nothing.use_preselection("sel:" + x.to_string());
  // When every picked entity is skipped, the message says there was nothing to explode.
  EXPECT_EQ(nothing.handle_text("", doc()).message, "EXPLODE: 无可分解对象");
  EXPECT_EQ(nothing.status_line(), "EXPLODE: 无可分解对象。\n已跳过 1 个外部参照（不可分解）");
}

}  // namespace array_explode_test
