#include "song_import/midi_chart_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/file_util.h"

namespace Kovo::Tools {

namespace {

constexpr int kStarKey = 116;
constexpr int kOldStarKey = 103;
// Time signatures with a denominator above 2^6 (a 64th note) are not music anyone charts.
constexpr int kMaxDenominatorPower = 6;

// What the chart needs of one track event. Ticks are 64-bit: four-byte deltas add up past 32 bits.
struct Event {
  enum Kind { NoteOn, NoteOff, Tempo, Signature, Other };
  int64_t tick = 0;
  int track = 0;  // from 1, in file order
  Kind kind = Other;
  int key = 0;          // notes
  int value = 0;        // tempo: microseconds a quarter note; signature: numerator
  int denominator = 0;  // signature
};

struct Track {
  std::string name;  // the first track name, up to a NUL
  bool hasEvents = false;
  int64_t lastTick = 0;
};

struct MidiFile {
  int ppqn = 0;
  std::vector<Track> tracks;
  std::vector<Event> events;  // merged over the tracks: by tick, then by track, then in file order
};

// Reads the bytes of a Standard MIDI File, checking every length against what is left of its chunk.
class MidiParser {
 public:
  explicit MidiParser(std::string_view bytes) : _bytes(bytes) {}

  bool Parse(MidiFile& file, std::string& error) {
    if (_bytes.size() < 14 || _bytes.substr(0, 4) != "MThd") return Fail(error, "not a MIDI file (no MThd header)");
    const uint32_t headerLength = Be32(4);
    if (headerLength < 6 || headerLength > _bytes.size() - 8) return Fail(error, "not a MIDI file (a bad MThd length)");
    const int format = Be16(8);
    const int trackCount = Be16(10);
    const int division = Be16(12);
    if (format > 2) return Fail(error, "not a MIDI file (format " + std::to_string(format) + ")");
    if (trackCount == 0) return Fail(error, "the MIDI file has no tracks");
    if ((division & 0x8000) != 0) return Fail(error, "the MIDI file uses SMPTE timing, not beats");
    if (division == 0) return Fail(error, "the MIDI file has 0 ticks per quarter note");
    file.ppqn = division;
    size_t at = 8 + headerLength;
    while (static_cast<int>(file.tracks.size()) < trackCount) {
      const std::string which = "track " + std::to_string(file.tracks.size() + 1) + " of " + std::to_string(trackCount);
      if (_bytes.size() - at < 8) return Damaged(error, "the file ends before " + which);
      const uint32_t length = Be32(at + 4);
      if (length > _bytes.size() - at - 8)
        return Damaged(error, which + " claims " + std::to_string(length) + " bytes, but the file has " +
                                  std::to_string(_bytes.size() - at - 8) + " left");
      const bool isTrack = _bytes.substr(at, 4) == "MTrk";
      const size_t begin = at + 8;
      at = begin + length;
      if (!isTrack) continue;  // chunks of other kinds are for other programs
      file.tracks.emplace_back();
      if (!ParseTrack(begin, at, static_cast<int>(file.tracks.size()), file, error)) return Damaged(error, which + ": " + error);
    }
    std::stable_sort(file.events.begin(), file.events.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });
    return true;
  }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }
  static bool Damaged(std::string& error, const std::string& why) { return Fail(error, "damaged MIDI file: " + why); }

  unsigned Byte(size_t i) const { return static_cast<unsigned char>(_bytes[i]); }
  int Be16(size_t i) const { return static_cast<int>(Byte(i) << 8 | Byte(i + 1)); }
  uint32_t Be32(size_t i) const { return Byte(i) << 24 | Byte(i + 1) << 16 | Byte(i + 2) << 8 | Byte(i + 3); }

  // A variable-length number: at most four bytes, all before `end`.
  bool VarLength(size_t& at, size_t end, uint32_t& value, std::string& error) const {
    value = 0;
    for (int n = 0; n < 4; ++n) {
      if (at >= end) return Fail(error, "a number runs past the end of the track");
      const unsigned b = Byte(at++);
      value = value << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return Fail(error, "a number is longer than four bytes");
  }

  bool ParseTrack(size_t at, size_t end, int number, MidiFile& file, std::string& error) {
    Track& track = file.tracks.back();
    bool named = false;
    int64_t tick = 0;
    unsigned running = 0;  // the running status; 0 when none is in force
    while (at < end) {
      uint32_t delta = 0;
      if (!VarLength(at, end, delta, error)) return false;
      tick += delta;
      if (at >= end) return Fail(error, "the track ends inside an event");
      unsigned status = Byte(at);
      if ((status & 0x80) != 0) {
        ++at;
      } else if (running != 0) {
        status = running;
      } else {
        return Fail(error, "a data byte without a status at tick " + std::to_string(tick));
      }
      Event event;
      event.tick = tick;
      event.track = number;
      if (status < 0xF0) {
        const size_t size = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (end - at < size) return Fail(error, "the track ends inside an event");
        for (size_t k = 0; k < size; ++k) {
          if ((Byte(at + k) & 0x80) != 0) return Fail(error, "a status byte inside an event at tick " + std::to_string(tick));
        }
        running = status;
        const unsigned type = status & 0xF0;
        if (type == 0x90 || type == 0x80) {
          event.kind = type == 0x90 && Byte(at + 1) > 0 ? Event::NoteOn : Event::NoteOff;
          event.key = static_cast<int>(Byte(at));
        }
        at += size;
      } else if (status == 0xF0 || status == 0xF7) {
        // System exclusive: a length, then that many bytes. It ends any running status.
        running = 0;
        uint32_t length = 0;
        if (!VarLength(at, end, length, error)) return false;
        if (length > end - at) return Fail(error, "a system-exclusive message runs past the end of the track");
        at += length;
      } else if (status == 0xFF) {
        running = 0;
        if (at >= end) return Fail(error, "the track ends inside an event");
        const unsigned type = Byte(at++);
        uint32_t length = 0;
        if (!VarLength(at, end, length, error)) return false;
        if (length > end - at) return Fail(error, "a meta event runs past the end of the track");
        const size_t data = at;
        at += length;
        if (type == 0x2F) {  // end of track; whatever follows in the chunk is not read
          track.hasEvents = true;
          track.lastTick = tick;
          return true;
        }
        if (type == 0x03 && !named) {
          named = true;
          const std::string_view text = _bytes.substr(data, length);
          track.name = std::string(text.substr(0, text.find('\0')));
        } else if (type == 0x51) {
          if (length != 3) return Fail(error, "a tempo change of " + std::to_string(length) + " bytes");
          event.kind = Event::Tempo;
          event.value = static_cast<int>(Byte(data) << 16 | Byte(data + 1) << 8 | Byte(data + 2));
          if (event.value == 0) return Fail(error, "a tempo of 0 microseconds a beat at tick " + std::to_string(tick));
        } else if (type == 0x58) {
          if (length < 4) return Fail(error, "a time signature of " + std::to_string(length) + " bytes");
          if (Byte(data) == 0 || Byte(data + 1) > kMaxDenominatorPower)
            return Fail(error, "a time signature of " + std::to_string(Byte(data)) + "/2^" + std::to_string(Byte(data + 1)) +
                                   " at tick " + std::to_string(tick));
          event.kind = Event::Signature;
          event.value = static_cast<int>(Byte(data));
          event.denominator = 1 << Byte(data + 1);
        }
      } else {
        return Fail(error, "status byte " + std::to_string(status) + " cannot stand in a MIDI file");
      }
      track.hasEvents = true;
      track.lastTick = tick;
      if (event.kind != Event::Other) file.events.push_back(event);
    }
    return true;  // a track without an end-of-track event ends with its chunk
  }

  std::string_view _bytes;
};

// One entry of the tempo map: from `tick` on, a quarter note lasts `micros` microseconds in `numerator` /
// `denominator` time. A tempo change and a time signature at the same tick share an entry, and each entry
// carries on the other values of the one before, so that the map reads like one list of changes.
struct TempoEntry {
  int64_t tick = 0;
  double seconds = 0;
  int micros = 500000;  // 120 beats a minute until told otherwise
  int numerator = 4;
  int denominator = 4;
};

class TempoMap {
 public:
  explicit TempoMap(int ppqn) : _ppqn(ppqn), _entries{TempoEntry{}} {}

  void Add(const Event& event) {
    if (_entries.back().tick != event.tick) {
      TempoEntry entry = _entries.back();
      entry.seconds = Seconds(event.tick);
      entry.tick = event.tick;
      _entries.push_back(entry);
    }
    if (event.kind == Event::Tempo) _entries.back().micros = event.value;
    else {
      _entries.back().numerator = event.value;
      _entries.back().denominator = event.denominator;
    }
  }
  // The entry a tick is timed by: the last that starts before it (the first for tick 0). A change at the
  // tick itself gives the same time, since the time of a change is reckoned from the entry before it.
  const TempoEntry& At(int64_t tick) const {
    if (tick <= 0) return _entries.front();
    const auto after = std::partition_point(_entries.begin(), _entries.end(), [&](const TempoEntry& e) { return e.tick < tick; });
    return *(after - 1);
  }
  double Seconds(int64_t tick) const {
    const TempoEntry& entry = At(tick);
    return entry.seconds + static_cast<double>(tick - entry.tick) * (entry.micros / (static_cast<double>(_ppqn) * 1000000.0));
  }
  const std::vector<TempoEntry>& Entries() const { return _entries; }

 private:
  int _ppqn;
  std::vector<TempoEntry> _entries;
};

// One sounding key, from note-on to note-off.
struct Held {
  int64_t startTicks;
  double startSeconds;
};

struct KeyNote {
  int key;
  int64_t startTicks;
  int64_t endTicks;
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
  if (ReadBytes(*bytes, chart, error)) return true;
  error += " (" + path + ")";
  return false;
}

bool MidiChartReader::ReadBytes(std::string_view bytes, MidiChart& chart, std::string& error) {
  chart = MidiChart{};
  MidiFile file;
  if (!MidiParser(bytes).Parse(file, error)) return false;
  const double ppqn = file.ppqn;

  // The whole tempo map comes first: an event is timed by the changes before it, which the merged order
  // has already given.
  TempoMap tempo(file.ppqn);
  int64_t lengthTicks = 0;
  for (const Track& track : file.tracks) {
    if (track.hasEvents) lengthTicks = std::max(lengthTicks, track.lastTick);
  }
  for (const Event& event : file.events) {
    if (event.kind == Event::Tempo || event.kind == Event::Signature) tempo.Add(event);
  }
  chart.lengthSeconds = tempo.Seconds(lengthTicks);
  if (chart.lengthSeconds > kMaxSeconds) {
    error = "the MIDI file lasts " + std::to_string(std::lround(chart.lengthSeconds / 60)) + " minutes; songs end within " +
            std::to_string(std::lround(kMaxSeconds / 60));
    return false;
  }
  const int64_t beats = lengthTicks / file.ppqn + 1;
  if (beats > kMaxBeats) {
    error = "the MIDI file has " + std::to_string(beats) + " beats; a song has at most " + std::to_string(kMaxBeats);
    return false;
  }

  int guitarTrack = 0;  // 0: take every track
  for (size_t t = 0; t < file.tracks.size(); ++t) {
    if (file.tracks[t].name == "PART GUITAR") guitarTrack = static_cast<int>(t) + 1;
  }

  std::vector<KeyNote> keyNotes;
  std::map<int, Held> held;
  for (const Event& event : file.events) {
    if (event.kind != Event::NoteOn && event.kind != Event::NoteOff) continue;
    if (guitarTrack != 0 && event.track != guitarTrack) continue;
    const double seconds = tempo.Seconds(event.tick);
    auto sounding = held.find(event.key);
    if (sounding != held.end()) {
      // A note-on over a sounding key ends the earlier note there.
      keyNotes.push_back({event.key, sounding->second.startTicks, event.tick, sounding->second.startSeconds, seconds});
      held.erase(sounding);
    }
    if (event.kind == Event::NoteOn) held[event.key] = {event.tick, seconds};
  }
  for (const auto& [key, h] : held) keyNotes.push_back({key, h.startTicks, lengthTicks, h.startSeconds, chart.lengthSeconds});
  std::sort(keyNotes.begin(), keyNotes.end(), [](const KeyNote& a, const KeyNote& b) {
    return a.startTicks != b.startTicks ? a.startTicks < b.startTicks : a.key < b.key;
  });

  std::array<int64_t, 4> lastStart{};  // the tick of each difficulty's last gem
  for (const KeyNote& k : keyNotes) {
    if (k.key == kStarKey || k.key == kOldStarKey) {
      chart.starPhrases.emplace_back(k.start, k.end);
      continue;
    }
    for (size_t d = 0; d < kFirstKey.size(); ++d) {
      const int fret = k.key - kFirstKey[d];
      if (fret < 0 || fret > 4) continue;
      auto& gems = chart.difficulties[d];
      const double lengthBeats = static_cast<double>(k.endTicks - k.startTicks) / ppqn;
      // Keys starting on the same tick form one chord; it lasts as long as its longest key.
      if (!gems.empty() && lastStart[d] == k.startTicks) {
        gems.back().frets |= 1u << fret;
        gems.back().duration = std::max(gems.back().duration, k.end - k.start);
        gems.back().lengthBeats = std::max(gems.back().lengthBeats, lengthBeats);
      } else {
        gems.push_back({k.start, static_cast<double>(k.startTicks) / ppqn, k.end - k.start, lengthBeats, 1u << fret});
        lastStart[d] = k.startTicks;
      }
    }
  }
  std::sort(chart.starPhrases.begin(), chart.starPhrases.end());

  // Bar lengths from the time signatures, and the time of every beat.
  for (const TempoEntry& entry : tempo.Entries()) {
    const double beatsPerBar = entry.numerator * 4.0 / entry.denominator;
    chart.meter.AddSignature(static_cast<double>(entry.tick) / ppqn, beatsPerBar);
    if (entry.tick == 0) chart.beatsPerBarAtStart = static_cast<int>(std::lround(beatsPerBar));
  }
  chart.beatTimes.reserve(static_cast<size_t>(beats));
  for (int64_t beat = 0; beat < beats; ++beat) {
    const int64_t ticks = beat * file.ppqn;
    const TempoEntry& entry = tempo.At(ticks);
    chart.beatTimes.push_back(entry.seconds + static_cast<double>(ticks - entry.tick) / ppqn * (entry.micros / 1e6));
  }
  return true;
}

}  // namespace Kovo::Tools
