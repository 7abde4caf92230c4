// Geometry tests read from small text case files: the input entities, the
// operation and the entities it must give. A case that fails writes an SVG of
// its input, the expected and the actual result, so the fault can be seen.
//
// A case file holds cases like this one ('#' starts a comment):
//
//   case crossing segments
//   input
//     line 0 0 10 0
//     line 5 -5 5 5
//   op intersect
//   expect
//     point 5 0
//   end
//
// Entities, one per line (angles of arcs in degrees, ellipse parameters in
// radians as the model keeps them):
//   line x1 y1 x2 y2            circle cx cy r          arc cx cy r start end
//   point x y                   xline ox oy dx dy       ray ox oy dx dy
//   ellipse cx cy mx my ratio [start end]
//   polyline open|closed x y bulge x y bulge ...
//   spline x y x y ...          (control points, degree 3)
// "tolerance t" sets how far a number may be off (1e-9): before the first
// case for the whole file, inside a case for that case.
// "expect" may be empty: the operation must give nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom::cases {

struct GeometryCase {
  std::string file;  // the file's stem, for test names
  std::string name;
  int line = 0;  // where the case starts, for messages
  std::vector<EntityRecord> input;
  std::string op;
  std::vector<std::string> op_words;  // the words after the operation's name
  std::vector<EntityRecord> expected;
  double tolerance = 1e-9;
  std::string error;  // a fault of the file itself; the case then fails with it
};

// The cases of one file; a malformed case carries its error.
std::vector<GeometryCase> read_case_file(const std::filesystem::path& path);
std::vector<GeometryCase> read_cases(const std::string& text, const std::string& file);

// What an operation gives for a case, or the text of a failure.
struct OperationResult {
  std::vector<EntityRecord> entities;
  std::string failure;
};
using Operation = std::function<OperationResult(const GeometryCase&)>;
// The operations the case files may name, by name.
const std::map<std::string, Operation, std::less<>>& operations();

// Empty when the two lists agree entity by entity within the tolerance;
// otherwise what differs.
std::string compare_entities(const std::vector<EntityRecord>& expected, const std::vector<EntityRecord>& actual,
                             double tolerance);

// Input in grey, expected in green, actual in red, y pointing up.
std::string case_svg(const GeometryCase& c, const std::vector<EntityRecord>& actual);

// One line per entity, in the case-file form.
std::string describe(const EntityRecord& entity);

}  // namespace cad::geom::cases
