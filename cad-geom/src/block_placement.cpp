#include "cad/geom/block_placement.h"

namespace cad::geom {

Mat4 block_placement(const Mat4& parent, const BlockEntity& ref, const Point3D& base) {
  Mat4 scale;
  scale.at(0, 0) = ref.scale_x;
  scale.at(1, 1) = ref.scale_y;
  Mat4 m = mat4_mul(parent, translation_matrix(ref.insert_point.x, ref.insert_point.y, ref.insert_point.z));
  m = mat4_mul(m, rotation_matrix({0.0, 0.0}, ref.rotation));
  m = mat4_mul(m, scale);
  return mat4_mul(m, translation_matrix(-base.x, -base.y, -base.z));
}

void take_reference_properties(const EntityProperties& ref, EntityProperties& content, bool on_layer_zero) {
  if (on_layer_zero) content.layer = ref.layer;
  if (content.color.kind == Color::Kind::ByBlock || (content.color.kind == Color::Kind::Aci && content.color.aci_index() == 0))
    content.color = ref.color;
}

}  // namespace cad::geom
