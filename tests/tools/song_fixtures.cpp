/*
 * Builds the inputs of the song tool tests: MIDI files, sine tones and whole song folders, all
 * below one temporary folder for each process. There are two ways to a MIDI file. WriteMidi and
 * WriteMidiTracks collect events with absolute times, let AddTrack sort them and save through
 * libsmf, while MidiBytes, MidiChunk and MidiEvent join raw bytes and so can produce damaged
 * files. MakeSongFolder combines the libsmf path with Tone and the Ogg writer. FreshFolder empties
 * the folder it returns, so it has to be called before anything is written there.
 */
#include "tests/tools/song_fixtures.h"

#include <smf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

#include "tools/song_import/ogg_writer.h"

namespace Kovo::Tools::Testing {

namespace fs = std::filesystem;

namespace {

// pulses is an absolute time, not a delta. order decides between events on the same pulse: 0 for
// names and tempos, 1 for note ends, 2 for note starts.
struct Event {
  int pulses;
  int order;
  std::vector<unsigned char> bytes;
};

void AddTrack(smf_t* smf, std::vector<Event> events) {
  smf_track_t* track = smf_track_new();
  // The track joins the song before it gets events, because libsmf works out their times through
  // the song's tempo map.
  smf_add_track(smf, track);
  // On a shared pulse a note's end must come before the next start of the same key. The other way
  // round, the end would close the note that has just begun.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.pulses != b.pulses ? a.pulses < b.pulses : a.order < b.order;
  });
  int last = 0;
  for (Event& e : events) {
    smf_event_t* event = smf_event_new_from_pointer(e.bytes.data(), static_cast<int>(e.bytes.size()));
    smf_track_add_event_pulses(track, event, e.pulses);
    last = std::max(last, e.pulses);
  }
  // The track ends one beat, 96 pulses, after its last event. A track without events ends at pulse
  // 96.
  if (smf_track_add_eot_pulses(track, last + 96) != 0) throw std::runtime_error("libsmf refused the end of a track");
}

std::vector<Event> TempoEvents(const std::vector<MidiTempo>& tempos) {
  std::vector<Event> events;
  for (const MidiTempo& tempo : tempos) {
    // MIDI stores a tempo as microseconds per beat in three bytes, high byte first: 120 bpm gives
    // 500000, or 07 A1 20. Three bytes hold at most 16777215, so tempos below about 3.6 bpm do not
    // fit.
    const int micros = static_cast<int>(std::lround(60e6 / tempo.bpm));
    events.push_back({tempo.pulses, 0, {0xFF, 0x51, 0x03, static_cast<unsigned char>(micros >> 16),
                                        static_cast<unsigned char>((micros >> 8) & 0xFF), static_cast<unsigned char>(micros & 0xFF)}});
  }
  return events;
}

void AddNotes(std::vector<Event>& events, const std::vector<MidiNote>& notes) {
  for (const MidiNote& note : notes) {
    events.push_back({note.startPulses, 2, {0x90, static_cast<unsigned char>(note.key), 100}});
    events.push_back({note.startPulses + note.lengthPulses, 1, {0x80, static_cast<unsigned char>(note.key), 0}});
  }
}

void Save(smf_t* smf, const fs::path& path) {
  const int failed = smf_save(smf, path.c_str());
  // The song is freed before the result is looked at, so a failed save does not leak it when the
  // exception is thrown.
  smf_delete(smf);
  if (failed != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteMidi(const fs::path& path, const std::vector<MidiNote>& notes, const std::vector<MidiTempo>& tempos) {
  smf_t* smf = smf_new();
  if (!smf || smf_set_ppqn(smf, 96) != 0) throw std::runtime_error("libsmf failed");
  // Tempos and notes share the single track here. They are simply appended, as AddTrack puts them
  // in order.
  std::vector<Event> events = TempoEvents(tempos);
  AddNotes(events, notes);
  AddTrack(smf, std::move(events));
  Save(smf, path);
}

void WriteMidiTracks(const fs::path& path, const std::vector<MidiTrack>& tracks, const std::vector<MidiTempo>& tempos) {
  smf_t* smf = smf_new();
  if (!smf || smf_set_ppqn(smf, 96) != 0) throw std::runtime_error("libsmf failed");
  AddTrack(smf, TempoEvents(tempos));
  for (const MidiTrack& track : tracks) {
    std::vector<Event> events;
    if (!track.name.empty()) {
      // The name's length goes into a single byte, which as a variable-length number holds up to
      // 127, so names must stay shorter than 128 characters.
      Event name{0, 0, {0xFF, 0x03, static_cast<unsigned char>(track.name.size())}};
      name.bytes.insert(name.bytes.end(), track.name.begin(), track.name.end());
      events.push_back(std::move(name));
    }
    AddNotes(events, track.notes);
    AddTrack(smf, std::move(events));
  }
  Save(smf, path);
}

std::string MidiVarLength(unsigned value) {
  // The last byte carries the low seven bits with its top bit clear. Higher groups are put in
  // front with the top bit set: 300 becomes 82 2C, and 0 still gives one byte.
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return bytes;
}

std::string MidiEvent(unsigned delta, const std::string& bytes) { return MidiVarLength(delta) + bytes; }

std::string MidiChunk(const std::string& id, const std::string& body, long long length) {
  // A given length is written as it stands, even when it does not match the body. Being 64 bits
  // wide, the parameter can carry 0xFFFFFFF0 as a positive number beside the -1 that stands for
  // the body's size.
  const auto n = static_cast<unsigned long long>(length < 0 ? static_cast<long long>(body.size()) : length);
  std::string chunk = id;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((n >> shift) & 0xFF);
  return chunk + body;
}

std::string MidiBytes(int division, const std::vector<std::string>& trackBodies, int format, int trackCount) {
  const int count = trackCount < 0 ? static_cast<int>(trackBodies.size()) : trackCount;
  std::string header;
  // The three header fields are 16 bits each, high byte first, which makes the 6-byte header body.
  for (int value : {format, count, division}) {
    header += static_cast<char>((value >> 8) & 0xFF);
    header += static_cast<char>(value & 0xFF);
  }
  std::string bytes = MidiChunk("MThd", header);
  for (const std::string& body : trackBodies) bytes += MidiChunk("MTrk", body);
  return bytes;
}

AudioBuffer Tone(double seconds, double hertz, float level) {
  AudioBuffer audio;
  const size_t frames = static_cast<size_t>(seconds * AudioBuffer::kSampleRate);
  // Samples are interleaved, left then right, so each frame takes two.
  audio.samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const float v = level * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / AudioBuffer::kSampleRate));
    audio.samples[i * 2] = v;
    audio.samples[i * 2 + 1] = v;
  }
  return audio;
}

namespace {
// Each test process works in its own folder, so parallel runs (ctest -j, two presets at once) never meet;
// the folder goes when the process ends.
class ProcessFolder {
 public:
  ProcessFolder() : _root(fs::temp_directory_path() / ("kovo_song_tools_test_" + std::to_string(getpid()))) {}
  ~ProcessFolder() {
    std::error_code ec;
    // With the error_code overload a failed removal is ignored. An exception leaving the
    // destructor would end the process.
    fs::remove_all(_root, ec);
  }
  // A copy would remove the same folder when destroyed, while the other object still uses it.
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;
  const fs::path& Root() const { return _root; }

 private:
  fs::path _root;
};
}  // namespace

fs::path FreshFolder(const std::string& name) {
  // Created at the first call and destroyed at normal process exit, so all folders of one process
  // share a root and go together.
  static const ProcessFolder folder;
  const fs::path dir = folder.Root() / name;
  // Asking for the same name twice gives the same path, emptied. A test that needs two folders
  // must use two names.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteText(const fs::path& path, const std::string& text) {
  // Binary mode writes the bytes unchanged, which the MIDI bytes sent through here need.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

fs::path MakeSongFolder(const std::string& name) {
  const fs::path dir = FreshFolder(name);
  WriteText(dir / "song.ini", "[song]\nname = Test Tune\nartist = Tester\ngenre = Funk\n");
  std::vector<MidiNote> notes;
  // Expert: eighth notes walking up and down the frets for 16 beats, a chord every bar, a long held note.
  for (int i = 0; i < 32; ++i) {
    // i / 2 keeps each fret for two notes, and the folding gives 0 1 2 3 4 3 2 1 before it
    // repeats.
    const int fret = (i / 2) % 8 < 5 ? (i / 2) % 8 : 8 - (i / 2) % 8;
    notes.push_back({96 + fret, 192 + i * 48, 24});
  }
  for (int bar = 0; bar < 4; ++bar) notes.push_back({96 + 4, 192 + bar * 384, 24});
  // Starts at pulse 1728, which is beat 18 or 9 s, and lasts three beats. It is thus held until
  // 10.5 s, past the end of the 10 s tones.
  notes.push_back({96 + 2, 192 + 32 * 48, 288});
  // Hard: quarter notes.
  for (int i = 0; i < 16; ++i) notes.push_back({84 + i % 3, 192 + i * 96, 24});
  WriteMidi(dir / "notes.mid", notes, {{0, 120}});
  std::string error;
  // The || stops at the first failure, so error belongs to the file that could not be written.
  if (!OggWriter::Write(Tone(10, 220, 0.5f), (dir / "song.ogg").string(), 0.1f, 1, {}, error) ||
      !OggWriter::Write(Tone(10, 330, 0.5f), (dir / "guitar.ogg").string(), 0.1f, 2, {}, error))
    throw std::runtime_error(error);
  return dir;
}

}  // namespace Kovo::Tools::Testing
