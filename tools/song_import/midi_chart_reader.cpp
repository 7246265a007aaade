#include "tools/song_import/midi_chart_reader.h"

#include <smf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/file_util.h"

namespace Kovo::Tools {

namespace {

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

constexpr int kStarKey = 116;
constexpr int kOldStarKey = 103;

std::string TrackName(smf_track_t* track) {
  for (int n = 1; n <= track->number_of_events; ++n) {
    smf_event_t* event = smf_track_get_event_by_number(track, n);
    if (!event || event->midi_buffer_length < 2) continue;
    if (event->midi_buffer[0] == 0xFF && event->midi_buffer[1] == 0x03) {
      char* text = smf_event_extract_text(event);
      if (!text) return {};
      std::string name(text);
      free(text);
      return name;
    }
  }
  return {};
}

// Collects what libsmf reports while it reads: it logs a damaged file (a truncated track, a bad event) and
// carries on with what it could read, but a chart missing part of its notes must not pass as a whole one.
class SmfProblems {
 public:
  SmfProblems() {
    _handler = g_log_set_handler("libsmf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), &SmfProblems::Collect, this);
  }
  ~SmfProblems() { g_log_remove_handler("libsmf", _handler); }
  SmfProblems(const SmfProblems&) = delete;
  SmfProblems& operator=(const SmfProblems&) = delete;
  const std::vector<std::string>& Messages() const { return _messages; }

 private:
  static void Collect(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self) {
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0)
      static_cast<SmfProblems*>(self)->_messages.emplace_back(message ? message : "");
  }
  guint _handler = 0;
  std::vector<std::string> _messages;
};

// One sounding key, from note-on to note-off.
struct Held {
  int startPulses;
  double startSeconds;
};

struct KeyNote {
  int key;
  int startPulses;
  int endPulses;
  double start;
  double end;
};

}  // namespace

bool MidiChartReader::Read(const std::string& path, MidiChart& chart, std::string& error) {
  chart = MidiChart{};
  const auto bytes = Platform::ReadFile(path);
  if (!bytes) {
    error = "cannot read the MIDI file " + path;
    return false;
  }
  // libsmf does not free its state when a file's header is wrong, so the header is checked here first:
  // "MThd", a six-byte header, format 0 to 2 and at least one track.
  auto byteAt = [&](size_t i) { return static_cast<unsigned char>((*bytes)[i]); };
  if (bytes->size() < 14 || bytes->compare(0, 4, "MThd") != 0 ||
      (byteAt(4) << 24 | byteAt(5) << 16 | byteAt(6) << 8 | byteAt(7)) != 6 || (byteAt(8) << 8 | byteAt(9)) > 2 ||
      (byteAt(10) << 8 | byteAt(11)) == 0) {
    error = "not a MIDI file: " + path;
    return false;
  }
  const SmfProblems problems;
  std::unique_ptr<smf_t, SmfDeleter> smf(smf_load_from_memory(bytes->data(), static_cast<int>(bytes->size())));
  if (!smf || !problems.Messages().empty()) {
    error = "damaged MIDI file " + path + (problems.Messages().empty() ? std::string() : ": " + problems.Messages().front());
    return false;
  }
  if (smf->ppqn <= 0) {
    error = "the MIDI file uses SMPTE timing, not beats";
    return false;
  }
  const double ppqn = smf->ppqn;

  int guitarTrack = 0;  // 0: take every track
  for (int t = 1; t <= smf->number_of_tracks; ++t) {
    smf_track_t* track = smf_get_track_by_number(smf.get(), t);
    if (track && TrackName(track) == "PART GUITAR") guitarTrack = t;
  }

  std::vector<KeyNote> keyNotes;
  std::map<int, Held> held;
  double lastEventSeconds = 0;
  smf_rewind(smf.get());
  while (smf_event_t* event = smf_get_next_event(smf.get())) {
    lastEventSeconds = std::max(lastEventSeconds, event->time_seconds);
    if (smf_event_is_metadata(event) || event->midi_buffer_length < 3) continue;
    if (guitarTrack != 0 && event->track_number != guitarTrack) continue;
    const int status = event->midi_buffer[0] & 0xF0;
    const int key = event->midi_buffer[1];
    const bool on = status == 0x90 && event->midi_buffer[2] > 0;
    const bool off = status == 0x80 || (status == 0x90 && event->midi_buffer[2] == 0);
    if (!on && !off) continue;
    auto sounding = held.find(key);
    if (sounding != held.end()) {
      // A note-on over a sounding key ends the earlier note there.
      keyNotes.push_back({key, sounding->second.startPulses, event->time_pulses, sounding->second.startSeconds,
                          event->time_seconds});
      held.erase(sounding);
    }
    if (on) held[key] = {event->time_pulses, event->time_seconds};
  }
  const int lengthPulses = smf_get_length_pulses(smf.get());
  for (const auto& [key, h] : held) keyNotes.push_back({key, h.startPulses, lengthPulses, h.startSeconds, lastEventSeconds});
  std::sort(keyNotes.begin(), keyNotes.end(), [](const KeyNote& a, const KeyNote& b) {
    return a.startPulses != b.startPulses ? a.startPulses < b.startPulses : a.key < b.key;
  });

  for (const KeyNote& k : keyNotes) {
    if (k.key == kStarKey || k.key == kOldStarKey) {
      chart.starPhrases.emplace_back(k.start, k.end);
      continue;
    }
    for (size_t d = 0; d < kFirstKey.size(); ++d) {
      const int fret = k.key - kFirstKey[d];
      if (fret < 0 || fret > 4) continue;
      auto& gems = chart.difficulties[d];
      // Keys starting on the same pulse form one chord; it lasts as long as its longest key.
      if (!gems.empty() && std::lround(gems.back().beat * ppqn) == k.startPulses) {
        gems.back().frets |= 1u << fret;
        gems.back().duration = std::max(gems.back().duration, k.end - k.start);
        gems.back().lengthBeats = std::max(gems.back().lengthBeats, (k.endPulses - k.startPulses) / ppqn);
      } else {
        gems.push_back({k.start, k.startPulses / ppqn, k.end - k.start, (k.endPulses - k.startPulses) / ppqn, 1u << fret});
      }
    }
  }
  std::sort(chart.starPhrases.begin(), chart.starPhrases.end());

  // Tempo map: bar lengths from the time signatures, and the time of every beat.
  for (int n = 0;; ++n) {
    smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), n);
    if (!tempo) break;
    if (tempo->denominator > 0 && tempo->numerator > 0) {
      const double beatsPerBar = tempo->numerator * 4.0 / tempo->denominator;
      chart.meter.AddSignature(tempo->time_pulses / ppqn, beatsPerBar);
      if (tempo->time_pulses == 0) chart.beatsPerBarAtStart = static_cast<int>(std::lround(beatsPerBar));
    }
  }
  chart.lengthSeconds = std::max(lastEventSeconds, smf_get_length_seconds(smf.get()));
  for (int beat = 0; beat * smf->ppqn <= lengthPulses; ++beat) {
    const int pulses = beat * smf->ppqn;
    smf_tempo_t* tempo = smf_get_tempo_by_pulses(smf.get(), pulses);
    if (!tempo) {
      // Before any tempo event the MIDI default of 120 beats per minute holds.
      chart.beatTimes.push_back(beat * 0.5);
      continue;
    }
    chart.beatTimes.push_back(tempo->time_seconds + (pulses - tempo->time_pulses) / ppqn *
                                                         (tempo->microseconds_per_quarter_note / 1e6));
  }
  return true;
}

}  // namespace Kovo::Tools
