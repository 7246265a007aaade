#pragma once
// The coins of an absence: 2 per hour of the hours part of the time since the last evaluation (whole days do
// not count), at most 8. The time of the last evaluation is the preference "LAST_OFFLINE_EARNINGS", kept as
// ISO 8601 UTC ("2024-05-01T12:34:56Z") so that a change of language or region reads it the same; a value an
// older edition wrote in its culture's date form is read once and then rewritten.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kovo {

class OfflineEarnings {
 public:
  using Clock = std::chrono::system_clock;
  using Time = std::chrono::sys_seconds;

  static constexpr const char* kPrefsKey = "LAST_OFFLINE_EARNINGS";
  static constexpr int kCoinsPerHour = 2;
  static constexpr int kMaximumCoins = 8;
  // A stored time further ahead of the clock than this was written by a clock set wrong: it gives way to
  // the clock's time, or earnings would wait for it.
  static constexpr std::chrono::hours kTrustedAhead{24};

  // The coins for the absence since the stored time (0 when there is none, it cannot be read, or the clock
  // went back) and moves the stored time to `now` and saves the preferences. When the clock went back by
  // less than kTrustedAhead the stored time stays: setting the clock back and forth never pays an absence
  // twice, and the next evaluation measures from the last true one.
  static int Evaluate(Time now);
  // The clock's time, to the second.
  static Time Now();

  // The coins of an absence of `elapsed`; 0 when negative.
  static int CoinsFor(std::chrono::seconds elapsed);

  // The stored form of a time.
  static std::string FormatStamp(Time time);
  // The stored form, or a general date-and-time text of the older editions' cultures ("5/1/2024 1:02:03 PM",
  // "01.05.2024 13:02:03", "01/05/2024 13:02:03", "2024-05-01 13:02:03"), taken as UTC; nothing for any
  // other text or an impossible date.
  static std::optional<Time> ParseStamp(std::string_view text);
};

}  // namespace Kovo
