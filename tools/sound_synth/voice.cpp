/*
 * Checks a voice description and renders it sample by sample into a shared buffer. Parsing
 * overlays the JSON values on a set of defaults, clamps some out-of-range numbers and rejects
 * unknown names, which gives the renderer the nonzero envelope times it divides by. For each frame
 * the renderer works out the pitch, sums the oscillator copies, filters the result, applies the
 * envelope and adds it to both sides. Phases, noise state and filter memory carry over from one
 * frame to the next, so the frames have to be computed in order.
 */
#include "tools/sound_synth/voice.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace Kovo::Tools::SoundSynth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Removes the step of a naive saw or square at a phase wrap (polyBLEP), so high notes do not alias harshly.
double PolyBlep(double t, double dt) {
  // `t` is the phase in 0..1 and `dt` its advance per sample. The correction runs from -1 to 0 in
  // the sample after the wrap and from 0 to 1 in the one before, and is zero elsewhere.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Attack, decay and sustain level while the note is held.
double HeldLevel(const VoiceSpec& v, double t) {
  if (t < v.attack) return t / v.attack;
  if (t < v.attack + v.decay) {
    // The fall to the sustain level is quadratic, fast at first: with sustain 0.8, halfway through
    // the decay the level is 0.8 + 0.2 * 0.25 = 0.85.
    const double x = (t - v.attack) / v.decay;
    return v.sustain + (1.0 - v.sustain) * (1.0 - x) * (1.0 - x);
  }
  return v.sustain;
}

double Envelope(const VoiceSpec& v, double t) {
  if (t < 0) return 0;
  if (t <= v.duration) return HeldLevel(v, t);
  // The release starts from whatever level the note had reached when it was let go.
  const double x = (t - v.duration) / v.release;
  // A note held 2.5 ms with a 5 ms attack releases from 0.5, not from full level, which avoids a
  // jump.
  return x >= 1 ? 0 : HeldLevel(v, v.duration) * (1.0 - x) * (1.0 - x);
}

// Topology-preserving state-variable filter: stable while its cutoff moves every sample.
struct Filter {
  double ic1 = 0, ic2 = 0;
  double Process(double x, double cutoff, double q, const std::string& mode) {
    // Stopping at 45% of the sample rate keeps the tangent away from its pole at half the rate.
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate);
    const double k = 1.0 / std::max(0.1, q);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // `v1` is the band-pass and `v2` the low-pass output; the high-pass is what remains of the
    // input. Any other mode gets the low-pass.
    if (mode == "highpass") return x - k * v1 - v2;
    if (mode == "bandpass") return v1;
    return v2;
  }
};

}  // namespace

VoiceSpec ParseVoice(const nlohmann::json& o, const VoiceSpec& d) {
  static const std::set<std::string> known = {
      "wave", "start", "duration", "frequency", "frequencyEnd", "sweepTime", "attack", "decay", "sustain",
      "release", "gain", "pan", "unison", "detuneCents", "pulseWidth", "vibratoRate", "vibratoDepth",
      "fmRatio", "fmIndex", "filter", "cutoff", "cutoffEnd", "resonance", "seed", "note"};
  if (!o.is_object()) throw std::invalid_argument("a voice must be a JSON object");
  for (const auto& [key, value] : o.items()) {
    if (!known.contains(key)) throw std::invalid_argument("unknown voice key '" + key + "'");
  }
  VoiceSpec v = d;
  v.wave = o.value("wave", d.wave);
  v.start = o.value("start", d.start);
  v.duration = o.value("duration", d.duration);
  v.frequency = o.value("frequency", d.frequency);
  v.frequencyEnd = o.value("frequencyEnd", d.frequencyEnd);
  v.sweepTime = o.value("sweepTime", d.sweepTime);
  // The floor of half a millisecond on attack, decay and release prevents divisions by zero in the
  // envelope and softens clicks.
  v.attack = std::max(0.0005, o.value("attack", d.attack));
  v.decay = std::max(0.0005, o.value("decay", d.decay));
  v.sustain = std::clamp(o.value("sustain", d.sustain), 0.0, 1.0);
  v.release = std::max(0.0005, o.value("release", d.release));
  v.gain = o.value("gain", d.gain);
  v.pan = std::clamp(o.value("pan", d.pan), -1.0, 1.0);
  v.unison = std::clamp(o.value("unison", d.unison), 1, 16);
  v.detuneCents = o.value("detuneCents", d.detuneCents);
  v.pulseWidth = std::clamp(o.value("pulseWidth", d.pulseWidth), 0.05, 0.95);
  v.vibratoRate = o.value("vibratoRate", d.vibratoRate);
  v.vibratoDepth = o.value("vibratoDepth", d.vibratoDepth);
  v.fmRatio = o.value("fmRatio", d.fmRatio);
  v.fmIndex = o.value("fmIndex", d.fmIndex);
  v.filter = o.value("filter", d.filter);
  v.cutoff = o.value("cutoff", d.cutoff);
  v.cutoffEnd = o.value("cutoffEnd", d.cutoffEnd);
  v.resonance = o.value("resonance", d.resonance);
  v.seed = o.value("seed", d.seed);
  static const std::set<std::string> waves = {"sine", "triangle", "saw", "square", "noise"};
  // Checked after merging, so a bad name from the defaults is caught too.
  if (!waves.contains(v.wave)) throw std::invalid_argument("unknown wave '" + v.wave + "'");
  static const std::set<std::string> filters = {"", "lowpass", "highpass", "bandpass"};
  if (!filters.contains(v.filter)) throw std::invalid_argument("unknown filter '" + v.filter + "'");
  if (v.frequency <= 0 || v.duration < 0) throw std::invalid_argument("a voice needs a positive frequency and duration");
  return v;
}

size_t RenderVoice(const VoiceSpec& v, StereoBuffer& out) {
  const double total = v.duration + v.release;
  const size_t first = static_cast<size_t>(std::max(0.0, v.start) * kSampleRate);
  // The default 0.2 s hold and 0.1 s release take 13230 frames plus one. The buffer has to grow
  // before the loop, which writes by index.
  const size_t frames = static_cast<size_t>(total * kSampleRate) + 1;
  out.EnsureFrames(first + frames);
  const double sweep = v.sweepTime > 0 ? v.sweepTime : std::max(v.duration, 1e-3);
  const double ratio = v.frequencyEnd > 0 ? v.frequencyEnd / v.frequency : 1.0;
  const double cutoffRatio = v.cutoffEnd > 0 ? v.cutoffEnd / v.cutoff : 1.0;
  // Equal-power pan.
  const double angle = (v.pan + 1) * kPi / 4;
  // At the centre both sides get about 0.707 of the gain, at -1 the left gets all of it; the
  // squares always add up to the same power.
  const double gainLeft = std::cos(angle) * v.gain;
  const double gainRight = std::sin(angle) * v.gain;

  std::vector<double> phases(static_cast<size_t>(v.unison));
  std::vector<double> detune(static_cast<size_t>(v.unison), 1.0);
  uint32_t noise = v.seed * 2654435761u + 12345u;
  for (int u = 0; u < v.unison; ++u) {
    // Copies are spread evenly around the note: three copies with 20 cents sit at -10, 0 and +10.
    // A single copy stays in tune and skips the division by zero.
    const double spread = v.unison > 1 ? (static_cast<double>(u) / (v.unison - 1) - 0.5) * v.detuneCents : 0;
    detune[static_cast<size_t>(u)] = std::pow(2.0, spread / 1200.0);
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits of the generator, scaled to 0..1; the low bits of such a multiply-and-add
    // sequence repeat too soon to be useful.
    phases[static_cast<size_t>(u)] = static_cast<double>(noise >> 8) / 16777216.0;  // copies start apart
  }
  double fmPhase = 0;
  Filter filter;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double progress = std::min(t / sweep, 1.0);
    // The sweep is even in pitch, not in Hz: from 440 to 880 the midpoint is about 622 Hz. Once it
    // ends, the final pitch holds through the release.
    double f = v.frequency * std::pow(ratio, progress);
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t) / 12.0);
    double sample = 0;
    if (v.wave == "noise") {
      noise = noise * 1664525u + 1013904223u;
      sample = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    } else {
      double fm = 0;
      if (v.fmIndex > 0) {
        fm = v.fmIndex * std::sin(2 * kPi * fmPhase);
        // The modulator advances with the current pitch, so its ratio to the note survives sweeps
        // and vibrato.
        fmPhase += f * v.fmRatio / kSampleRate;
        fmPhase -= std::floor(fmPhase);
      }
      for (size_t u = 0; u < phases.size(); ++u) {
        const double dt = f * detune[u] / kSampleRate;
        double& p = phases[u];
        double s;
        if (v.wave == "sine") {
          s = std::sin(2 * kPi * p + fm);
        } else if (v.wave == "triangle") {
          s = 1.0 - 4.0 * std::abs(p - 0.5);
        } else if (v.wave == "saw") {
          s = 2.0 * p - 1.0 - PolyBlep(p, dt);
        } else {
          // The square jumps up at the wrap, so its correction is added, whereas the falling saw
          // subtracts it. The drop at the pulse width gets its own, with the phase shifted to wrap
          // there: width 0.25 and phase 0.2 give 0.95, just before the edge.
          s = (p < v.pulseWidth ? 1.0 : -1.0) + PolyBlep(p, dt);
          double q = p - v.pulseWidth;
          q -= std::floor(q);
          s -= PolyBlep(q, dt);
        }
        sample += s;
        // Accumulating the phase, instead of computing it from time, keeps the wave continuous
        // while the frequency moves.
        p += dt;
        p -= std::floor(p);
      }
      sample /= std::sqrt(static_cast<double>(phases.size()));
    }
    if (!v.filter.empty()) {
      // Unlike the pitch, the cutoff sweeps over hold and release together.
      const double cutoff = v.cutoff * std::pow(cutoffRatio, std::min(t / std::max(total, 1e-3), 1.0));
      sample = filter.Process(sample, cutoff, v.resonance, v.filter);
    }
    // Applied after the filter, so any ringing fades out with the note.
    sample *= Envelope(v, t);
    out.left[first + i] += static_cast<float>(sample * gainLeft);
    out.right[first + i] += static_cast<float>(sample * gainRight);
  }
  return first + frames;
}

}  // namespace Kovo::Tools::SoundSynth
