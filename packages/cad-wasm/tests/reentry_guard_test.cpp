#include "cad/engine/reentry_guard.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(ReentryGuard, QueriesShareButChangesAreExclusive) {
  BorrowState state;
  {
    SharedBorrow a(state);
    SharedBorrow b(state);  // a query inside a query is fine
    EXPECT_THROW(ExclusiveBorrow c(state), ReentryError);
  }
  {
    ExclusiveBorrow change(state);
    EXPECT_THROW(SharedBorrow q(state), ReentryError);
    EXPECT_THROW(ExclusiveBorrow c(state), ReentryError);
  }
  ExclusiveBorrow again(state);  // released after each call
  EXPECT_TRUE(state.exclusive());
}
