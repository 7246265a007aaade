#include "tools/song_synth/score_charter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "song_import/fret_folder.h"

namespace Kovo::Tools {

namespace {
// A held note lets go this much before the next beat it leads into.
constexpr double kReleaseSeconds = 0.12;

bool OnDownbeat(double beat, int beatsPerBar) {
  const double position = std::fmod(beat, beatsPerBar);
  return position < 1e-6 || beatsPerBar - position < 1e-6;
}
}  // namespace

ChartSource ScoreCharter::Source(const SongScore& score) {
  ChartSource source;
  source.internalCode = score.code;
  source.meter.AddSignature(0, score.beatsPerBar);

  std::vector<const LeadNote*> charted;
  for (const LeadNote& note : score.lead) {
    if (note.charted) charted.push_back(&note);
  }
  std::stable_sort(charted.begin(), charted.end(), [](const LeadNote* a, const LeadNote* b) { return a->beat < b->beat; });

  // The melody's pitches spread over five frets by rank, then fold onto the strings by contour.
  std::set<int> pitches;
  for (const LeadNote* note : charted) pitches.insert(note->pitch);
  std::map<int, unsigned> fretOf;
  int rank = 0;
  for (int pitch : pitches) {
    fretOf[pitch] = static_cast<unsigned>(std::min(4, rank * 5 / std::max<int>(1, static_cast<int>(pitches.size()))));
    ++rank;
  }
  std::vector<FretGem> gems;
  for (const LeadNote* note : charted) {
    FretGem gem;
    gem.time = score.TimeOf(note->beat);
    gem.beat = note->beat;
    gem.duration = note->held ? std::max(0.0, score.SecondsOf(note->beat, note->length) - kReleaseSeconds) : 0.0;
    gem.lengthBeats = note->held ? note->length : 0.0;
    gem.frets = 1u << fretOf[note->pitch];
    gems.push_back(gem);
  }
  // Held notes are Large whatever their length; the folder's own sustain rule is for imported charts.
  DifficultyChart notes = FretFolder(0.0, 0.0, 0.0, 1.0).Fold(gems);
  std::map<int, size_t> lastInSlide;
  for (size_t i = 0; i < notes.size(); ++i) {
    const LeadNote& note = *charted[i];
    if (note.lane >= 0) notes[i].stringPos = note.lane;
    if (note.slide < 0) continue;
    notes[i].chain = note.slide;
    const auto previous = lastInSlide.find(note.slide);
    if (previous != lastInSlide.end() && note.lane < 0) {
      // Each step of a slide moves to the neighbouring string the melody points to, turning at the edge.
      const int from = notes[previous->second].stringPos;
      const int direction = note.pitch > charted[previous->second]->pitch ? 1 : note.pitch < charted[previous->second]->pitch ? -1
                                                                         : (from == 2 ? -1 : 1);
      int to = from + direction;
      if (to < 0 || to > 2) to = from - direction;
      notes[i].stringPos = to;
    }
    lastInSlide[note.slide] = i;
  }

  if (score.sameChartEverywhere) {
    for (auto& given : source.given) given = notes;
  } else {
    source.given[2] = notes;
    // Legend doubles the downbeats into two-string chords.
    DifficultyChart legend = notes;
    for (const ChartNote& note : notes) {
      if (note.chain >= 0 || !OnDownbeat(note.beat, score.beatsPerBar)) continue;
      ChartNote partner = note;
      partner.stringPos = note.stringPos == 2 ? 1 : note.stringPos + 1;
      legend.push_back(partner);
    }
    SortNotes(legend);
    source.given[3] = legend;
  }

  for (const auto& [from, to] : score.starPhrases) source.starPhrases.emplace_back(score.TimeOf(from), score.TimeOf(to));
  // Cues: accents first, so they win over a drum at the same instant; then crashes, downbeat kicks, snares.
  for (const ScoreAccent& accent : score.accents) source.cues.push_back({score.TimeOf(accent.beat), accent.attribute});
  for (DrumKind kind : {DrumKind::Crash, DrumKind::Kick, DrumKind::Snare}) {
    for (const DrumHit& hit : score.drums) {
      if (hit.kind != kind || hit.velocity < 0.9f) continue;
      if (kind == DrumKind::Kick && !OnDownbeat(hit.beat, score.beatsPerBar)) continue;
      // The bar's last backbeat only, so the lights accent the groove rather than strobe with it.
      if (kind == DrumKind::Snare && std::fmod(hit.beat, score.beatsPerBar) < score.beatsPerBar - 1 - 1e-6) continue;
      const NoteAttribute attribute = kind == DrumKind::Crash ? NoteAttribute::Splash
                                      : kind == DrumKind::Kick ? NoteAttribute::Drum : NoteAttribute::Redoblante;
      source.cues.push_back({score.TimeOf(hit.beat), attribute});
    }
  }
  std::stable_sort(source.cues.begin(), source.cues.end(), [](const StageCue& a, const StageCue& b) { return a.time < b.time; });
  return source;
}

}  // namespace Kovo::Tools
