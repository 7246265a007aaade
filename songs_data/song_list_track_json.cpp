/*
 * Answers questions about one catalogue record: whether its audio is downloaded, where that audio
 * lies and when the record was created or updated. Download state is kept in the preferences, not
 * in the record. Dates stay as text and are parsed on each request by a cursor that accepts a
 * year-first or a month/day/year form. Unreadable or empty dates give nullopt, and a time without
 * an offset counts as UTC.
 */
#include "songs_data/song_list_track_json.h"

#include <cctype>

#include "songs_data/kovo_version.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace Kovo::Engine::SongsData {
namespace {

// A small cursor over the date text; every reader returns false without consuming on a mismatch.
struct Cursor {
  std::string_view text;
  size_t at = 0;

  bool Done() const { return at >= text.size(); }
  bool Peek(char c) const { return at < text.size() && text[at] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at;
    return true;
  }
  void SkipBlanks() {
    while (at < text.size() && text[at] == ' ') ++at;
  }
  // Reads minDigits..maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int& out) {
    size_t start = at;
    int value = 0;
    // Stops after maxDigits and leaves further digits for the next reader: with a maximum of 2,
    // "123" yields 12 and "3" remains, which then fails the expected separator. The unsigned cast
    // is needed because isdigit is undefined for negative char values.
    while (at < text.size() && at - start < static_cast<size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    if (at - start < static_cast<size_t>(minDigits)) {
      at = start;
      return false;
    }
    out = value;
    return true;
  }
  bool TakeWord(std::string_view word) {
    if (text.size() - at < word.size()) return false;
    // Only the text is upper-cased, so `word` must be given in capitals; "pm" then matches "PM".
    for (size_t i = 0; i < word.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    at += word.size();
    return true;
  }
};

// Seconds and their fraction are optional. A failure may leave the cursor partway, so callers give
// up instead of trying another form.
bool ReadClock(Cursor& in, int& hour, int& minute, int& second, long long& millis) {
  if (!in.Number(1, 2, hour) || !in.Take(':') || !in.Number(2, 2, minute)) return false;
  second = 0;
  millis = 0;
  if (in.Take(':')) {
    if (!in.Number(2, 2, second)) return false;
    if (in.Take('.')) {
      size_t start = in.at;
      int digits = 0;
      while (!in.Done() && std::isdigit(static_cast<unsigned char>(in.text[in.at]))) {
        // Keeps three fraction digits and drops the rest: "1239" gives 123. Shorter fractions are
        // padded below, so "5" becomes 500.
        if (digits < 3) millis = millis * 10 + (in.text[in.at] - '0');
        ++digits;
        ++in.at;
      }
      if (in.at == start) return false;
      for (; digits < 3; ++digits) millis *= 10;
    }
  }
  // Second 60 is let through for leap seconds and rolls into the next minute when the parts are
  // summed.
  return hour <= 23 && minute <= 59 && second <= 60;
}

}  // namespace

bool SongListTrackJson::OggDownloaded() const {
  // A song that needs no download counts as present without a look at the preferences.
  if (!toDownload) return true;
  return Platform::Prefs::GetInt(DownloadedPreferenceKey(), 0) == 1;
}

void SongListTrackJson::SetOggDownloaded(bool downloaded) const {
  if (!toDownload) return;
  Platform::Prefs::SetInt(DownloadedPreferenceKey(), downloaded ? 1 : 0);
  // A download that is forgotten after a crash would be fetched again; flush at once.
  if (!Platform::Prefs::Save()) Platform::Log::Error("Download flag of ", code, " could not be saved");
}

std::optional<std::chrono::system_clock::time_point> SongListTrackJson::DateCreated() const {
  return ParseDateTime(dateCreated);
}

std::optional<std::chrono::system_clock::time_point> SongListTrackJson::DateUpdated() const {
  return ParseDateTime(dateUpdated);
}

std::string SongListTrackJson::GetFileSystemPath() const {
  std::string path;
  if (isFromPhone)
    path = isUri ? song : "file://" + song;
  else
    path = KovoVersion::GetPrefix() + "Songs/" + song + ".ogg";
  Platform::Log::Info("Path: ", path);
  return path;
}

std::optional<std::chrono::system_clock::time_point> SongListTrackJson::ParseDateTime(std::string_view text) {
  Cursor in{text};
  in.SkipBlanks();
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  long long millis = 0;
  long long offsetMinutes = 0;

  size_t start = in.at;
  // Four digits and a dash select the year-first form; after that, a mismatch is final.
  if (in.Number(4, 4, year) && in.Take('-')) {
    if (!in.Number(1, 2, month) || !in.Take('-') || !in.Number(1, 2, day)) return std::nullopt;
    if (in.Take('T')) {
      if (!ReadClock(in, hour, minute, second, millis)) return std::nullopt;
    } else if (in.Peek(' ')) {
      in.SkipBlanks();
      // Blanks after the date may end the text; anything else there must be a clock time.
      if (!in.Done() && !ReadClock(in, hour, minute, second, millis)) return std::nullopt;
    }
    // Nothing more to do for Z: the offset is already 0.
    if (in.Take('Z')) {
    } else if (in.Peek('+') || in.Peek('-')) {
      bool negative = in.text[in.at] == '-';
      ++in.at;
      int offsetHours = 0, offsetMins = 0;
      if (!in.Number(2, 2, offsetHours)) return std::nullopt;
      in.Take(':');
      if (!in.Number(2, 2, offsetMins)) return std::nullopt;
      // The sign applies to hours and minutes together: "-05:30" gives -330, and "-00:30" gives
      // -30.
      offsetMinutes = (negative ? -1 : 1) * (offsetHours * 60LL + offsetMins);
    }
  } else {
    // The failed attempt may have consumed a year, so the second form starts again from the first
    // non-blank.
    in.at = start;
    if (!in.Number(1, 2, month) || !in.Take('/') || !in.Number(1, 2, day) || !in.Take('/') || !in.Number(4, 4, year))
      return std::nullopt;
    in.SkipBlanks();
    if (!in.Done()) {
      if (!ReadClock(in, hour, minute, second, millis)) return std::nullopt;
      in.SkipBlanks();
      bool pm = in.TakeWord("PM");
      bool am = !pm && in.TakeWord("AM");
      if (pm || am) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 wraps to 0 before the PM shift: 12 AM is 0, 12 PM is 12, 3 PM is 15.
        hour = (hour % 12) + (pm ? 12 : 0);
      }
    }
  }
  in.SkipBlanks();
  if (!in.Done()) return std::nullopt;

  namespace chrono = std::chrono;
  chrono::year_month_day date{chrono::year(year), chrono::month(static_cast<unsigned>(month)),
                              chrono::day(static_cast<unsigned>(day))};
  // Refuses days the calendar lacks, such as 30 February.
  if (!date.ok()) return std::nullopt;
  // The offset is subtracted to reach UTC: 12:00 at +02:00 becomes 10:00.
  auto point = chrono::sys_days(date) + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second) +
               chrono::milliseconds(millis) - chrono::minutes(offsetMinutes);
  // The system clock counts nanoseconds, about the years 1678 to 2262: a date beyond them cannot be held and
  // reads as unreadable rather than wrapping around.
  constexpr auto kLimit = chrono::duration_cast<chrono::milliseconds>(chrono::system_clock::duration::max());
  if (point.time_since_epoch() > kLimit || point.time_since_epoch() < -kLimit) return std::nullopt;
  // This conversion must follow the range check, which works in milliseconds, where such distant
  // dates still fit.
  return chrono::time_point_cast<chrono::system_clock::duration>(point);
}

}  // namespace Kovo::Engine::SongsData
