#include "platform/beat/beat_finder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/beat/beat_bar.h"
#include "platform/beat/beat_envelope.h"
#include "platform/beat/beat_grid.h"

namespace Platform {
namespace {

// Frames of +-moving mean the envelopes are measured against (about a tenth of a second).
constexpr double kNormalizeSeconds = 0.116;
// Seconds around a grid point searched for its attack, and for the attack that names its kind.
constexpr double kAttackSeconds = 0.03;
constexpr double kKindSeconds = 0.012;
// Seconds over which the presence band's level is averaged, each way.
constexpr double kPresenceSeconds = 1.0;
// The loud parts of a song: the presence level this share of the song stays below.
constexpr double kLoudQuantile = 0.9;
// Seconds each way of the stretch whose loud parts a point's presence level is also measured against: a long
// quiet passage (a soft intro) is measured against itself, a short break against the music around it.
constexpr double kLocalLoudSeconds = 30.0;
// Seconds between the points where the stretch's loud level is taken.
constexpr double kLocalLoudStepSeconds = 0.5;
// A band's strong attacks: the attack this share of the grid's points stays below.
constexpr double kStrongAttackQuantile = 0.9;
// What still rings before a grid point is looked for from this share of an eighth note before it to just
// before its attack; the attack, within the seconds after it.
constexpr double kRingingEighths = 0.6;
constexpr double kRingingGuardSeconds = 0.012;
constexpr double kRiseSeconds = 0.04;
// How much more than the middle band the cymbals' band must stand out for a HitHat.
constexpr float kCymbalOverMiddle = 1.25f;

struct Envelopes {
  std::vector<float> onset, kick, bass, level, evidence, low, mid, high, presence;
  std::vector<float> presenceDb;  // the presence band's level frame by frame
};

template <typename Get> std::vector<float> Column(const BeatFrames& frames, Get get) {
  std::vector<float> values;
  values.reserve(frames.frames.size());
  for (const BeatFrame& frame : frames.frames) values.push_back(get(frame));
  return values;
}

Envelopes MakeEnvelopes(const BeatFrames& frames) {
  const int window = std::max(1, static_cast<int>(std::lround(kNormalizeSeconds / frames.frameSeconds)));
  auto normalized = [&](auto get) { return NormalizeEnvelope(Column(frames, get), window); };
  Envelopes e;
  e.onset = normalized([](const BeatFrame& f) { return f.onset; });
  e.kick = normalized([](const BeatFrame& f) { return f.rise[0]; });
  e.bass = normalized([](const BeatFrame& f) { return f.rise[1]; });
  e.level = normalized([](const BeatFrame& f) { return f.levelDb; });
  const std::vector<float> presenceLow = normalized([](const BeatFrame& f) { return f.rise[3]; });
  const std::vector<float> presenceHigh = normalized([](const BeatFrame& f) { return f.rise[4]; });
  // Guitars and voices attack in the presence band; the broadband onsets stand in where it is silent.
  e.evidence.resize(e.onset.size());
  for (size_t i = 0; i < e.evidence.size(); ++i) e.evidence[i] = presenceLow[i] + presenceHigh[i] + 0.25f * e.onset[i];
  e.low = normalized([](const BeatFrame& f) { return f.lowRise; });
  e.mid = normalized([](const BeatFrame& f) { return f.midRise; });
  e.high = normalized([](const BeatFrame& f) { return f.highRise; });

  // The presence band's level, averaged over two seconds: where it drops far below the loud parts, the song's
  // main instruments rest.
  e.presenceDb = Column(frames, [](const BeatFrame& f) { return f.presenceDb; });
  const std::vector<float>& presence = e.presenceDb;
  const auto half = static_cast<size_t>(std::max(1.0, std::round(kPresenceSeconds / frames.frameSeconds)));
  std::vector<double> sums(presence.size() + 1, 0.0);
  for (size_t i = 0; i < presence.size(); ++i) sums[i + 1] = sums[i] + presence[i];
  e.presence.resize(presence.size());
  for (size_t i = 0; i < presence.size(); ++i) {
    const size_t from = i > half ? i - half : 0, to = std::min(presence.size(), i + half + 1);
    e.presence[i] = static_cast<float>((sums[to] - sums[from]) / static_cast<double>(to - from));
  }
  return e;
}

// The level the presence band's loud parts reach around each point, one value every `step` frames.
std::vector<float> LocalLoudLevels(const std::vector<float>& presence, size_t step, size_t half) {
  std::vector<float> levels;
  levels.reserve(presence.size() / step + 1);
  std::vector<float> window;
  // A few samples per step are plenty: the presence level is already averaged over two seconds.
  const size_t stride = std::max<size_t>(1, step / 4);
  for (size_t centre = 0; centre < presence.size(); centre += step) {
    const size_t from = centre > half ? centre - half : 0, to = std::min(presence.size(), centre + half + 1);
    window.clear();
    for (size_t i = from; i < to; i += stride) window.push_back(presence[i]);
    levels.push_back(Quantile(window, kLoudQuantile));
  }
  return levels;
}

// The attack of the low, middle and top bands at a point.
using BandAttacks = std::array<float, 3>;

BandAttacks AttacksAt(const Envelopes& e, double frame, double width) {
  return {EnvelopeMaxNear(e.low, frame, width), EnvelopeMaxNear(e.mid, frame, width), EnvelopeMaxNear(e.high, frame, width)};
}

// Each band's attack measured against the band's strong attacks on the grid (a band that is silent at most
// points, as a kick drum between its strokes, is measured by its strokes): a point that stands out in every
// band is an Energy beat; otherwise the low band names a Kick, the cymbals' band a HitHat when it clearly
// outweighs the middle (a snare's noise reaches the cymbals' band too), and the middle a Snare.
BeatKind KindOf(const BandAttacks& attacks, const BandAttacks& strong, float energyShare) {
  BandAttacks share{};
  for (size_t b = 0; b < share.size(); ++b) share[b] = attacks[b] / std::max(strong[b], 1e-3f);
  if (share[0] >= energyShare && share[1] >= energyShare && share[2] >= energyShare) return BeatKind::Energy;
  if (share[0] >= share[1] && share[0] >= share[2]) return BeatKind::Kick;
  return share[2] >= kCymbalOverMiddle * share[1] ? BeatKind::HitHat : BeatKind::Snare;
}

// 0.5, 1 or 2.
double GridStep(float gridStepBeats) {
  if (!(gridStepBeats > 0.75f)) return 0.5;
  return gridStepBeats < 1.5f ? 1.0 : 2.0;
}

}  // namespace

BeatFinding FindBeats(const BeatFrames& frames, const BeatDetectorSettings& settings) {
  BeatFinding finding;
  if (frames.frames.empty() || !(frames.frameSeconds > 0)) return finding;
  const Envelopes e = MakeEnvelopes(frames);
  const std::optional<BeatGrid> fitted =
      FitBeatGrid({e.onset, e.kick, e.bass, e.level, e.mid}, frames.frameSeconds, settings);
  if (!fitted) return finding;
  const BeatGrid& grid = *fitted;
  finding.bpm = static_cast<float>(60.0 / (grid.periodFrames * frames.frameSeconds));
  finding.constantTempo = grid.constantTempo;

  const double attack = kAttackSeconds / frames.frameSeconds;
  const double kindWidth = kKindSeconds / frames.frameSeconds;
  // A point's attack as a share of the typical attack on the beats: in the presence band (guitars and voices:
  // what decides an off-beat), and for telling whether the music plays, in the broadband onsets too (drums
  // alone, or a mix without guitars or voices).
  std::vector<float> presenceOnBeats, onsetOnBeats;
  presenceOnBeats.reserve(grid.beats.size());
  onsetOnBeats.reserve(grid.beats.size());
  for (double beat : grid.beats) {
    presenceOnBeats.push_back(EnvelopeMaxNear(e.evidence, beat, attack));
    onsetOnBeats.push_back(EnvelopeMaxNear(e.onset, beat, attack));
  }
  const float typicalPresence = Quantile(presenceOnBeats, 0.5), typicalOnset = Quantile(onsetOnBeats, 0.5);
  if (!(typicalPresence > 0) && !(typicalOnset > 0)) return finding;
  auto presenceShare = [&](double frame) {
    return typicalPresence > 0 ? EnvelopeMaxNear(e.evidence, frame, attack) / typicalPresence : 0.0f;
  };
  auto onsetShare = [&](double frame) {
    return typicalOnset > 0 ? EnvelopeMaxNear(e.onset, frame, attack) / typicalOnset : 0.0f;
  };
  const float loud = Quantile(e.presence, kLoudQuantile);

  // Every eighth-note point of the grid with its attack, to judge how busy the music is around a point.
  struct Point {
    double frame;
    float attack;  // presence share
    float onset;   // broadband share
    bool offBeat;
    size_t beat;
    BandAttacks bands;
  };
  std::vector<Point> points;
  points.reserve(grid.beats.size() * 2);
  for (size_t i = 0; i < grid.beats.size(); ++i) {
    const double beat = grid.beats[i];
    const double next = i + 1 < grid.beats.size() ? grid.beats[i + 1] : beat + grid.periodFrames;
    points.push_back({beat, presenceShare(beat), onsetShare(beat), false, i, AttacksAt(e, beat, kindWidth)});
    const double middle = (beat + next) * 0.5;
    if (middle < static_cast<double>(frames.frames.size()) - 0.5)
      points.push_back({middle, presenceShare(middle), onsetShare(middle), true, i, AttacksAt(e, middle, kindWidth)});
  }
  BandAttacks strongBands{};
  for (size_t b = 0; b < strongBands.size(); ++b) {
    std::vector<float> values;
    values.reserve(points.size());
    for (const Point& point : points) values.push_back(point.bands[b]);
    strongBands[b] = Quantile(std::move(values), kStrongAttackQuantile);
  }

  const double step = GridStep(settings.gridStepBeats);
  const size_t strongParity = grid.strongOnEven ? 0 : 1;
  // The bars' first beats, and their third beats (the second of the strong beats), modulo 4.
  const size_t barStart = step > 0.5 ? FindBarStart(frames, grid, strongParity) : 4;
  const size_t thirdBeat = step > 0.5 ? (barStart + 2) % 4 : 4;
  float downbeatAttack = 0;
  const float activity = settings.activityThreshold;
  const float offBeatNeed = settings.offbeatThreshold;
  const float offBeatOnsetNeed = settings.offbeatOnsetThreshold;
  const float presenceFloor = loud - settings.presenceDropDb;
  const size_t localStep = std::max<size_t>(1, static_cast<size_t>(std::lround(kLocalLoudStepSeconds / frames.frameSeconds)));
  const std::vector<float> localLoud = LocalLoudLevels(
      e.presence, localStep, static_cast<size_t>(std::lround(kLocalLoudSeconds / frames.frameSeconds)));
  const double minInterval = std::max(0.0, static_cast<double>(settings.minInterval));
  double lastTime = -1e9;
  size_t windowFrom = 0;
  auto riseOverRinging = [&](const Point& point) {
    return RiseOverRinging(e.presenceDb, point.frame, kRingingEighths * grid.periodFrames * 0.5,
                           kRingingGuardSeconds / frames.frameSeconds, kRiseSeconds / frames.frameSeconds);
  };
  for (size_t p = 0; p < points.size(); ++p) {
    const Point& point = points[p];
    if (!point.offBeat && point.beat % 4 == barStart) downbeatAttack = point.attack;
    if (point.offBeat && step > 0.5) continue;
    if (step > 1.5 && point.beat % 2 != strongParity) continue;
    // On every beat, the bar's weak beats only where guitars or voices attack on them.
    if (step == 1.0 && point.beat % 2 != strongParity && !(point.attack >= settings.weakBeatThreshold)) continue;
    // The bar's first beat always; its third only where guitars or voices attack on it, or attack at least as
    // hard as on the first (a soft passage, drums alone), and, where the settings ask, rise above what still
    // rings from before (a chord held across the bar is one note).
    if (!point.offBeat && point.beat % 4 == thirdBeat &&
        (!(point.attack >= settings.thirdBeatThreshold || point.attack >= downbeatAttack) ||
         (settings.thirdBeatRiseDb > 0 && !(riseOverRinging(point) >= settings.thirdBeatRiseDb))))
      continue;
    if (point.offBeat) {
      const bool guitarOrVoice =
          point.attack >= offBeatNeed && point.attack > 0 && riseOverRinging(point) >= settings.offbeatRiseDb;
      if (!guitarOrVoice && !(point.onset >= offBeatOnsetNeed)) continue;
    }
    // The music plays around the point: some attack within a beat before it and within a beat after it (the
    // point's own counts for both), so a held chord keeps its beats but the grid stops with the music.
    while (points[windowFrom].frame < point.frame - grid.periodFrames - 0.5) ++windowFrom;
    float before = 0, after = 0;
    for (size_t q = windowFrom; q < points.size() && points[q].frame <= point.frame + grid.periodFrames + 0.5; ++q) {
      const float playing = std::max(points[q].attack, points[q].onset);
      if (points[q].frame <= point.frame) before = std::max(before, playing);
      if (points[q].frame >= point.frame) after = std::max(after, playing);
    }
    if (before < activity || after < activity) continue;
    const size_t at = std::min(e.presence.size() - 1, static_cast<size_t>(std::max(0.0, std::round(point.frame))));
    // Quiet against the whole song and against the stretch around it: the main instruments rest.
    if (e.presence[at] < presenceFloor && e.presence[at] < localLoud[at / localStep] - settings.presenceDropDb) continue;
    const double time = frames.Time(point.frame);
    if (time < 0 || time - lastTime < minInterval) continue;
    finding.beats.push_back({time, KindOf(point.bands, strongBands, settings.energyShare)});
    lastTime = time;
  }
  return finding;
}

}  // namespace Platform
