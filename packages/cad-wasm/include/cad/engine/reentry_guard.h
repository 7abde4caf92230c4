// The engine object is not re-entrant: a call that arrives while another call
// on the same object holds it (from inside a callback the engine is running)
// is refused before anything changes. Queries borrow it shared, changes
// exclusively, as a borrow checker would.
#pragma once

#include <stdexcept>

namespace cad {

class ReentryError : public std::runtime_error {
 public:
  ReentryError() : std::runtime_error("engine is busy: re-entrant call refused") {}
};

class BorrowState {
 public:
  bool exclusive() const { return exclusive_; }
  int shared() const { return shared_; }
  // Frees the engine after a call that failed without unwinding its borrow
  // (a JavaScript error, such as a stack overflow, thrown through it). Only
  // the page's outermost caller may do this, once the failed call is over:
  // no call of the engine is running then.
  void release_after_failure() {
    exclusive_ = false;
    shared_ = 0;
  }

 private:
  friend class SharedBorrow;
  friend class ExclusiveBorrow;
  bool exclusive_ = false;
  int shared_ = 0;
};

class SharedBorrow {
 public:
  explicit SharedBorrow(BorrowState& state) : state_(state) {
    if (state_.exclusive_) throw ReentryError();
    ++state_.shared_;
  }
  ~SharedBorrow() { --state_.shared_; }
  SharedBorrow(const SharedBorrow&) = delete;
  SharedBorrow& operator=(const SharedBorrow&) = delete;

 private:
  BorrowState& state_;
};

class ExclusiveBorrow {
 public:
  explicit ExclusiveBorrow(BorrowState& state) : state_(state) {
    if (state_.exclusive_ || state_.shared_ > 0) throw ReentryError();
    state_.exclusive_ = true;
  }
  ~ExclusiveBorrow() { state_.exclusive_ = false; }
  ExclusiveBorrow(const ExclusiveBorrow&) = delete;
  ExclusiveBorrow& operator=(const ExclusiveBorrow&) = delete;

 private:
  BorrowState& state_;
};

}  // namespace cad
