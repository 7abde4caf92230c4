/*
 * Works out VPOINT's ViewDirection result without changing the document. At the Viewpoint step a
 * click or three typed numbers give the vector directly, while R moves on to the Azimuth and then
 * the Elevation step, whose two angles become a unit vector. Every path that yields a direction
 * goes through take_vector, which refuses zero vectors and otherwise sets result_ and ends the
 * command.
 */
#include "view/vpoint_command.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"
#include "cad/geom/angles.h"

namespace cad::view {
namespace {

constexpr double kShortestDirection = 1e-12;
constexpr double kSteepest = 89.9;  // degrees: straight up or down has no azimuth

using geom::degrees;
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// "x,y,z", or three numbers separated by blanks when the text has no comma.
std::optional<Point3D> three_numbers(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.find(',') != std::string_view::npos) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = text.find(',', start);
      // For the last part, comma is npos, which substr reads as "up to the end"; trimming lets "1,
      // 2, 3" parse.
      parts.push_back(trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    parts = split_words(text);
  }
  // Two or four parts, such as "1,2" or "1 2 3 4", give nothing, and so does any part that
  // parse_real rejects.
  if (parts.size() != 3) return std::nullopt;
  double v[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const auto n = parse_real(parts[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return Point3D{v[0], v[1], v[2]};
}

}  // namespace

std::optional<ViewDirection> view_direction(Point3D v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated >= also refuses a NaN length, which a plain < test would let through.
  if (!(length >= kShortestDirection)) return std::nullopt;
  // For example, (1,1,0) has length √2, azimuth 45 and elevation 0, and (0,0,-2) has azimuth
  // atan2(0,0) = 0 and elevation -90.
  return ViewDirection{v, degrees(std::atan2(v.y, v.x)), degrees(std::asin(v.z / length))};
}

std::optional<CommandPrompt> VpointCommand::current_prompt() const {
  using settings::fixed;
  switch (stage_) {
    case Stage::Viewpoint: {
      const Point3D& v = current_.vector;
      return asking({"指定观察点或 [旋转(R)] <当前: " + fixed(v.x, 3) + "," + fixed(v.y, 3) + "," + fixed(v.z, 3) + ">:",
                     {"旋转(R)"},
                     true,
                     true,
                     false});
    }
    case Stage::Azimuth:
      return asking({"指定方位角 <" + fixed(current_.azimuth_degrees, 1) + ">:", {}, false, true, true});
    case Stage::Elevation:
      return asking({"指定仰角 <" + fixed(current_.elevation_degrees, 1) + ">:", {}, false, true, true});
  }
  return std::nullopt;
}

StepOutcome VpointCommand::take_vector(Point3D vector) {
  const auto direction = view_direction(vector);
  if (!direction) return StepOutcome::failed("观察向量不能为零");
  result_ = *direction;
  return finish(StepOutcome::proceed());
}

StepOutcome VpointCommand::take_point(Point2D point, Document&) {
  if (stage_ != Stage::Viewpoint) return StepOutcome::ignored();
  // A click has no height, so its direction always has elevation 0, and a click at the origin is
  // refused as a zero vector.
  return take_vector({point.x, point.y, 0.0});
}

StepOutcome VpointCommand::take_angle(double value, bool typed) {
  // This check comes before either stage, so a NaN or infinite angle never reaches azimuth_ or the
  // trigonometry.
  if (!std::isfinite(value)) return StepOutcome::failed("无效角度，请输入数字 (度)");
  if (stage_ == Stage::Azimuth) {
    azimuth_ = value;
    stage_ = Stage::Elevation;
    return StepOutcome::proceed();
  }
  const double a = radians(azimuth_);
  // Only typed elevations are clamped to ±89.9, and the Enter value passes as it is. For example,
  // azimuth 90 with elevation 30 gives the unit vector (≈0, 0.866, 0.5).
  const double e = radians(typed ? std::clamp(value, -kSteepest, kSteepest) : value);
  return take_vector({std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)});
}

StepOutcome VpointCommand::take_value(double value, Document&) {
  // Values only count as angles, so at the viewpoint step they are not taken.
  if (stage_ == Stage::Viewpoint) return StepOutcome::ignored();
  return take_angle(value, true);
}

StepOutcome VpointCommand::take_text(std::string_view text, Document&) {
  if (stage_ == Stage::Viewpoint) {
    // Enter keeps the current viewpoint the prompt shows.
    if (text.empty()) return finish(StepOutcome::proceed());
    const std::string word = settings::upper_word(text);
    if (word == "R" || word == "ROTATE") {
      stage_ = Stage::Azimuth;
      return StepOutcome::proceed();
    }
    if (const auto vector = three_numbers(text)) return take_vector(*vector);
    return StepOutcome::failed("无效输入，请输入 x,y,z 坐标或 [Rotate]");
  }
  // Enter keeps the current azimuth or elevation.
  if (text.empty())
    return take_angle(stage_ == Stage::Azimuth ? current_.azimuth_degrees : current_.elevation_degrees, false);
  const auto number = parse_real(text);
  if (!number) return StepOutcome::failed("无效角度，请输入数字 (度)");
  return take_angle(*number, true);
}

}  // namespace cad::view
