// Every editing command driven step by step on one small drawing: each input
// that changes the drawing is one undo step, UNDO brings back exactly the
// drawing before that input, and REDO the drawing after it.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "../session_fixture.h"

namespace undo_walk_test {
namespace {

using namespace cad;
using cad::testing::EditCommandTest;

struct Walk {
  std::string command;
  // "x,y" clicks, "right" right-clicks, "" is Enter, anything else is typed.
  std::vector<std::string> inputs;
};

class UndoWalk : public EditCommandTest {
 protected:
  void draw_fixture() {
    line(0, 0, 20, 0);                                                             // crossed by the next
    line(10, -5, 10, 5);                                                           //
    line(0, 10, 5, 10);                                                            // extended to x = 10
    add(make::circle({30, 30, 0}, 3));                                             //
    add(make::polyline({{40, 0, 0}, {50, 0, 0}, {50, 10, 0}, {40, 10, 0}}, true));  // a rectangle
    line(45, 5, 60, 5);                                                            // leaves the rectangle
    line(0, 20, 10, 20);                                                           // meets the next at a corner
    line(0, 20, 0, 30);
  }

  CommandAnswer feed(const std::string& input) {
    if (input == "right") return session.right_click(0, 0);
    const auto comma = input.find(',');
    if (comma != std::string::npos && input.find(',', comma + 1) == std::string::npos && input[0] != '@' &&
        input.find_first_not_of("-0123456789.,") == std::string::npos)
      return click(std::stod(input.substr(0, comma)), std::stod(input.substr(comma + 1)));
    return type(input);
  }
};

}  // namespace

TEST_F(UndoWalk, EachEditingStepIsOneUndoStepThatRestoresTheDrawingBefore) {
  const Walk walks[] = {
      {"MOVE", {"30,33", "", "0,0", "5,5"}},
      {"COPY", {"30,33", "", "0,0", "5,5"}},
      {"ROTATE", {"45,5.2", "", "45,5", "90"}},
      {"SCALE", {"30,33", "", "30,30", "2"}},
      {"MIRROR", {"30,33", "", "0,0", "0,10"}},
      {"STRETCH", {"15,-1", "25,1", "0,0", "5,0"}},
      {"TRIM", {"10,3", "right", "15,0.5", "right"}},
      {"TRIM", {"50,2", "right", "55,5", "right"}},
      {"EXTEND", {"10,3", "right", "4,10", "right"}},
      {"OFFSET", {"30,33", "right", "2", "30,40"}},
      {"FILLET", {"2", "5,20", "0,25"}},
      {"CHAMFER", {"5,20", "0,25"}},
      {"BREAK", {"3,0", "F", "2,0", "4,0"}},
      {"JOIN", {"5,20", "0,25", "right"}},
      {"ARRAY", {"30,33", "R", "2,2,10,10"}},
      {"ERASE", {"30,33", "right"}},
      {"EXPLODE", {"45,0", "right"}},
  };
  for (const Walk& walk : walks) {
    drawing.clear();
    draw_fixture();
    begin(walk.command);
    std::size_t changed = 0;
    for (const std::string& input : walk.inputs) {
      SCOPED_TRACE(walk.command + " at \"" + input + "\" after " + fmt::format("{}", fmt::join(walk.inputs, " | ")));
      const auto before = snapshot();
      const std::size_t steps = drawing.history().undo_stack().size();
      feed(input);
      const auto after = snapshot();
      if (after == before) {
        EXPECT_EQ(drawing.history().undo_stack().size(), steps) << "an input that changed nothing left no step";
        continue;
      }
      ++changed;
      ASSERT_EQ(drawing.history().undo_stack().size(), steps + 1) << "one input, one undo step";
      drawing.undo();
      EXPECT_EQ(snapshot(), before);
      drawing.redo();
      EXPECT_EQ(snapshot(), after);
    }
    EXPECT_GE(changed, 1u) << walk.command << " changed nothing";
    session.cancel_command();
  }
}

}  // namespace undo_walk_test
