// The one-call dimension operations as the page calls them: the answer, the
// dimension each makes, one undo step per call, refusals that add nothing,
// and the re-derivation of associative dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

class EngineDimensions : public ::testing::Test {
 protected:
  // Parses the answer, expects status "ok", and looks up the entity under its "id". It throws when
  // no dimension was made, because there is no reference it could return. The returned reference
  // points into the document, so it holds only while that record stays in place.
  const DimensionEntity& made(const std::string& answer) {
    const Json parsed = Json::parse(answer);
    EXPECT_EQ(parsed.value("status", ""), "ok") << answer;
    const auto id = Uuid::parse(parsed.value("id", ""));
    const EntityRecord* entity = id ? engine.drawing().doc().get_entity(*id) : nullptr;
    if (!entity || !entity_is<DimensionEntity>(*entity)) throw std::runtime_error("no dimension made: " + answer);
    return entity_as<DimensionEntity>(*entity);
  }
  // Counts the entries on the drawing history's undo stack, so a test can tell how many undo steps
  // a call added.
  std::size_t undo_steps() { return engine.drawing().history().undo_stack().size(); }

  Engine engine;
};

// Compares only x and y, each within 1e-9; z is not checked.
void expect_point(const Point3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

}  // namespace

TEST_F(EngineDimensions, LinearMeasuresTheDistanceAndRunsAlongIt) {
  // Start (0,0), end (3,4), text at (1,5): the distance is hypot(3,4) = 5, and the rotation is
  // atan2(4,3), about 0.927 rad.
  const DimensionEntity& dim = made(engine.dim_linear(0, 0, 3, 4, 1, 5));
  const auto& linear = std::get<dimension::Linear>(dim.dimension_type);
  expect_point(linear.start, 0, 0);
  expect_point(linear.end, 3, 4);
  expect_point(dim.text_position, 1, 5);
  EXPECT_DOUBLE_EQ(dim.actual_measurement, 5.0);
  EXPECT_NEAR(dim.rotation, std::atan2(4.0, 3.0), 1e-12) << "drawn along what it measures";
  EXPECT_EQ(dim.style_name, "Standard");
}

TEST_F(EngineDimensions, EachOperationMakesItsKindAsOneUndoStep) {
  struct Case {
    const char* what;
    std::function<std::string()> call;
    std::function<void(const DimensionEntity&)> check;
  };
  // Each case names a kind, makes it with one call, and checks the fields peculiar to that kind.
  const std::vector<Case> cases = {
      {"aligned", [&] { return engine.dim_aligned(0, 0, 6, 8, 3, 6); },
       [](const DimensionEntity& d) {
         ASSERT_TRUE(std::holds_alternative<dimension::Aligned>(d.dimension_type));
         // From (0,0) to (6,8) the aligned length is hypot(6,8) = 10.
         EXPECT_DOUBLE_EQ(d.actual_measurement, 10.0);
         expect_point(d.text_position, 3, 6);
       }},
      {"angular", [&] { return engine.dim_angular(0, 0, 1, 0, 0, 1, 4); },
       [](const DimensionEntity& d) {
         const auto& a = std::get<dimension::Angular>(d.dimension_type);
         EXPECT_NEAR(a.start_angle, 0.0, 1e-12);
         EXPECT_NEAR(a.end_angle, std::numbers::pi / 2, 1e-12);
         // Rays at 0 and pi/2 from the origin put the text on the bisector at pi/4, at distance 4
         // (the last argument): about (2.83, 2.83).
         expect_point(d.text_position, 4 * std::cos(std::numbers::pi / 4), 4 * std::sin(std::numbers::pi / 4));
       }},
      {"radius", [&] { return engine.dim_radius(1, 2, 4); },
       [](const DimensionEntity& d) {
         const auto& r = std::get<dimension::Radial>(d.dimension_type);
         expect_point(r.center, 1, 2);
         EXPECT_DOUBLE_EQ(r.radius, 4.0);
         // For center (1,2) and radius 4, the radius text lands at x = 7, which is 6 right of the
         // center.
         expect_point(d.text_position, 7, 2);
       }},
      {"diameter", [&] { return engine.dim_diameter(1, 2, 4); },
       [](const DimensionEntity& d) {
         EXPECT_DOUBLE_EQ(std::get<dimension::Diametric>(d.dimension_type).radius, 4.0) << "the radius is stored";
         // For the same circle the diameter text lands at x = 9, which is 8 right of the center.
         expect_point(d.text_position, 9, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counts are taken relative to this moment, because each case's redo leaves its step on the
    // stack for the next case.
    const std::size_t steps = undo_steps();
    const std::string answer = c.call();
    c.check(made(answer));
    EXPECT_EQ(undo_steps(), steps + 1);
    const std::size_t count = engine.entity_count();
    // Undo must remove exactly the one dimension; redo puts it back before the next case runs.
    engine.undo();
    EXPECT_EQ(engine.entity_count(), count - 1);
    engine.redo();
  }
}

TEST_F(EngineDimensions, NewDimensionsTakeTheCurrentProperties) {
  engine.create_layer("DIMS");
  engine.set_current_layer("DIMS");
  // Color sysvar "1" must come through as ACI color 1 on the new dimension.
  engine.set_sysvar("CECOLOR", "1");
  const DimensionEntity& dim = made(engine.dim_radius(0, 0, 1));
  EXPECT_EQ(dim.props.layer, engine.drawing().doc().layers().find("DIMS")->id);
  EXPECT_EQ(dim.props.color, Color::aci(1));
}

TEST_F(EngineDimensions, ANumberThatIsNotFiniteAddsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The refusal is compared as exact text, with its keys in sorted order.
  const std::string refused = R"({"message":"invalid number","status":"error"})";
  EXPECT_EQ(engine.dim_linear(0, 0, nan, 0, 1, 1), refused);
  EXPECT_EQ(engine.dim_aligned(0, 0, 1, 0, 1, inf), refused);
  EXPECT_EQ(engine.dim_angular(0, 0, 1, 0, 0, 1, nan), refused);
  EXPECT_EQ(engine.dim_radius(-inf, 0, 1), refused);
  EXPECT_EQ(engine.dim_diameter(0, 0, nan), refused);
  // All five refusals together leave no entity and no undo step.
  EXPECT_EQ(engine.entity_count(), 0u);
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(EngineDimensions, RegenWithoutAssociativeDimensionsUpdatesNone) {
  // This dimension has no association, so the regen has nothing to follow; it gives the one step
  // counted below.
  engine.dim_linear(0, 0, 1, 0, 0, 1);
  const auto version = engine.data_version();
  EXPECT_EQ(engine.regen_dimensions(), R"({"status":"ok","updated":0})");
  EXPECT_EQ(undo_steps(), 1u) << "nothing changed, no step";
  // A regen that changes nothing also leaves the data version alone.
  EXPECT_EQ(engine.data_version(), version);
}

TEST_F(EngineDimensions, RegenFollowsTheReferencedLineAsOneUndoStep) {
  Document& doc = engine.drawing().doc();
  // Entities are added and replaced straight on the document, so they record no undo step; the one
  // step counted after the regen is the regen's.
  const EntityId line = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  dim.association = DimensionAssociation{{line}, DimensionAssociation::Kind::Linear, {}};
  const EntityId dim_id = doc.add_entity(std::move(dim));
  // The line now runs vertically for length 7, while the dimension still holds its old horizontal
  // length of 10.
  doc.replace_entity(line, make::line({0, 0, 0}, {0, 7, 0}));

  EXPECT_EQ(engine.regen_dimensions(), R"({"status":"ok","updated":1})");
  // Held by reference so that the second regen can check, by address, that the record was not
  // replaced.
  const auto& followed = entity_as<DimensionEntity>(*doc.get_entity(dim_id));
  EXPECT_DOUBLE_EQ(followed.actual_measurement, 7.0);
  EXPECT_NEAR(followed.rotation, std::numbers::pi / 2, 1e-12) << "turned with the line it measures";
  EXPECT_EQ(undo_steps(), 1u);

  // Now in step with its line: counted, but nothing is rewritten or recorded.
  const auto version = engine.data_version();
  // "updated" counts each associative dimension, even one already in step.
  EXPECT_EQ(engine.regen_dimensions(), R"({"status":"ok","updated":1})");
  EXPECT_EQ(&entity_as<DimensionEntity>(*doc.get_entity(dim_id)), &followed) << "the stored record stays";
  EXPECT_EQ(undo_steps(), 1u);
  EXPECT_EQ(engine.data_version(), version);
}

// Enough dimensions that the store moves their boxes as one batch: undo and
// redo of the regen give back exactly the drawing before and after it, and
// the spatial index finds each dimension where it is.
TEST_F(EngineDimensions, RegenOfManyDimensionsIsUndoneAndRedoneAsOneStep) {
  Document& doc = engine.drawing().doc();
  std::vector<EntityId> lines, dims;
  // 400 line and dimension pairs, 3 units apart in y, from y = 0 to y = 1197.
  for (int i = 0; i < 400; ++i) {
    const double y = 3.0 * i;
    lines.push_back(doc.add_entity(make::line({0, y, 0}, {10, y, 0})));
    DimensionEntity dim = make::dimension(dimension::Linear{{0, y, 0}, {10, y, 0}});
    dim.definition_point = {5, y, 0};
    dim.text_position = {5, y + 1, 0};
    dim.association = DimensionAssociation{{lines.back()}, DimensionAssociation::Kind::Linear, {}};
    dims.push_back(doc.add_entity(std::move(dim)));
  }
  // Even indices 0 to 398 grow, so 200 lines now reach x = 1000.
  for (std::size_t i = 0; i < lines.size(); ++i)  // every other line grows far to the right
    if (i % 2 == 0) doc.replace_entity(lines[i], make::line({0, 3.0 * i, 0}, {1000, 3.0 * i, 0}));
  // Snapshot of every record in drawing order together with its handle, for exact comparison after
  // undo and redo.
  const auto drawing = [&] {
    std::vector<std::pair<EntityRecord, Handle>> out;
    for (const EntityRecord* e : doc.ordered_entities()) out.emplace_back(*e, *doc.handle_of(id_of(*e)));
    return out;
  };
  // The box spans x 400 to 600 over every y, so only entities that reach past x = 400 are found:
  // before the regen, only the 200 grown lines.
  const auto dims_far_right = [&] { return doc.store().query_intersecting({400, -10, 600, 1300}).size(); };
  const auto before = drawing();
  const std::size_t steps = undo_steps();

  EXPECT_EQ(engine.regen_dimensions(), R"({"status":"ok","updated":400})");
  EXPECT_EQ(undo_steps(), steps + 1);
  EXPECT_DOUBLE_EQ(entity_as<DimensionEntity>(*doc.get_entity(dims[0])).actual_measurement, 1000.0);
  // An odd index keeps its 10-unit line, so its measurement is unchanged even though it is counted
  // as updated.
  EXPECT_DOUBLE_EQ(entity_as<DimensionEntity>(*doc.get_entity(dims[1])).actual_measurement, 10.0);
  const auto after = drawing();
  EXPECT_EQ(dims_far_right(), 400u) << "each grown line and its dimension";

  engine.drawing().undo();
  EXPECT_EQ(drawing(), before);
  EXPECT_EQ(dims_far_right(), 200u) << "the grown lines only";
  engine.drawing().redo();
  EXPECT_EQ(drawing(), after);
  EXPECT_EQ(dims_far_right(), 400u);
}
