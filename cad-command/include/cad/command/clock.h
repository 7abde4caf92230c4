// The present instant as commands read it, UTC to the second. The engine
// reads the platform clock; tests put a fixed instant in its place so what a
// command derives from the time (a date field's value) can be checked.
#pragma once

#include <cstdint>
#include <string>

namespace cad {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t unix_seconds() const = 0;
};

// The platform's clock.
const Clock& system_clock();

// An instant that never moves.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t unix_seconds() const override { return seconds_; }

 private:
  std::int64_t seconds_;
};

// A calendar instant in the Gregorian calendar, UTC.
struct UtcDateTime {
  std::int64_t year = 1970;
  int month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

UtcDateTime to_utc(std::int64_t unix_seconds);
// Seconds since the epoch of a calendar instant (the inverse of to_utc).
std::int64_t from_utc(const UtcDateTime& instant);

// "YYYY-MM-DD" and "HH:MM:SS", zero-padded.
std::string format_date(const UtcDateTime& instant);
std::string format_time(const UtcDateTime& instant);

}  // namespace cad
