/*
 * Makes a new current UCS from one of three options: W or Enter for the world system, O for a
 * clicked origin, 3 for three clicked points. Every option ends in set_current_ucs, which writes
 * the origin and axes into the UCSORG, UCSXDIR and UCSYDIR variables and then updates the UCS
 * table. stage_ decides which prompt shows and which inputs are taken, and points_ gathers the
 * three-point clicks until the third one arrives.
 */
#include "view/ucs_command.h"

#include <cmath>

namespace cad::view {
namespace {

constexpr double kShortest = 1e-12;

Point3D minus(Point3D a, Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D cross(Point3D a, Point3D b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A near-zero vector comes back as zero instead of being divided by a tiny length, so degenerate
// input gives zero axes rather than huge or NaN ones.
Point3D unit(Point3D v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length < kShortest) return {0, 0, 0};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

Ucs ucs_from_three_points(Point3D origin, Point3D on_x, Point3D in_plane) {
  Ucs ucs;
  ucs.name = "3Point";
  ucs.origin = origin;
  ucs.x_axis = unit(minus(on_x, origin));
  // z is normal to x and to the direction of the third point. For example, origin (0,0,0), on_x
  // (2,0,0) and in_plane (1,3,0) give x (1,0,0), z (0,0,1) and then y = z × x = (0,1,0). A third
  // point below the x axis flips z and y to negative, and collinear points give zero z and y.
  const Point3D z = unit(cross(ucs.x_axis, unit(minus(in_plane, origin))));
  ucs.y_axis = unit(cross(z, ucs.x_axis));
  return ucs;
}

void set_current_ucs(Document& doc, const Ucs& ucs) {
  SysvarTable& vars = doc.change_sysvars();
  vars.set_real("UCSORGX", ucs.origin.x);
  vars.set_real("UCSORGY", ucs.origin.y);
  vars.set_real("UCSORGZ", ucs.origin.z);
  vars.set_real("UCSXDIRX", ucs.x_axis.x);
  vars.set_real("UCSXDIRY", ucs.x_axis.y);
  vars.set_real("UCSXDIRZ", ucs.x_axis.z);
  vars.set_real("UCSYDIRX", ucs.y_axis.x);
  vars.set_real("UCSYDIRY", ucs.y_axis.y);
  vars.set_real("UCSYDIRZ", ucs.y_axis.z);
  UcsTable& table = doc.change_ucs();
  if (ucs.name != "World") {
    // The current name is moved off the entry before that entry is removed and re-added, and it is
    // set back to the name just below.
    if (table.current == ucs.name) table.current = "World";
    table.systems.remove(ucs.name);
    table.systems.add(ucs);
  }
  table.current = ucs.name;
}

std::optional<CommandPrompt> UcsCommand::current_prompt() const {
  switch (stage_) {
    case Stage::Option: return asking({"输入选项 [W(世界)/O(原点)/3(三点)] <W>:", {}, false, true, false});
    case Stage::Origin: return asking({"指定新原点:", {}, true, false, false});
    case Stage::ThreePoints:
      break;
  }
  static constexpr const char* kAsks[] = {"指定新原点:", "指定 X 轴正向上的点:", "指定 XY 平面上的点:"};
  // points_ holds 0, 1 or 2 points while this prompt shows, which picks the origin, the x point
  // and then the plane point in turn; the min keeps the index at most 2.
  return asking({kAsks[std::min<std::size_t>(points_.size(), 2)], {}, true, false, false});
}

StepOutcome UcsCommand::take_text(std::string_view text, Document& doc) {
  if (stage_ == Stage::Option) {
    const std::string word = settings::upper_word(text);
    if (word.empty() || word == "W") {
      set_current_ucs(doc, Ucs{});
      return finish_setting();
    }
    if (word == "O") {
      stage_ = Stage::Origin;
      return StepOutcome::proceed();
    }
    if (word == "3") {
      stage_ = Stage::ThreePoints;
      return StepOutcome::proceed();
    }
    return StepOutcome::failed("无效选项，请输入 W/O/3");
  }
  // Past the option step, typed text other than Enter is not taken, because points must be
  // clicked.
  if (!text.empty()) return StepOutcome::ignored();
  // Enter where a point is asked.
  if (points_.empty()) return StepOutcome::failed("缺少原点");
  if (points_.size() == 1) return StepOutcome::failed("缺少 X 点");
  return StepOutcome::ignored();
}

StepOutcome UcsCommand::take_point(Point2D point, Document& doc) {
  if (stage_ == Stage::Option) return StepOutcome::ignored();
  if (stage_ == Stage::Origin) {
    Ucs ucs;
    ucs.name = "Origin";
    // The clicked point becomes the origin at z 0, and the axes keep the Ucs defaults.
    ucs.origin = {point.x, point.y, 0.0};
    set_current_ucs(doc, ucs);
    return finish_setting();
  }
  points_.push_back(point);
  if (points_.size() < 3) return StepOutcome::proceed();
  const auto at = [](Point2D p) { return Point3D{p.x, p.y, 0.0}; };
  set_current_ucs(doc, ucs_from_three_points(at(points_[0]), at(points_[1]), at(points_[2])));
  return finish_setting();
}

}  // namespace cad::view
