// Closed intervals of one coordinate, found by a value they contain in time
// that grows with the answer, not with the number of intervals: hatch lines
// ask for the few edges of a long boundary that can meet them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace cad::geom {

class IntervalIndex {
 public:
  struct Interval {
    double lo = 0.0, hi = 0.0;
    std::size_t id = 0;
  };

  explicit IntervalIndex(std::vector<Interval> intervals) : by_lo_(std::move(intervals)) {
    std::sort(by_lo_.begin(), by_lo_.end(), [](const Interval& a, const Interval& b) { return a.lo < b.lo; });
    leaves_ = 1;
    while (leaves_ < by_lo_.size()) leaves_ *= 2;
    max_hi_.assign(2 * leaves_, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < by_lo_.size(); ++i) max_hi_[leaves_ + i] = by_lo_[i].hi;
    for (std::size_t node = leaves_ - 1; node >= 1; --node)
      max_hi_[node] = std::max(max_hi_[2 * node], max_hi_[2 * node + 1]);
  }

  // The ids of the intervals with lo <= v <= hi, in no particular order.
  void find_containing(double v, std::vector<std::size_t>& out) const {
    out.clear();
    // Intervals starting at or before v form a prefix of the order by lo;
    // within it, only subtrees reaching v are entered.
    const std::size_t prefix = static_cast<std::size_t>(
        std::upper_bound(by_lo_.begin(), by_lo_.end(), v, [](double value, const Interval& i) { return value < i.lo; }) -
        by_lo_.begin());
    if (prefix == 0) return;
    stack_.clear();
    stack_.push_back({1, 0, leaves_});
    while (!stack_.empty()) {
      const Node node = stack_.back();
      stack_.pop_back();
      if (node.begin >= prefix || !(max_hi_[node.index] >= v)) continue;
      if (node.end - node.begin == 1) {
        out.push_back(by_lo_[node.begin].id);
        continue;
      }
      const std::size_t middle = (node.begin + node.end) / 2;
      stack_.push_back({2 * node.index + 1, middle, node.end});
      stack_.push_back({2 * node.index, node.begin, middle});
    }
  }

 private:
  struct Node {
    std::size_t index, begin, end;
  };
  std::vector<Interval> by_lo_;
  std::vector<double> max_hi_;  // a tree over by_lo_: the largest hi below each node
  std::size_t leaves_ = 1;
  mutable std::vector<Node> stack_;
};

}  // namespace cad::geom
