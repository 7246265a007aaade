#include "monetization/offline_earnings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace Kovo {
namespace {

using namespace std::chrono;

// Reads digits at `at`: between `least` and `most` of them; the value, or nothing.
std::optional<int> Number(std::string_view text, std::size_t& at, std::size_t least, std::size_t most) {
  std::size_t digits = 0;
  int value = 0;
  while (at + digits < text.size() && digits < most && text[at + digits] >= '0' && text[at + digits] <= '9')
    value = value * 10 + (text[at + digits++] - '0');
  if (digits < least) return std::nullopt;
  at += digits;
  return value;
}

bool Take(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

std::optional<OfflineEarnings::Time> Make(int year, int month, int day, int hour, int minute, int second) {
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

// "2024-05-01T12:34:56Z", perhaps with a fraction of a second, which is dropped.
std::optional<OfflineEarnings::Time> ParseIso(std::string_view text) {
  std::size_t at = 0;
  const auto year = Number(text, at, 4, 4);
  if (!year || !Take(text, at, '-')) return std::nullopt;
  const auto month = Number(text, at, 2, 2);
  if (!month || !Take(text, at, '-')) return std::nullopt;
  const auto day = Number(text, at, 2, 2);
  if (!day || !Take(text, at, 'T')) return std::nullopt;
  const auto hour = Number(text, at, 2, 2);
  if (!hour || !Take(text, at, ':')) return std::nullopt;
  const auto minute = Number(text, at, 2, 2);
  if (!minute || !Take(text, at, ':')) return std::nullopt;
  const auto second = Number(text, at, 2, 2);
  if (!second) return std::nullopt;
  if (Take(text, at, '.') && !Number(text, at, 1, 9)) return std::nullopt;
  if (!Take(text, at, 'Z') || at != text.size()) return std::nullopt;
  return Make(*year, *month, *day, *hour, *minute, *second);
}

// A culture's general date and time: three date numbers joined by one of "/.-", a blank, "H:mm" or
// "H:mm:ss", and perhaps " AM" or " PM". The order of the date's numbers follows the usage of the cultures
// that write them so: a four-digit first number is the year (y-M-d); dots are d.M.y; slashes or dashes with a
// 12-hour clock are M/d/y (the United States), without one d/M/y; a "month" past 12 swaps with the day.
std::optional<OfflineEarnings::Time> ParseCulture(std::string_view text) {
  std::size_t at = 0;
  std::array<int, 3> parts{};
  std::array<std::size_t, 3> widths{};
  char separator = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t start = at;
    const auto part = Number(text, at, 1, 4);
    if (!part) return std::nullopt;
    parts[i] = *part;
    widths[i] = at - start;
    if (i == 2) break;
    if (at >= text.size()) return std::nullopt;
    const char c = text[at];
    if ((c != '/' && c != '.' && c != '-') || (separator && c != separator)) return std::nullopt;
    separator = c;
    ++at;
  }
  Take(text, at, '.');  // some cultures end the date with a dot
  if (!Take(text, at, ' ')) return std::nullopt;
  auto hour = Number(text, at, 1, 2);
  if (!hour || !Take(text, at, ':')) return std::nullopt;
  const auto minute = Number(text, at, 2, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  if (Take(text, at, ':')) {
    const auto s = Number(text, at, 2, 2);
    if (!s) return std::nullopt;
    second = *s;
  }
  bool twelveHour = false;
  if (Take(text, at, ' ')) {
    const std::string_view rest = text.substr(at);
    const bool am = rest == "AM" || rest == "am", pm = rest == "PM" || rest == "pm";
    if (!am && !pm) return std::nullopt;
    if (*hour < 1 || *hour > 12) return std::nullopt;
    twelveHour = true;
    hour = *hour % 12 + (pm ? 12 : 0);
    at = text.size();
  }
  if (at != text.size()) return std::nullopt;

  int year = 0, month = 0, day = 0;
  if (widths[0] == 4) {
    year = parts[0], month = parts[1], day = parts[2];
  } else {
    if (widths[2] != 4) return std::nullopt;  // two-digit years cannot be placed in a century safely
    year = parts[2];
    const bool monthFirst = separator != '.' && twelveHour;
    month = monthFirst ? parts[0] : parts[1];
    day = monthFirst ? parts[1] : parts[0];
    if (month > 12 && day <= 12) std::swap(month, day);
  }
  return Make(year, month, day, *hour, *minute, second);
}

}  // namespace

int OfflineEarnings::CoinsFor(std::chrono::seconds elapsed) {
  if (elapsed < seconds(0)) return 0;
  const auto hoursPart = duration_cast<hours>(elapsed % days(1)).count();
  return static_cast<int>(std::clamp<long long>(kCoinsPerHour * hoursPart, 0, kMaximumCoins));
}

std::string OfflineEarnings::FormatStamp(Time time) {
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss<seconds> clock(time - day);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  return text;
}

std::optional<OfflineEarnings::Time> OfflineEarnings::ParseStamp(std::string_view text) {
  if (auto iso = ParseIso(text)) return iso;
  return ParseCulture(text);
}

OfflineEarnings::Time OfflineEarnings::Now() { return floor<seconds>(Clock::now()); }

int OfflineEarnings::Evaluate(Time now) {
  const std::string stored = Platform::Prefs::GetString(kPrefsKey);
  int coins = 0;
  Time next = now;
  if (stored.empty()) {
    // The first run: nothing to measure yet.
  } else if (const std::optional<Time> last = ParseStamp(stored)) {
    const seconds elapsed = now - *last;
    Platform::Log::Info("timeSpan.Hours ", duration_cast<hours>(elapsed % days(1)).count());
    coins = CoinsFor(elapsed);
    if (elapsed < seconds(0)) {
      if (-elapsed < kTrustedAhead) {
        next = *last;
        Platform::Log::Info("Offline earnings: the clock is behind the last evaluation; nothing is paid");
      } else {
        Platform::Log::Warning("Offline earnings: the last evaluation (", stored,
                               ") is far ahead of the clock; it was written by a wrong clock and gives way");
      }
    }
  } else {
    Platform::Log::Warning("Offline earnings: \"", stored, "\" is no time; nothing is paid and it is replaced");
  }
  Platform::Prefs::SetString(kPrefsKey, FormatStamp(next));
  if (!Platform::Prefs::Save()) Platform::Log::Error("Offline earnings: the preferences could not be saved");
  return coins;
}

}  // namespace Kovo
