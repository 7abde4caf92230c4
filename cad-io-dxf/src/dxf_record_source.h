// Where the entity walk takes its records from: pairs already split (the
// members of a block definition), or a section's text split only as far as
// the walk has come, so the ENTITIES section of a large file is never held
// as one list of pairs.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dxf_pairs.h"

namespace cad::dxf {

// A record's place in pairs(): its first pair and how many it has.
struct RecordRange {
  std::size_t first = 0, count = 0;
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Starts a new group of records: ranges taken before no longer count.
  virtual void begin_group() = 0;
  virtual bool done() const = 0;
  // The type of the record take() would give next, empty at the end.
  virtual std::string_view next_type() const = 0;
  virtual RecordRange take() = 0;
  // The pairs the ranges of this group index; valid until the next take().
  virtual Pairs pairs() const = 0;
  Record record(RecordRange range) const { return Record(pairs().subspan(range.first, range.count)); }
};

// Records of a list of pairs split before; pairs before the first code 0
// are passed over.
class SplitRecords final : public RecordSource {
 public:
  explicit SplitRecords(Pairs pairs) : pairs_(pairs) {
    while (at_ < pairs_.size() && pairs_[at_].code != 0) ++at_;
  }
  void begin_group() override {}
  bool done() const override { return at_ >= pairs_.size(); }
  std::string_view next_type() const override { return at_ < pairs_.size() ? pairs_[at_].value : std::string_view{}; }
  RecordRange take() override {
    std::size_t end = at_ + 1;
    while (end < pairs_.size() && pairs_[end].code != 0) ++end;
    const RecordRange range{at_, end - at_};
    at_ = end;
    return range;
  }
  Pairs pairs() const override { return pairs_; }

 private:
  Pairs pairs_;
  std::size_t at_ = 0;
};

// Records of a section's text, bytes [begin, end) of a source's, split one
// group at a time; the slices of the text that the group's values lie in are
// kept until the next group begins.
class LexedRecords final : public RecordSource {
 public:
  LexedRecords(TextSource& text, std::size_t begin, std::size_t end) : lexer_(text, begin, end) {
    while (read_ahead() && ahead_->code != 0) ahead_.reset();
  }
  void begin_group() override {
    group_.clear();
    lexer_.release_earlier_slices();
  }
  bool done() const override { return !ahead_; }
  std::string_view next_type() const override { return ahead_ ? ahead_->value : std::string_view{}; }
  RecordRange take() override {
    const RecordRange range{group_.size(), 0};
    if (!ahead_) return range;
    group_.push_back(*ahead_);
    ahead_.reset();
    while (read_ahead() && ahead_->code != 0) {
      group_.push_back(*ahead_);
      ahead_.reset();
    }
    return {range.first, group_.size() - range.first};
  }
  Pairs pairs() const override { return group_; }

 private:
  bool read_ahead() {
    Pair pair;
    if (!lexer_.next(pair)) return false;
    ahead_ = pair;
    return true;
  }

  PairLexer lexer_;
  std::vector<Pair> group_;
  std::optional<Pair> ahead_;  // the first pair of the next record
};

// Calls visit(Record) for each run of pairs that begins at a code-0 pair;
// pairs before the first code 0 are passed over.
template <class Visit>
void for_each_record(Pairs pairs, Visit&& visit) {
  SplitRecords records(pairs);
  while (!records.done()) visit(records.record(records.take()));
}

}  // namespace cad::dxf
