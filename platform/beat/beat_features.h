#pragma once
// The measurements the beat detector decides from, one frame per hop of audio, made with aubio: the onset
// detection function (spectral flux of the log spectrum) and the level and attack of six frequency bands.
#include <array>
#include <cstdint>

namespace Platform {

// The bands, in Hz: kick drum, bass, low middle, presence low and high halves, top.
inline constexpr std::array<float, 7> kBeatBandEdges = {30, 80, 150, 1280, 2560, 5120, 16000};
inline constexpr int kBeatBandCount = 6;
// The bass line and the chords' roots: this range, in Hz, cut into equal slices.
inline constexpr float kBeatBassLowHz = 40, kBeatBassHighHz = 400;
inline constexpr int kBeatBassSlices = 8;

// One hop of analysed audio.
struct BeatFrame {
  float onset = 0;                             // aubio's spectral flux of the log-magnitude spectrum
  std::array<float, kBeatBandCount> rise{};    // dB the band rose by over the last two frames (0 when it fell),
                                               // measured above a floor near -70 dB of full scale
  float presenceDb = -100.0f;                  // level of the presence band (1.28 to 5.12 kHz), dB
  float levelDb = -100.0f;                     // level of the hop, dB
  // Attacks that name a beat's kind: the kick band, the snare's crack (1.28 to 5.12 kHz), the cymbals above.
  float lowRise = 0, midRise = 0, highRise = 0;
  // Level of each slice of the bass range, dB above the same floor as the rises: where the harmony moves.
  std::array<float, kBeatBassSlices> bass{};
};

class BeatFeatures {
 public:
  // Frames of about `frameSeconds` at `sampleRate`. Fails (std::invalid_argument) for a rate outside
  // 8 kHz to 384 kHz, a frame length aubio cannot use, or when aubio cannot make its objects.
  BeatFeatures(int sampleRate, float frameSeconds);
  ~BeatFeatures();
  BeatFeatures(const BeatFeatures&) = delete;
  BeatFeatures& operator=(const BeatFeatures&) = delete;

  // Samples per frame, and per spectrum window.
  int HopSize() const { return _hop; }
  int WindowSize() const { return _window; }
  int SampleRate() const { return _rate; }
  double FrameSeconds() const { return static_cast<double>(_hop) / _rate; }
  // Seconds of the input a frame's measurements stand for (the middle of its spectrum window).
  double FrameTime(double frame) const { return ((frame + 1) * _hop - _window * 0.5) / _rate; }

  // Analyses the next hop: exactly HopSize() finite mono samples.
  BeatFrame Step(const float* hop);

 private:
  struct Aubio;

  int _rate;
  int _hop;
  int _window;
  std::array<int, kBeatBandEdges.size()> _edgeBins{};
  std::array<int, kBeatBassSlices + 1> _bassBins{};
  // Band levels (dB) of the last two frames, for the rises.
  std::array<std::array<float, kBeatBandCount>, 2> _history{};
  std::array<std::array<float, 3>, 2> _kindHistory{};
  std::int64_t _frames = 0;
  Aubio* _aubio;
};

}  // namespace Platform
