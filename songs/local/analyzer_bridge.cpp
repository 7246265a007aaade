#include "songs/local/analyzer_bridge.h"

#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_detector.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {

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

bool AnalyzerBridge::InitAudioAnalysis(std::shared_ptr<const Platform::AudioClip> clip, int difficultyIndex,
                                       std::string_view songCode) {
  _notes = Engine::SongsData::DifficultyNotes();
  _generator.Begin(difficultyIndex, LocalChartGenerator::SeedFor(songCode, difficultyIndex));
  Platform::BeatDetector* detector = Detector();
  if (!detector) {
    Platform::Log::Error("AnalyzerBridge: the beat detector is gone; no chart is generated");
    return true;
  }
  detector->Settings() = LocalChartGenerator::DetectorSettings(difficultyIndex);
  Platform::Log::Info("AnalyzerBridge: analysing '", clip ? clip->name() : std::string("(no clip)"),
                      "' at difficulty ", _generator.difficultyIndex());
  detector->Analyze(std::move(clip));
  return true;
}

void AnalyzerBridge::StopAudioAnalysis() {
  if (Platform::BeatDetector* detector = Detector()) detector->Stop();
}

float AnalyzerBridge::AnalysisProgress() const {
  const Platform::BeatDetector* detector = Detector();
  return detector ? detector->Progress() : 1.0f;
}

bool AnalyzerBridge::IsChartComplete() const {
  const Platform::BeatDetector* detector = Detector();
  return detector && detector->IsDone();
}

std::string AnalyzerBridge::AnalysisError() const {
  const Platform::BeatDetector* detector = Detector();
  return detector ? detector->Error() : std::string();
}

void AnalyzerBridge::MyCallbackEventHandler(Platform::BeatKind kind, float time) {
  _generator.OnBeat(kind, time, _notes, id);
}

}  // namespace Kovo
