// The one-call edits as the page calls them: the answer, one undo step per
// call that changes something, the next delta carrying every moved, added
// and removed entity, and input that changes nothing.
#include <gtest/gtest.h>

#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

// Entities are added directly to the document here, not through engine calls. The tests show this
// records no undo step, so step counts start at zero.
class EngineModify : public ::testing::Test {
 protected:
  EntityId add(EntityRecord e) { return engine.drawing().doc().add_entity(std::move(e)); }
  EntityId line(double x0, double y0, double x1, double y1) { return add(make::line({x0, y0, 0}, {x1, y1, 0})); }
  EntityId polyline(std::vector<Point3D> points) { return add(make::polyline(std::move(points), false)); }
  // Builds a JSON array of quoted ids. Before the first id the text is just "[" (size 1), so every
  // id but the first gets a leading comma, for example ["id1","id2"].
  static std::string ids(std::initializer_list<EntityId> list) {
    std::string text = "[";
    for (const EntityId& id : list) text += (text.size() > 1 ? ",\"" : "\"") + id.to_string() + "\"";
    return text + "]";
  }
  // Copies every entity in draw order, so a later comparison catches any change in geometry,
  // properties or order.
  std::vector<EntityRecord> everything() const {
    std::vector<EntityRecord> all;
    for (const EntityRecord* e : engine.drawing().doc().ordered_entities()) all.push_back(*e);
    return all;
  }
  // Puts the entity on layer Held first and locks the layer after that.
  void put_on_locked_layer(const EntityId& id) {
    engine.create_layer("Held");
    engine.set_entity_property(id.to_string(), "layer", "Held");
    engine.set_layer_property("Held", "locked", "true");
  }
  std::size_t undo_steps() { return engine.drawing().history().undo_stack().size(); }
  Json delta_since(std::uint64_t version) { return Json::parse(engine.display_list_delta(version)); }
  // Matches both plain id strings, as in "removed", and records with an "id" field, as in
  // "upserted".
  static bool holds(const Json& list, const EntityId& id) {
    for (const Json& item : list)
      if ((item.is_string() ? item.get<std::string>() : item.value("id", std::string())) == id.to_string())
        return true;
    return false;
  }

  Engine engine;
};

}  // namespace

// Each edit is applied to both lines, answers count 2 and adds exactly one undo step. Undoing it
// restores the snapshot, so every call starts from the same drawing.
TEST_F(EngineModify, EachCallAnswersItsCountAndIsOneUndoStep) {
  const EntityId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1);
  const auto before = everything();
  struct Call {
    const char* what;
    std::function<std::string()> run;
    std::string answer;
  };
  const std::string both = ids({a, b});
  const std::vector<Call> calls = {
      {"move", [&] { return engine.modify_move(both, 0, 0, 5, 5); }, R"({"command":"MOVE","count":2,"status":"ok"})"},
      {"copy", [&] { return engine.modify_copy(both, 0, 0, 5, 5); }, R"({"command":"COPY","count":2,"status":"ok"})"},
      {"rotate", [&] { return engine.modify_rotate(both, 0, 0, 90); },
       R"({"command":"ROTATE","count":2,"status":"ok"})"},
      {"scale", [&] { return engine.modify_scale(both, 0, 0, 2); }, R"({"command":"SCALE","count":2,"status":"ok"})"},
      {"mirror", [&] { return engine.modify_mirror(both, 0, 0, 0, 1, false); },
       R"({"command":"MIRROR","count":2,"status":"ok"})"},
      {"stretch", [&] { return engine.modify_stretch(both, -1, -1, 0.5, 2, 3, 0); },
       R"({"command":"STRETCH","count":2,"status":"ok"})"},
      {"align", [&] { return engine.modify_align(both, 0, 0, 1, 0, 0, 0, 0, 2); },
       R"({"command":"ALIGN","count":2,"status":"ok"})"},
  };
  // SCOPED_TRACE names the call in any failure reported inside this loop.
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    const std::size_t steps = undo_steps();
    EXPECT_EQ(call.run(), call.answer);
    EXPECT_EQ(undo_steps(), steps + 1);
    engine.undo();
    EXPECT_EQ(everything(), before) << "undo puts the drawing back exactly";
  }
}

TEST_F(EngineModify, TheNextDeltaCarriesMovedAddedAndRemovedEntities) {
  const EntityId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1);
  std::uint64_t version = engine.data_version();
  // Catching up first makes each later delta incremental.
  engine.display_list_delta(version);  // the page has drawn the drawing as it stands
  engine.modify_move(ids({a}), 0, 0, 1, 1);
  Json delta = delta_since(version);
  ASSERT_FALSE(delta["fullResync"].get<bool>());
  // Only the moved line appears; the untouched line is not resent.
  EXPECT_TRUE(holds(delta["upserted"], a));
  EXPECT_FALSE(holds(delta["upserted"], b));

  version = engine.data_version();
  // With false as its last argument, mirror takes b out and adds one new entity under a different
  // id, so the delta lists b as removed and the new id as upserted.
  engine.modify_mirror(ids({b}), 0, 0, 1, 0, false);
  delta = delta_since(version);
  EXPECT_TRUE(holds(delta["removed"], b));
  ASSERT_EQ(delta["upserted"].size(), 1u);
  const EntityId made = *Uuid::parse(delta["upserted"][0]["id"].get<std::string>());
  EXPECT_NE(made, b);
  EXPECT_NE(engine.drawing().doc().get_entity(made), nullptr);
}

// Every input that selects nothing or gives unusable geometry still answers ok with count 0 and
// records no step. This covers non-JSON text, an object instead of an array, entries that are not
// ids, an unknown id, NaN values, a scale of 0 and a mirror line whose two points coincide.
TEST_F(EngineModify, InputThatDoesNothingCountsZeroAndRecordsNothing) {
  const EntityId a = line(0, 0, 1, 0);
  const auto before = everything();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(engine.modify_move("not json", 0, 0, 1, 1), R"({"command":"MOVE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_move(R"({"ids":[]})", 0, 0, 1, 1), R"({"command":"MOVE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_move(R"(["nonsense", 7])", 0, 0, 1, 1), R"({"command":"MOVE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_move(ids({Uuid::random_v4()}), 0, 0, 1, 1), R"({"command":"MOVE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_move(ids({a}), 0, 0, nan, 1), R"({"command":"MOVE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_scale(ids({a}), 0, 0, 0), R"({"command":"SCALE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_rotate(ids({a}), 0, 0, nan), R"({"command":"ROTATE","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_mirror(ids({a}), 1, 1, 1, 1, true), R"({"command":"MIRROR","count":0,"status":"ok"})");
  EXPECT_EQ(engine.modify_align(ids({a}), 0, 0, 0, 0, 1, 1, 2, 2), R"({"command":"ALIGN","count":0,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);
}

TEST_F(EngineModify, EntitiesOnLockedLayersAreNotCounted) {
  const EntityId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1);
  put_on_locked_layer(b);
  // The locked line is skipped, so only one is counted and the call still answers ok.
  EXPECT_EQ(engine.modify_copy(ids({a, b}), 0, 0, 1, 1), R"({"command":"COPY","count":1,"status":"ok"})");
}

TEST_F(EngineModify, TrimIsOneUndoStepAndNeverFails) {
  const EntityId edge = line(5, -1, 5, 1), target = line(0, 0, 10, 0);
  const auto before = everything();
  // The target crosses the vertical edge at x=5. After the trim its original id no longer resolves
  // in the document.
  EXPECT_EQ(engine.modify_trim(ids({edge}), ids({target}), 8, 0), R"({"command":"TRIM","count":1,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 1u);
  EXPECT_EQ(engine.drawing().doc().get_entity(target), nullptr);
  engine.undo();
  EXPECT_EQ(everything(), before);
  // Malformed lists answer count 0 rather than an error, and no step is recorded.
  EXPECT_EQ(engine.modify_trim("[", R"(["x"])", 8, 0), R"({"command":"TRIM","count":0,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(EngineModify, ExtendAnswersTheErrorNamesAndChangesNothingOnError) {
  const EntityId boundary = line(10, -1, 10, 1), target = line(0, 0, 4, 0);
  const EntityId circle = engine.drawing().doc().add_entity(make::circle({0, 5, 0}, 1));
  const auto before = everything();
  // Each failure answers its own error name. None of them changes the drawing or records a step.
  EXPECT_EQ(engine.modify_extend(ids({boundary}), "nonsense", false), R"({"message":"bad id","status":"error"})");
  EXPECT_EQ(engine.modify_extend(ids({boundary}), circle.to_string(), false),
            R"x({"message":"UnsupportedEntityType(\"Circle\")","status":"error"})x");
  EXPECT_EQ(engine.modify_extend(ids({boundary}), Uuid::random_v4().to_string(), false),
            R"({"message":"EntityNotFound","status":"error"})");
  EXPECT_EQ(engine.modify_extend("[]", target.to_string(), false), R"({"message":"BoundaryNotFound","status":"error"})");
  // The same pair fails with NoIntersection when the last argument is true.
  EXPECT_EQ(engine.modify_extend(ids({boundary}), target.to_string(), true),
            R"({"message":"NoIntersection","status":"error"})");
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(undo_steps(), 0u);

  EXPECT_EQ(engine.modify_extend(ids({boundary}), target.to_string(), false),
            R"({"command":"EXTEND","count":1,"status":"ok"})");
  // With false the target's end moves from x=4 to the boundary at x=10, and the edit is one step.
  EXPECT_EQ(entity_as<Line>(*engine.drawing().doc().get_entity(target)).end.x, 10);
  EXPECT_EQ(undo_steps(), 1u);
}

// Offsetting a line, a closed polyline and a circle counts 3 in one step and must raise the data
// version.
TEST_F(EngineModify, OffsetIsOneUndoStepRaisesTheVersionAndNeverFails) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId square = engine.drawing().doc().add_entity(
      make::polyline({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}, {0, 30, 0}}, true));
  const EntityId circle = engine.drawing().doc().add_entity(make::circle({50, 50, 0}, 5));
  const auto before = everything();
  const std::uint64_t version = engine.data_version();
  EXPECT_EQ(engine.modify_offset(ids({a, square, circle}), 1, 5, 25),
            R"({"command":"OFFSET","count":3,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 1u);
  EXPECT_GT(engine.data_version(), version) << "the page redraws the copies";
  engine.undo();
  EXPECT_EQ(everything(), before);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const std::string& answer :
       {engine.modify_offset("not json", 1, 5, 5), engine.modify_offset(R"(["x", 3])", 1, 5, 5),
        engine.modify_offset(ids({a}), nan, 5, 5), engine.modify_offset(ids({a}), 1, 5, nan),
        engine.modify_offset(ids({circle}), 8, 50, 50)})
    EXPECT_EQ(answer, R"({"command":"OFFSET","count":0,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);
}

// Fillet reports "bad id" only for text that is not an id. A missing entity, a line too far away,
// an infinite radius and radius 20 on 10-unit lines all collapse into "fillet failed".
TEST_F(EngineModify, FilletAnswersItsCountOrFailsChangingNothing) {
  const EntityId a = line(0, 0, 10, 0), b = line(0, 0, 0, 10), far = line(20, 1, 20, 10);
  const auto before = everything();
  const std::string first = a.to_string(), second = b.to_string();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string first, second;
    double radius;
    const char* answer;
  } failures[] = {
      {"nonsense", second, 1, R"({"message":"bad id","status":"error"})"},
      {first, "", 1, R"({"message":"bad id","status":"error"})"},
      {first, Uuid::random_v4().to_string(), 1, R"({"message":"fillet failed","status":"error"})"},
      {first, far.to_string(), 1, R"({"message":"fillet failed","status":"error"})"},
      {first, second, inf, R"({"message":"fillet failed","status":"error"})"},
      {first, second, 20, R"({"message":"fillet failed","status":"error"})"},
  };
  for (const Case& c : failures) EXPECT_EQ(engine.modify_fillet(c.first, c.second, c.radius, 10, 0, 0, 10), c.answer);
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);

  // Radius 2 counts 3 while radius 0 counts 2, so a positive radius reports one entity more.
  EXPECT_EQ(engine.modify_fillet(first, second, 2, 10, 0, 0, 10), R"({"command":"FILLET","count":3,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 1u);
  engine.undo();
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(engine.modify_fillet(first, second, 0, 10, 0, 0, 10), R"({"command":"FILLET","count":2,"status":"ok"})");
}

// Unlike fillet, chamfer answers a specific text for each failure: an unknown id, an unsupported
// type, a negative or NaN distance, or parallel lines.
TEST_F(EngineModify, ChamferAnswersItsCountOrTheErrorText) {
  const EntityId a = line(-10, 0, 10, 0), b = line(0, -10, 0, 10), parallel = line(-10, 1, 10, 1);
  const EntityId circle = engine.drawing().doc().add_entity(make::circle({50, 50, 0}, 5));
  const auto before = everything();
  const std::string first = a.to_string(), second = b.to_string();
  EXPECT_EQ(engine.modify_chamfer("nonsense", second, 1, 1), R"({"message":"bad id","status":"error"})");
  EXPECT_EQ(engine.modify_chamfer(first, Uuid::random_v4().to_string(), 1, 1),
            R"({"message":"Entity not found","status":"error"})");
  EXPECT_EQ(engine.modify_chamfer(first, circle.to_string(), 1, 1),
            R"({"message":"Unsupported: Circle","status":"error"})");
  EXPECT_EQ(engine.modify_chamfer(first, second, -1, 1), R"({"message":"Invalid distance","status":"error"})");
  EXPECT_EQ(engine.modify_chamfer(first, second, 1, std::numeric_limits<double>::quiet_NaN()),
            R"({"message":"Invalid distance","status":"error"})");
  EXPECT_EQ(engine.modify_chamfer(first, parallel.to_string(), 1, 1),
            R"({"message":"Lines are parallel","status":"error"})");
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);

  // Two crossing lines with distances 1 and 1 count 3 in one undo step.
  EXPECT_EQ(engine.modify_chamfer(first, second, 1, 1), R"({"command":"CHAMFER","count":3,"status":"ok"})");
  EXPECT_EQ(undo_steps(), 1u);
  engine.undo();
  EXPECT_EQ(everything(), before);
}

// --- BREAK, JOIN, PEDIT and LENGTHEN -----------------------------------------------

TEST_F(EngineModify, BreakJoinPeditLengthenAreOneUndoStepEach) {
  // Every call runs on the same three entities, and undo restores the snapshot before the next
  // call.
  const EntityId a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
  const EntityId p = polyline({{0, 20, 0}, {5, 20, 0}, {10, 20, 0}});
  const auto before = everything();
  const std::uint64_t version = engine.data_version();
  struct Call {
    const char* what;
    std::function<std::string()> run;
    std::string answer;
  };
  const std::vector<Call> calls = {
      {"break at", [&] { return engine.modify_break(a.to_string(), 4, 0, std::nullopt, std::nullopt); },
       R"({"command":"BREAK","count":2,"status":"ok"})"},
      {"break between", [&] { return engine.modify_break(a.to_string(), 2, 0, 6, 0); },
       R"({"command":"BREAK","count":2,"status":"ok"})"},
      {"join", [&] { return engine.modify_join(ids({a, b})); }, R"({"command":"JOIN","count":1,"status":"ok"})"},
      {"pedit close", [&] { return engine.modify_pedit(ids({p, a}), R"({"action":"close"})"); },
       R"({"command":"PEDIT","count":1,"status":"ok"})"},
      {"pedit simplify", [&] { return engine.modify_pedit(ids({p}), R"({"action":"simplify"})"); },
       R"({"command":"PEDIT","count":1,"status":"ok"})"},
      {"pedit insert",
       [&] { return engine.modify_pedit(ids({p}), R"({"action":"insert_vertex","index":3,"x":1,"y":1})"); },
       R"({"command":"PEDIT","count":1,"status":"ok"})"},
      {"pedit remove", [&] { return engine.modify_pedit(ids({p}), R"({"action":"remove_vertex","index":0.0})"); },
       R"({"command":"PEDIT","count":1,"status":"ok"})"},
      {"pedit move", [&] { return engine.modify_pedit(ids({p}), R"({"action":"move_vertex","index":1,"x":5,"y":25})"); },
       R"({"command":"PEDIT","count":1,"status":"ok"})"},
      {"lengthen", [&] { return engine.modify_lengthen(ids({a, b}), "percent", 50, true); },
       R"({"command":"LENGTHEN","count":1,"status":"ok"})"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    const std::size_t steps = undo_steps();
    EXPECT_EQ(call.run(), call.answer);
    EXPECT_EQ(undo_steps(), steps + 1);
    // Versions only rise, so each call's version must be above the one taken before the loop, even
    // after undo.
    EXPECT_GT(engine.data_version(), version);
    engine.undo();
    EXPECT_EQ(everything(), before);
  }
}

TEST_F(EngineModify, LengthenPercentFiftyHalvesALineFromItsEnd) {
  const EntityId a = line(0, 0, 10, 0);
  engine.modify_lengthen(ids({a}), "percent", 50, true);
  // With percent 50 the 10-unit line becomes 5 long: its start stays at the origin and its end
  // moves from x=10 to x=5.
  const Line& l = entity_as<Line>(*engine.drawing().doc().get_entity(a));
  EXPECT_EQ(l.start, (Point3D{0, 0, 0}));
  EXPECT_EQ(l.end, (Point3D{5, 0, 0}));
}

TEST_F(EngineModify, BreakJoinPeditLengthenRefusalsChangeNothing) {
  const EntityId a = line(0, 0, 10, 0), p = polyline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  const EntityId circle = add(make::circle({0, 0, 0}, 5));
  const EntityId text = add(make::text({0, 0, 0}, "A", 1));
  const auto before = everything();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string none = Uuid::random_v4().to_string();
  // Each call runs while the vector is built, in listed order, on the same drawing. The index
  // streamed at the check names the failing case.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {engine.modify_break("nonsense", 0, 0, std::nullopt, std::nullopt), R"({"message":"bad id","status":"error"})"},
      {engine.modify_break(none, 0, 0, std::nullopt, std::nullopt),
       R"({"command":"BREAK","message":"EntityNotFound","status":"error"})"},
      {engine.modify_break(circle.to_string(), 5, 0, std::nullopt, std::nullopt),
       R"x({"command":"BREAK","message":"UnsupportedEntityType(\"CIRCLE\")","status":"error"})x"},
      {engine.modify_break(text.to_string(), 0, 0, 1, 1),
       R"x({"command":"BREAK","message":"UnsupportedEntityType(\"Text\")","status":"error"})x"},
      {engine.modify_break(a.to_string(), 5, 3, std::nullopt, std::nullopt),
       R"({"command":"BREAK","message":"PointNotOnEntity","status":"error"})"},
      {engine.modify_break(a.to_string(), nan, 0, std::nullopt, std::nullopt),
       R"({"command":"BREAK","message":"PointNotOnEntity","status":"error"})"},
      {engine.modify_break(a.to_string(), 5, 0, nan, 0),
       R"({"command":"BREAK","message":"PointNotOnEntity","status":"error"})"},
      {engine.modify_join(ids({a, circle})), R"({"command":"JOIN","message":"无可合并的对象","status":"error"})"},
      {engine.modify_join("not json"), R"({"command":"JOIN","message":"无可合并的对象","status":"error"})"},
      {engine.modify_pedit(ids({p}), "{"),
       R"({"command":"PEDIT","message":"参数错误: [json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing object key - unexpected end of input; expected string literal","status":"error"})"},
      {engine.modify_pedit(ids({p}), "[1]"), R"({"command":"PEDIT","message":"参数错误: 选项须为 JSON 对象","status":"error"})"},
      {engine.modify_pedit(ids({p}), "{}"), R"({"command":"PEDIT","message":"参数错误: 缺少 action","status":"error"})"},
      {engine.modify_pedit(ids({p}), R"({"action":"explode"})"),
       R"({"command":"PEDIT","message":"未知操作: explode","status":"error"})"},
      {engine.modify_pedit(ids({p}), R"({"action":"remove_vertex","index":"1"})"),
       R"({"command":"PEDIT","message":"参数错误: index 须为整数","status":"error"})"},
      {engine.modify_pedit(ids({p}), R"({"action":"remove_vertex","index":1.5})"),
       R"({"command":"PEDIT","message":"参数错误: index 须为整数","status":"error"})"},
      {engine.modify_pedit(ids({p}), R"({"action":"move_vertex","index":1,"x":1})"),
       R"({"command":"PEDIT","message":"参数错误: x 和 y 须为有限数值","status":"error"})"},
      {engine.modify_pedit(ids({p}), R"({"action":"insert_vertex","index":4,"x":1,"y":1})"),
       R"x({"command":"PEDIT","message":"顶点索引 4 超出范围 (共 3 个)","status":"error"})x"},
      {engine.modify_pedit(ids({p}), R"({"action":"remove_vertex","index":3})"),
       R"x({"command":"PEDIT","message":"顶点索引 3 超出范围 (共 3 个)","status":"error"})x"},
      {engine.modify_pedit(ids({p}), R"({"action":"move_vertex","index":-1,"x":1,"y":1})"),
       R"x({"command":"PEDIT","message":"顶点索引 -1 超出范围 (共 3 个)","status":"error"})x"},
      {engine.modify_pedit(ids({p}), R"({"action":"open"})"), R"({"command":"PEDIT","count":0,"status":"ok"})"},
      {engine.modify_lengthen("[]", "delta", 1, true), R"({"command":"LENGTHEN","message":"缺少目标实体","status":"error"})"},
      {engine.modify_lengthen(ids({Uuid::random_v4()}), "delta", 1, true),
       R"({"command":"LENGTHEN","message":"缺少目标实体","status":"error"})"},
      {engine.modify_lengthen(ids({a}), "grow", 1, true), R"({"command":"LENGTHEN","message":"未知模式: grow","status":"error"})"},
      {engine.modify_lengthen(ids({a}), "delta", nan, true),
       R"({"command":"LENGTHEN","message":"拉长失败（实体类型不支持或图层锁定）","status":"error"})"},
      {engine.modify_lengthen(ids({circle}), "delta", 1, true),
       R"({"command":"LENGTHEN","message":"拉长失败（实体类型不支持或图层锁定）","status":"error"})"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);
}

// On a locked layer, break, join and lengthen each answer an error and leave the drawing and the
// undo stack unchanged.
TEST_F(EngineModify, BreakJoinLengthenLeaveLockedLayersAlone) {
  const EntityId a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
  put_on_locked_layer(b);
  const auto before = everything();
  const std::size_t steps = undo_steps();
  EXPECT_EQ(engine.modify_break(b.to_string(), 10, 5, std::nullopt, std::nullopt),
            R"({"command":"BREAK","message":"TransactionFailed","status":"error"})");
  EXPECT_EQ(engine.modify_join(ids({a, b})), R"({"command":"JOIN","message":"无可合并的对象","status":"error"})");
  EXPECT_EQ(engine.modify_lengthen(ids({b}), "delta", 1, true),
            R"({"command":"LENGTHEN","message":"拉长失败（实体类型不支持或图层锁定）","status":"error"})");
  EXPECT_EQ(undo_steps(), steps);
  EXPECT_EQ(everything(), before);
}

TEST_F(EngineModify, ArrayEraseExplodeMatchpropAndDraworderAnswers) {
  const EntityId a = line(0, 0, 1, 0);
  Line red = make::line({0, 1, 0}, {1, 1, 0});
  red.props.color = Color::aci(1);
  const EntityId b = engine.drawing().doc().add_entity(red);
  Polyline square = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  const EntityId p = engine.drawing().doc().add_entity(square);
  const std::uint64_t version = engine.drawing().data_version();
  const std::size_t steps = undo_steps();
  struct Call {
    std::function<std::string()> run;
    const char* answer;
  };
  // A 2 by 3 rectangular array of one line counts its 5 new copies. A polar array of 4 items from
  // two entities counts 2 × 3 = 6. Exploding the square counts its 4 pieces, and the line adds
  // nothing.
  const std::vector<Call> calls = {
      {[&] { return engine.modify_array_rect(ids({a}), 2, 3, 10, 20); }, R"({"command":"ARRAY","count":5,"status":"ok"})"},
      {[&] { return engine.modify_array_polar(ids({a, b}), 0, 0, 4, 180); }, R"({"command":"ARRAY","count":6,"status":"ok"})"},
      {[&] { return engine.modify_explode(ids({p, a})); }, R"({"command":"EXPLODE","count":4,"status":"ok"})"},
      {[&] { return engine.modify_matchprop(ids({b}), ids({a, p})); }, R"({"command":"MATCHPROP","count":2,"status":"ok"})"},
      {[&] { return engine.modify_draworder(ids({a}), "under", ids({b})); }, R"({"command":"DRAWORDER","count":1,"status":"ok"})"},
      {[&] { return engine.modify_erase(ids({a, b})); }, R"({"command":"ERASE","count":2,"status":"ok"})"},
  };
  // Undoing after each call keeps the undo stack at steps+1 and gives every call the same starting
  // drawing.
  for (const Call& call : calls) {
    const auto before = everything();
    const std::uint64_t at = engine.drawing().data_version();
    EXPECT_EQ(call.run(), call.answer);
    EXPECT_EQ(undo_steps(), steps + 1) << call.answer;
    EXPECT_GT(engine.drawing().data_version(), at);
    engine.undo();
    EXPECT_EQ(everything(), before) << call.answer;
  }
  EXPECT_GT(engine.drawing().data_version(), version);
}

TEST_F(EngineModify, DrawOrderIsUndoneToTheOldOrderAndSentAsAFullList) {
  const EntityId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1), c = line(0, 2, 1, 2);
  const std::uint64_t version = engine.drawing().data_version();
  engine.display_list_delta(version);
  // "front" moves a and b after c, keeping their order. An order change is sent as a full resync,
  // not as upserts.
  EXPECT_EQ(engine.modify_draworder(ids({a, b}), "front", "[]"), R"({"command":"DRAWORDER","count":2,"status":"ok"})");
  EXPECT_EQ(engine.drawing().doc().store().ordered_ids(), (std::vector<EntityId>{c, a, b}));
  EXPECT_TRUE(delta_since(version).value("fullResync", false));
  // Undo restores the original order a, b, c.
  engine.undo();
  EXPECT_EQ(engine.drawing().doc().store().ordered_ids(), (std::vector<EntityId>{a, b, c}));
}

TEST_F(EngineModify, NewOperationsRefuseBadInputAndChangeNothing) {
  const EntityId a = line(0, 0, 1, 0);
  const auto before = everything();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {engine.modify_erase("not json"), R"({"command":"ERASE","count":0,"status":"ok"})"},
      {engine.modify_erase("[]"), R"({"command":"ERASE","count":0,"status":"ok"})"},
      {engine.modify_array_rect(ids({a}), 0, 5, 1, 1), R"({"command":"ARRAY","count":0,"status":"ok"})"},
      {engine.modify_array_rect(ids({a}), 2, 2, nan, 1), R"({"command":"ARRAY","count":0,"status":"ok"})"},
      {engine.modify_array_polar(ids({a}), 0, nan, 4, 90), R"({"command":"ARRAY","count":0,"status":"ok"})"},
      {engine.modify_array_polar(ids({a}), 0, 0, 1, 90), R"({"command":"ARRAY","count":0,"status":"ok"})"},
      {engine.modify_array_rect(ids({a}), 4'294'967'295u, 2, 1, 1),
       R"({"command":"ARRAY","message":"Array too large: at most 100000 copies","status":"error"})"},
      {engine.modify_explode(ids({a})), R"({"command":"EXPLODE","count":0,"status":"ok"})"},
      {engine.modify_matchprop("[]", ids({a})), R"({"command":"MATCHPROP","message":"缺少源实体","status":"error"})"},
      {engine.modify_draworder(ids({a}), "top", "[]"), R"({"command":"DRAWORDER","message":"未知操作: top","status":"error"})"},
      {engine.modify_draworder(ids({a}), "above", "[]"),
       R"({"command":"DRAWORDER","message":"缺少参照实体","status":"error"})"},
      {engine.modify_draworder(R"(["x"])", "front", "[]"), R"({"command":"DRAWORDER","count":0,"status":"ok"})"},
  };
  for (const auto& [answer, expected] : cases) EXPECT_EQ(answer, expected);
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(undo_steps(), 0u);
}

// Unlike copy, erase also takes entities on locked layers and counts them.
TEST_F(EngineModify, ModifyEraseTakesLockedLayersToo) {
  const EntityId id = line(0, 0, 1, 0);
  put_on_locked_layer(id);
  EXPECT_EQ(engine.modify_erase(ids({id})), R"({"command":"ERASE","count":1,"status":"ok"})");
}
