// The primitive functions, family by family: each row is a text evaluated in
// a fresh interpreter and the printed value or error message it must give.
#include <gtest/gtest.h>

#include <set>

#include "cad/lisp/lisp_output.h"
#include "lisp_test_support.h"

using namespace cad::lisp;
using cad::lisp::testing::Case;
using cad::lisp::testing::expect_outcomes;
using cad::lisp::testing::outcome;

namespace {

// Integer division truncates toward zero, so -7 / 2 gives -3. A single REAL anywhere makes the
// whole quotient real: (/ 7 2 2.0) is 1.75, not the 1.5 that an integer 7 / 2 = 3 first would
// give. A zero divisor fails whether it is an integer or a real, and a lone argument is returned
// unchanged. Reals print without a trailing .0, so (float 3) shows 3 yet has type REAL.
TEST(LispPrimitives, Arithmetic) {
  expect_outcomes({
      {"(+ 1 2 3)", "6"},
      {"(+ 1 2.5)", "3.5"},
      {"(+)", "0"},
      {"(*)", "1"},
      {"(+ 5)", "5"},
      {"(- 5)", "-5"},
      {"(- 5.5)", "-5.5"},
      {"(- 10 3 2)", "5"},
      {"(* 2 3 4)", "24"},
      {"(* 2 1.5)", "3"},
      {"(/ 7 2)", "3"},
      {"(/ -7 2)", "-3"},
      {"(/ 7 2.0)", "3.5"},
      {"(/ 100 5 2)", "10"},
      // any Float makes the whole quotient floating point
      {"(/ 7 2 2.0)", "1.75"},
      {"(/ 9)", "9"},
      {"(/ 1 0)", "Division by zero"},
      {"(/ 1.5 0)", "Division by zero"},
      {"(/ 1 0.0)", "Division by zero"},
      {"(/)", "Wrong number of arguments: expected 1, got 0"},
      {"(/ \"a\" 0)", "Type error: expected number, got STR"},
      {"(+ 1 \"a\")", "Type error: expected number, got STR"},
      {"(* 'a 2)", "Type error: expected number, got SYM"},
      {"(- '(1))", "Type error: expected number, got LIST"},
      {"(1+ 1)", "2"},
      {"(1+ 1.5)", "2.5"},
      {"(1- 1)", "0"},
      {"(1- 0.5)", "-0.5"},
      {"(1+)", "Wrong number of arguments: expected 1, got 0"},
      {"(1+ 1 2)", "Wrong number of arguments: expected 1, got 2"},
      {"(1+ \"1\")", "Type error: expected number, got STR"},
      {"(abs -3)", "3"},
      {"(abs -3.5)", "3.5"},
      {"(type (abs -3))", "INT"},
      {"(min 3 1 2)", "1"},
      {"(max 3 1.5 2)", "3"},
      {"(max 1 2.5)", "2.5"},
      {"(min 5)", "5"},
      {"(min)", "Wrong number of arguments: expected 1, got 0"},
      {"(max 1 nil)", "Type error: expected number, got nil"},
      {"(fix 3.7)", "3"},
      {"(fix -3.7)", "-3"},
      {"(fix 3)", "3"},
      {"(type (fix 3.0))", "INT"},
      {"(float 3)", "3"},
      {"(type (float 3))", "REAL"},
      {"(fix \"3\")", "Type error: expected number, got STR"},
  });
}

// = compares only its first two arguments: lists structurally, INT against REAL by value, strings
// case-sensitively; two references to the same builtin are not equal. The ordering tests check
// each adjacent pair. 9007199254740992 and 9007199254740993 round to the same double, 2 to the
// 53rd, so the T result shows integers are compared as integers.
TEST(LispPrimitives, Comparison) {
  expect_outcomes({
      {"(= 1 1.0)", "T"},
      {"(= 1 2)", "nil"},
      // only the first two are compared
      {"(= 1 1 2)", "T"},
      {"(= '(1 \"a\" b) '(1 \"a\" B))", "T"},
      {"(= '(1 . 2) '(1 . 2))", "T"},
      {"(= \"a\" \"A\")", "nil"},
      {"(= nil nil)", "T"},
      {"(= car car)", "nil"},
      {"(= 1)", "Wrong number of arguments: expected 2, got 1"},
      {"(/= 1 2)", "T"},
      {"(/= 1 1.0)", "nil"},
      {"(/= 1 2 3)", "Wrong number of arguments: expected 2, got 3"},
      {"(< 1 2 3)", "T"},
      {"(< 1 3 2)", "nil"},
      {"(< 1 1)", "nil"},
      {"(<= 1 1 2)", "T"},
      {"(> 3 2 1)", "T"},
      {"(> 3 2 2)", "nil"},
      {"(>= 3 3 1.5)", "T"},
      {"(>= 1 2)", "nil"},
      {"(< 9007199254740992 9007199254740993)", "T"},
      {"(< 1 \"2\")", "Type error: expected number, got STR"},
  });
}

// SIN and COS give REAL even for 0. ATAN with two arguments takes y then x and uses the quadrant,
// so (atan 0 -1) is π. EXPT keeps INT only for an integer base with a non-negative integer
// exponent, so 2 to the 10th is 1024; a negative exponent or a REAL operand gives REAL. REM keeps
// the sign of the dividend, so -7 rem 3 is -1, and it accepts reals.
TEST(LispPrimitives, Math) {
  expect_outcomes({
      {"(sin 0)", "0"},
      {"(cos 0)", "1"},
      {"(type (sin 0))", "REAL"},
      {"(atan 1 1)", "0.7853981633974483"},
      {"(atan 1)", "0.7853981633974483"},
      {"(atan 0 -1)", "3.141592653589793"},
      {"(atan)", "Wrong number of arguments: expected 1, got 0"},
      {"(atan 1 2 3)", "Wrong number of arguments: expected 2, got 3"},
      {"(sqrt 16)", "4"},
      {"(sqrt 2.25)", "1.5"},
      {"(sqrt -1)", "Evaluation error: sqrt: negative argument"},
      {"(expt 2 10)", "1024"},
      {"(type (expt 2 10))", "INT"},
      {"(expt 2 -1)", "0.5"},
      {"(expt 2.0 3)", "8"},
      {"(type (expt 2.0 3))", "REAL"},
      {"(expt 9 0.5)", "3"},
      {"(expt -2 3)", "-8"},
      {"(expt 0 0)", "1"},
      {"(log 1)", "0"},
      {"(log 0)", "Evaluation error: log: non-positive argument"},
      {"(log -1.5)", "Evaluation error: log: non-positive argument"},
      {"(rem 7 3)", "1"},
      {"(rem -7 3)", "-1"},
      {"(rem 7.5 2)", "1.5"},
      {"(rem 7 0)", "Division by zero"},
      {"(rem 7 0.0)", "Division by zero"},
      {"(rem 7)", "Wrong number of arguments: expected 2, got 1"},
      {"(sqrt \"4\")", "Type error: expected number, got STR"},
  });
}

// The first argument picks the bitwise operation. Code 1 is AND: 12 (1100) and 10 (1010) give 8
// (1000). Code 7 is OR, giving 14, and code 6 is exclusive or, giving 4. REAL codes and operands
// are truncated, so 12.9 acts as 12 and 1.5 as 1. With more than two operands the operation runs
// left to right: (1 OR 2) OR 4 is 7.
TEST(LispPrimitives, Boole) {
  expect_outcomes({
      {"(boole 1 12 10)", "8"},
      {"(boole 7 12 10)", "14"},
      {"(boole 6 12 10)", "4"},
      {"(boole 0 12 10)", "0"},
      {"(boole 2 12 10)", "2"},
      {"(boole 3 12 10)", "-13"},
      {"(boole 4 12 10)", "-9"},
      {"(boole 5 12 10)", "-11"},
      {"(boole 8 12 10)", "-15"},
      {"(boole 9 12 10)", "6"},
      {"(boole 10 12 10)", "-11"},
      {"(boole 11 12 10)", "14"},
      {"(boole 14 12 10)", "14"},
      {"(boole 15 12 10)", "-1"},
      {"(boole 16 12 10)", "16"},
      {"(boole -3 12 10)", "-3"},
      // folded left to right
      {"(boole 7 1 2 4)", "7"},
      {"(boole 1 12.9 10)", "8"},
      {"(boole 1.5 12 10)", "8"},
      {"(boole 1 12)", "Wrong number of arguments: expected 3, got 2"},
      {"(boole \"1\" 12 10)", "Type error: expected integer function code, got STR"},
      {"(boole 1 12 \"10\")", "Type error: expected integer, got STR"},
  });
}

// CAR and CDR give nil for nil and for non-lists, while CAAR, CDAR and CADAR fail on nil. ASSOC
// skips elements that are not lists, and MEMBER compares numbers by value, so 2.0 finds 2. NTH
// truncates a REAL index and gives nil past the end or below zero. LAST on a dotted list gives its
// last element, not the tail atom. SUBST matches whole sublists and leaves a dotted tail alone, so
// '(1 2 . 1) becomes (X 2 . 1).
TEST(LispPrimitives, Lists) {
  expect_outcomes({
      {"(car '(a b))", "A"},
      {"(cdr '(a b))", "(B)"},
      {"(cdr '(a))", "nil"},
      {"(car nil)", "nil"},
      {"(cdr nil)", "nil"},
      {"(car 5)", "nil"},
      {"(cdr '(1 . 2))", "2"},
      {"(car)", "Wrong number of arguments: expected 1, got 0"},
      {"(cons 1 2)", "(1 . 2)"},
      {"(cons 1 '(2))", "(1 2)"},
      {"(cons 1 nil)", "(1)"},
      {"(cons 1)", "Wrong number of arguments: expected 2, got 1"},
      {"(list 1 \"a\" 'b)", "(1 \"a\" B)"},
      {"(list)", "nil"},
      {"(length '(1 2 3))", "3"},
      {"(length nil)", "0"},
      {"(length 5)", "Type error: expected list, got INT"},
      {"(reverse '(1 2 3))", "(3 2 1)"},
      {"(reverse nil)", "nil"},
      {"(reverse \"abc\")", "Type error: expected list, got STR"},
      {"(last '(1 2 3))", "3"},
      {"(last nil)", "nil"},
      {"(last '(1 2 . 3))", "2"},
      {"(append '(1 2) '(3) nil '(4 5))", "(1 2 3 4 5)"},
      {"(append)", "nil"},
      {"(append nil '(1))", "(1)"},
      {"(append '(1) 2)", "Type error: expected list, got INT"},
      {"(assoc 'b '((a 1) (b 2)))", "(B 2)"},
      {"(assoc 2 '((1 . \"x\") (2 \"y\")))", "(2 \"y\")"},
      // dotted pairs are passed over
      {"(assoc 1 '((1 . \"x\")))", "nil"},
      {"(assoc 'c '((a 1)))", "nil"},
      {"(assoc 1 '(5 (1 2)))", "(1 2)"},
      {"(assoc 1 5)", "Type error: expected list, got INT"},
      {"(member 2 '(1 2 3))", "(2 3)"},
      {"(member 2.0 '(1 2 3))", "(2 3)"},
      {"(member 5 '(1 2 3))", "nil"},
      {"(nth 0 '(a b))", "A"},
      {"(nth 1 '(a b))", "B"},
      {"(nth 1.9 '(a b))", "B"},
      {"(nth 5 '(a b))", "nil"},
      {"(nth -1 '(a b))", "nil"},
      {"(nth 0 nil)", "nil"},
      {"(nth \"0\" '(a))", "Type error: expected integer, got STR"},
      {"(nth 0 5)", "Type error: expected list, got INT"},
      {"(cadr '(1 2 3))", "2"},
      {"(caddr '(1 2 3))", "3"},
      {"(cddr '(1 2 3))", "(3)"},
      {"(cadr nil)", "nil"},
      {"(caddr 5)", "nil"},
      {"(caar '((1 2) 3))", "1"},
      {"(cdar '((1 2) 3))", "(2)"},
      {"(cadar '((1 2) 3))", "2"},
      {"(caar '(1))", "nil"},
      {"(caar nil)", "Evaluation error: caar: empty list"},
      {"(cdar nil)", "Evaluation error: cdar: empty list"},
      {"(cadar nil)", "Evaluation error: cadar: empty list"},
      {"(subst 'x 2 '(1 2 3 2))", "(1 X 3 X)"},
      {"(subst 'x '(2) '(1 (2)))", "(1 X)"},
      {"(subst 0 1 nil)", "nil"},
      {"(subst 'x 1 '(1 2 . 1))", "(X 2 . 1)"},
      {"(subst 0 1 5)", "Type error: expected list, got INT"},
  });
}

// EQ compares by value here, as the list row and the 1 versus 1.0 row show, and takes exactly two
// arguments, while EQUAL ignores a third. Two separately made lambdas are not EQUAL. MINUSP and
// ZEROP refuse non-numbers and name nil as such; 0.0 counts as zero.
TEST(LispPrimitives, EqualityAndKindTests) {
  expect_outcomes({
      {"(atom 1)", "T"},
      {"(atom nil)", "T"},
      {"(atom '(1))", "nil"},
      {"(null nil)", "T"},
      {"(null (= 1 2))", "T"},
      {"(null 0)", "nil"},
      {"(not nil)", "T"},
      {"(not t)", "nil"},
      {"(eq 'a 'a)", "T"},
      {"(eq '(1 2) '(1 2))", "T"},
      {"(eq 1 1.0)", "T"},
      {"(eq 1 1 1)", "Wrong number of arguments: expected 2, got 3"},
      {"(equal \"a\" \"a\" 5)", "T"},
      {"(equal (lambda (x) x) (lambda (x) x))", "nil"},
      {"(numberp 1.5)", "T"},
      {"(numberp \"1\")", "nil"},
      {"(stringp \"1\")", "T"},
      {"(listp nil)", "T"},
      {"(listp '(1))", "T"},
      {"(listp 1)", "nil"},
      {"(symbolp 'a)", "T"},
      {"(symbolp \"a\")", "nil"},
      {"(integerp 1)", "T"},
      {"(integerp 1.0)", "nil"},
      {"(realp 1.0)", "T"},
      {"(minusp -0.5)", "T"},
      {"(minusp 0)", "nil"},
      {"(zerop 0.0)", "T"},
      {"(zerop 1)", "nil"},
      {"(minusp 'a)", "Type error: expected number, got SYM"},
      {"(zerop nil)", "Type error: expected number, got nil"},
      {"(numberp)", "Wrong number of arguments: expected 1, got 0"},
  });
}

// STRLEN counts bytes: each of the two CJK characters takes three bytes in UTF-8, so the pair
// measures 6. SUBSTR takes a 0-based byte start and an optional length, truncates REALs and clips
// at the end. It gives "" for a start at or past the end, a negative start or length, or a range
// that starts or ends inside a multibyte character. Start and length at the largest 64-bit integer
// do not overflow.
TEST(LispPrimitives, Strings) {
  expect_outcomes({
      {"(strlen \"hello\")", "5"},
      {"(strlen \"中文\")", "6"},
      {"(strlen \"\")", "0"},
      {"(strlen 5)", "Type error: expected string, got INT"},
      {"(substr \"hello\" 1 2)", "\"el\""},
      {"(substr \"hello\" 0)", "\"hello\""},
      {"(substr \"hello\" 3)", "\"lo\""},
      {"(substr \"hello\" 1 100)", "\"ello\""},
      {"(substr \"hello\" 1.9 2.9)", "\"el\""},
      {"(substr \"hello\" 5)", "\"\""},
      {"(substr \"hello\" 9 1)", "\"\""},
      {"(substr \"hello\" 1 0)", "\"\""},
      {"(substr \"hello\" -1 2)", "\"\""},
      {"(substr \"hello\" 1 -2)", "\"\""},
      {"(substr \"中文\" 3 3)", "\"文\""},
      {"(substr \"中文\" 1 3)", "\"\""},
      {"(substr \"中文\" 0 4)", "\"\""},
      {"(substr \"hello\" 9223372036854775807 9223372036854775807)", "\"\""},
      {"(substr \"hello\" 1 9223372036854775807)", "\"ello\""},
      {"(substr \"hello\")", "Wrong number of arguments: expected 2, got 1"},
      {"(substr \"hello\" \"1\")", "Type error: expected integer, got STR"},
      {"(strcat \"a\" \"b\" \"中\")", "\"ab中\""},
      {"(strcat)", "\"\""},
      {"(strcat \"a\" 1)", "Type error: expected string, got INT"},
      {"(strcase \"Abc\")", "\"ABC\""},
      {"(strcase \"Abc\" 0)", "\"abc\""},
      {"(strcase \"Abc\" t)", "\"ABC\""},
      {"(strcase \"Abc\" 0.0)", "\"ABC\""},
      {"(strcase \"Abc\" 1)", "\"ABC\""},
      {"(strcase 'a)", "Type error: expected string, got SYM"},
      {"(strfind \"ll\" \"hello\")", "1"},
      {"(strfind \"\" \"hello\")", "1"},
      {"(strfind \"x\" \"hello\")", "nil"},
      {"(strfind \"x\")", "Wrong number of arguments: expected 2, got 1"},
  });
}

// ATOI accepts only an optional sign and digits that fit an integer; a leading space, trailing
// text, a decimal point or an out-of-range value gives 0. ATOF reads exponents but gives 0 for
// text that is not a finite number. In these RTOS rows the mode and precision leave the text
// unchanged, and 1e20 prints all its digits. DISTOF trims spaces and gives nil for empty or
// non-numeric text.
TEST(LispPrimitives, Conversions) {
  expect_outcomes({
      {"(atoi \"12\")", "12"},
      {"(atoi \"-12\")", "-12"},
      {"(atoi \"12a\")", "0"},
      {"(atoi \" 12\")", "0"},
      {"(atoi \"1.5\")", "0"},
      {"(atoi \"99999999999999999999\")", "0"},
      {"(atoi 12)", "Type error: expected string, got INT"},
      {"(atof \"1.5\")", "1.5"},
      {"(type (atof \"2\"))", "REAL"},
      {"(atof \"1e3\")", "1000"},
      {"(atof \"x\")", "0"},
      {"(atof \"inf\")", "0"},
      {"(itoa 42)", "\"42\""},
      {"(itoa -42)", "\"-42\""},
      {"(itoa 4.2)", "Type error: expected integer, got REAL"},
      {"(rtos 2.0 2 3)", "\"2\""},
      {"(rtos 2.5)", "\"2.5\""},
      {"(rtos 7)", "\"7\""},
      {"(rtos 1e20)", "\"100000000000000000000\""},
      {"(rtos \"2\")", "Type error: expected number, got STR"},
      {"(rtos 1 2 3 4)", "Wrong number of arguments: expected 3, got 4"},
      {"(distof \" 2.5 \")", "2.5"},
      {"(distof \"12\" 2)", "12"},
      {"(distof \"abc\")", "nil"},
      {"(distof \"\")", "nil"},
      {"(type 1)", "INT"},
      {"(type 1.0)", "REAL"},
      {"(type \"a\")", "STR"},
      {"(type 'a)", "SYM"},
      {"(type t)", "T"},
      {"(type nil)", "NIL"},
      {"(type '(1))", "LIST"},
      {"(type car)", "SUBR"},
      {"(type (lambda (x) x))", "SUBR"},
  });
}

// Mode 0 writes plain degrees and mode 1 adds a degree sign. Mode 2 writes grads with g, so π is
// 200, and mode 3 writes radians with r. The precision defaults to 4. A REAL mode or precision is
// truncated, so 3.9 selects mode 3 and 0.5 means precision 0. A precision of 1e300 is reported
// after clamping to the largest 64-bit integer.
TEST(LispPrimitives, Angtos) {
  // The length rows trace the limit. One radian is 57.29... degrees, so precision 65535 gives 2
  // digits, a point and 65535 decimals, 65538 bytes in all. 1e-300 at precision 1000 gives 0, a
  // point and 1000 decimals, 1002 bytes. 1e300 radians is about 5.7e301 degrees: 302 digits plus
  // the two-byte degree sign make 304.
  expect_outcomes({
      {"(angtos 0)", "\"0.0000\""},
      {"(angtos 3.141592653589793 0 2)", "\"180.00\""},
      {"(angtos 3.141592653589793 1 2)", "\"180.00°\""},
      {"(angtos 3.141592653589793 2 1)", "\"200.0g\""},
      {"(angtos 3.141592653589793 3 3)", "\"3.142r\""},
      {"(angtos 1 3.9 0.5)", "\"1r\""},
      {"(angtos 1 0.9 0)", "\"57\""},
      {"(angtos 0 9)", "Evaluation error: ANGTOS: invalid mode 9"},
      {"(angtos 0 -1)", "Evaluation error: ANGTOS: invalid mode -1"},
      {"(angtos 0 \"1\")", "Type error: expected integer, got STR"},
      {"(angtos \"0\")", "Type error: expected number, got STR"},
      // surveyor's form: N or S by the unreduced degrees, then the angle
      // from that meridian towards E or W
      {"(angtos 0 4 0)", "\"N 0 E\""},
      {"(angtos (/ 3.141592653589793 4) 4 1)", "\"N 45.0 E\""},
      {"(angtos (/ 3.141592653589793 2) 4 0)", "\"S 90 E\""},
      {"(angtos (* 3.141592653589793 0.75) 4 0)", "\"S 45 E\""},
      {"(angtos (* 3.141592653589793 1.25) 4 0)", "\"S 45 W\""},
      {"(angtos (* 3.141592653589793 1.75) 4 0)", "\"N 45 W\""},
      {"(angtos (* 3.141592653589793 -0.25) 4 0)", "\"N 45 W\""},
      {"(angtos (* 3.141592653589793 2.25) 4 0)", "\"N 45 E\""},
      // a precision beyond what the text can hold is refused
      {"(angtos 1 0 65536)", "Evaluation error: ANGTOS: unsupported precision 65536"},
      {"(angtos 1 0 -1)", "Evaluation error: ANGTOS: unsupported precision -1"},
      {"(angtos 1 0 1e300)", "Evaluation error: ANGTOS: unsupported precision 9223372036854775807"},
      {"(strlen (angtos 1 0 65535))", "65538"},
      {"(strlen (angtos 1e-300 0 1000))", "1002"},
      {"(strlen (angtos 1e300 1 0))", "304"},
      {"(angtos 0 3 2)", "\"0.00r\""},
  });
}

// VL-LIST* makes its last argument the tail, so two atoms give a dotted pair. VL-STRING-SEARCH
// counts byte offsets from 0, so 文 sits at 3 in "中文". A negative start, a start at the end, or a
// start inside a multibyte character finds nothing. "aab" in "aaaaab" is found at 3 despite the
// partial matches before it.
TEST(LispPrimitives, VlHelpers) {
  // VL-STRING-SUBST replaces only the first match at or after its start, and a start of 2, inside
  // 中, leaves the text unchanged. VL-STRING-TRANSLATE maps character for character: a source
  // character without a partner stays as it is, and a repeated one uses its first mapping. TRANS
  // returns its point unchanged in these rows.
  expect_outcomes({
      {"(vl-list* 1 2 '(3 4))", "(1 2 3 4)"},
      {"(vl-list* 1 2)", "(1 . 2)"},
      {"(vl-list* 1)", "1"},
      {"(vl-list*)", "Wrong number of arguments: expected 1, got 0"},
      {"(vl-position 'c '(a b c))", "2"},
      {"(vl-position \"x\" '(\"a\"))", "nil"},
      {"(vl-position 1 2)", "Type error: expected list, got INT"},
      {"(vl-string-search \"lo\" \"hello\")", "3"},
      {"(vl-string-search \"l\" \"hello\" 3)", "3"},
      {"(vl-string-search \"h\" \"hello\" 1)", "nil"},
      {"(vl-string-search \"hello!\" \"hello\")", "nil"},
      {"(vl-string-search \"aab\" \"aaaaab\")", "3"},
      {"(vl-string-search \"\" \"hello\" 2)", "2"},
      {"(vl-string-search \"o\" \"hello\" 5)", "nil"},
      {"(vl-string-search \"o\" \"hello\" -1)", "nil"},
      {"(vl-string-search \"文\" \"中文\")", "3"},
      {"(vl-string-search \"文\" \"中文\" 1)", "nil"},
      {"(vl-string-search 1 \"a\")", "Type error: expected string, got INT"},
      {"(vl-string-subst \"L\" \"l\" \"hello\")", "\"heLlo\""},
      {"(vl-string-subst \"L\" \"l\" \"hello\" 3)", "\"helLo\""},
      {"(vl-string-subst \"L\" \"x\" \"hello\")", "\"hello\""},
      {"(vl-string-subst \"L\" \"l\" \"hello\" 5)", "\"hello\""},
      {"(vl-string-subst \"x\" \"文\" \"中文\" 2)", "\"中文\""},
      {"(vl-string-subst \"x\" \"文\" \"中文\" 3)", "\"中x\""},
      {"(vl-string-subst \"a\" \"b\")", "Wrong number of arguments: expected 3, got 2"},
      {"(vl-string-translate \"abc\" \"xyz\" \"aabbcd\")", "\"xxyyzd\""},
      {"(vl-string-translate \"ab\" \"x\" \"abc\")", "\"xbc\""},
      {"(vl-string-translate \"aa\" \"xy\" \"a\")", "\"x\""},
      {"(vl-string-translate \"中\" \"z\" \"中文\")", "\"z文\""},
      {"(trans '(1 2) 0 1)", "(1 2)"},
      {"(trans '(1 2 3) 1 0)", "(1 2 3)"},
      {"(trans 5 0 1)", "Type error: expected point, got INT"},
      {"(trans '(1 2) 0)", "Wrong number of arguments: expected 3, got 2"},
  });
}

// READ parses only the first form of its text and gives nil when the text holds only spaces or a
// comment; its parse errors carry a read: prefix. EVAL returns a non-list as it is, and an EVAL
// that calls itself without end ends as a Stack overflow result.
TEST(LispPrimitives, ReadEvalAndGensym) {
  expect_outcomes({
      {"(read \"(+ 1 2)\")", "(+ 1 2)"},
      {"(eval (read \"(+ 1 2)\"))", "3"},
      {"(read \"a b\")", "A"},
      {"(read \"\")", "nil"},
      {"(read \"  ; nothing\")", "nil"},
      {"(read \"(1\")", "Parse error: read: Unclosed list"},
      {"(read \"a (\")", "Parse error: read: Unclosed list"},
      {"(read \"\\\"x\")", "Parse error: read: Unclosed string"},
      {"(read 5)", "Type error: expected read: argument must be a string, got non-string"},
      {"(eval '(* 2 3))", "6"},
      {"(eval 5)", "5"},
      {"(eval 'undefined-here)", "Undefined variable: UNDEFINED-HERE"},
      // EVAL works in the global environment, not the caller's
      {"(setq x 1) (defun f (x) (eval 'x)) (f 2)", "1"},
      {"(eval)", "Wrong number of arguments: expected 1, got 0"},
      // EVAL nests the evaluator; an endless nesting ends as an overflow
      {"(defun f () (eval '(f))) (f)", "Stack overflow"},
      {"(type (gensym))", "SYM"},
      {"(gensym 1 2)", "Wrong number of arguments: expected 1, got 2"},
  });
  // The counter goes up by one per call, across interpreters.
  const std::string first = outcome("(gensym)");
  // A plain GENSYM symbol is an underscore followed by the counter.
  ASSERT_EQ(first.front(), '_');
  // Reads the counter back so the next check can expect n + 1 onward.
  const long n = std::stol(first.substr(1));
  // Three calls in one run: a string argument replaces the underscore as the prefix, and a
  // non-string such as 5 falls back to the underscore.
  EXPECT_EQ(outcome("(list (gensym) (gensym \"P\") (gensym 5))"),
            "(_" + std::to_string(n + 1) + " P" + std::to_string(n + 2) + " _" + std::to_string(n + 3) + ")");
}

// While a LispOutputCapture lives it collects what the printing functions write. PRINT writes its
// value and then a newline, and PRINC writes a list with the strings inside it still in quotes.
// TERPRI writes only a newline. A call refused for its arity writes nothing.
TEST(LispPrimitives, OutputGoesToTheSinkOnly) {
  struct OutputCase {
    const char* source;
    const char* value;
    // The text the capture must hold after the run, empty for the rows that fail.
    const char* written;
  };
  const OutputCase cases[] = {
      {"(print \"a\")", "\"a\"", "\"a\"\n"},
      {"(princ '(1 \"b\" c))", "(1 \"b\" C)", "(1 \"b\" C)"},
      {"(prin1 2.5)", "2.5", "2.5"},
      {"(terpri)", "nil", "\n"},
      {"(princ 1) (terpri) (print nil)", "nil", "1\nnil\n"},
      {"(print)", "Wrong number of arguments: expected 1, got 0", ""},
      {"(princ 1 2)", "Wrong number of arguments: expected 1, got 2", ""},
      {"(terpri 1)", "Wrong number of arguments: expected 0, got 1", ""},
  };
  for (const OutputCase& c : cases) {
    // A fresh capture for each case, so its text holds only what this case wrote.
    const LispOutputCapture capture;
    EXPECT_EQ(outcome(c.source), c.value) << c.source;
    EXPECT_EQ(capture.text(), c.written) << c.source;
  }
}

// MAPCAR and APPLY take either a quoted name or a function value. MAPCAR, APPLY, REPEAT, SET and
// FOREACH evaluate to builtins that print and report SUBR, but applying them gives Undefined
// function.
TEST(LispPrimitives, FunctionValuesForMapcarAndApply) {
  expect_outcomes({
      {"(mapcar 'strlen '(\"a\" \"abc\"))", "(1 3)"},
      {"(mapcar strlen '(\"a\" \"abc\"))", "(1 3)"},
      {"(mapcar 1+ '(1 2))", "(2 3)"},
      {"(apply strcat '(\"a\" \"b\"))", "\"ab\""},
      {"(apply 'max '(1 5 3))", "5"},
      {"(mapcar 'strcase '(\"a\"))", "(\"A\")"},
      // a primitive outside the 73 names is found by name, not as a value
      {"strcase", "Undefined variable: STRCASE"},
      {"car", "<builtin:CAR>"},
      {"vl-list*", "<builtin:VL-LIST*>"},
      // the special forms among the names are values that cannot be called
      {"mapcar", "<builtin:MAPCAR>"},
      {"(type foreach)", "SUBR"},
      {"(apply 'mapcar '(1 2))", "Undefined function: MAPCAR"},
      {"(apply repeat '(1 2))", "Undefined function: REPEAT"},
  });
}

// Every entry must have a function and a name not seen before, so a later registration under a
// taken name has to replace the earlier entry rather than add a second one.
TEST(LispPrimitives, TableHoldsEveryNameOnceWithTheLaterRegistrationInForce) {
  const LispBuiltinTable& table = lisp_builtins();
  // std::set::insert reports false in .second for a name already present.
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NE(table.at(i).fn, nullptr) << table.at(i).name;
    EXPECT_TRUE(names.insert(table.at(i).name).second) << table.at(i).name;
  }
  // The primitives first, the drawing bindings after them.
  EXPECT_EQ(table.at(0).name, "+");
  // With COMMAND 28 from the end and INITGET last, the drawing bindings fill the final 28 entries.
  EXPECT_EQ(table.at(table.size() - 28).name, "COMMAND");
  EXPECT_EQ(table.at(table.size() - 1).name, "INITGET");
  // Only 73 names are reachable as values; the remaining entries are found by name alone.
  EXPECT_EQ(table.values().size(), 73u);
  for (const LispBuiltin* value : table.values()) {
    // The five special forms appear among the values with no fn, which matches the Undefined
    // function rows of the previous test; every other value has a callable fn.
    const bool special = value->name == "MAPCAR" || value->name == "APPLY" || value->name == "REPEAT" ||
                         value->name == "SET" || value->name == "FOREACH";
    EXPECT_EQ(value->fn == nullptr, special) << value->name;
  }
}

}  // namespace
