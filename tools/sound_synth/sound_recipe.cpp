/*
 * Turns a JSON recipe into a finished stereo sound. Music is laid out on a grid of steps: each
 * track copies its instrument's voice, adjusts it per hit or note, and has it mixed into one
 * shared buffer; a plain sound just layers its voices. Echo and reverb follow, then the result is
 * either folded into a loop or trimmed, and last scaled to its peak level. That order matters,
 * because the fold has to catch the effect tails and the scaling has to measure the final mix.
 */
#include "tools/sound_synth/sound_recipe.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/sound_synth/reverb.h"
#include "tools/sound_synth/voice.h"

namespace Kovo::Tools::SoundSynth {

// Reads a letter, an optional accidental and an octave, then converts through the MIDI note
// number. "A4" gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; "Bb2" gives 36 + 11 - 1 = 46, about
// 116.5 Hz. Octaves change at C, so "Cb4" comes out as 59, the same as "B3".
double NoteFrequency(const std::string& name) {
  static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note '" + name + "'");
  int semitone = semitones[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size()) throw std::invalid_argument("bad note '" + name + "'");
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(name.substr(i), &used);
    // stoi stops quietly at the first character it cannot use, so "A4x" is caught only by
    // comparing lengths. The handler below turns this and stoi's own exceptions into one message.
    if (used != name.size() - i) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    throw std::invalid_argument("bad note '" + name + "'");
  }
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// The grid shared by all tracks: at tempo 120 with 4 steps per beat a step lasts 60 / 120 / 4 =
// 0.125 s, and 4 beats make 16 steps per bar.
struct Timing {
  double stepSeconds;
  int stepsPerBar;
};

// Drum-style track: one character per step ('x' hit, 'o' soft hit, '.' rest, '|' and spaces ignored).
void RenderPattern(const VoiceSpec& instrument, const nlohmann::json& track, const Timing& timing, int firstBar,
                   int lastBar, double gain, StereoBuffer& out) {
  std::string steps;
  for (char c : track.at("pattern").get<std::string>()) {
    if (c == 'x' || c == 'o' || c == '.') steps.push_back(c);
    else if (c != '|' && c != ' ') throw std::invalid_argument(std::string("bad pattern character '") + c + "'");
  }
  if (steps.empty()) throw std::invalid_argument("empty pattern");
  // Both bars are inclusive, so bars 3 to 4 of 16 steps give 32 steps, and an 8-step pattern plays
  // four times.
  const int totalSteps = (lastBar - firstBar + 1) * timing.stepsPerBar;
  for (int s = 0; s < totalSteps; ++s) {
    const char c = steps[static_cast<size_t>(s) % steps.size()];
    if (c == '.') continue;
    VoiceSpec v = instrument;
    // Bars count from 1, while `s` counts from the track's first bar. The instrument's own start
    // is kept as an offset from the grid.
    v.start = ((firstBar - 1) * timing.stepsPerBar + s) * timing.stepSeconds + instrument.start;
    v.gain = instrument.gain * gain * (c == 'o' ? 0.55 : 1.0);
    // A new seed per step varies the noise from hit to hit, yet the same recipe renders the same
    // way again.
    v.seed = instrument.seed + static_cast<uint32_t>(s);
    RenderVoice(v, out);
  }
}

// Melodic track: tokens "NOTE:steps" ("A3+C4+E4:16" for a chord, "-:4" for a rest), repeated to fill its bars.
void RenderNotes(const VoiceSpec& instrument, const nlohmann::json& track, const Timing& timing, int firstBar,
                 int lastBar, double gain, StereoBuffer& out) {
  struct Token {
    std::vector<double> frequencies;
    int steps;
  };
  std::vector<Token> tokens;
  std::istringstream in(track.at("notes").get<std::string>());
  std::string word;
  // The integer default makes this whole semitones: 12 doubles each frequency, -12 halves it.
  const double transpose = std::pow(2.0, track.value("transpose", 0) / 12.0);
  while (in >> word) {
    if (word == "|") continue;
    const size_t colon = word.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("note token without length: '" + word + "'");
    Token token{{}, std::stoi(word.substr(colon + 1))};
    // The loop below advances by this length, so a zero would keep it from ever reaching the end.
    if (token.steps <= 0) throw std::invalid_argument("note length must be positive: '" + word + "'");
    const std::string notes = word.substr(0, colon);
    // A rest keeps an empty frequency list, so it only moves the step forward.
    if (notes != "-") {
      std::istringstream parts(notes);
      std::string part;
      while (std::getline(parts, part, '+')) token.frequencies.push_back(NoteFrequency(part) * transpose);
    }
    tokens.push_back(token);
  }
  if (tokens.empty()) throw std::invalid_argument("empty note track");
  const double gate = track.value("gate", 0.9);
  const int endStep = lastBar * timing.stepsPerBar;
  int step = (firstBar - 1) * timing.stepsPerBar;
  for (size_t i = 0; step < endStep; i = (i + 1) % tokens.size()) {
    const Token& token = tokens[i];
    for (size_t n = 0; n < token.frequencies.size(); ++n) {
      VoiceSpec v = instrument;
      v.start = step * timing.stepSeconds + instrument.start;
      // A note that would run past the last bar is cut to the steps left. The gate shortens only
      // the held part: 4 steps of 0.125 s at 0.9 hold for 0.45 s, and the release follows.
      v.duration = std::min(token.steps, endStep - step) * timing.stepSeconds * gate;
      v.frequency = token.frequencies[n];
      // A sweep in the instrument is kept as a ratio of the note (a pitch bend or slide).
      if (instrument.frequencyEnd > 0) v.frequencyEnd = v.frequency * instrument.frequencyEnd / instrument.frequency;
      // Dividing by the root of the note count keeps chords from jumping out: each note of a triad
      // gets about 0.58 of the gain.
      v.gain = instrument.gain * gain / std::sqrt(static_cast<double>(token.frequencies.size()));
      v.seed = instrument.seed + static_cast<uint32_t>(step * 7 + static_cast<int>(n));
      RenderVoice(v, out);
    }
    step += token.steps;
  }
}

StereoBuffer RenderMusic(const nlohmann::json& music) {
  const double tempo = music.at("tempo").get<double>();
  const int bars = music.at("bars").get<int>();
  const int beatsPerBar = music.value("beatsPerBar", 4);
  const int stepsPerBeat = music.value("stepsPerBeat", 4);
  if (tempo <= 0 || bars <= 0 || beatsPerBar <= 0 || stepsPerBeat <= 0) throw std::invalid_argument("bad music timing");
  const Timing timing{60.0 / tempo / stepsPerBeat, beatsPerBar * stepsPerBeat};
  const double length = bars * timing.stepsPerBar * timing.stepSeconds;
  std::map<std::string, VoiceSpec> instruments;
  // Instruments are parsed once, before any track, and each track works on its own copy, so its
  // pan does not leak into others.
  for (const auto& [name, spec] : music.at("instruments").items()) instruments[name] = ParseVoice(spec);
  StereoBuffer out(static_cast<size_t>(length * kSampleRate));
  for (const auto& track : music.at("tracks")) {
    const std::string name = track.at("instrument").get<std::string>();
    auto found = instruments.find(name);
    if (found == instruments.end()) throw std::invalid_argument("unknown instrument '" + name + "'");
    VoiceSpec instrument = found->second;
    if (track.contains("pan")) instrument.pan = track["pan"].get<double>();
    const int firstBar = track.value("fromBar", 1);
    const int lastBar = track.value("toBar", bars);
    if (firstBar < 1 || lastBar > bars || firstBar > lastBar) throw std::invalid_argument("bad bars of track " + name);
    const double gain = track.value("gain", 1.0);
    // A track with both keys plays its pattern, and its notes are ignored.
    if (track.contains("pattern")) RenderPattern(instrument, track, timing, firstBar, lastBar, gain, out);
    else RenderNotes(instrument, track, timing, firstBar, lastBar, gain, out);
  }
  return out;
}

// Folds everything past `frames` (release and reverb tails) back onto the start, then cuts there, so the
// sound loops without a gap or a click.
void FoldLoop(StereoBuffer& buffer, size_t frames) {
  // With 100 loop frames, frame 230 is added to frame 30, so tails longer than a loop wrap several
  // times. A buffer shorter than the loop is padded with silence by the resize.
  for (size_t i = frames; i < buffer.Frames(); ++i) {
    buffer.left[i % frames] += buffer.left[i];
    buffer.right[i % frames] += buffer.right[i];
  }
  buffer.left.resize(frames);
  buffer.right.resize(frames);
}

}  // namespace

StereoBuffer RenderRecipe(const nlohmann::json& recipe) {
  const bool loop = recipe.value("loop", false);
  StereoBuffer out;
  size_t loopFrames = 0;
  // Optional keys are tested before indexing, because operator[] on a const json object requires
  // the key to exist.
  if (recipe.contains("music")) {
    out = RenderMusic(recipe["music"]);
    const auto& m = recipe["music"];
    // Steps per beat cancel out of the length: 8 bars of 4 beats at tempo 120 last 16 s, or 705600
    // frames.
    loopFrames = static_cast<size_t>(m.at("bars").get<int>() * m.value("beatsPerBar", 4) * 60.0 /
                                     m.at("tempo").get<double>() * kSampleRate);
  } else {
    const auto& voices = recipe.at("voices");
    if (!voices.is_array() || voices.empty()) throw std::invalid_argument("a sound needs voices or music");
    for (const auto& voice : voices) RenderVoice(ParseVoice(voice), out);
  }
  // The echo runs first, so the reverb also answers the repeats.
  if (recipe.contains("echo")) {
    const auto& e = recipe["echo"];
    ApplyEcho(out, e.at("delay").get<double>(), e.value("feedback", 0.4), e.value("wet", 0.4));
  }
  if (recipe.contains("reverb")) {
    const auto& r = recipe["reverb"];
    ApplyReverb(out, r.value("room", 0.5), r.value("damping", 0.5), r.value("wet", 0.3), r.value("tail", 1.0));
  }
  if (loop) {
    if (loopFrames == 0) loopFrames = static_cast<size_t>(recipe.at("loopSeconds").get<double>() * kSampleRate);
    FoldLoop(out, loopFrames);
  } else {
    // Trailing near-silence is trimmed so short sounds stay short.
    size_t last = out.Frames();
    while (last > 0 && std::abs(out.left[last - 1]) < 1e-4f && std::abs(out.right[last - 1]) < 1e-4f) --last;
    // The threshold was applied to the raw mix, before scaling. Both sides are cut alike because
    // Frames() looks only at the left one.
    out.left.resize(last);
    out.right.resize(last);
  }
  if (out.Frames() == 0) throw std::invalid_argument("the sound is silent");
  float peak = 0;
  for (size_t i = 0; i < out.Frames(); ++i) peak = std::max({peak, std::abs(out.left[i]), std::abs(out.right[i])});
  // A silent loop keeps its frames and passes the check above, so this one also guards the
  // division below.
  if (peak <= 0) throw std::invalid_argument("the sound is silent");
  // One factor for both sides preserves the stereo balance; a measured peak of 1.6 with a target
  // of 0.8 halves everything.
  const float scale = static_cast<float>(recipe.value("peak", 0.8)) / peak;
  for (size_t i = 0; i < out.Frames(); ++i) {
    out.left[i] *= scale;
    out.right[i] *= scale;
  }
  if (!loop) {
    // A short fade at the very end avoids a click where the trimmed sound stops.
    const size_t fade = std::min<size_t>(out.Frames(), 256);
    // Counts back from the end: the last sample is multiplied by 0, the one before by 1/256 in a
    // full-length fade.
    for (size_t i = 0; i < fade; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(fade);
      out.left[out.Frames() - 1 - i] *= k;
      out.right[out.Frames() - 1 - i] *= k;
    }
  }
  return out;
}

}  // namespace Kovo::Tools::SoundSynth
