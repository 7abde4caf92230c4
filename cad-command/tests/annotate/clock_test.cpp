// The calendar behind date and time fields: instants to civil dates across
// month ends, leap days and century rules, and back.
#include <gtest/gtest.h>

#include "cad/command/clock.h"

using namespace cad;

TEST(Clock, InstantsReadAsTheirUtcDateAndTime) {
  struct Case {
    UtcDateTime instant;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, "1970-01-01", "00:00:00"},
      {{2024, 1, 31, 23, 59, 59}, "2024-01-31", "23:59:59"},
      {{2024, 2, 29, 9, 5, 3}, "2024-02-29", "09:05:03"},
      {{2024, 3, 1, 0, 0, 0}, "2024-03-01", "00:00:00"},
      {{2023, 12, 31, 12, 0, 0}, "2023-12-31", "12:00:00"},
      {{2000, 2, 29, 1, 2, 3}, "2000-02-29", "01:02:03"},
      {{2100, 3, 1, 0, 0, 0}, "2100-03-01", "00:00:00"},
      {{1969, 12, 31, 23, 59, 59}, "1969-12-31", "23:59:59"},
  };
  for (const Case& c : cases) {
    const std::int64_t seconds = from_utc(c.instant);
    const UtcDateTime back = to_utc(seconds);
    EXPECT_EQ(format_date(back), c.date) << seconds;
    EXPECT_EQ(format_time(back), c.time) << seconds;
  }
  EXPECT_EQ(from_utc({1970, 1, 2, 0, 0, 0}), 86400);
  // 2100 is no leap year: 28 February is followed by 1 March.
  EXPECT_EQ(format_date(to_utc(from_utc({2100, 2, 28, 0, 0, 0}) + 86400)), "2100-03-01");
  EXPECT_EQ(format_date(to_utc(1709164800)), "2024-02-29");
}
