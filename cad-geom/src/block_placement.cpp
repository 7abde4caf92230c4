/*
 * Places block references. A placement matrix is built from the reference's insertion point,
 * rotation and x/y scales under a parent matrix, with one matrix per copy when the reference is a
 * column-and-row array. block_placements takes the copies' points from array_insertions and runs
 * each through the same builder that block_placement uses. take_reference_properties decides which
 * of the reference's properties its content takes on.
 */
#include "cad/geom/block_placement.h"

#include <algorithm>
#include <cmath>

namespace cad::geom {

namespace {

// Composed as parent · T(at) · R · S · T(−base). Read right to left, the base point goes to the
// origin first, so it is the point that lands on `at`.
Mat4 placement_at(const Mat4& parent, const BlockEntity& ref, const Point3D& at, const Point3D& base) {
  Mat4 scale;
  scale.at(0, 0) = ref.scale_x;
  scale.at(1, 1) = ref.scale_y;
  Mat4 m = mat4_mul(parent, translation_matrix(at.x, at.y, at.z));
  m = mat4_mul(m, rotation_matrix({0.0, 0.0}, ref.rotation));
  m = mat4_mul(m, scale);
  return mat4_mul(m, translation_matrix(-base.x, -base.y, -base.z));
}

}  // namespace

Mat4 block_placement(const Mat4& parent, const BlockEntity& ref, const Point3D& base) {
  return placement_at(parent, ref, ref.insert_point, base);
}

std::vector<Point3D> array_insertions(const BlockEntity& ref) {
  // One column and one row, or fewer, gives the single insertion point. Columns 0 with rows 3 gets
  // past this test, and the grid loop then gives no points.
  if (ref.columns <= 1 && ref.rows <= 1) return {ref.insert_point};
  std::vector<Point3D> out;
  out.reserve(std::min<std::size_t>(std::size_t{ref.columns} * ref.rows, kMaxArrayCopies));
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  for (std::uint32_t column = 0; column < ref.columns; ++column)
    for (std::uint32_t row = 0; row < ref.rows && out.size() < kMaxArrayCopies; ++row) {
      const double dx = column * ref.column_spacing, dy = row * ref.row_spacing;
      // Grid offsets are turned by the reference's rotation. Rotation π/2 with column spacing 10
      // puts column 1, row 0 at insert + (0, 10), and z is never offset.
      out.push_back({ref.insert_point.x + c * dx - s * dy, ref.insert_point.y + s * dx + c * dy, ref.insert_point.z});
    }
  return out;
}

std::vector<Mat4> block_placements(const Mat4& parent, const BlockEntity& ref, const Point3D& base) {
  if (ref.columns <= 1 && ref.rows <= 1) return {block_placement(parent, ref, base)};
  std::vector<Mat4> out;
  for (const Point3D& at : array_insertions(ref)) out.push_back(placement_at(parent, ref, at, base));
  return out;
}

void take_reference_properties(const EntityProperties& ref, EntityProperties& content, bool on_layer_zero) {
  if (on_layer_zero) content.layer = ref.layer;
  if (content.color.kind == Color::Kind::ByBlock || (content.color.kind == Color::Kind::Aci && content.color.aci_index() == 0))
    content.color = ref.color;
  if (content.linetype == Linetype::ByBlock) {
    content.linetype = ref.linetype;
    content.set_linetype_name(ref.linetype_name());
  }
}

}  // namespace cad::geom
