/*
 * Gathers what happened while a song was played and turns it into JSON on request. Two sources
 * feed it: events subscribed to in the constructor, which settle the end state and add up spent
 * coins, and OnFrame(), which times frames and polls the game scene. The first end state to arrive
 * wins and stops the polling. ToJson() can be called at any point and takes some values live from
 * the session and the save, so its result depends on when it is called.
 */
#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "scenes/game_scene.h"
#include "screens/results/run_events.h"
#include "screens/ingame/ui_controller.h"
#include "songs/local/analyzer_bridge.h"

namespace Kovo::App {

namespace {
constexpr const char* kWon = "won";
constexpr const char* kLost = "lost";
// SongNotStarted() in the header compares with this text written out again, so both must change
// together.
constexpr const char* kNotStarted = "not started";
// A three-minute song at 60 frames per second, so recording never reallocates mid-song.
constexpr size_t kReservedFrames = 3 * 60 * 60 + 600;
}  // namespace

// The handlers capture `this`, so the report must stay at one address while _subscriptions holds
// them.
RunReport::RunReport() {
  _gameFrameMs.reserve(kReservedFrames);
  _subscriptions += RunEvents::ResultsSequenceFinished.Subscribe([this] {
    _resultsScreen = true;
    Finish(kWon);
  });
  _subscriptions += RunEvents::GameOverShown.Subscribe([this] {
    _resultsScreen = true;
    Finish(kLost);
  });
  _subscriptions += UIController::SongNotStarted.Subscribe([this] { Finish(kNotStarted); });
  // Counts from construction on, with no check of _finished, so coins spent before the song or
  // after its end are included.
  _subscriptions += SaveData::OnCoinsSpent.Subscribe([this](int amount) { _coinsPaid += amount; });
}

void RunReport::Finish(const std::string& state) {
  // Later calls change nothing: a loss reported after a win leaves "won".
  if (_finished) return;
  _finished = true;
  _state = state;
}

// Leaves _finished unset, so Finished() stays false.
void RunReport::MarkInterrupted() {
  if (!_finished) _state = "interrupted";
}

void RunReport::OnFrame(double frameSeconds) {
  ++_frames;
  _wallSeconds += frameSeconds;
  // The totals above cover the whole run; the game scene's frame times stop once the end state is
  // known.
  if (_finished || !Platform::World::HasCurrent()) return;
  const Platform::Scene* scene = Platform::World::Current().ActiveScene();
  if (scene && scene->Name() == GameScene::kName) {
    _gameFrameMs.push_back(static_cast<float>(frameSeconds * 1000.0));
    WatchGameScene();
  }
}

void RunReport::WatchGameScene() {
  GameEngine* engine = GameEngine::instance();
  if (!engine) return;
  // Taken once, at the first polled frame that has both an engine and a save, and then kept as the
  // balance to compare with.
  if (!_coinsBefore)
    if (const SaveData* save = SaveData::Instance()) _coinsBefore = save->GetCoins();
  const UIController* hud = UIController::Instance();
  if (!hud || !hud->IsLeaving()) return;
  // The game asks to leave: what it showed is final.
  if (!_play) {
    // Filled only at the first frame that sees the leave request; later frames keep this copy.
    Play play;
    if (const SessionData* session = SessionData::Instance()) {
      play.song = session->codeSelectedSong;
      play.difficulty = session->selectedDifficulty;
    }
    play.score = engine->Score();
    if (const ComboCountContainer* combo = engine->comboCountContainer()) {
      play.maxCombo = combo->GetBestCombo();
      play.comboStats = combo->GetNoteHits();
    }
    // Misses go last, after the combo's hit counts. ToJson() names the entries by position and
    // wants exactly four.
    play.comboStats.push_back(engine->NotesMisses());
    _play = std::move(play);
  }
  // A build without the results screens ends the run at the request.
  const std::string& next = hud->LeavingFor();
  // With the screen registered, its own event ends the run instead; here no such event can be
  // expected.
  if ((next == "LevelWon" || next == "GameOver") && !Platform::SceneManager::IsRegistered(next))
    Finish(next == "LevelWon" ? kWon : kLost);
}

nlohmann::ordered_json RunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["endState"] = _state;
  j["resultsScreen"] = _resultsScreen;
  const SessionData* session = SessionData::Instance();
  j["song"] = _play ? _play->song : (session ? session->codeSelectedSong : "");
  j["difficulty"] = _play ? _play->difficulty : (session ? session->selectedDifficulty : 0);
  // Compares text, not pointers, as _state is a std::string. A won run without a session takes the
  // other branch.
  if (_state == kWon && session) {
    // The engine's own results of the won song.
    j["score"] = session->songWinScore;
    j["stars"] = session->songWinStars;
    j["hitRate"] = session->Hitrate;
    j["coinsEarned"] = session->songWinCoins;
    j["maxCombo"] = session->MaxCombo;
    j["comboStats"] = {{"perfect", session->ComboStats[0]}, {"good", session->ComboStats[1]},
                       {"bad", session->ComboStats[2]}, {"miss", session->ComboStats[3]}};
  } else {
    j["score"] = _play ? _play->score : 0;
    j["stars"] = 0;
    j["hitRate"] = nullptr;  // only a won song has one
    j["coinsEarned"] = 0;
    j["maxCombo"] = _play ? _play->maxCombo : 0;
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    const char* names[] = {"perfect", "good", "bad", "miss"};
    // Without a combo container the list holds the misses alone, so the size check leaves an empty
    // object.
    if (_play && _play->comboStats.size() == 4)
      for (size_t i = 0; i < 4; ++i) stats[names[i]] = _play->comboStats[i];
    j["comboStats"] = stats;
  }
  // A song played from an MP3 file has its chart generated: how long that took.
  const bool local = session && session->selectedTrack.isFromPhone;
  j["localSong"] = local;
  const AnalyzerBridge* analyzer = local ? AnalyzerBridge::Instance() : nullptr;
  // Empty for a song that isn't local, and then written as null.
  const auto analysis = analyzer ? analyzer->AnalysisSeconds() : std::nullopt;
  j["analysisSeconds"] = analysis ? nlohmann::ordered_json(*analysis) : nlohmann::ordered_json(nullptr);
  j["chartFromCache"] = analyzer && analyzer->ChartFromCache();
  j["coinsPaid"] = _coinsPaid;
  const SaveData* save = SaveData::Instance();
  j["coinsBefore"] = _coinsBefore ? nlohmann::ordered_json(*_coinsBefore) : nlohmann::ordered_json(nullptr);
  // The balance at the time of this call, not at the song's end.
  j["coinsAfter"] = save ? nlohmann::ordered_json(save->GetCoins()) : nlohmann::ordered_json(nullptr);
  j["frames"] = _frames;
  j["wallSeconds"] = _wallSeconds;
  j["gameFrames"] = _gameFrameMs.size();
  if (_gameFrameMs.empty()) {
    j["gameFrameMeanMs"] = nullptr;
    j["gameFrameP99Ms"] = nullptr;
  } else {
    // The 0.0 start value makes the sum a double, though the samples are floats.
    const double sum = std::accumulate(_gameFrameMs.begin(), _gameFrameMs.end(), 0.0);
    std::vector<float> sorted = _gameFrameMs;
    // Nearest rank, counted from zero: 150 frames give ceil(148.5) - 1 = 148, and a single frame
    // gives 0. An empty list would wrap below zero, which the branch above rules out.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
    // Puts just the element at `rank` where a full sort would. It reorders the list, hence the
    // copy: this method is const and the samples keep their recorded order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    j["gameFrameMeanMs"] = sum / static_cast<double>(_gameFrameMs.size());
    j["gameFrameP99Ms"] = sorted[rank];
  }
  return j;
}

bool RunReport::Write(const std::string& path, std::string* error) const {
  return Platform::WriteFileAtomic(path, ToJson().dump(2) + "\n", false, error);
}

}  // namespace Kovo::App
