#pragma once
// Small song folders and audio made on the fly for the song tool tests.
#include <filesystem>
#include <string>
#include <vector>

#include "song_import/audio_buffer.h"

namespace Kovo::Tools::Testing {

// A MIDI note of a test chart, in pulses at 96 per quarter note.
struct MidiNote {
  int key;
  int startPulses;
  int lengthPulses;
};

// A tempo change at a pulse, in beats per minute.
struct MidiTempo {
  int pulses;
  double bpm;
};

// A named track of a test chart.
struct MidiTrack {
  std::string name;  // empty: no name event
  std::vector<MidiNote> notes;
};

// Writes a one-track MIDI file with `notes` and `tempos` (the first at pulse 0).
void WriteMidi(const std::filesystem::path& path, const std::vector<MidiNote>& notes, const std::vector<MidiTempo>& tempos);
// Writes a MIDI file with the tempo map on the first track and one more track per entry of `tracks`.
void WriteMidiTracks(const std::filesystem::path& path, const std::vector<MidiTrack>& tracks, const std::vector<MidiTempo>& tempos);
// `seconds` of a sine at `hertz` (stereo, 44.1 kHz) at `level`.
AudioBuffer Tone(double seconds, double hertz, float level);
// A fresh empty folder under this test process's own temporary folder (removed when the process ends).
std::filesystem::path FreshFolder(const std::string& name);
// Writes `text` to `path`.
void WriteText(const std::filesystem::path& path, const std::string& text);
// Bytes of a MIDI file put together by hand, for files no MIDI writer would make: a header with `format`,
// `division` (ticks a quarter note, or an SMPTE code with the top bit set) and one MTrk chunk per body.
// `trackCount` is the number the header declares (-1: as many as there are bodies).
std::string MidiBytes(int division, const std::vector<std::string>& trackBodies, int format = 1, int trackCount = -1);
// A chunk: four-character `id`, a 32-bit big-endian `length` (-1: the body's own) and the body.
std::string MidiChunk(const std::string& id, const std::string& body, long long length = -1);
// A MIDI variable-length number.
std::string MidiVarLength(unsigned value);
// The bytes of a track event: the delta time, then `bytes`.
std::string MidiEvent(unsigned delta, const std::string& bytes);
// A complete small song folder: song.ini, a chart of expert and hard notes over 8 seconds at 120 bpm,
// song.ogg and guitar.ogg (10 s tones).
std::filesystem::path MakeSongFolder(const std::string& name);

}  // namespace Kovo::Tools::Testing
