/*
 * Turns a written score into stereo samples, one note or stroke at a time. Render converts beats
 * to seconds, and each voice function computes its sound frame by frame from its own start and
 * adds it into a Bus, so overlapping notes simply sum. Oscillators, filters and noise live inside
 * one call, which leaves the buses as the only state the voices share. Drums, bass, pad and lead
 * have separate buses so that the echo, run once the lead is complete, touches nothing else. The
 * four are then summed, saturated and limited.
 */
#include "tools/song_synth/song_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "song_import/audio_mixer.h"

namespace Kovo::Tools {

namespace {

constexpr double kRate = AudioBuffer::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRingOutSeconds = 2.0;
constexpr float kMasterGain = 0.55f;

// A small deterministic noise source; each stroke seeds its own so a song renders the same every time.
class Noise {
 public:
  // The multiplication spreads neighbouring seeds far apart, wrapping as unsigned arithmetic may.
  // A shift-and-xor state of 0 would stay 0, so the + 1 lets seed 0 start from 1.
  explicit Noise(unsigned seed) : _state(seed * 2654435761u + 1u) {}
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Scales the 32-bit state to -1..1: 0 gives -1 and 2147483648 gives 0.
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  unsigned _state;
};

// One-pole low-pass filter.
class LowPass {
 public:
  // Turns a cutoff into the share of the remaining distance that the output moves per sample: 1400
  // Hz at 44.1 kHz gives about 0.18. The output itself is kept, so a voice can move the cutoff on
  // each frame without a click. Until this is called, the filter passes its input unchanged.
  void SetCutoff(double hertz) { _a = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(hertz, kRate * 0.45) / kRate)); }
  float Process(float x) {
    _y += _a * (x - _y);
    return _y;
  }

 private:
  float _a = 1.0f;
  float _y = 0.0f;
};

// Equal temperament around MIDI key 69 at 440 Hz: twelve keys double the frequency, and key 60
// gives about 261.6 Hz.
double Frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

// Band-limited sawtooth step (PolyBLEP), so high notes do not alias.
double PolyBlep(double phase, double increment) {
  // Phase runs from 0 to 1 and increment is its step per sample. The correction rises from 0 to 1
  // just before the wrap and from -1 back to 0 just after it. Subtracted from a saw that jumps
  // from 1 to -1, it makes both sides of the jump meet at 0.
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A stereo bus the voices write into.
struct Bus {
  std::vector<float> left;
  std::vector<float> right;
  explicit Bus(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  void Add(size_t frame, float value, float pan) {  // pan -1 (left) .. 1 (right)
    // Frames past the end are dropped, so a voice may ring beyond the song without checking the
    // length itself.
    if (frame >= left.size()) return;
    // Panning only lowers the far side: 0.4 gives left 0.6 and right 1.0, and the centre keeps
    // both at full level.
    left[frame] += value * (1.0f - std::max(0.0f, pan));
    right[frame] += value * (1.0f + std::min(0.0f, pan));
  }
};

// Times before the start clamp to 0, because converting a negative double to size_t is undefined.
// The fraction of a frame is cut off.
size_t FrameOf(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

void Kick(Bus& bus, double at, float velocity) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(0.45);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch falls from 158 Hz towards 48 Hz, and is about 53 Hz after 0.1 s. Phase is summed
    // step by step because the frequency changes; multiplying the current frequency by t would
    // bend the sweep.
    phase += kTwoPi * (48.0 + 110.0 * std::exp(-t * 30.0)) / kRate;
    // The sine starts near zero, so this 90-frame ramp, about 2 ms, supplies the sharp edge of the
    // strike.
    const double click = i < 90 ? (1.0 - static_cast<double>(i) / 90.0) * 0.3 : 0.0;
    const double value = (std::sin(phase) * std::exp(-t * 7.0) + click) * velocity;
    bus.Add(start + i, static_cast<float>(value * 0.95), 0.0f);
  }
}

void Snare(Bus& bus, double at, float velocity, unsigned seed) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(0.28);
  Noise noise(seed);
  LowPass body;
  body.SetCutoff(6000);
  float previous = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float n = body.Process(noise.Next());
    const float bright = n - previous * 0.6f;  // tilt the noise upward, the snare wires' rattle
    previous = n;
    const double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 28.0) * 0.45;
    // The noise fades more slowly than the 190 Hz tone, so the stroke starts with body and ends in
    // rattle.
    const double value = (bright * std::exp(-t * 16.0) * 0.6 + tone) * velocity;
    bus.Add(start + i, static_cast<float>(value * 0.7), 0.05f);
  }
}

void Hat(Bus& bus, double at, float velocity, bool open, unsigned seed) {
  const size_t start = FrameOf(at);
  // Decay and length belong together: the closed hat has fallen below 1% and the open one to about
  // 4% when its loop ends. A slower decay needs a longer stroke, or the cut becomes audible.
  const double decay = open ? 9.0 : 55.0;
  const size_t length = FrameOf(open ? 0.35 : 0.09);
  Noise noise(seed);
  float a = 0;
  float b = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float n = noise.Next();
    const float high = n - a;  // two differences: only the hiss is left
    a = n;
    const float higher = high - b;
    b = high;
    // Two differences can raise noise within -1..1 to as much as 4, hence the small factor 0.16.
    bus.Add(start + i, static_cast<float>(higher * std::exp(-t * decay) * 0.16 * velocity), 0.3f);
  }
}

void Crash(Bus& bus, double at, float velocity, unsigned seed) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(1.8);
  Noise noise(seed);
  float a = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float n = noise.Next();
    const float high = n - a;
    a = n;
    const double shimmer = std::sin(kTwoPi * 5200.0 * t) * 0.15 + std::sin(kTwoPi * 7300.0 * t) * 0.1;
    // The two high sines multiply the noise instead of being added to it, so they colour the hiss
    // without being heard as steady notes.
    const double value = (high * 0.5 + shimmer * high) * std::exp(-t * 2.2) * velocity;
    bus.Add(start + i, static_cast<float>(value * 0.32), -0.35f);
  }
}

// A ride: six detuned square partials (the metallic clang of a cymbal), high-passed, with a bell ping on top
// and a long, quiet tail that keeps time under the hats.
void Ride(Bus& bus, double at, float velocity, unsigned seed) {
  static constexpr double kPartials[] = {443.0, 557.0, 681.0, 811.0, 1013.0, 1321.0};
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(1.2);
  Noise noise(seed);
  float previous = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double metal = 0;
    // The sign of each sine makes a square wave. The factor 2.3 moves the partials up together, to
    // between about 1019 and 3038 Hz, and dividing by 6 below brings their sum back to -1..1.
    for (double partial : kPartials) metal += std::sin(kTwoPi * partial * 2.3 * t) > 0 ? 1.0 : -1.0;
    const float raw = static_cast<float>(metal / 6.0 + noise.Next() * 0.3);
    const float high = raw - previous;
    previous = raw;
    const double ping = std::sin(kTwoPi * 3150.0 * t) * std::exp(-t * 9.0) * 0.25;
    // The ping bypasses the high-pass and fades faster than the metal, so the stroke opens with a
    // clear note and leaves the wash behind.
    const double value = (high * 0.5 * std::exp(-t * 3.5) + ping) * velocity;
    bus.Add(start + i, static_cast<float>(value * 0.12), 0.4f);
  }
}

// A hand clap: three quick bursts of band-passed noise, then a short room tail.
void Clap(Bus& bus, double at, float velocity, unsigned seed) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(0.25);
  Noise noise(seed);
  LowPass upper;
  LowPass lower;
  upper.SetCutoff(2600);
  lower.SetCutoff(700);
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float n = noise.Next();
    // Both filters must get the same noise sample: subtracting what passes 700 Hz from what passes
    // 2600 Hz leaves the band between.
    const float band = upper.Process(n) - lower.Process(n);
    // The remainder restarts the decay at 0, 11 and 22 ms, and each burst falls to about 4% before
    // the next one. The tail starts with the third burst; taking the larger of the two, not their
    // sum, keeps the level at 1 or below.
    const double burst = t < 0.033 ? std::exp(-std::fmod(t, 0.011) * 300.0) : 0.0;
    const double tail = t >= 0.022 ? std::exp(-(t - 0.022) * 22.0) : 0.0;
    bus.Add(start + i, static_cast<float>(band * std::max(burst, tail) * velocity * 1.1), -0.1f);
  }
}

// A tom: a sine that falls a little from its strike, with a breath of noise for the stick.
void Tom(Bus& bus, double at, float velocity, double hertz, float pan, unsigned seed) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(0.5);
  Noise noise(seed);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The strike starts at one and a half times the given pitch, so a 196 Hz tom falls from 294
    // Hz.
    phase += kTwoPi * hertz * (1.0 + 0.5 * std::exp(-t * 25.0)) / kRate;
    const double stick = i < 400 ? noise.Next() * (1.0 - static_cast<double>(i) / 400.0) * 0.15 : 0.0;
    const double value = (std::sin(phase) * std::exp(-t * 7.5) + stick) * velocity;
    bus.Add(start + i, static_cast<float>(value * 0.6), pan);
  }
}

void BassVoice(Bus& bus, double at, double seconds, double pitch, float velocity) {
  const size_t start = FrameOf(at);
  // The extra 0.06 s holds the release, which falls to about 3% in that time. The other pitched
  // voices add their own tails in the same way.
  const size_t length = FrameOf(seconds + 0.06);
  const double increment = Frequency(pitch) / kRate;
  LowPass first;
  LowPass second;
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The filter opens on the attack and closes as the note sustains: the pluck of a picked bass.
    const double cutoff = 250.0 + 900.0 * std::exp(-t * 12.0);
    first.SetCutoff(cutoff);
    second.SetCutoff(cutoff);
    double saw = 2.0 * phase - 1.0 - PolyBlep(phase, increment);
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
    // A 4 ms rise avoids a click at the start. The level then settles towards 0.75, which is where
    // the release begins.
    const double envelope = std::min(1.0, t / 0.004) * (t < seconds ? 0.75 + 0.25 * std::exp(-t * 8.0)
                                                                    : 0.75 * std::exp(-(t - seconds) * 60.0));
    saw = second.Process(first.Process(static_cast<float>(saw)));
    bus.Add(start + i, static_cast<float>(saw * envelope * velocity * 0.42), 0.0f);
  }
}

void PadVoice(Bus& bus, double at, double seconds, double pitch, float velocity) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(seconds + 0.4);
  const double frequency = Frequency(pitch);
  LowPass left;
  LowPass right;
  left.SetCutoff(1400);
  right.SetCutoff(1400);
  double phaseLeft = 0;
  double phaseRight = 0.25;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::min(1.0, t / 0.25) * (t < seconds ? 1.0 : std::exp(-(t - seconds) * 8.0));
    // Two slightly detuned triangles, one per side, make the pad wide.
    const double triangleLeft = 1.0 - 4.0 * std::fabs(phaseLeft - 0.5);
    // The triangle is -1 at phase 0 and 1 at phase 0.5. The right side starts a quarter cycle
    // ahead, so the two sides differ from the first frame.
    const double triangleRight = 1.0 - 4.0 * std::fabs(phaseRight - 0.5);
    phaseLeft += frequency * 0.9985 / kRate;
    phaseRight += frequency * 1.0015 / kRate;
    phaseLeft -= std::floor(phaseLeft);
    phaseRight -= std::floor(phaseRight);
    const float gain = static_cast<float>(envelope * velocity * 0.09);
    // Each side has its own sample, so the pad writes to the bus directly and must do the bounds
    // check that Add does elsewhere.
    if (start + i >= bus.left.size()) break;
    bus.left[start + i] += left.Process(static_cast<float>(triangleLeft)) * gain;
    bus.right[start + i] += right.Process(static_cast<float>(triangleRight)) * gain;
  }
}

void SawLead(Bus& bus, double at, double seconds, double pitch, float velocity) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(seconds + 0.15);
  const double frequency = Frequency(pitch);
  LowPass tone;
  tone.SetCutoff(2600);
  double phaseA = 0;
  double phaseB = 0.37;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Vibrato fades in on long notes, as a singer or a guitarist would.
    const double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, (t - 0.25) / 0.3));
    // The two saws sit 0.35% above and below the note: at 440 Hz they are about 3 Hz apart and
    // beat slowly. PolyBlep must get the same increment that moves the phase, or its correction
    // misses the jump.
    const double incrementA = frequency * vibrato * 1.0035 / kRate;
    const double incrementB = frequency * vibrato * 0.9965 / kRate;
    const double saw = (2.0 * phaseA - 1.0 - PolyBlep(phaseA, incrementA)) + (2.0 * phaseB - 1.0 - PolyBlep(phaseB, incrementB));
    phaseA += incrementA;
    phaseB += incrementB;
    if (phaseA >= 1.0) phaseA -= 1.0;
    if (phaseB >= 1.0) phaseB -= 1.0;
    const double envelope = std::min(1.0, t / 0.01) *
                            (t < seconds ? 0.8 + 0.2 * std::exp(-t * 10.0) : 0.8 * std::exp(-(t - seconds) * 30.0));
    bus.Add(start + i, static_cast<float>(tone.Process(static_cast<float>(saw)) * envelope * velocity * 0.2), -0.15f);
  }
}

// One square oscillator with the same vibrato: hollow and reedy, it stays clear in fast, dense lines.
void SquareLead(Bus& bus, double at, double seconds, double pitch, float velocity) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(seconds + 0.1);
  const double frequency = Frequency(pitch);
  LowPass tone;
  tone.SetCutoff(3200);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Vibrato starts after 0.2 s and reaches full depth at 0.5 s, so short notes stay steady.
    const double vibrato = 1.0 + 0.005 * std::sin(kTwoPi * 6.0 * t) * std::min(1.0, std::max(0.0, (t - 0.2) / 0.3));
    const double increment = frequency * vibrato / kRate;
    double half = phase + 0.5;
    if (half >= 1.0) half -= 1.0;
    // The square rises at phase 0 and falls at 0.5, so one correction is added for the rise and
    // one, half a cycle away, is subtracted for the fall.
    const double square = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, increment) - PolyBlep(half, increment);
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
    const double envelope = std::min(1.0, t / 0.005) *
                            (t < seconds ? 0.75 + 0.25 * std::exp(-t * 12.0) : 0.75 * std::exp(-(t - seconds) * 40.0));
    bus.Add(start + i, static_cast<float>(tone.Process(static_cast<float>(square)) * envelope * velocity * 0.16), -0.15f);
  }
}

// A two-operator FM bell, the sound of an electric piano: the modulation index falls as the note rings, so
// the attack is bright and the tail pure.
void BellLead(Bus& bus, double at, double seconds, double pitch, float velocity) {
  const size_t start = FrameOf(at);
  const size_t length = FrameOf(seconds + 0.35);
  const double frequency = Frequency(pitch);
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The index falls from 2.6 towards 0.4, taking the overtones with it.
    const double index = 0.4 + 2.2 * std::exp(-t * 5.0);
    const double tine = 0.6 * std::exp(-t * 40.0) * std::sin(kTwoPi * frequency * 14.0 * t);
    const double modulator = std::sin(kTwoPi * frequency * t) * index + tine;
    const double carrier = std::sin(kTwoPi * frequency * t + modulator);
    // The slow decay runs even while the note is held, leaving about 41% after one second; the
    // release only hastens it.
    const double envelope = std::min(1.0, t / 0.003) * std::exp(-t * 0.9) * (t < seconds ? 1.0 : std::exp(-(t - seconds) * 14.0));
    bus.Add(start + i, static_cast<float>(carrier * envelope * velocity * 0.34), -0.1f);
  }
}

void LeadVoice(Bus& bus, LeadTone tone, double at, double seconds, double pitch, float velocity) {
  switch (tone) {
    case LeadTone::Saw: SawLead(bus, at, seconds, pitch, velocity); break;
    case LeadTone::Square: SquareLead(bus, at, seconds, pitch, velocity); break;
    case LeadTone::Bell: BellLead(bus, at, seconds, pitch, velocity); break;
  }
}

// A dotted-eighth echo on the lead, mostly on the right, widens it.
void Echo(Bus& bus, double delaySeconds) {
  const size_t delay = FrameOf(delaySeconds);
  for (size_t i = delay; i < bus.left.size(); ++i) {
    // Working forward in place feeds the echoes back: a left sample returns on the right at 0.35,
    // then on the left two delays later at 0.063. The delay must be at least one frame, so that
    // only finished frames are read.
    bus.right[i] += bus.left[i - delay] * 0.35f;
    bus.left[i] += bus.right[i - delay] * 0.18f;
  }
}

}  // namespace

AudioBuffer SongRenderer::Render(const SongScore& score) {
  const double seconds = score.TimeOf(score.lengthBeats) + kRingOutSeconds;
  const size_t frames = FrameOf(seconds);
  Bus drums(frames);
  Bus bass(frames);
  Bus pad(frames);
  Bus lead(frames);
  // Strokes that use noise take the next seed in score order; the kick takes none. Adding or
  // removing such a stroke therefore changes the noise of those after it.
  unsigned seed = 1;
  for (const DrumHit& hit : score.drums) {
    const double at = score.TimeOf(hit.beat);
    switch (hit.kind) {
      case DrumKind::Kick: Kick(drums, at, hit.velocity); break;
      case DrumKind::Snare: Snare(drums, at, hit.velocity, seed++); break;
      case DrumKind::HatClosed: Hat(drums, at, hit.velocity, false, seed++); break;
      case DrumKind::HatOpen: Hat(drums, at, hit.velocity, true, seed++); break;
      case DrumKind::Crash: Crash(drums, at, hit.velocity, seed++); break;
      case DrumKind::Ride: Ride(drums, at, hit.velocity, seed++); break;
      case DrumKind::Clap: Clap(drums, at, hit.velocity, seed++); break;
      case DrumKind::TomHigh: Tom(drums, at, hit.velocity, 196.0, -0.3f, seed++); break;
      case DrumKind::TomLow: Tom(drums, at, hit.velocity, 110.0, 0.3f, seed++); break;
    }
  }
  for (const ToneNote& note : score.bass)
    BassVoice(bass, score.TimeOf(note.beat), score.SecondsOf(note.beat, note.length), note.pitch, note.velocity);
  for (const ToneNote& note : score.pad)
    PadVoice(pad, score.TimeOf(note.beat), score.SecondsOf(note.beat, note.length), note.pitch, note.velocity);
  // Lead notes sound for 92% of their written time, 0.46 s of a 0.5 s note, so that repeated notes
  // stay apart.
  for (const LeadNote& note : score.lead)
    LeadVoice(lead, score.leadTone, score.TimeOf(note.beat), score.SecondsOf(note.beat, note.length) * 0.92, note.pitch, note.velocity);
  // This must follow the lead loop, since Echo reads what is already in the bus. At 120 bpm the
  // delay is 0.375 s.
  Echo(lead, score.BeatSeconds(0.75));

  AudioBuffer audio;
  audio.samples.resize(frames * 2);
  // Samples are interleaved, left then right. The tanh keeps them within -1..1: a bus sum of 1
  // comes out near 0.50, and a sum of 2 near 0.80.
  for (size_t i = 0; i < frames; ++i) {
    const float left = drums.left[i] * 0.9f + bass.left[i] + pad.left[i] + lead.left[i];
    const float right = drums.right[i] * 0.9f + bass.right[i] + pad.right[i] + lead.right[i];
    // The master level sits the songs near the loudness of the imported ones; a gentle saturation rounds
    // off the rare peaks above it.
    audio.samples[i * 2] = std::tanh(left * kMasterGain);
    audio.samples[i * 2 + 1] = std::tanh(right * kMasterGain);
  }
  AudioMixer::Limit(audio);
  return audio;
}

}  // namespace Kovo::Tools
