// The external-reference commands and XCLIP driven through the session: their
// answers (successes as notices, refusals as failures, both ending the
// command), what they change and that each change is one undo step.
#include <gtest/gtest.h>

#include "../session_fixture.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"

namespace cad::testing {
namespace {

// Fixture for the external-reference tests. xrefs reads the document's table directly.
class XrefCommandsTest : public EditCommandTest {
 protected:
  const XrefTable& xrefs() { return drawing.doc().blocks().xrefs; }
  // Starts a command and types one line of text, the form every external-reference command here
  // takes.
  CommandAnswer run(const std::string& command, const std::string& text) {
    begin(command);
    return type(text);
  }
  std::size_t undo_steps() { return drawing.history().undo_stack().size(); }
};

TEST_F(XrefCommandsTest, AttachAnswers) {
  begin("XREFATTACH");
  EXPECT_EQ(prompt(), "输入 XREF 名称=路径（或仅路径）");
  // Attach takes the form name=path.
  const CommandAnswer attached = type("site=dir/site.dxf");
  EXPECT_EQ(kind(attached), StepOutcome::Kind::Notice);
  EXPECT_EQ(message(attached), "[OK] 已附加 site ← dir/site.dxf");
  EXPECT_EQ(status(attached), CommandStatus::Completed);
  EXPECT_EQ(undo_steps(), 1u);

  struct Case {
    const char* command;
    const char* typed;
    const char* answer;
  };
  // The refusals cover a name already attached, an empty path under the XA alias, an empty name
  // for detach, and unknown names for unload and reload.
  const Case refusals[] = {
      {"XREFATTACH", "site=other.dxf", "[XREF 错误] XREF load failed: XREF 'site' is already attached"},
      {"XA", "", "[XREF 错误] path required"},
      {"XREFDETACH", "", "XREF 名称不能为空"},
      {"XREFUNLOAD", "nope", "[XREF 错误] XREF 'nope' not found"},
      {"XREFRELOAD", "nope", "[XREF 错误] XREF not found: nope"},
  };
  for (const Case& c : refusals) {
    const CommandAnswer refused = run(c.command, c.typed);
    EXPECT_EQ(message(refused), c.answer) << c.command;
    EXPECT_EQ(kind(refused), StepOutcome::Kind::Failed) << c.command;
    EXPECT_EQ(status(refused), CommandStatus::Completed) << c.command;
  }
  EXPECT_EQ(undo_steps(), 1u) << "a refusal changes nothing";

  // With no name given, the name is the file name without its last extension: dir/plan.v2.dxf
  // gives plan.v2.
  EXPECT_EQ(message(run("XA", "dir/plan.v2.dxf")), "[OK] 已附加 plan.v2 ← dir/plan.v2.dxf");
  EXPECT_EQ(xrefs().at("plan.v2").path, "dir/plan.v2.dxf");
}

TEST_F(XrefCommandsTest, DetachUnloadReloadAndUndo) {
  run("XREFATTACH", "site=site.dxf");
  begin("XREFUNLOAD");
  EXPECT_EQ(prompt(), "输入要卸载的 XREF 名称");
  EXPECT_EQ(message(type("site")), "[OK] 已卸载: site");
  EXPECT_FALSE(xrefs().at("site").loaded);
  EXPECT_EQ(message(run("XREFRELOAD", "site")), "[OK] 已重载: site");
  EXPECT_TRUE(xrefs().at("site").loaded);
  const CommandAnswer detached = run("XREFDETACH", "site");
  EXPECT_EQ(message(detached), "[OK] 已分离: site");
  EXPECT_EQ(kind(detached), StepOutcome::Kind::Notice);
  EXPECT_TRUE(xrefs().empty());

  // The four steps are undone in reverse order: detach, reload, unload, then attach. Redo then
  // attaches again.
  drawing.undo();
  ASSERT_TRUE(xrefs().count("site"));
  drawing.undo();
  EXPECT_FALSE(xrefs().at("site").loaded) << "the reload is undone on its own";
  drawing.undo();
  drawing.undo();
  EXPECT_TRUE(xrefs().empty());
  drawing.redo();
  EXPECT_TRUE(xrefs().count("site"));
}

TEST_F(XrefCommandsTest, ListCompletesAtOnce) {
  for (const char* name : {"XREFLIST", "XREF", "XR"}) {
    // The list and its aliases answer at once with no prompt, so begin's own answer carries the
    // text.
    const CommandAnswer empty = begin(name);
    EXPECT_EQ(kind(empty), StepOutcome::Kind::Notice) << name;
    EXPECT_EQ(message(empty), "外部参照列表: (无)") << name;
    EXPECT_EQ(status(empty), CommandStatus::Completed) << name;
    EXPECT_EQ(session.active_command(), nullptr);
  }
  // In the listing, B comes before a and b, as byte order puts capitals first. The unloaded a is
  // marked as such.
  for (const char* path : {"b=b.dxf", "a=dir/a.dxf", "B=B.dxf"}) run("XA", path);
  begin("XREFUNLOAD");
  type("a");
  EXPECT_EQ(message(begin("XREFLIST")),
            "外部参照列表:\n  B [attach|loaded] B.dxf — 0 个实体\n  a [attach|unloaded] dir/a.dxf — 0 个实体"
            "\n  b [attach|loaded] b.dxf — 0 个实体");
}

// --- XCLIP ----------------------------------------------------------------------------

class XclipTest : public XrefCommandsTest {
 protected:
  // The reference is added before its definition exists; define_block then makes "door" from a
  // unit line. A click at (0,0) picks the reference.
  XclipTest() {
    door = add(make::block_reference("door", {0, 0, 0}, {}));
    EXPECT_TRUE(define_block(drawing.doc(), "door", {line(0, 0, 1, 0)}).ok);
  }
  const BlockEntity& reference() { return entity_as<BlockEntity>(*drawing.doc().get_entity(door)); }
  // Clip records are keyed by the reference's id. The answer is null when the reference has none.
  const ReferenceClip* clip() {
    const auto& clips = drawing.doc().blocks().clips;
    const auto found = clips.find(door);
    return found == clips.end() ? nullptr : &found->second;
  }
  // XCLIP with the reference chosen by a click and the option typed.
  CommandAnswer xclip(const std::string& option) {
    begin("XCLIP");
    click(0, 0);
    return type(option);
  }
  // Sets a rectangle clip with corners (-5,-5) and (5,5).
  void clip_rectangle() {
    xclip("NR");
    click(-5, -5);
    click(5, 5);
  }
  EntityId door;
};

// Every refusal here leaves the command waiting and records no step.
TEST_F(XclipTest, ChoosingTheReference) {
  line(100, 100, 110, 100);
  begin("XCLIP");
  EXPECT_EQ(prompt(), "选择要剪裁的外部参照");
  EXPECT_EQ(message(click(-500, -500)), "未选择块参照");
  EXPECT_EQ(message(click(105, 100)), "所选对象不是块参照");
  EXPECT_EQ(message(type("")), "未选择外部参照");
  click(0, 0);
  EXPECT_EQ(prompt(), "输入选项 [选择边界(S)/新建矩形(NR)/新建多边形(NP)/反转(I)/开(ON)/关(OFF)/删除(D)]");
  EXPECT_EQ(message(type("")), "无效选项");
  EXPECT_EQ(message(type("ZZ")), "未知选项");
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(XclipTest, RectangleThenSwitches) {
  // NEW is taken the same as NR.
  xclip("NEW");
  EXPECT_EQ(prompt(), "指定第一角点");
  EXPECT_EQ(message(type("")), "缺少第一角点");
  click(-5, -5);
  EXPECT_EQ(prompt(), "指定对角点");
  // A corner with the same x as the first gives no width. It is refused, and the command waits for
  // another corner.
  EXPECT_EQ(message(click(-5, 9)), "剪裁边界点不完整") << "a rectangle without width";
  const CommandAnswer set = click(5, 5);
  EXPECT_EQ(message(set), "[OK] 已设置矩形剪裁边界: door");
  EXPECT_EQ(kind(set), StepOutcome::Kind::Notice);
  EXPECT_EQ(status(set), CommandStatus::Completed);
  // The boundary is stored as four corners, going counter-clockwise from the first corner.
  EXPECT_EQ(reference().clip_boundary,
            (std::vector<Point3D>{{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}));

  EXPECT_EQ(message(xclip("I")), "[OK] 已切换剪裁反转: door");
  ASSERT_NE(clip(), nullptr);
  EXPECT_TRUE(clip()->inverted);
  // The full option label is accepted as well as the short word.
  EXPECT_EQ(message(xclip("关(OFF)")), "[OK] 已禁用剪裁: door");
  // OFF empties the reference's boundary, but the clip record keeps it, so ON brings all four
  // points back.
  EXPECT_TRUE(reference().clip_boundary.empty()) << "shown unclipped";
  EXPECT_EQ(message(xclip("ON")), "[OK] 已启用剪裁: door");
  EXPECT_EQ(reference().clip_boundary.size(), 4u) << "the same boundary is back";
  // DELETE drops the clip record itself, so a later ON has no boundary to switch on.
  EXPECT_EQ(message(xclip("DELETE")), "[OK] 已删除剪裁边界: door");
  EXPECT_TRUE(reference().clip_boundary.empty());
  EXPECT_EQ(clip(), nullptr);
  EXPECT_EQ(message(xclip("ON")), "剪裁边界点不完整") << "nothing to switch on";

  // Every change was a step of its own.
  undo_everything();
  EXPECT_TRUE(reference().clip_boundary.empty());
  EXPECT_EQ(clip(), nullptr);
}

TEST_F(XclipTest, Polygon) {
  xclip("NP");
  // The prompt counts the vertices given against the minimum of three.
  EXPECT_EQ(prompt(), "指定多边形顶点 (0/3 最少)");
  click(0, 0);
  click(10, 0);
  EXPECT_EQ(prompt(), "指定多边形顶点 (2/3 最少)");
  // Closing too early is refused, and the vertices already given are kept.
  EXPECT_EQ(message(type("C")), "多边形顶点不足（至少 3 个）");
  click(10, 10);
  EXPECT_EQ(prompt(), "指定下一点或 [闭合(C)]");
  // CLOSE is taken the same as C.
  EXPECT_EQ(message(type("CLOSE")), "[OK] 已设置多边形剪裁边界: door");
  EXPECT_EQ(reference().clip_boundary.size(), 3u);
}

TEST_F(XclipTest, BoundaryFromAPolyline) {
  // A closed square polyline. S picks it with a click at (21,5), one unit inside its left edge at
  // x=20, and its four vertices become the boundary.
  add(make::polyline({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}, true));
  xclip("S");
  EXPECT_EQ(message(click(21, 5)), "[OK] 已设置多边形剪裁边界: door");  // a unit from its edge
  EXPECT_EQ(reference().clip_boundary.size(), 4u);
}

TEST_F(XclipTest, PreselectedOffCompletesAtOnce) {
  clip_rectangle();
  // With the reference preselected and the option given on the command line, OFF applies as soon
  // as the command begins.
  selection.ids = {door};
  const CommandAnswer off = begin("XCLIP OFF");
  EXPECT_EQ(kind(off), StepOutcome::Kind::Notice);
  EXPECT_EQ(message(off), "[OK] 已禁用剪裁: door");
  EXPECT_EQ(status(off), CommandStatus::Completed);
  EXPECT_TRUE(reference().clip_boundary.empty());

  // Another word waits for Enter; NEW goes straight to the first corner.
  selection.ids = {door};
  begin("XCLIP ON");
  EXPECT_EQ(message(type("")), "[OK] 已启用剪裁: door");
  selection.ids = {door};
  begin("XCLIP NEW");
  EXPECT_EQ(prompt(), "指定第一角点");
}

TEST_F(XclipTest, AReferenceToAnExternalDrawingNeedsItsRecord) {
  // Once the definition is marked as external, XCLIP needs an external-reference record named
  // "door". Attaching door=door.dxf supplies it.
  drawing.doc().change_block_definitions().find("door")->is_xref = true;
  EXPECT_EQ(message(xclip("D")), "未找到对应的外部参照记录");
  run("XA", "door=door.dxf");
  EXPECT_EQ(message(xclip("D")), "[OK] 已删除剪裁边界: door");
}

}  // namespace
}  // namespace cad::testing
