// BREAK, JOIN, PEDIT and LENGTHEN as the page calls them: each answer word
// for word, one undo step for a call that changes the drawing (undo putting
// it back exactly), and every refusal changing and recording nothing.
#include <gtest/gtest.h>

#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/core/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

// Entities are added straight to the document, which records no undo step, so a fresh fixture has
// an empty undo stack.
class EngineShapeEdits : public ::testing::Test {
 protected:
  EntityId add(EntityRecord e) { return engine.drawing().doc().add_entity(std::move(e)); }
  EntityId line(double x0, double y0, double x1, double y1) { return add(make::line({x0, y0, 0}, {x1, y1, 0})); }
  EntityId polyline(std::vector<Point3D> points) { return add(make::polyline(std::move(points), false)); }
  static std::string ids(std::initializer_list<EntityId> list) {
    std::string text = "[";
    for (const EntityId& id : list) text += (text.size() > 1 ? ",\"" : "\"") + id.to_string() + "\"";
    return text + "]";
  }
  // Copies every entity in document order, so comparing two results checks values and order
  // together.
  std::vector<EntityRecord> everything() const {
    std::vector<EntityRecord> all;
    for (const EntityRecord* e : engine.drawing().doc().ordered_entities()) all.push_back(*e);
    return all;
  }
  std::size_t undo_steps() { return engine.drawing().history().undo_stack().size(); }
  const EntityRecord* get(const EntityId& id) const { return engine.drawing().doc().get_entity(id); }

  Engine engine;
};

}  // namespace

// Lines a and b meet at (10, 0), so JOIN can merge them. Every call starts from the same drawing
// because each one is undone before the next.
TEST_F(EngineShapeEdits, EachChangeIsOneUndoStepThatPutsTheDrawingBack) {
  const EntityId a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
  const EntityId p = polyline({{0, 20, 0}, {5, 20, 0}, {10, 20, 0}});
  const auto before = everything();
  const std::uint64_t version = engine.data_version();
  struct Call {
    const char* what;
    std::function<std::string()> run;
    std::string answer;
  };
  // PEDIT close is given the polyline and line a yet counts one. An index written as 0.0 is
  // accepted as an integer.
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
    // Exactly one undo step is recorded for each call, whatever it changes.
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_GT(engine.data_version(), version);
    engine.undo();
    // Undo must give back records equal to those from before, ids and order included.
    EXPECT_EQ(everything(), before);
  }
}

TEST_F(EngineShapeEdits, LengthenPercentFiftyHalvesALineFromItsEnd) {
  const EntityId a = line(0, 0, 10, 0);
  // Fifty percent of length 10, with true as the last argument, leaves the start at (0, 0) and
  // moves the end to (5, 0).
  engine.modify_lengthen(ids({a}), "percent", 50, true);
  const Line& l = entity_as<Line>(*get(a));
  EXPECT_EQ(l.start, (Point3D{0, 0, 0}));
  EXPECT_EQ(l.end, (Point3D{5, 0, 0}));
}

TEST_F(EngineShapeEdits, RefusalsAnswerTheirMessageAndChangeNothing) {
  const EntityId a = line(0, 0, 10, 0), p = polyline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  const EntityId circle = add(make::circle({0, 0, 0}, 5));
  const EntityId text = add(make::text({0, 0, 0}, "A", 1));
  const auto before = everything();
  // NaN coordinates and lengths must be refused like points off the entity.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A fresh random id that names no entity in this drawing.
  const std::string none = Uuid::random_v4().to_string();
  // Every call runs once while the vector is built, in this order, before anything is compared. An
  // id that does not read answers "bad id" with no command key. A readable id with no entity
  // answers EntityNotFound. The circle's type is written "CIRCLE" and the text's is written
  // "Text".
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
  // No refusal, nor the zero-count open, may leave an undo step or change any entity.
  EXPECT_EQ(undo_steps(), 0u);
  EXPECT_EQ(everything(), before);
}

// Line b is put on a locked layer, while a stays on the current layer.
TEST_F(EngineShapeEdits, LockedLayersAreLeftAlone) {
  const EntityId a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
  engine.create_layer("Held");
  engine.set_entity_property(b.to_string(), "layer", "Held");
  engine.set_layer_property("Held", "locked", "true");
  const auto before = everything();
  // Counted after the layer calls, which go through the engine and may record steps of their own.
  const std::size_t steps = undo_steps();
  EXPECT_EQ(engine.modify_break(b.to_string(), 10, 5, std::nullopt, std::nullopt),
            R"({"command":"BREAK","message":"TransactionFailed","status":"error"})");
  // With b locked, JOIN finds nothing to merge, even though a and b share an endpoint.
  EXPECT_EQ(engine.modify_join(ids({a, b})), R"({"command":"JOIN","message":"无可合并的对象","status":"error"})");
  EXPECT_EQ(engine.modify_lengthen(ids({b}), "delta", 1, true),
            R"({"command":"LENGTHEN","message":"拉长失败（实体类型不支持或图层锁定）","status":"error"})");
  EXPECT_EQ(undo_steps(), steps);
  EXPECT_EQ(everything(), before);
}
