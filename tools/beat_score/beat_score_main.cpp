// kovo_beat_score: measures the local-song chart generator on songs that have a human chart. For each song it
// decodes the mixed audio, runs the beat detector and the chart rules at Easy, Medium and Hard, and scores
// the generated chart's distinct note times against the human chart of the same difficulty (one-to-one
// matching within +-50 ms: precision, recall, F-measure). It prints a table, the means, the density of both
// charts (F follows the note count closely), and how long the decoding and the analysis took per minute of
// audio. With --kinds it also scores the detector's beat kinds
// against the drum hits of the songs the synthesiser wrote.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "songs_data/chart_loader.h"
#include "songs_data/chart_text_writer.h"
#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_finder.h"
#include "platform/beat/beat_frames.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "songs/local/local_chart_generator.h"
#include "tools/beat_score/time_matching.h"
#include "tools/song_synth/song_book.h"

namespace {

using namespace Kovo;
using Engine::SongsData::Difficulties;
using Engine::SongsData::DifficultyNotes;
using Engine::SongsData::TrackInfo;
using Clock = std::chrono::steady_clock;

// In seconds. Chart notes and drum strokes are matched with the same tolerance.
constexpr double kTolerance = 0.05;
// Indexed by the same 0 to 2 that is cast to Difficulties and passed to DetectorSettings, so the
// order must stay.
constexpr std::array<const char*, 3> kDifficultyNames = {"Easy", "Medium", "Hard"};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Notes at one time count once, so a chord weighs no more in the score than a single note.
std::vector<double> NoteTimes(const DifficultyNotes& notes) {
  std::vector<double> times;
  for (const auto& note : notes.arrNotes) times.push_back(note->time);
  return Tools::DistinctTimes(std::move(times));
}

// The synthesiser's song with this file stem (the code in lower case), if it wrote one.
std::optional<Tools::SongScore> SynthesisedSong(const std::string& stem) {
  for (const std::string& code : Tools::SongBook::Codes()) {
    std::string lower = code;
    // The parameter is an unsigned char because tolower is undefined for negative values. The
    // lookup below uses the code as the book spells it, not the lowered copy.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == stem) return Tools::SongBook::Get(code);
  }
  return std::nullopt;
}

// Holds sums of counts over the songs, not averages of ratios. Precision and recall by kind are
// thus taken from the pooled counts, where a song with many beats weighs more than a short one.
struct KindTally {
  std::array<Tools::TimeMatch, Platform::kBeatKindCount> byKind{};
  // Beats by reported kind (rows) and by the stroke's kind at their time (columns; the last: no stroke).
  std::array<std::array<int, Platform::kBeatKindCount + 1>, Platform::kBeatKindCount> confusion{};
};

// Per kind: the detector's beats of that kind against the drum strokes whose loudest piece is of that kind.
// Pieces struck together count as one stroke named by the one that stands out most: a crash (Energy) over a
// kick, a kick over a snare, a snare over a hi-hat (closed or open: HitHat).
void ScoreKinds(const Tools::SongScore& score, const std::vector<Platform::Beat>& beats, KindTally& tally) {
  // A lower rank stands out more, and the rank is also the index into kByRank below, so the two
  // must change together. Any kind not named here ranks as a hi-hat.
  auto rank = [](Tools::DrumKind kind) {
    switch (kind) {
      case Tools::DrumKind::Crash: return 0;
      case Tools::DrumKind::Kick: return 1;
      case Tools::DrumKind::Snare: return 2;
      default: return 3;
    }
  };
  // Rounding to whole milliseconds brings together hits whose computed times differ by a tiny
  // fraction. A kick and a crash at 1.5 s share the key 1500; the ranks 1 and 0 leave 0, so the
  // stroke counts as Energy.
  std::map<long long, int> strokes;  // millisecond -> best rank
  for (const Tools::DrumHit& hit : score.drums) {
    const long long ms = std::llround(score.TimeOf(hit.beat) * 1000.0);
    auto [entry, added] = strokes.try_emplace(ms, rank(hit.kind));
    if (!added) entry->second = std::min(entry->second, rank(hit.kind));
  }
  constexpr std::array<Platform::BeatKind, 4> kByRank = {Platform::BeatKind::Energy, Platform::BeatKind::Kick,
                                                         Platform::BeatKind::Snare, Platform::BeatKind::HitHat};
  std::array<std::vector<double>, Platform::kBeatKindCount> truth, found;
  for (const auto& [ms, best] : strokes) truth[static_cast<size_t>(kByRank[static_cast<size_t>(best)])].push_back(ms / 1000.0);
  for (const Platform::Beat& beat : beats) {
    found[static_cast<size_t>(beat.kind)].push_back(beat.time);
    // The column past the last kind stands for no stroke and remains when nothing lies within the
    // tolerance.
    size_t column = Platform::kBeatKindCount;
    double nearest = kTolerance;
    for (const auto& [ms, best] : strokes) {
      const double distance = std::abs(ms / 1000.0 - beat.time);
      // The limit shrinks with each hit, so the nearest stroke wins. For a beat at 10.02 s, a
      // stroke at 10.00 is 0.02 away and is taken first, then one at 10.03 replaces it at 0.01. Of
      // two equally near strokes the later one is kept.
      if (distance <= nearest) {
        nearest = distance;
        column = static_cast<size_t>(kByRank[static_cast<size_t>(best)]);
      }
    }
    // This count is apart from the matching below: two beats may both point to one stroke here, so
    // a row can show more hits than the matched total.
    ++tally.confusion[static_cast<size_t>(beat.kind)][column];
  }
  for (size_t k = 0; k < truth.size(); ++k) {
    // Each kind is matched by itself. A beat at the right time but of the wrong kind is therefore
    // unmatched in its own kind, and the stroke is left without it in the other.
    const Tools::TimeMatch m = Tools::MatchTimes(found[k], Tools::DistinctTimes(truth[k]), kTolerance);
    tally.byKind[k].matched += m.matched;
    tally.byKind[k].predicted += m.predicted;
    tally.byKind[k].reference += m.reference;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Scores the charts the beat detector generates against the human charts of the same songs."};
  std::string songsDir;
  std::vector<std::string> songs;
  bool kinds = false;
  std::vector<double> minMeanF;
  // A negative value means that no least F was asked for.
  double minF = -1;
  std::string chartOut;
  app.add_option("--songs", songsDir, "Folder of the built song set (charts/<song>.json and audio/<song>.ogg)")->required();
  app.add_option("song", songs, "Songs to score (file stems); every song with a chart and audio by default");
  app.add_flag("--kinds", kinds, "Also score the beat kinds against the drums of the synthesised songs");
  app.add_option("--min-mean-f", minMeanF,
                 "Fail when the mean F-measure of a difficulty is below this (one value for all, or Easy,Medium,Hard)")
      ->delimiter(',')
      ->expected(1, 3);
  app.add_option("--min-f", minF, "Fail when any song's F-measure at any difficulty is below this");
  app.add_option("--chart-out", chartOut, "Write each song's generated chart (Easy, Medium, Hard) into this folder");
  CLI11_PARSE(app, argc, argv);
  // Keeps log lines from mixing with the table on a terminal.
  Platform::Log::SetEchoToStderr(false);

  namespace fs = std::filesystem;
  if (songs.empty()) {
    // With the error code, a missing charts folder gives an empty range instead of an exception,
    // and the run ends with the message below.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(songsDir) / "charts", ec)) {
      const std::string stem = entry.path().stem().string();
      if (entry.path().extension() == ".json" && fs::exists(fs::path(songsDir) / "audio" / (stem + ".ogg"))) songs.push_back(stem);
    }
    // Directory order is unspecified; sorting keeps the rows in the same order from run to run.
    std::sort(songs.begin(), songs.end());
  }
  if (songs.empty()) {
    std::cerr << "No songs with a chart and audio in " << songsDir << "\n";
    return 1;
  }
  if (!chartOut.empty()) fs::create_directories(chartOut);

  std::printf("%-24s %6s | %-17s | %-17s | %-17s\n", "song", "bpm", "Easy   P    R    F", "Medium P    R    F",
              "Hard   P    R    F");
  std::array<double, 3> sumF{};
  double worstF = 1, audioSeconds = 0, decodeSeconds = 0, analysisSeconds = 0;
  int scored = 0;
  // Per song: distinct note times per second of audio, generated and human, by difficulty.
  struct Density {
    std::string song;
    std::array<double, 3> generated{}, human{};
  };
  std::vector<Density> densities;
  KindTally kindTally;
  bool failed = false;
  for (const std::string& song : songs) {
    const std::optional<std::string> chartText = Platform::ReadFile((fs::path(songsDir) / "charts" / (song + ".json")).string());
    std::shared_ptr<TrackInfo> human;
    // A chart that does not load leaves the pointer null, just as a missing file does, and the
    // check after the decoding skips the song in both cases.
    try {
      if (chartText) human = Engine::SongsData::ChartLoader::Load(*chartText);
    } catch (const std::exception& e) {
      std::cerr << song << ": the human chart does not load: " << e.what() << "\n";
    }
    auto start = Clock::now();
    std::string error;
    const std::shared_ptr<Platform::AudioClip> clip = Platform::AudioClip::DecodeFile((fs::path(songsDir) / "audio" / (song + ".ogg")).string(), error);
    const double decode = Since(start);
    // A skipped song does not stop the others, but it makes the exit code 1 even when every score
    // is good. When both chart and audio are missing, the message gives the audio error.
    if (!human || !clip) {
      std::cerr << song << ": skipped (" << (clip ? "no human chart" : error) << ")\n";
      failed = true;
      continue;
    }

    start = Clock::now();
    // The audio is cut into frames once, with the frame length of the Hard settings, and all three
    // detections read those frames. Difficulties with different frame lengths would each need a
    // pass of their own.
    Platform::BeatFrameAnalyzer analyzer(clip->frequency(), LocalChartGenerator::DetectorSettings(2).frameSeconds);
    analyzer.Reserve(clip->length());
    analyzer.FeedInterleaved(clip->Data(), clip->channels());
    const Platform::BeatFrames frames = analyzer.Finish();
    std::array<Platform::BeatFinding, 3> findings;
    for (int d = 0; d < 3; ++d) findings[static_cast<size_t>(d)] = Platform::FindBeats(frames, LocalChartGenerator::DetectorSettings(d));
    // Covers the framing and the three detections together, but neither the decoding nor the chart
    // rules that follow.
    const double analysis = Since(start);

    TrackInfo generated;
    generated.internalCode = song;
    std::printf("%-24s %6.1f", song.c_str(), static_cast<double>(findings[2].bpm));
    // The reference holds until the vector grows again, which happens at the next song at the
    // earliest.
    Density& density = densities.emplace_back();
    density.song = song;
    // The lower bound keeps the densities below from dividing by zero for a clip of no length.
    const double seconds = std::max(1e-9, static_cast<double>(clip->length()));
    for (int d = 0; d < 3; ++d) {
      DifficultyNotes& notes = generated.GetDifficulty(static_cast<Difficulties>(d));
      // A new generator for each difficulty, so no state passes from one chart to the next.
      LocalChartGenerator generator;
      generator.Begin(d, LocalChartGenerator::SeedFor(song, d));
      int id = 1;
      for (const Platform::Beat& beat : findings[static_cast<size_t>(d)].beats)
        generator.OnBeat(beat.kind, static_cast<float>(beat.time), notes, id);
      // The generated times come first and count as predicted, the human ones as reference.
      // Swapping them would exchange precision and recall.
      const Tools::TimeMatch m =
          Tools::MatchTimes(NoteTimes(notes), NoteTimes(human->GetDifficulty(static_cast<Difficulties>(d))), kTolerance);
      std::printf(" | %4.2f %4.2f %5.3f", m.Precision(), m.Recall(), m.F());
      // For example, 300 distinct times in a clip of 120 s are 2.5 per second.
      density.generated[static_cast<size_t>(d)] = m.predicted / seconds;
      density.human[static_cast<size_t>(d)] = m.reference / seconds;
      sumF[static_cast<size_t>(d)] += m.F();
      // Starts at 1, the highest F there is, and ends as the lowest of any scored song at any
      // difficulty.
      worstF = std::min(worstF, m.F());
    }
    std::printf("\n");
    ++scored;
    audioSeconds += clip->length();
    decodeSeconds += decode;
    analysisSeconds += analysis;

    if (kinds) {
      // Songs that are not in the song book have no drum hits to compare with and add nothing to
      // the tally. Only the Hard beats are scored by kind.
      if (const auto score = SynthesisedSong(song)) ScoreKinds(*score, findings[2].beats, kindTally);
    }
    if (!chartOut.empty()) {
      const std::string path = (fs::path(chartOut) / (song + ".json")).string();
      if (!Platform::WriteFileAtomic(path, Engine::SongsData::ChartTextWriter::Write(generated), false)) {
        std::cerr << "Could not write " << path << "\n";
        failed = true;
      }
    }
  }
  // Leaves before the means, which divide by the number of scored songs.
  if (scored == 0) return 1;

  std::printf("%-24s %6s", "mean", "");
  bool belowMean = false;
  for (int d = 0; d < 3; ++d) {
    // Each scored song weighs the same whatever its length, and skipped songs do not pull the mean
    // down.
    const double mean = sumF[static_cast<size_t>(d)] / scored;
    std::printf(" | %-9s F %5.3f", kDifficultyNames[static_cast<size_t>(d)], mean);
    if (!minMeanF.empty()) {
      // The last value given serves the difficulties after it: a single 0.6 holds for all three,
      // and with two values Hard takes the second.
      const double least = minMeanF[std::min(minMeanF.size() - 1, static_cast<size_t>(d))];
      if (mean < least) {
        std::printf(" (below %.3f)", least);
        // Only noted here, so that the whole report is printed before the run is declared failed.
        belowMean = true;
      }
    }
  }
  std::printf("\n");
  std::printf("notes per second, generated / human:\n");
  for (const Density& density : densities) {
    std::printf("%-24s %6s", density.song.c_str(), "");
    for (size_t d = 0; d < 3; ++d) std::printf(" | %-6s %4.2f / %4.2f", kDifficultyNames[d], density.generated[d], density.human[d]);
    std::printf("\n");
  }
  // For example, 600 s of audio are 10 minutes; 5 s of decoding then print as 0.5 s per minute,
  // and 2 s of analysis as 300 times real time.
  const double minutes = audioSeconds / 60.0;
  std::printf("audio %.1f min: decoding %.3f s per minute, analysis (three difficulties) %.3f s per minute (%.0fx real time)\n",
              minutes, decodeSeconds / minutes, analysisSeconds / minutes, audioSeconds / std::max(1e-9, analysisSeconds));
  if (kinds) {
    std::printf("beat kinds (Hard) against the synthesised drums:\n");
    // The format below spells out four kinds and takes column 4 as none. It depends on the order
    // of BeatKind and on there being four kinds, so a new kind needs a change here too.
    for (int k = 0; k < Platform::kBeatKindCount; ++k) {
      const Tools::TimeMatch& m = kindTally.byKind[static_cast<size_t>(k)];
      std::printf("  %-7s beats %5d  strokes %5d  P %4.2f  R %4.2f  | at strokes of Energy %4d Kick %4d Snare %4d HitHat %4d, none %4d\n",
                  std::string(Platform::ToString(static_cast<Platform::BeatKind>(k))).c_str(), m.predicted, m.reference,
                  m.Precision(), m.Recall(), kindTally.confusion[static_cast<size_t>(k)][0],
                  kindTally.confusion[static_cast<size_t>(k)][1], kindTally.confusion[static_cast<size_t>(k)][2],
                  kindTally.confusion[static_cast<size_t>(k)][3], kindTally.confusion[static_cast<size_t>(k)][4]);
    }
  }
  if (belowMean) {
    std::printf("FAILED: a mean F-measure is below its least\n");
    failed = true;
  }
  // One song at one difficulty is enough to fail, however good the means are.
  if (minF >= 0 && worstF < minF) {
    std::printf("FAILED: a song's F-measure is below %.2f\n", minF);
    failed = true;
  }
  // A skipped song, a chart that was not written and either limit all lead to the same exit code
  // 1.
  return failed ? 1 : 0;
}
