/*
 * Checks run_lisp, which reads a whole text against a Document and reports the ids of the entities
 * it made and the first error, if any. Direct drawing calls such as line, circle, point and arc
 * add entities as they are evaluated. Command and entmake instead leave binding records that
 * become entities only when the run succeeds, after the direct ones. The tests also cover argument
 * errors, that no variable or function outlives a run, how split_top_level cuts text into pieces,
 * and that the drawing bindings admit one activation at a time.
 */
#include "cad/lisp/run_lisp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cad/core/document.h"
#include "cad/lisp/lisp_bindings.h"
#include "cad/lisp/lisp_interpreter.h"
#include "cad/lisp/lisp_reader.h"

using namespace cad;
using namespace cad::lisp;

namespace {

// A run's result reduced to the number of created ids and the error text, with an empty string
// meaning none.
struct RunOutcome {
  std::size_t created;
  std::string error;
};

// All cases of one test share doc, so each case counts the entities it added by comparing
// entity_count before and after.
class RunLisp : public ::testing::Test {
 protected:
  RunOutcome run(std::string_view source) {
    const LispRunResult result = run_lisp(doc, source);
    return {result.created.size(), result.error.value_or("")};
  }
  template <class T>
  const T& entity(const EntityId& id) {
    return entity_as<T>(*doc.get_entity(id));
  }
  Document doc;
};

// Coordinates may be given as x,y pairs or as separate numbers, and function names ignore case. A
// failing argument check names the function and the argument. A 1e999 literal fails while reading,
// so nothing is drawn, and a comment or string holding a drawing call makes nothing.
TEST_F(RunLisp, DrawsDirectFormsAndEvaluatesTheRest) {
  struct Case {
    const char* source;
    std::size_t created;
    const char* error;  // the run's error, "" for none
  };
  const Case cases[] = {
      {"(line 0,0 10,10)", 1, ""},
      {"(line 0 0 10 10)", 1, ""},
      {"(LINE 0 0 10 10)", 1, ""},
      {"(circle 1 2 3)", 1, ""},
      {"(point 1,2)", 1, ""},
      {"(arc 0 0 5 0 90)", 1, ""},
      // computed arguments are evaluated: the form is a call of the drawing function
      {"(circle 0 0 (* 2 5))", 1, ""},
      {"(setq x 5) (line 0 0 x x)", 1, ""},
      // a wrong argument is named, with its function
      {"(line 0 0 10)", 0, "Evaluation error: line: expects (line x1 y1 x2 y2), got 3 arguments"},
      {"(circle 1 2)", 0, "Evaluation error: circle: expects (circle cx cy radius), got 2 arguments"},
      {"(arc 0 0 5 0)", 0, "Evaluation error: arc: expects (arc cx cy radius start_deg end_deg), got 4 arguments"},
      {"(line 0 0 \"a\" \"b\")", 0, "Evaluation error: line: argument 3 (x2) must be a number, got STR"},
      {"(point \"1\" 2)", 0, "Evaluation error: point: argument 1 (x) must be a number, got STR"},
      {"(circle 0 0 -5)", 0, "Evaluation error: circle: argument 3 (radius) must be greater than 0, got -5"},
      {"(circle 0 0 0)", 0, "Evaluation error: circle: argument 3 (radius) must be greater than 0, got 0"},
      {"(point (* 1e308 10) 0)", 0, "Evaluation error: point: argument 1 (x) is not a finite number"},
      {"(circle 0 0 1e999)", 0, "Parse error: Invalid float: 1e999"},
      {"(point undefined-variable)", 0, "Undefined variable: UNDEFINED-VARIABLE"},
      // a comment or a string is no form
      {"; (line 0 0 1 1)\n(+ 1 2)", 0, ""},
      {"\"(line 0 0 1 1)\"", 0, ""},
      {"(line 0 0 1 1) (circle 0 0 1) (point 0 0)", 3, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = doc.entity_count();
    const RunOutcome r = run(c.source);
    EXPECT_EQ(r.error, c.error) << c.source;
    EXPECT_EQ(r.created, c.created) << c.source;
    EXPECT_EQ(doc.entity_count() - before, c.created) << c.source;
  }
}

TEST_F(RunLisp, DrawingFunctionsWorkInsideSpecialFormsAndUserFunctions) {
  struct Case {
    const char* source;
    std::size_t created;
  };
  const Case cases[] = {
      {"(progn (point 1 1))", 1},
      {"(repeat 2 (point 1 1))", 2},
      {"(setq i 0) (while (< i 3) (line 0 0 i 1) (setq i (1+ i)))", 3},
      {"(if t (circle 0 0 2) (circle 0 0 3))", 1},
      {"(defun ring (r) (circle 0 0 r) (circle 0 0 (* 2 r))) (ring 1) (ring 2)", 4},
      {"(foreach p '((0 0) (1 1)) (point (car p) (cadr p)))", 2},
  };
  for (const Case& c : cases) {
    const std::size_t before = doc.entity_count();
    const RunOutcome r = run(c.source);
    EXPECT_EQ(r.error, "") << c.source;
    EXPECT_EQ(r.created, c.created) << c.source;
    EXPECT_EQ(doc.entity_count() - before, c.created) << c.source;
  }
}

// Numbers are read as the reader reads them: 1e3 is 1000, +3 is 3 and 4. is 4, and every point
// gets z = 0. Arc angles are given in degrees and stored in radians, so 90 and 180 become pi/2 and
// pi.
TEST_F(RunLisp, DirectFormsReadNumbersAsTheReaderDoes) {
  const LispRunResult line = run_lisp(doc, "(line 1e3 -2.5 +3 4.)");
  ASSERT_EQ(line.created.size(), 1u);
  EXPECT_EQ(entity<Line>(line.created[0]).start, (Point3D{1000, -2.5, 0}));
  EXPECT_EQ(entity<Line>(line.created[0]).end, (Point3D{3, 4, 0}));

  const LispRunResult arc = run_lisp(doc, "(arc 1 2 5 90 180)");
  const Arc& a = entity<Arc>(arc.created[0]);
  EXPECT_EQ(a.center, (Point3D{1, 2, 0}));
  EXPECT_DOUBLE_EQ(a.radius, 5);
  EXPECT_DOUBLE_EQ(a.start_angle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(a.end_angle, std::numbers::pi);
}

TEST_F(RunLisp, DirectFormsTakeTheCurrentProperties) {
  doc.change_sysvars().set_text("CECOLOR", "1");
  const LispRunResult r = run_lisp(doc, "(circle 0 0 5)");
  EXPECT_EQ(entity<Circle>(r.created[0]).props.color, Color::aci(1));
}

TEST_F(RunLisp, AnswersTheFirstError) {
  struct Case {
    const char* source;
    const char* error;
    std::size_t kept;  // entities of direct forms made before the error
  };
  const std::string deep(100'000, '(');
  // Only the first error is reported, and kept counts direct entities already drawn when it
  // happens. The line before an undefined call stays, and even a parse failure later in the text
  // leaves the earlier line in place. An unknown call such as (foo) is reported as an undefined
  // variable, and 100,000 open parens as Stack overflow.
  const Case cases[] = {
      {"(setq a 1 b)", "Evaluation error: setq: requires even number of arguments", 0},
      {"(foo)", "Undefined variable: FOO", 0},
      {"(line 0 0 1 1) (foo)", "Undefined variable: FOO", 1},
      // the whole text is read before anything is evaluated
      {"(line 0 0 1 1) (foo) (+ 1", "Parse error: Unclosed list", 1},
      {"(+ 1 1e999)", "Parse error: Invalid float: 1e999", 0},
      {"(+ 1 2) (undefined) (undefined-too)", "Undefined variable: UNDEFINED", 0},
      {"(while t)", "Evaluation error: step limit exceeded", 0},
      {deep.c_str(), "Stack overflow", 0},
  };
  for (const Case& c : cases) {
    const std::size_t before = doc.entity_count();
    const RunOutcome r = run(c.source);
    EXPECT_EQ(r.error, c.error) << c.source;
    EXPECT_EQ(doc.entity_count() - before, c.kept) << c.source;
  }
}

// Neither a setq variable nor a defun survives into the next run; calling f afterwards fails as an
// undefined variable.
TEST_F(RunLisp, EachRunStartsFresh) {
  EXPECT_EQ(run("(setq kept 1)").error, "");
  EXPECT_EQ(run("kept").error, "Undefined variable: KEPT");
  EXPECT_EQ(run("(defun f () 1)").error, "");
  EXPECT_EQ(run("(f)").error, "Undefined variable: F");
}

TEST_F(RunLisp, CutsTopLevelFormsOutsideStringsAndComments) {
  // Here the string "(" does not open a list and the comment's paren is skipped. The pieces are
  // therefore the form (a "(" b), the text up to and including the newline, the form (d (e)), a
  // single space, and the unclosed (f, which comes back as plain text rather than a form.
  const auto pieces = split_top_level("(a \"(\" b) x ; (c\n(d (e)) (f");
  std::vector<std::string> texts;
  for (const SourcePiece& p : pieces) texts.push_back(std::string(p.is_form ? "F:" : "T:") + std::string(p.text));
  EXPECT_EQ(texts, (std::vector<std::string>{"F:(a \"(\" b)", "T: x ; (c\n", "F:(d (e))", "T: ", "T:(f"}));
}

// While an activation of another context is live, a run fails with an in-use error and draws
// nothing, not even its direct line. Once that activation leaves scope, active() is null and runs
// draw again.
TEST_F(RunLisp, RefusesASecondActivationOfTheBindings) {
  LispHeap heap(lisp_builtins());
  LispBindingContext context(doc, heap);
  {
    const LispBindingActivation active(context);
    EXPECT_EQ(LispBindingActivation::active(), &context);
    const RunOutcome r = run("(line 0 0 1 1) (+ 1 2)");
    EXPECT_EQ(r.error, "Evaluation error: the drawing bindings are already in use by another run");
    EXPECT_EQ(doc.entity_count(), 0u);
  }
  EXPECT_EQ(LispBindingActivation::active(), nullptr);
  EXPECT_EQ(run("(line 0 0 1 1)").created, 1u);
}

// add_record hands out handles E1, E2 in order, and write_entities turns the records into entities
// in that order, skipping TEXT. Three ids come back: the line from group codes 10/20/11/21, the
// arc whose 51 group of 180.0 becomes pi, and a point with no data at the origin.
TEST_F(RunLisp, WritesDrawableBindingRecordsAtTheEnd) {
  LispHeap heap(lisp_builtins());
  LispBindingContext context(doc, heap);
  const auto data = [&](std::string_view text) { return *LispReader(heap, text).next(); };
  EXPECT_EQ(context.add_record("LINE", data("((0 . \"LINE\") (10 . 1) (20 . 2) (11 . 3) (21 . 4))")), "E1");
  EXPECT_EQ(context.add_record("TEXT", data("((0 . \"TEXT\") (1 . \"t\"))")), "E2");
  context.add_record("ARC", data("((10 . 1) (40 . 2) (50 . 90) (51 . 180.0))"));
  context.add_record("POINT", LispValue());
  const std::vector<EntityId> ids = context.write_entities();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(entity<Line>(ids[0]).start, (Point3D{1, 2, 0}));
  EXPECT_EQ(entity<Line>(ids[0]).end, (Point3D{3, 4, 0}));
  EXPECT_DOUBLE_EQ(entity<Arc>(ids[1]).end_angle, std::numbers::pi);
  EXPECT_EQ(entity<PointEntity>(ids[2]).location, (Point3D{0, 0, 0}));
}

TEST_F(RunLisp, BindingRecordsBecomeEntitiesWhenTheRunSucceeds) {
  struct Case {
    const char* source;
    std::size_t created;
    const char* error;
  };
  // Records of TEXT, MTEXT, ELLIPSE and unknown commands make nothing, a lower-case entmake type
  // still counts, and entdel removes a record before it is written. A run that fails writes no
  // record at all, and direct forms are listed before records.
  const Case cases[] = {
      {"(command \"LINE\" '(0 0) '(10 10))", 1, ""},
      {"(command \"LINE\" '(0 0) '(10 10)) (entlast)", 1, ""},
      {"(command \"CIRCLE\" '(0 0) 5) (command \"ARC\" '(0 0) 5 0 90) (command \"POINT\" '(3 4))", 3, ""},
      // TEXT and MTEXT records and those of other names make nothing
      {"(command \"TEXT\" '(0 0) 2 \"a\") (command \"MTEXT\" '(0 0) 2 \"b\") (command \"ZOOM\" \"E\")", 0, ""},
      {"(entmake '((0 . \"LINE\") (10 0 0) (11 10 10)))", 1, ""},
      {"(entmake '((0 . \"line\")))", 1, ""},
      {"(entmake '((0 . \"ELLIPSE\")))", 0, ""},
      {"(command \"POINT\" '(1 1)) (command \"POINT\" '(2 2)) (entdel \"E1\")", 1, ""},
      // a run that fails writes no record
      {"(command \"CIRCLE\" '(0 0) 5) (undefined)", 0, "Undefined variable: UNDEFINED"},
      {"(command \"LINE\" '(0 0))", 0, "Evaluation error: LINE requires command, p1, p2, and terminator"},
      // direct forms come first, then the records
      {"(command \"POINT\" '(1 1)) (line 0 0 1 1)", 2, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = doc.entity_count();
    const RunOutcome r = run(c.source);
    EXPECT_EQ(r.error, c.error) << c.source;
    EXPECT_EQ(r.created, c.created) << c.source;
    EXPECT_EQ(doc.entity_count() - before, c.created) << c.source;
  }
}

TEST_F(RunLisp, RecordsBecomeTheirEntitiesWithTheCurrentProperties) {
  doc.change_sysvars().set_text("CECOLOR", "3");
  // With CECOLOR 3, every created entity, direct or recorded, takes ACI 3. The direct line is
  // created[0], ahead of the record that precedes it in the text. A LINE point given as (1 2 3)
  // keeps its z while (4 5) gets 0, and the dotted (11 . (2 2 2)) reads the same as (11 2 2 2).
  const LispRunResult r = run_lisp(doc,
                                   "(command \"POINT\" '(9 9)) (line 0 0 1 1)"
                                   "(command \"LINE\" '(1 2 3) '(4 5) \"\") (command \"CIRCLE\" '(1 2) 3.5)"
                                   "(command \"ARC\" '(0 0) 2 90 180) (command \"POINT\" '(3 4))"
                                   "(entmake '((0 . \"POINT\"))) (entmake '((0 . \"LINE\") (10 1 1) (11 . (2 2 2))))");
  ASSERT_FALSE(r.error) << *r.error;
  ASSERT_EQ(r.created.size(), 8u);
  EXPECT_EQ(entity<Line>(r.created[0]).end, (Point3D{1, 1, 0}));  // the direct form first
  EXPECT_EQ(entity<PointEntity>(r.created[1]).location, (Point3D{9, 9, 0}));
  EXPECT_EQ(entity<Line>(r.created[2]).start, (Point3D{1, 2, 3}));
  EXPECT_EQ(entity<Line>(r.created[2]).end, (Point3D{4, 5, 0}));
  EXPECT_EQ(entity<Circle>(r.created[3]).center, (Point3D{1, 2, 0}));
  EXPECT_DOUBLE_EQ(entity<Circle>(r.created[3]).radius, 3.5);
  EXPECT_DOUBLE_EQ(entity<Arc>(r.created[4]).start_angle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(entity<Arc>(r.created[4]).end_angle, std::numbers::pi);
  EXPECT_EQ(entity<PointEntity>(r.created[5]).location, (Point3D{3, 4, 0}));
  EXPECT_EQ(entity<PointEntity>(r.created[6]).location, (Point3D{0, 0, 0}));
  EXPECT_EQ(entity<Line>(r.created[7]).end, (Point3D{2, 2, 2}));
  for (const EntityId& id : r.created) EXPECT_EQ(props(*doc.get_entity(id)).color, Color::aci(3));
}

TEST_F(RunLisp, SetvarLeavesTheDrawingsLayer) {
  // A setvar of CLAYER during the run does not change the document's own CLAYER.
  const auto before = doc.sysvars().get_text("CLAYER");
  EXPECT_EQ(run("(setvar \"CLAYER\" \"ELSEWHERE\") (command \"POINT\" '(0 0))").created, 1u);
  EXPECT_EQ(doc.sysvars().get_text("CLAYER"), before);
}

}  // namespace
