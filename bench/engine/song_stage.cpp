/*
 * Turns a list of notes into chart JSON and sets up a headless game that plays it. The text goes
 * into an in-memory song database under the code BENCH, and the session data selects that same
 * code, a silent clip and the difficulty. The constructor fills in the session before it builds
 * the stage and starts play, so callers only step frames until the engine reports a win.
 */
#include "bench/engine/song_stage.h"

#include <cstdio>
#include <utility>

#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "engine/gameplay/game_engine.h"
#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace KovoBench {

using namespace Kovo;

std::string ChartText(const std::vector<ChartNote>& notes, const std::string& difficulty) {
  std::string blocks[3];
  char number[32];
  for (const ChartNote& note : notes) {
    // The lane indexes a three-element array unchecked, so it must be 0, 1 or 2. Notes keep their
    // input order within a lane.
    std::string& block = blocks[note.lane];
    block += block.empty() ? "{\"id\":" : ",{\"id\":";
    block += std::to_string(note.id);
    // Enough digits that notes a tenth of a millisecond apart keep their times as 32-bit floats read them.
    std::snprintf(number, sizeof number, "%.7f", note.time);
    block += ",\"time\":";
    block += number;
    block += ",\"type\":\"";
    block += note.type;
    std::snprintf(number, sizeof number, "%.7f", note.duration);
    block += "\",\"duration\":";
    block += number;
    block += ",\"attribute\":\"None\",\"noteIdTo\":\"";
    // A note without a successor is written with the link "0", so real ids should start at 1.
    block += std::to_string(note.noteIdTo);
    block += "\"}";
  }
  std::string text = R"({"internalCode":"BENCH","arrDifficulties":[{"name":")" + difficulty + R"(","arrStrings":[)";
  for (int lane = 0; lane < 3; ++lane)
    text += std::string(lane ? "," : "") + "{\"stringPos\":" + std::to_string(lane) + ",\"arrNotes\":[" +
            blocks[lane] + "]}";
  return text + "]}]}";
}

SongStage::SongStage(const std::string& chart, float songSeconds, int difficulty) {
  Platform::Log::SetEchoToStderr(false);
  Platform::AudioMixer::Install(world, Platform::AudioOutputMode::Offline);
  std::vector<Engine::Config::Configurator::GameConfigInit> init = {
      {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>()}};
  Platform::GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>(std::move(init));
  SessionData& session = Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
  database = std::make_unique<Engine::SongsData::SongDataBase>(
      R"({"arrTracks": [{"code": "BENCH", "name": "Bench", "song": "bench"}]})",
      std::vector<Engine::SongsData::SongDataBase::NamedText>{{"bench", chart}});
  database->SetInstance();
  const int rate = 8000;
  // One channel at 8000 Hz: a 72 s song takes 576,000 zero samples.
  session.clipSongSelected = Platform::AudioClip::Create(
      "silence", std::vector<float>(static_cast<size_t>(songSeconds * rate), 0.0f), 1, rate);
  session.codeSelectedSong = "BENCH";
  session.selectedDifficulty = difficulty;
  session.SpeedSliderValue = 0.5f;
  GameplayStageOptions options;
  options.autoplay = true;
  stage = BuildGameplayStage(options);
  stage.engine->StartGame();
  // One frame runs between the two start calls, so the world has already advanced 1/60 s when the
  // constructor returns.
  world.RunFrame(kFrameSeconds);
  stage.engine->StartPlay();
}

// Members are destroyed after this body in reverse order of declaration: stage, database, then
// world, which outlives both.
SongStage::~SongStage() { Platform::Log::SetEchoToStderr(true); }

// Any state other than WON gives false, so a loop waiting on this needs its own limit.
bool SongStage::Finished() const { return stage.engine->ActualState() == GameEngine::GameState::WON; }

}  // namespace KovoBench
