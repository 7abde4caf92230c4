// The drawing bindings inside one evaluation: records and handles, selection
// sets, the run's variable store, COMMAND's rows and the input functions.
// Each row runs in a fresh interpreter with its own binding context.
#include <gtest/gtest.h>

#include "lisp_test_support.h"

using namespace cad;
using namespace cad::lisp;
using cad::lisp::testing::Case;
using cad::lisp::testing::outcome;

namespace {

// Runs each row against its own empty Document passed to outcome, so handles start again at E1 in
// every row. The count check holds for every row, even those whose result shows records made and
// read back within the same text.
void expect_outcomes_on_drawing(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    Document doc;
    EXPECT_EQ(outcome(c.source, &doc), c.expected) << c.source;
    // Records reach the drawing only at the end of a whole run.
    EXPECT_EQ(doc.entity_count(), 0u) << c.source;
  }
}

// Each COMMAND call makes one record and returns nil. ENTGET spreads a point over the codes 10,
// 20, 30 (or 11, 21, 31) and writes 0 for a missing z, so '(10 5 2) becomes (11 10) (21 5) (31 2).
// The command name may be lower case or a symbol, MTEXT is stored as TEXT, and TEXT records carry
// no 30 code. A name without its own rule, such as ZOOM, still makes a record holding only its
// type.
TEST(LispBindings, CommandWritesOneRecordPerCall) {
  // A point with four numbers, or with a string among its numbers, is reported as a LIST, by the
  // type of the whole argument.
  expect_outcomes_on_drawing({
      {"(command \"LINE\" '(0 0) '(10 5 2) \"\")", "nil"},
      {"(command \"LINE\" '(0 0) '(10 5 2) \"\") (entget (entlast))",
       "((-1 \"E1\") (0 \"LINE\") (10 0) (20 0) (30 0) (11 10) (21 5) (31 2))"},
      // two points make the line; the terminator is optional
      {"(command \"line\" '(1 2) '(3 4)) (entget \"E1\")",
       "((-1 \"E1\") (0 \"LINE\") (10 1) (20 2) (30 0) (11 3) (21 4) (31 0))"},
      {"(command 'circle '(1 2) 5) (entget (entlast))", "((-1 \"E1\") (0 \"CIRCLE\") (10 1) (20 2) (30 0) (40 5))"},
      {"(command \"ARC\" '(0 0) 5 0 90.5) (entget (entlast))",
       "((-1 \"E1\") (0 \"ARC\") (10 0) (20 0) (30 0) (40 5) (50 0) (51 90.5))"},
      {"(command \"POINT\" '(3 4)) (entget (entlast))", "((-1 \"E1\") (0 \"POINT\") (10 3) (20 4) (30 0))"},
      {"(command \"TEXT\" '(1 2) 2.5 \"hi\") (entget (entlast))",
       "((-1 \"E1\") (0 \"TEXT\") (10 1) (20 2) (40 2.5) (1 \"hi\"))"},
      {"(command \"MTEXT\" '(1 2) 2.5 \"hi\") (entget (entlast))",
       "((-1 \"E1\") (0 \"TEXT\") (10 1) (20 2) (40 2.5) (1 \"hi\"))"},
      {"(command \"zoom\" \"e\") (entget (entlast))", "((-1 \"E1\") (0 \"ZOOM\"))"},
      {"(command \"LINE\" '(0 0))", "Evaluation error: LINE requires command, p1, p2, and terminator"},
      {"(command \"CIRCLE\" '(0 0))", "Evaluation error: CIRCLE requires command, center, radius"},
      {"(command \"ARC\" '(0 0) 5 0)", "Evaluation error: ARC requires command, center, radius, start_deg, end_deg"},
      {"(command \"TEXT\" '(0 0) 1)", "Evaluation error: TEXT requires command, point, height, string"},
      {"(command \"POINT\")", "Evaluation error: POINT requires command, point"},
      {"(command 5 '(0 0))", "Type error: expected string, got INT"},
      {"(command)", "Wrong number of arguments: expected 1, got 0"},
      {"(command \"LINE\" '(0 0) 5)", "Type error: expected point (list of 2 or 3 numbers), got INT"},
      {"(command \"LINE\" '(0 0) '(1 2 3 4))", "Type error: expected point (list of 2 or 3 numbers), got LIST"},
      {"(command \"LINE\" '(0 0) '(1 \"2\"))", "Type error: expected point (list of 2 or 3 numbers), got LIST"},
      {"(command \"CIRCLE\" '(0 0) \"5\")", "Type error: expected number, got STR"},
      {"(command \"TEXT\" '(0 0) 1 2)", "Type error: expected string, got INT"},
  });
}

// Handles are matched exactly, so "e1" and "E01" find nothing. ENTMAKE writes UNKNOWN when code 0
// is absent. ENTMOD finds the record by code -1, replaces the codes it lists and keeps the rest,
// and returns nil for a handle with no record. ENTNEXT with no argument gives the first live
// record, with a handle the next one, and nil after the last.
TEST(LispBindings, EntityRecordsAndHandles) {
  // ENTDEL gives nil for a handle already deleted, and a deleted record drops out of ENTLAST,
  // ENTNEXT and ENTGET alike.
  expect_outcomes_on_drawing({
      {"(entmake '((0 . \"CIRCLE\") (10 . 1) (40 . 2)))", "\"E1\""},
      {"(entmake '((0 . \"LINE\"))) (entmake '((0 . \"POINT\")))", "\"E2\""},
      {"(entmake '((8 . \"0\")))  (entget \"E1\")", "((-1 \"E1\") (0 \"UNKNOWN\") (8 \"0\"))"},
      // elements that are no pairs with a number first are skipped; a float
      // code is truncated
      {"(entmake '((0 . \"circle\") 5 (\"a\" . 1) (40.7 . 3))) (entget \"E1\")", "((-1 \"E1\") (0 \"CIRCLE\") (40 3))"},
      // a point list under 10 or 11 is that point
      {"(entmake '((0 . \"LINE\") (10 0 0) (11 10 10 1))) (entget \"E1\")",
       "((-1 \"E1\") (0 \"LINE\") (10 0) (20 0) (30 0) (11 10) (21 10) (31 1))"},
      {"(entmake 5)", "Type error: expected association list, got INT"},
      {"(entmake)", "Wrong number of arguments: expected 1, got 0"},
      {"(entget \"E9\")", "nil"},
      {"(entget \"e1\")", "nil"},
      {"(entmake '((0 . \"LINE\"))) (entget \"E01\")", "nil"},
      {"(entget 1)", "Type error: expected entity handle string, got INT"},
      // ASSOC finds ENTGET's (code value) lists
      {"(entmake '((0 . \"CIRCLE\") (40 . 2))) (cadr (assoc 40 (entget \"E1\")))", "2"},
      // a list from ENTGET passes through ENTMOD unchanged
      {"(entmake '((0 . \"CIRCLE\") (10 . 1) (40 . 2))) (entmod (entget \"E1\")) (entget \"E1\")",
       "((-1 \"E1\") (0 \"CIRCLE\") (10 1) (40 2))"},
      {"(entmake '((0 . \"CIRCLE\") (40 . 2))) (entmod '((-1 . \"E1\") (0 . \"ARC\") (40 . 3))) (entget \"E1\")",
       "((-1 \"E1\") (0 \"ARC\") (40 3))"},
      {"(entmake '((0 . \"CIRCLE\"))) (entmod '((-1 . \"E1\") (40 . 3))) (entget \"E1\")",
       "((-1 \"E1\") (0 \"CIRCLE\") (40 3))"},
      {"(entmod '((0 . \"LINE\")))", "Evaluation error: entmod: no entity handle (code -1) found"},
      {"(entmod '((-1 . \"E7\")))", "nil"},
      {"(entmod '((-1 . 7)))", "Type error: expected entity handle string, got INT"},
      {"(entmod \"E1\")", "Type error: expected association list, got STR"},
      {"(entlast)", "nil"},
      {"(entnext)", "nil"},
      {"(entmake '((0 . \"A\"))) (entmake '((0 . \"B\"))) (list (entnext) (entnext \"E1\") (entnext \"E2\"))",
       "(\"E1\" \"E2\" nil)"},
      {"(entnext \"X\")", "nil"},
      {"(entlast 1)", "Wrong number of arguments: expected 0, got 1"},
      {"(entmake '((0 . \"A\"))) (entmake '((0 . \"B\"))) (entdel \"E2\") (list (entlast) (entnext \"E1\") (entget "
       "\"E2\"))",
       "(\"E1\" nil nil)"},
      {"(entmake '((0 . \"A\"))) (entmake '((0 . \"B\"))) (entdel \"E1\") (list (entnext) (entdel \"E1\"))",
       "(\"E2\" nil)"},
      // handles keep counting after a deletion
      {"(entmake '((0 . \"A\"))) (entdel \"E1\") (entmake '((0 . \"B\")))", "\"E2\""},
      {"(entdel 5)", "Type error: expected entity handle string, got INT"},
  });
}

// Selection sets are plain lists of handle strings. SSGET "X" keeps the live records that match
// every filter entry. It compares type names case-sensitively, accepts both dotted pairs and (code
// value) lists, and skips entries that are not lists, so two conflicting type entries select
// nothing. A lower-case "x" returns both records despite a CIRCLE filter. SSADD appends a handle
// not yet present and leaves out a duplicate.
TEST(LispBindings, SelectionSets) {
  // Makes E1 a LINE and E2 a CIRCLE; the trailing space keeps the appended form apart.
  const std::string line_and_circle = "(command \"LINE\" '(0 0) '(1 1) \"\") (command \"CIRCLE\" '(0 0) 5) ";
  const auto with = [&](const char* rest) { return line_and_circle + rest; };
  // The source is an owned string because with() builds it by concatenation; the expected text
  // stays a literal.
  struct Row {
    std::string source;
    const char* expected;
  };
  const Row rows[] = {
      {with("(ssget \"X\" '((0 . \"CIRCLE\")))"), "(\"E2\")"},
      {with("(ssget \"x\" '((0 . \"CIRCLE\")))"), "(\"E1\" \"E2\")"},
      {with("(ssget \"X\")"), "(\"E1\" \"E2\")"},
      {with("(ssget \"X\" '((0 \"LINE\")))"), "(\"E1\")"},
      {with("(ssget \"X\" '((8 . \"0\") 5 (0 . \"LINE\")))"), "(\"E1\")"},
      {with("(ssget \"X\" '((0 . \"LINE\") (0 . \"CIRCLE\")))"), "nil"},
      {with("(ssget \"X\" '((0 . \"circle\")))"), "nil"},
      {with("(entdel \"E1\") (ssget \"\")"), "(\"E2\")"},
      {"(ssget \"X\")", "nil"},
      {"(ssget)", "Wrong number of arguments: expected 1, got 0"},
      {"(ssget 'x)", "Type error: expected selection mode string, got SYM"},
      {"(ssget \"X\" 5)", "Type error: expected filter list, got INT"},
      {with("(sslength (ssget \"X\"))"), "2"},
      {"(sslength nil)", "0"},
      {"(sslength 5)", "Type error: expected selection set (list), got INT"},
      {with("(ssname (ssget \"X\") 1)"), "\"E2\""},
      {with("(ssname (ssget \"X\") 2)"), "Evaluation error: ssname: index out of range"},
      {with("(ssname (ssget \"X\") -1)"), "Evaluation error: ssname: index out of range"},
      {"(ssname '(\"E1\") 0.0)", "Type error: expected integer index, got REAL"},
      {"(ssname 5 0)", "Type error: expected selection set (list), got INT"},
      {"(ssadd)", "nil"},
      {"(ssadd \"E1\")", "(\"E1\")"},
      {"(ssadd \"E2\" '(\"E1\"))", "(\"E1\" \"E2\")"},
      {"(ssadd \"E1\" '(\"E1\"))", "(\"E1\")"},
      {"(ssadd 1)", "Type error: expected entity handle string, got INT"},
      {"(ssadd \"E1\" 5)", "Type error: expected selection set (list), got INT"},
      {"(ssadd \"E1\" nil 3)", "Wrong number of arguments: expected 2, got 3"},
      {"(ssdel \"E1\" '(\"E1\" \"E2\"))", "(\"E2\")"},
      {"(ssdel \"E3\" '(\"E1\"))", "(\"E1\")"},
      {"(ssmemb \"E2\" '(\"E1\" \"E2\"))", "\"E2\""},
      {"(ssmemb \"E3\" '(\"E1\"))", "nil"},
      {"(ssmemb \"E3\")", "Wrong number of arguments: expected 2, got 1"},
  };
  // Each row gets a new Document, so the two set-up records are E1 and E2 every time; unlike the
  // helper above, this loop does not check the record count.
  for (const Row& row : rows) {
    Document doc;
    EXPECT_EQ(outcome(row.source, &doc), row.expected) << row.source;
  }
}

// GETVAR and SETVAR fold the variable name to upper case. SETVAR returns the value it stores and
// takes a name with no default and any value, and an unknown name reads as nil. The prompt and
// input functions give nil once their arity check passes. ANGLE gives radians counterclockwise
// from the x axis, so straight down is 3π/2 (4.712...) rather than -π/2.
TEST(LispBindings, VariablesPromptsInputAndMeasures) {
  expect_outcomes_on_drawing({
      {"(list (getvar \"CLAYER\") (getvar \"cecolor\") (getvar \"CELTYPE\") (getvar \"OSMODE\"))",
       "(\"0\" \"BYLAYER\" \"BYLAYER\" 0)"},
      {"(getvar \"NOSUCH\")", "nil"},
      {"(setvar \"clayer\" \"WALLS\")", "\"WALLS\""},
      {"(setvar \"clayer\" \"WALLS\") (getvar \"CLAYER\")", "\"WALLS\""},
      {"(setvar \"MINE\" '(1 2)) (getvar \"mine\")", "(1 2)"},
      {"(getvar 'clayer)", "Type error: expected string variable name, got SYM"},
      {"(setvar 1 2)", "Type error: expected string variable name, got INT"},
      {"(setvar \"A\")", "Wrong number of arguments: expected 2, got 1"},
      {"(prompt \"Pick: \")", "nil"},
      {"(prompt 5)", "Type error: expected string, got INT"},
      {"(getpoint)", "nil"},
      {"(getpoint '(0 0) \"Next: \")", "nil"},
      {"(getpoint 1 2 3)", "Wrong number of arguments: expected 1, got 3"},
      {"(getdist 1 2 3)", "Wrong number of arguments: expected 1, got 3"},
      {"(getangle \"a\")", "nil"},
      {"(getkword 1 2 3 4)", "Wrong number of arguments: expected 1, got 4"},
      {"(getreal \"x\")", "nil"},
      {"(getint 1 2)", "Wrong number of arguments: expected 1, got 2"},
      {"(getstring 1 2)", "Wrong number of arguments: expected 1, got 2"},
      {"(initget 1 \"Yes No\" 3)", "nil"},
      {"(entsel)", "nil"},
      {"(entsel \"Pick\")", "nil"},
      {"(distance '(0 0) '(3 4))", "5"},
      {"(distance '(0 0 0) '(1 2 2))", "3"},
      {"(distance '(0 0) 5)", "Type error: expected point (list of 2 or 3 numbers), got INT"},
      {"(angle '(0 0) '(0 1))", "1.5707963267948966"},
      {"(angle '(0 0) '(1 0))", "0"},
      {"(angle '(0 0) '(0 -1))", "4.71238898038469"},
      {"(angle '(0 0))", "Wrong number of arguments: expected 2, got 1"},
  });
}

// Without a Document the drawing functions fail with an error, while DISTANCE, which only reads
// its points, still works.
TEST(LispBindings, NeedADrawing) {
  EXPECT_EQ(outcome("(entlast)"), "Evaluation error: no drawing for the drawing functions");
  EXPECT_EQ(outcome("(distance '(0 0) '(1 0))"), "1");
}

// The loop makes records E1 to E1000 with i running from 0 to 999. It deletes those where i is a
// multiple of 3, which is 334 records, leaving 666. E1000 has i = 999 and is deleted, so the walk
// ends at E999.
TEST(LispBindings, EntnextWalksTheLiveRecordsInOrder) {
  // One Document serves the whole text, so the handles keep counting through all 1000 calls.
  Document doc;
  // Every third record deleted; the walk passes over them.
  EXPECT_EQ(outcome("(setq i 0) (repeat 1000 (setq h (entmake '((0 . \"POINT\")))) (if (= (rem i 3) 0) (entdel h))"
                    " (setq i (1+ i)))"
                    "(setq n 0 e (entnext)) (while e (setq n (1+ n) last-seen e e (entnext e))) (list n last-seen)",
                    &doc),
            "(666 \"E999\")");
}

}  // namespace
