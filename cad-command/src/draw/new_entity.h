// What the drawing commands share: adding entities with the current
// properties, the ORTHOMODE test, the length below which a distance counts as
// zero, and the small point helpers of the commands that collect points.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/entity_validity.h"

namespace cad::draw {

inline constexpr double kZeroLength = 1e-10;

// The refusal of a result whose coordinates overflow (huge typed values).
inline constexpr const char* kOutOfRange = kValueOutOfRange.data();

// Gives the entity the current properties (CLAYER, CECOLOR, CELTYPE,
// CELTSCALE, CELWEIGHT) and adds it; answers its id.
EntityId add_with_current_properties(Document& doc, EntityRecord entity);
// The same for many entities, the current properties read once; answers the
// ids in order.
std::vector<EntityId> add_all_with_current_properties(Document& doc, std::vector<EntityRecord> entities);

// ORTHOMODE set and not 0.
bool ortho_on(const Document& doc);

// p squared to the base: horizontal when the x offset is the larger, else
// vertical (a tie is vertical).
Point2D square_to(Point2D base, Point2D p);

// Closer than the zero length.
bool same_point(Point2D a, Point2D b);

// The point in the drawing plane at height z.
inline Point3D at_height(Point2D p, double z = 0.0) { return {p.x, p.y, z}; }
std::vector<Point3D> at_height(std::span<const Point2D> points, double z = 0.0);

// Every coordinate a number that can be stored: arithmetic on huge typed
// values may overflow.
bool all_finite(std::span<const Point2D> points);

// The corners of the axis-aligned rectangle with opposite corners a and b:
// (a.x, a.y), (b.x, a.y), (b.x, b.y), (a.x, b.y).
std::array<Point2D, 4> rectangle_corners(Point2D a, Point2D b);

}  // namespace cad::draw
