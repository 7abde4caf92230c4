// The entity store's spatial index: the plan box of every indexed entity
// with the number of its slot, in a Boost.Geometry R-tree, and the packing
// that builds the tree at once from many boxes. Only the store's own source
// includes it: the R-tree headers are heavy, and nearly every engine source
// includes the store's header.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/core/geometry_types.h"
#include "cad/core/slot_table.h"

namespace cad {

namespace bgi = boost::geometry::index;

using IndexPoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using IndexBox = boost::geometry::model::box<IndexPoint>;
// A box with the number of its entity's slot: 40 bytes where the id would
// take 48, in every leaf of the index and in every value a packing moves.
using IndexValue = std::pair<IndexBox, SlotTable::Slot>;

}  // namespace cad

// The R*-tree weighs where a box goes by areas and margins that
// Boost.Geometry works out in long double. WebAssembly has long double only
// in software (128 bits, a library call for every operation): moving 170,000
// entities of a large drawing spent most of the index's time there. A double
// holds the area of any two boxes a drawing can have, and the tree holds the
// same boxes whichever way it weighs them.
namespace boost::geometry::index::detail {
template <>
struct default_content_result<cad::IndexBox> {
  using type = double;
};
template <>
struct default_margin_result<cad::IndexBox> {
  using type = double;
};
}  // namespace boost::geometry::index::detail

namespace cad {

using IndexTree = bgi::rtree<IndexValue, bgi::rstar<16>>;

// Boxes with undefined coordinates stay out of the index.
inline bool indexable(const Box3& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y) &&
         b.min.x <= b.max.x && b.min.y <= b.max.y;
}
inline IndexBox index_box(const Box3& b) { return IndexBox{{b.min.x, b.min.y}, {b.max.x, b.max.y}}; }

// Packs the values into a new index, taking them over. The packing splits
// them again and again at the median of their centres, and most of its time
// goes to those selections and to gathering each value into its leaf from
// wherever it lies: both cost far less when neighbours already lie together.
// So the values are first put in Z order of a grid of about one leaf's worth
// of values per cell, by a counting pass on the cell's high byte and one on
// its low byte within each run, which read and write in streams.
// The first `grouped` values, read back from a packed index, already lie
// leaf by leaf: only the rest are ordered, and only when they alone are
// many (re-sorting an index's own values costs more than it saves).
// The index holds the same values either way; only the tree's shape differs.
IndexTree packed(std::vector<IndexValue>&& values, std::size_t grouped = 0);

struct SpatialIndex {
  IndexTree tree;
  // While a bulk load only appends, the values to pack, taken as each entity
  // comes while its box is at hand; the index keeps what it held when the
  // load began, so together they are what a walk of every slot would give.
  // Anything else during the load (an erase, a replace, a restore, an order
  // move) forgets them, and the end of the load walks the slots instead.
  std::vector<IndexValue> pending;
  bool pending_complete = false;
  void forget_pending() {
    pending_complete = false;
    pending.clear();
    pending.shrink_to_fit();
  }
};

}  // namespace cad
