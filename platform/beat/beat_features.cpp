#include "platform/beat/beat_features.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {

// aubio writes its messages to stderr from whatever thread it runs on; the analysis reports its own failures.
void SilenceAubio() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {AUBIO_LOG_ERR, AUBIO_LOG_INF, AUBIO_LOG_MSG, AUBIO_LOG_DBG, AUBIO_LOG_WRN})
      aubio_log_set_level_function(level, [](int, const char*, void*) {}, nullptr);
  });
}

float Db(double power) { return static_cast<float>(10.0 * std::log10(power + 1e-10)); }

// Band power in dB above a floor near -70 dB of full scale (aubio's spectrum of a full-scale sine holds about
// 6e4 in its bin). Attacks are rises of this: a band coming out of near silence rises by what it brings, not
// by its ratio to the silence, which would make every faint hit a full attack in every band.
float DbAboveFloor(double power) { return static_cast<float>(10.0 * std::log10(1.0 + 100.0 * power)); }

int PowerOfTwoNear(double value) {
  int result = 64;
  while (result * 1.5 < value) result *= 2;
  return result;
}

}  // namespace

// The spectrum is made here rather than by aubio's phase vocoder, which also works out every bin's phase:
// two thirds of the analysis time, for nothing the detector reads.
struct BeatFeatures::Aubio {
  fvec_t* recent = nullptr;    // the last window of samples
  fvec_t* windowed = nullptr;  // the same, times the window function
  fvec_t* window = nullptr;
  fvec_t* complexSpectrum = nullptr;
  fvec_t* flux = nullptr;
  cvec_t* spectrum = nullptr;
  aubio_fft_t* fft = nullptr;
  aubio_specdesc_t* specflux = nullptr;

  ~Aubio() {
    if (specflux) del_aubio_specdesc(specflux);
    if (fft) del_aubio_fft(fft);
    if (spectrum) del_cvec(spectrum);
    if (flux) del_fvec(flux);
    if (complexSpectrum) del_fvec(complexSpectrum);
    if (window) del_fvec(window);
    if (windowed) del_fvec(windowed);
    if (recent) del_fvec(recent);
  }
};

BeatFeatures::BeatFeatures(int sampleRate, float frameSeconds) : _rate(sampleRate), _aubio(nullptr) {
  SilenceAubio();
  if (sampleRate < 8000 || sampleRate > 384000)
    throw std::invalid_argument("beat detector: unusable sample rate " + std::to_string(sampleRate));
  if (!(frameSeconds >= 0.001f && frameSeconds <= 0.05f))
    throw std::invalid_argument("beat detector: frame length out of range (1 to 50 ms)");
  _window = PowerOfTwoNear(4.0 * frameSeconds * sampleRate);
  _hop = _window / 4;
  auto aubio = std::make_unique<Aubio>();
  const auto window = static_cast<uint_t>(_window);
  aubio->recent = new_fvec(window);
  aubio->windowed = new_fvec(window);
  aubio->window = new_aubio_window(const_cast<char_t*>("hanningz"), window);
  aubio->complexSpectrum = new_fvec(window);
  aubio->flux = new_fvec(1);
  aubio->spectrum = new_cvec(window);
  aubio->fft = new_aubio_fft(window);
  aubio->specflux = new_aubio_specdesc("specflux", window);
  if (!aubio->recent || !aubio->windowed || !aubio->window || !aubio->complexSpectrum || !aubio->flux ||
      !aubio->spectrum || !aubio->fft || !aubio->specflux)
    throw std::invalid_argument("beat detector: aubio refused a window of " + std::to_string(_window) + " samples");

  const int bins = _window / 2 + 1;
  for (size_t i = 0; i < kBeatBandEdges.size(); ++i) {
    const double bin = kBeatBandEdges[i] * _window / static_cast<double>(_rate);
    _edgeBins[i] = std::clamp(static_cast<int>(std::lround(bin)), 1, bins);
  }
  // Every slice holds at least one bin, even where the bins are wider than the slices.
  for (size_t i = 0; i < _bassBins.size(); ++i) {
    const double hz = kBeatBassLowHz + (kBeatBassHighHz - kBeatBassLowHz) * static_cast<double>(i) / kBeatBassSlices;
    const int bin = std::clamp(static_cast<int>(std::lround(hz * _window / static_cast<double>(_rate))), 1, bins - 1);
    _bassBins[i] = i == 0 ? bin : std::min(bins, std::max(bin, _bassBins[i - 1] + 1));
  }
  for (auto& frame : _history) frame.fill(0.0f);
  for (auto& frame : _kindHistory) frame.fill(0.0f);
  _aubio = aubio.release();
}

BeatFeatures::~BeatFeatures() { delete _aubio; }

BeatFrame BeatFeatures::Step(const float* hop) {
  Aubio& a = *_aubio;
  smpl_t* recent = a.recent->data;
  std::copy(recent + _hop, recent + _window, recent);
  std::copy(hop, hop + _hop, recent + (_window - _hop));
  for (int i = 0; i < _window; ++i) a.windowed->data[i] = recent[i] * a.window->data[i];
  aubio_fft_do_complex(a.fft, a.windowed, a.complexSpectrum);
  aubio_fft_get_norm(a.complexSpectrum, a.spectrum);

  BeatFrame frame;
  const smpl_t* norm = a.spectrum->norm;
  std::array<double, kBeatBandCount> power{};
  for (int band = 0; band < kBeatBandCount; ++band) {
    const auto b = static_cast<size_t>(band);
    for (int k = _edgeBins[b]; k < _edgeBins[b + 1]; ++k) power[b] += static_cast<double>(norm[k]) * norm[k];
  }
  // Rises against the frame before last: a drum's attack spreads over a window, and two frames catch it whole.
  const auto& older = _history[_frames % 2];
  std::array<float, kBeatBandCount> levels{};
  for (size_t b = 0; b < levels.size(); ++b) {
    levels[b] = DbAboveFloor(power[b]);
    frame.rise[b] = std::max(0.0f, levels[b] - older[b]);
  }
  const std::array<float, 3> kinds = {levels[0], DbAboveFloor(power[3] + power[4]), levels[5]};
  const auto& olderKinds = _kindHistory[_frames % 2];
  frame.lowRise = std::max(0.0f, kinds[0] - olderKinds[0]);
  frame.midRise = std::max(0.0f, kinds[1] - olderKinds[1]);
  frame.highRise = std::max(0.0f, kinds[2] - olderKinds[2]);
  _history[_frames % 2] = levels;
  _kindHistory[_frames % 2] = kinds;
  for (size_t slice = 0; slice < frame.bass.size(); ++slice) {
    double slicePower = 0;
    for (int k = _bassBins[slice]; k < _bassBins[slice + 1]; ++k) slicePower += static_cast<double>(norm[k]) * norm[k];
    frame.bass[slice] = DbAboveFloor(slicePower);
  }
  frame.presenceDb = Db(power[3] + power[4]);

  double square = 0;
  for (int i = 0; i < _hop; ++i) square += static_cast<double>(hop[i]) * hop[i];
  frame.levelDb = Db(square / _hop);

  // The flux of the log spectrum weighs quiet partials like loud ones, so a guitar's attack counts as much
  // as a cymbal's.
  cvec_logmag(a.spectrum, 1.0f);
  aubio_specdesc_do(a.specflux, a.spectrum, a.flux);
  frame.onset = std::isfinite(a.flux->data[0]) ? a.flux->data[0] : 0.0f;
  ++_frames;
  return frame;
}

}  // namespace Platform
