#pragma once
// A world with one SaveData over a private folder, restartable as a new run of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/save_data.h"
#include "data/tuning_connection.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "test_support.h"

namespace Kovo::Testing {

inline constexpr const char* kTestPassPhrase = "ZyXwVuTsRqPoNmLkJiHgFeDcBa";

inline SaveData::Tuning TestTuning() {
  SaveData::Tuning t;
  t.skinDefault = 3;
  t.speedDefault = 0.75f;
  t.difficultyDefault = 2;
  t.coinsEarneadPerVideoWatched = 10;
  return t;
}

// The game configuration's side of the record's tuning: TestTuning while it exists.
struct TestTuningSource : TuningConnection {
  SaveData::Tuning RecordTuning() const override { return TestTuning(); }
  Platform::ConnectionToken connection = Install(*this);
};

class SaveDataFixture {
 public:
  SaveDataFixture() {
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, kTestPassPhrase);
  }
  ~SaveDataFixture() { _world.reset(); }

  // Starts a new run (a fresh world) and creates its SaveData, which loads the file.
  SaveData& Start(bool encipher, SaveFileStore::Writer writer = nullptr) {
    _world.reset();
    _world = std::make_unique<Platform::World>();
    SaveData::Options options;
    options.directory = dir.Path().string();
    options.encipher = encipher;
    options.flushToDisk = false;
    options.writer = std::move(writer);
    return Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
  }
  // Ends the current run.
  void Stop() { _world.reset(); }
  Platform::World& World() { return *_world; }
  std::string FilePath() const { return dir.File(SaveData::kFileName); }
  // A store like the component's, to read or write files directly.
  SaveFileStore Store(bool encipher, const std::string& phrase = kTestPassPhrase) const {
    SaveFileStore::Options options;
    options.path = FilePath();
    options.encipher = encipher;
    options.passPhrase = phrase;
    options.flushToDisk = false;
    return SaveFileStore(std::move(options));
  }

  TempDir dir;
  TestTuningSource tuning;

 private:
  std::unique_ptr<Platform::World> _world;
};

}  // namespace Kovo::Testing
