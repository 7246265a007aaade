// The MIDI chart reader (song_import/midi_chart_reader.h). Any bytes end as a chart or a refusal with a
// reason, never a crash, an abort or memory without bound. A chart it reads lasts a finite time within
// kMaxSeconds and has at most kMaxBeats beats, timed from 0 on and increasing; its gems are time-ordered per
// difficulty, with finite times, beats and lengths that are not negative, end within the song, and name
// frets 0 to 4; and its star phrases are ordered spans within the song.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/utf8.h"
#include "song_import/midi_chart_reader.h"

namespace Kovo::Fuzz {
namespace {

using Tools::MidiChart;
using Tools::MidiChartReader;

constexpr const char* kReader = "MidiChartReader";
// Times are sums of doubles; a song's end may come out this much before a gem that ends with it.
constexpr double kSlack = 1e-6;

bool Finite(double value) { return std::isfinite(value); }

void CheckGems(const MidiChart& chart) {
  for (std::size_t d = 0; d < chart.difficulties.size(); ++d) {
    const std::string name = "difficulty " + std::to_string(d);
    double previous = 0;
    for (const Tools::FretGem& gem : chart.difficulties[d]) {
      if (!Finite(gem.time) || !Finite(gem.beat) || !Finite(gem.duration) || !Finite(gem.lengthBeats))
        Broken(kReader, name + " has a gem with a number that is not finite");
      if (gem.time < 0 || gem.beat < 0 || gem.duration < 0 || gem.lengthBeats < 0)
        Broken(kReader, name + " has a gem with a negative time or length");
      if (gem.time < previous) Broken(kReader, name + " has gems out of time order");
      previous = gem.time;
      if (gem.time + gem.duration > chart.lengthSeconds + kSlack) Broken(kReader, name + " has a gem that ends after the song");
      if (gem.frets == 0 || gem.frets > 0x1F) Broken(kReader, name + " has a gem with no fret or a fret beyond 4");
    }
  }
}

}  // namespace

bool CheckMidiReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MidiChart chart;
  std::string error;
  if (!MidiChartReader::ReadBytes(bytes, chart, error)) {
    if (error.empty()) Broken(kReader, "refused a file without a reason");
    if (!Platform::Utf8::IsValid(error) || error.find('\n') != std::string::npos)
      Broken(kReader, "a refusal is not one line of UTF-8 text: " + error);
    return false;
  }
  if (!Finite(chart.lengthSeconds) || chart.lengthSeconds < 0 || chart.lengthSeconds > MidiChartReader::kMaxSeconds)
    Broken(kReader, "a chart lasts " + std::to_string(chart.lengthSeconds) + " seconds");
  const auto& beats = chart.beatTimes;
  if (beats.empty() || static_cast<long long>(beats.size()) > MidiChartReader::kMaxBeats)
    Broken(kReader, "a chart has " + std::to_string(beats.size()) + " beats");
  if (beats.front() != 0) Broken(kReader, "the first beat is not at 0");
  for (std::size_t i = 1; i < beats.size(); ++i)
    if (!Finite(beats[i]) || !(beats[i] > beats[i - 1])) Broken(kReader, "beat times are not finite and increasing");
  if (beats.back() > chart.lengthSeconds + kSlack) Broken(kReader, "a beat lies after the song's end");
  CheckGems(chart);
  double previous = 0;
  for (const auto& [start, end] : chart.starPhrases) {
    if (!Finite(start) || !Finite(end) || start < 0 || end < start || end > chart.lengthSeconds + kSlack)
      Broken(kReader, "a star phrase is not a span within the song");
    if (start < previous) Broken(kReader, "star phrases are out of order");
    previous = start;
  }
  return true;
}

}  // namespace Kovo::Fuzz
