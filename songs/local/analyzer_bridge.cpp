/*
 * Produces a chart for a song clip, either from a cache file or from a beat detector's callbacks.
 * InitAudioAnalysis resets the shared chart, then fills it from the cache or starts the detector,
 * whose beats pass through the generator into that same chart. Update polls for the end of the
 * run, records the time taken and writes the cache file. The content key and the generator's
 * difficulty together choose that file, so both are set before the cache is looked up.
 */
#include "songs/local/analyzer_bridge.h"

#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_detector.h"
#include "platform/core/game_object.h"
#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "songs_data/chart_loader.h"
#include "songs_data/chart_text_writer.h"
#include "songs_data/track_info.h"

#include <cstdio>
#include <filesystem>

namespace Kovo {

// A duplicate returns before it touches the detector or installs a connection, so the published
// instance keeps working undisturbed.
void AnalyzerBridge::Awake() {
  if (instance && instance != this) {
    Platform::Log::Info("AnalyzerBridge: an instance already exists; removing the duplicate on ", gameObject().Name());
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  if (!Detector()) gameObject().AddComponent<Platform::BeatDetector>();
  Detector()->SetCallback([this](Platform::BeatKind kind, float time) { MyCallbackEventHandler(kind, time); });
  _connection = LocalSongChartConnection::Install(*this);
}

// A removed duplicate also comes through here; the check keeps it from clearing the published
// instance.
void AnalyzerBridge::OnDestroy() {
  if (instance != this) return;
  // The detector may outlive this component; it must not call back into it.
  if (Platform::BeatDetector* detector = gameObject().GetComponent<Platform::BeatDetector>()) {
    detector->SetCallback(nullptr);
    detector->Stop();
  }
  instance = nullptr;
  _connection.Reset();
}

Platform::BeatDetector* AnalyzerBridge::Detector() const { return gameObject().GetComponent<Platform::BeatDetector>(); }

// The length follows the hash, so contents of different lengths can't share a key. Empty input
// leaves the starting value and gives "cbf29ce484222325-0". The longest text is 16 + 1 + 20
// characters, which fits the buffer.
std::string AnalyzerBridge::ContentKeyOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%016llx-%llu", static_cast<unsigned long long>(hash),
                static_cast<unsigned long long>(bytes.size()));
  return text;
}

// An empty result means no caching, and both LoadCachedChart and CacheChart stop on it. Difficulty
// 2 gives a name ending in "-2-v4.json".
std::string AnalyzerBridge::CacheFile() const {
  if (_contentKey.empty()) return {};
  std::string folder = chartCacheFolder;
  if (folder.empty()) {
    const std::string& data = Platform::Application::PersistentDataPath();
    if (data.empty()) return {};
    folder = data + "/LocalCharts";
  }
  // The tuning's version is in the name: a chart made by an older detector is made again, not reused.
  return folder + "/" + _contentKey + "-" + std::to_string(_generator.difficultyIndex()) + "-v" +
         std::to_string(kChartCacheVersion) + ".json";
}

bool AnalyzerBridge::LoadCachedChart() {
  const std::string file = CacheFile();
  if (file.empty()) return false;
  const auto text = Platform::ReadFile(file);
  if (!text) return false;
  try {
    auto track = Engine::SongsData::ChartLoader::Load(*text);
    Engine::SongsData::DifficultyNotes* notes = track ? track->FindDifficulty("Normal") : nullptr;
    // An empty chart is treated like an unreadable one: the throw leads to the handler below and a
    // new analysis.
    if (!notes || notes->arrNotes.empty()) throw std::runtime_error("no notes");
    notes->SortByTime();
    // Stored ids are replaced from the running counter, after sorting, so they rise with time and
    // don't repeat those of earlier charts.
    for (auto& note : notes->arrNotes) note->id = id++;
    _notes = std::move(*notes);
    return true;
  } catch (const std::exception& e) {
    // A damaged cache file is made again by this analysis.
    Platform::Log::Warning("AnalyzerBridge: the cached chart ", file, " could not be read (", e.what(), "); analysing");
    return false;
  }
}

void AnalyzerBridge::CacheChart() {
  const std::string file = CacheFile();
  if (file.empty() || _notes.arrNotes.empty()) return;
  Engine::SongsData::TrackInfo track;
  track.arrDifficulties.clear();
  track.arrDifficulties["Normal"] = _notes;
  std::error_code ec;
  // The error code isn't checked here: if the folder can't be made, the write below fails and is
  // logged.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::string error;
  if (!Platform::WriteFileAtomic(file, Engine::SongsData::ChartTextWriter::Write(track), false, &error))
    Platform::Log::Warning("AnalyzerBridge: the chart could not be cached: ", error);
}

void AnalyzerBridge::Update() {
  // Clearing the flag records the time once per analysis, not again in each later frame.
  if (_timing && IsChartComplete()) {
    _timing = false;
    _analysisSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _analysisStart).count();
  }
  if (!_toCache) return;
  const Platform::BeatDetector* detector = Detector();
  if (!detector || !detector->IsDone() || detector->IsAnalyzing()) return;
  // Cleared before the error check, so a failed analysis isn't looked at again every frame.
  _toCache = false;
  if (detector->Error().empty()) CacheChart();
}

bool AnalyzerBridge::InitAudioAnalysis(std::shared_ptr<const Platform::AudioClip> clip, int difficultyIndex,
                                       std::string_view songCode, std::string contentKey) {
  _notes = Engine::SongsData::DifficultyNotes();
  _generator.Begin(difficultyIndex, LocalChartGenerator::SeedFor(songCode, difficultyIndex));
  _contentKey = std::move(contentKey);
  _fromCache = false;
  _toCache = false;
  _analysisStart = std::chrono::steady_clock::now();
  _analysisSeconds.reset();
  _timing = true;
  Platform::BeatDetector* detector = Detector();
  if (clip && LoadCachedChart()) {
    // An earlier analysis must not go on adding its beats to the chart just read.
    if (detector) detector->Stop();
    // This makes IsChartComplete true at once, so the next Update records the time.
    _fromCache = true;
    Platform::Log::Info("AnalyzerBridge: the chart of '", clip->name(), "' at difficulty ", _generator.difficultyIndex(),
                        " is read from the cache");
    return true;
  }
  if (!detector) {
    _timing = false;
    Platform::Log::Error("AnalyzerBridge: the beat detector is gone; no chart is generated");
    return true;
  }
  detector->Settings() = LocalChartGenerator::DetectorSettings(difficultyIndex);
  Platform::Log::Info("AnalyzerBridge: analysing '", clip ? clip->name() : std::string("(no clip)"),
                      "' at difficulty ", _generator.difficultyIndex());
  // Worked out before the clip is moved into Analyze, which would leave the pointer null.
  _toCache = clip && !_contentKey.empty();
  detector->Analyze(std::move(clip));
  return true;
}

void AnalyzerBridge::StopAudioAnalysis() {
  _timing = false;
  if (Platform::BeatDetector* detector = Detector()) detector->Stop();
}

float AnalyzerBridge::AnalysisProgress() const {
  if (_fromCache) return 1.0f;
  const Platform::BeatDetector* detector = Detector();
  // Without a detector this gives 1 while IsChartComplete gives false, so full progress alone
  // doesn't prove there is a chart.
  return detector ? detector->Progress() : 1.0f;
}

bool AnalyzerBridge::IsChartComplete() const {
  if (_fromCache) return true;
  const Platform::BeatDetector* detector = Detector();
  return detector && detector->IsDone() && !detector->IsAnalyzing();
}

std::string AnalyzerBridge::AnalysisError() const {
  const Platform::BeatDetector* detector = Detector();
  return detector ? detector->Error() : std::string();
}

void AnalyzerBridge::MyCallbackEventHandler(Platform::BeatKind kind, float time) {
  // The generator advances the id by reference: from 7, an accepted Energy beat uses 7 and 8 and
  // leaves 9.
  _generator.OnBeat(kind, time, _notes, id);
}

}  // namespace Kovo
