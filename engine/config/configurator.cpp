/*
 * Selects the tuning named after this edition when the component wakes, then publishes the object
 * as the live instance and offers its tuning to the save data. The order matters, since the
 * instance and the connection appear only once a tuning is held. Destruction withdraws both, but
 * only for the live object.
 */
#include "engine/config/configurator.h"

#include <algorithm>

#include "songs_data/kovo_version.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo::Engine::Config {
namespace {

Configurator*& LiveInstance() {
  static Configurator* instance = nullptr;
  return instance;
}

}  // namespace

Configurator::Configurator() : _loadFromContent(true) {}

Configurator::Configurator(std::vector<GameConfigInit> gameConfigInit)
    : Configurator(std::move(gameConfigInit), Settings()) {}

Configurator::Configurator(std::vector<GameConfigInit> gameConfigInit, Settings settings)
    : _gameConfigInit(std::move(gameConfigInit)), _settings(std::move(settings)) {}

Configurator* Configurator::Instance() { return LiveInstance(); }

std::string Configurator::EditionName() {
  std::string name = KovoVersion::GetPrefix();
  name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
  return name;
}

void Configurator::Awake() {
  if (LiveInstance() && LiveInstance() != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  // Only the live configurator reads the tuning file; a duplicate never gets this far.
  if (_loadFromContent) {
    // The single entry carries the edition's own name, so the search below finds it.
    _gameConfigInit = {{EditionName(), std::make_shared<const GameConfig>(GameConfig::Load(GameConfig::ContentFilePath()))}};
    _loadFromContent = false;
  }
  const std::string edition = EditionName();
  // An entry with the right name but a null tuning is passed over, because the accessors
  // dereference _gameConfig without a check.
  auto entry = std::find_if(_gameConfigInit.begin(), _gameConfigInit.end(),
                            [&](const GameConfigInit& init) { return init.gameName == edition && init.gameConfig; });
  if (entry == _gameConfigInit.end()) {
    Platform::Log::Error("Configurator: no tuning for the edition ", edition, "; the game cannot start");
    Platform::Application::Quit();
    return;
  }
  _gameConfig = entry->gameConfig;
  LiveInstance() = this;
  // Installed after _gameConfig is set, since RecordTuning reads through that pointer.
  _recordTuningConnection = TuningConnection::Install(_recordTuning);
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

void Configurator::OnDestroy() {
  // A duplicate, or a configurator that found no tuning, never registered, so its end must not
  // clear the live pointer.
  if (LiveInstance() == this) {
    LiveInstance() = nullptr;
    _recordTuningConnection.Reset();
  }
}

SaveData::Tuning Configurator::RecordTuningSource::RecordTuning() const {
  // Values are passed by position, so their order must follow the members of SaveData::Tuning.
  return SaveData::Tuning{configurator.skinDefault(), configurator.speedDefault(), configurator.difficultyDefault(),
                          configurator.CoinsEarneadPerVideoWatched()};
}

}  // namespace Kovo::Engine::Config
