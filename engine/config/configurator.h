#pragma once
// The long-lived holder of the tuning in force. It picks this edition's tuning at start-up, survives scene
// changes and forwards every tuning value read-only; gameplay code asks Configurator::Instance() each time
// instead of keeping copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/tuning_connection.h"
#include "engine/config/curve.h"
#include "engine/config/game_config.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Kovo::Engine::Config {

class Configurator : public Platform::Component {
 public:
  // One edition's tuning.
  struct GameConfigInit {
    std::string gameName;
    std::shared_ptr<const GameConfig> gameConfig;
  };
  // Developer test charts; no game flow depends on them.
  enum class TestTypes { Disable = 0, Normal = 1, Large = 2, Connected = 3, Complete = 4, SoundWithSeconds = 5 };
  // The configurator's own settings, as the start-up scene gives them.
  struct Settings {
    // Threshold of the rating prompt's counter.
    float TimesToShowRatePopup = 3;
    // Shows the end-of-hold indicator of large notes.
    bool ShowDebugInfo = true;
    // The meter never changes outside the tutorial.
    bool InfiniteLife = false;
    // The song-list scene the game returns to from a play.
    std::string currentMusicSelectionScene = "ClassicMusicSelection";
    // Developer test settings with no effect on any game flow.
    std::string txtJsonLocalTest;
    std::string MenuMusic;
    std::string songCodeToPlayInEditorByDefault = "SONG1METAL";
    std::string songDataNormalTest = "Test_Normal";
    std::string songDataLargeTest = "Test_Large";
    std::string songDataConnectedTest = "Test_Connected";
    std::string songDataTestComplete = "Test_Complete";
    std::string songDataSongWithSeconds = "SoundWithSeconds";
    std::string songOggSongWithSeconds = "SoundWithSeconds";
    TestTypes testType = TestTypes::Disable;
  };

  // Uses the content folder's tuning file (GameConfig::ContentFilePath) as this edition's tuning.
  Configurator();
  // Uses the given per-edition list; the entry named after this edition is picked at creation.
  explicit Configurator(std::vector<GameConfigInit> gameConfigInit);
  Configurator(std::vector<GameConfigInit> gameConfigInit, Settings settings);

  // The live configurator, or null before the first scene has created one.
  static Configurator* Instance();
  // The edition name the tuning is picked by: the content prefix without "/" ("Kovo_2").
  static std::string EditionName();

  // The tuning in force (valid once this configurator is the live one).
  const GameConfig& gameConfig() const { return *_gameConfig; }
  const std::vector<GameConfigInit>& m_GameConfigInit() const { return _gameConfigInit; }

  // The configurator's own settings.
  float TimesToShowRatePopup() const { return _settings.TimesToShowRatePopup; }
  bool ShowDebugInfo() const { return _settings.ShowDebugInfo; }
  bool InfiniteLife() const { return _settings.InfiniteLife; }
  const std::string& currentMusicSelectionScene() const { return _settings.currentMusicSelectionScene; }
  const Settings& DeveloperSettings() const { return _settings; }

  // The tuning values the game reads, one per GameConfig field (see game_config.h for their meaning).
  float musicGameVolume() const { return _gameConfig->musicGameVolume; }
  float SecondsInTheFutureToSpawnNotes() const { return _gameConfig->SecondsInTheFutureToSpawnNotes; }
  float SecondsToDestroynote() const { return _gameConfig->SecondsToDestroynote; }
  float SecondsToStartPlay() const { return _gameConfig->SecondsToStartPlay; }
  float LineLargeWidth() const { return _gameConfig->LineLargeWidth; }
  int NoteMissManiaLoss() const { return _gameConfig->NoteMissManiaLoss; }
  int NoteHitManiaIncrement() const { return _gameConfig->NoteHitManiaIncrement; }
  const std::vector<int>& ScoresNormalNote() const { return _gameConfig->ScoresNormalNote; }
  int ScoreLargeNote() const { return _gameConfig->ScoreLargeNote; }
  int ScoreConnectedNote() const { return _gameConfig->ScoreConnectedNote; }
  const std::vector<float>& ComboHitDistanceValue() const { return _gameConfig->ComboHitDistanceValue; }
  int SpecialModeScoreToMultiplyPerHit() const { return _gameConfig->SpecialModeScoreToMultiplyPerHit; }
  int ScoreToEarnOneCoin() const { return _gameConfig->ScoreToEarnOneCoin; }
  const Curve& CurveSpeed() const { return _gameConfig->CurveSpeed; }
  float TimeToScaleNoteUpInButtonEffect() const { return _gameConfig->TimeToScaleNoteUpInButtonEffect; }
  float TimeToScaleNoteDownInButtonEffect() const { return _gameConfig->TimeToScaleNoteDownInButtonEffect; }
  const std::vector<int>& HitRateToEarnStars() const { return _gameConfig->HitRateToEarnStars; }
  int CoinsToBuyContinue() const { return _gameConfig->CoinsToBuyContinue; }
  int CoinsEarneadPerVideoWatched() const { return _gameConfig->CoinsEarneadPerVideoWatched; }
  std::int64_t VibrateMsOnNoteHit() const { return _gameConfig->VibrateMsOnNoteHit; }
  int VibrateAmplitudeOnNoteHit() const { return _gameConfig->VibrateAmplitudeOnNoteHit; }
  Platform::Color colorParticleRed() const { return _gameConfig->colorParticleRed; }
  Platform::Color colorParticleGreen() const { return _gameConfig->colorParticleGreen; }
  Platform::Color colorParticleYellow() const { return _gameConfig->colorParticleYellow; }
  Platform::Color colorParticleBlue() const { return _gameConfig->colorParticleBlue; }
  Platform::Color colorParticleLightBlue() const { return _gameConfig->colorParticleLightBlue; }
  Platform::Color colorParticlePurple() const { return _gameConfig->colorParticlePurple; }
  Platform::Color ButtonDisableColor() const { return _gameConfig->ButtonDisableColor; }
  float SpecialModeDuration() const { return _gameConfig->SpecialModeDuration; }
  float PercentOfHitsToReachSpecialMode() const { return _gameConfig->PercentOfHitsToReachSpecialMode; }
  const std::string& noteNormalTemplate() const { return _gameConfig->noteNormalTemplate; }
  const std::string& noteLargeTemplate() const { return _gameConfig->noteLargeTemplate; }
  const std::string& noteConnectedTemplate() const { return _gameConfig->noteConnectedTemplate; }
  const std::string& fretTemplate() const { return _gameConfig->fretTemplate; }
  int skinDefault() const { return _gameConfig->skinDefault; }
  float speedDefault() const { return _gameConfig->speedDefault; }
  int difficultyDefault() const { return _gameConfig->difficultyDefault; }

 protected:
  // A later duplicate destroys its own object; the first one registers, survives scene loads and picks
  // this edition's tuning. Without an entry for this edition, start-up cannot go on: it is logged and the
  // application is asked to quit.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<GameConfigInit> _gameConfigInit;
  bool _loadFromContent = false;
  Settings _settings;
  std::shared_ptr<const GameConfig> _gameConfig;

  // Hands the tuning in force to the save data (first-run defaults, video rewards).
  struct RecordTuningSource : TuningConnection {
    explicit RecordTuningSource(const Configurator& owner) : configurator(owner) {}
    SaveData::Tuning RecordTuning() const override;
    const Configurator& configurator;
  };
  RecordTuningSource _recordTuning{*this};
  Platform::ConnectionToken _recordTuningConnection;
};

}  // namespace Kovo::Engine::Config
