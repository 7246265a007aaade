#pragma once
// The chart generator of local songs: a long-lived component that has the beat detector on its object
// analyse a song's clip and turns every reported beat into notes by the local-chart rules, into a chart
// the note spawner plays from. The analysis runs on a worker thread and ends long before the song could
// have played; the chart is filled on the main thread, in the frame the analysis ends, so the spawner (on
// the main thread too) only ever sees a complete chart or an empty one.
//
// A finished chart is kept in a cache folder (the data directory's "LocalCharts") under the song file's content
// key and the difficulty, so the next analysis of the same file at that difficulty is read back at once.
//
// The first instance is published and survives scene changes; a later one removes its own object. While
// published, it is gameplay's LocalSongChartConnection: the generated chart and its star-note count (always
// 0: a generated chart has no star notes).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/connections/local_song_chart_connection.h"
#include "songs_data/difficulty_notes.h"
#include "platform/beat/beat_kind.h"
#include "platform/core/component.h"
#include "songs/local/local_chart_generator.h"

namespace Platform {
class AudioClip;
class BeatDetector;
}  // namespace Platform

namespace Kovo {

class AnalyzerBridge : public Platform::Component, public LocalSongChartConnection {
 public:
  // The published instance, or null.
  static AnalyzerBridge* Instance() { return instance; }

  // Starts a new, empty chart for `clip` at difficulty `difficultyIndex` (0 to 2; others are clamped) and
  // its analysis, stopping an earlier one. `songCode` seeds the chart's choices, so a song always gets the
  // same chart. Returns true.
  // `contentKey` names the song file's content (see ContentKeyOf); with one, a cached chart is used when
  // there is one and a finished chart is cached.
  bool InitAudioAnalysis(std::shared_ptr<const Platform::AudioClip> clip, int difficultyIndex,
                         std::string_view songCode = {}, std::string contentKey = {});
  // The content key of a song file's bytes: their length and a 64-bit hash (FNV-1a) in hexadecimal.
  static std::string ContentKeyOf(std::string_view bytes);
  // Raised whenever the detector's tuning or the chart rules change what a song's chart is.
  static constexpr int kChartCacheVersion = 4;
  // The folder of cached charts; empty (the default) means "LocalCharts" in the persistent-data directory.
  std::string chartCacheFolder;
  // The chart of the last analysis came from the cache.
  bool ChartFromCache() const { return _fromCache; }
  // Stops the running analysis; the chart keeps what it has.
  void StopAudioAnalysis();
  // A generated chart has no star notes.
  int GetTotalStarNotes() const { return 0; }
  // The chart being generated, in time order.
  Engine::SongsData::DifficultyNotes& Notes() { return _notes; }

  // The analysis's progress 0..1 (1 when none runs), and whether the chart of the last analysis is complete.
  float AnalysisProgress() const;
  bool IsChartComplete() const;
  // Seconds the last analysis took, from its start to the frame its chart was complete (about 0 for a chart
  // read from the cache); nothing while it runs or when none ran.
  std::optional<double> AnalysisSeconds() const { return _analysisSeconds; }
  // Why the last analysis gave no chart (the clip could not be read); empty otherwise.
  std::string AnalysisError() const;
  int difficultyIndex() const { return _generator.difficultyIndex(); }
  float lastNoteTime() const { return _generator.lastNoteTime(); }
  // The next note id; it counts on across analyses.
  int NextId() const { return id; }

  // The beat detector's callback: applies the local-chart rules to one beat at song time `time`.
  void MyCallbackEventHandler(Platform::BeatKind kind, float time);

 protected:
  void Awake() override;
  // Caches a chart once its analysis has ended.
  void Update() override;
  void OnDestroy() override;

 private:
  static inline AnalyzerBridge* instance = nullptr;

  Engine::SongsData::DifficultyNotes* GeneratedNotes() override { return &_notes; }
  int ExpectedStarNotes() override { return GetTotalStarNotes(); }

  // The detector on this object (added at Awake), or null once it is gone.
  Platform::BeatDetector* Detector() const;

  std::string CacheFile() const;
  bool LoadCachedChart();
  void CacheChart();

  Engine::SongsData::DifficultyNotes _notes;
  std::string _contentKey;
  bool _fromCache = false;
  bool _toCache = false;
  bool _timing = false;
  std::chrono::steady_clock::time_point _analysisStart;
  std::optional<double> _analysisSeconds;
  LocalChartGenerator _generator;
  int id = 1;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
