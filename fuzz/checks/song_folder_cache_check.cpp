// The cache of the player's song folders (song_import/song_folder_cache.h). Any bytes give entries or none, never an
// exception; every entry has a key and a fingerprint, its texts are valid UTF-8, and a playable one has a chart,
// a record whose code can name files and a length that is a finite, positive number of seconds. What Write
// makes of the entries reads back as the same entries.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "song_import/midi_chart_reader.h"
#include "song_import/song_code.h"
#include "song_import/song_folder_cache.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "SongFolderCache";

void CheckEntry(const SongFolderEntry& entry) {
  if (entry.key.empty() || entry.fingerprint.empty()) Broken(kReader, "an entry has no key or no fingerprint");
  for (const std::string* text : {&entry.key, &entry.fingerprint, &entry.name, &entry.error, &entry.chart,
                                  &entry.record.code, &entry.record.name, &entry.record.style})
    if (!ValidUtf8(*text)) Broken(kReader, "an entry holds text that is not valid UTF-8");
  if (!entry.error.empty()) {
    if (entry.problem == Tools::ImportProblem::None) Broken(kReader, "a broken entry has no kind of problem");
    return;
  }
  if (entry.chart.empty()) Broken(kReader, "a playable entry has no chart");
  if (!Tools::SongCode::Problem(entry.record.code).empty()) Broken(kReader, "a playable entry's code cannot name files");
  const double seconds = entry.record.duration;
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > Tools::MidiChartReader::kMaxSeconds)
    Broken(kReader, "a playable entry's length is out of range");
}

bool Same(const SongFolderEntry& a, const SongFolderEntry& b) {
  return a.key == b.key && a.fingerprint == b.fingerprint && a.name == b.name && a.error == b.error &&
         a.problem == b.problem &&
         a.chart == b.chart && a.record.code == b.record.code && a.record.name == b.record.name &&
         a.record.duration == b.record.duration;
}

}  // namespace

bool CheckSongFolderCache(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = SongFolderCache::Parse(text);
  for (const SongFolderEntry& entry : entries) CheckEntry(entry);
  const auto again = SongFolderCache::Parse(SongFolderCache::Write(entries));
  if (again.size() != entries.size()) Broken(kReader, "the written cache reads back with another number of entries");
  for (size_t i = 0; i < entries.size(); ++i)
    if (!Same(entries[i], again[i])) Broken(kReader, "an entry of the written cache reads back changed");
  return !entries.empty();
}

}  // namespace Kovo::Fuzz
