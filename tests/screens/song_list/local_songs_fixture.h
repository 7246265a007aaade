#pragma once
// The song list over the player's own songs: a music folder of the test's own with MP3 files made by LAME
// (drum patterns, tagged or not), the device functions over it (the desktop's MP3 search and check), the
// chart generator and the local source that copies a song into the data folder, as the game has them.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mp3_file_info.h"
#include "platform/core/scene.h"
#include "platform/device/mp3_files.h"
#include "platform/device/private_copy.h"
#include "screens/song_list/local_song_scan.h"
#include "songs/local/analyzer_bridge.h"
#include "songs/local/local_track_loader.h"
#include "tests/common/mp3_encoder.h"
#include "tests/platform/beat/drum_clips.h"
#include "tests/screens/song_list/song_list_fixture.h"

namespace Kovo::Testing {

class LocalSongsFixture : public SongListFixture {
 protected:
  void SetUp() override {
    SongListFixture::SetUp();
    Catalogue();
    session->gameType = GameTypes::Local;
    music = root / "Music";
    std::filesystem::create_directories(music);
    bridge = &Platform::GameObject::Create("AnalyzerBridge").AddComponent<AnalyzerBridge>();
    LocalTrackLoader::Install([this](const std::string& pathOrUri) {
      ++copies;
      auto copy = Platform::CopyIntoFolder(pathOrUri, (root / "persistent" / "LocalSongs").string());
      if (!copy.ok) throw std::runtime_error(copy.error);
      return copy.path;
    });
    device.musicDirectory = [this] { return music.string(); };
    device.mp3Files = [this] { return Platform::FindMp3Files({.musicFolder = music.string()}); };
    device.isValidMp3 = [this](const std::string& path) {
      ++checks;
      return Platform::IsValidMp3File(path);
    };
  }
  void TearDown() override {
    LocalTrackLoader::Install({});
    LocalSongChartConnection::Clear();
    SongListFixture::TearDown();
  }

  // An MP3 of a rock beat at `bpm` for `seconds`, written under the music folder.
  std::string WriteSong(const std::string& relative, double bpm = 120, double seconds = 12,
                        const KovoTesting::Mp3Tags& tags = {}) {
    const int bars = static_cast<int>(seconds * bpm / 240.0);
    const auto samples = BeatFixtures::Render(BeatFixtures::RockBeat(bpm, bars, 0.5), seconds, 44100);
    const std::filesystem::path path = music / relative;
    std::filesystem::create_directories(path.parent_path());
    KovoTest::WriteBytes(path, KovoTesting::EncodeMp3(samples, 1, 44100, tags, 96));
    return path.string();
  }

  // Opens the local list with the test's device and runs until its scan (if any) is over.
  void OpenLocal() {
    scene = BuildSongListScene();
    scene.controller->localDevice = device;
    Frames(2);
    ASSERT_TRUE(RunUntil([&] { return !scene.controller->IsScanning() && !scene.controller->pnlBlockUI->ActiveSelf(); }));
  }
  // Leaves the list (its screen's objects go), as a later visit of the scene finds it anew.
  void CloseList() {
    const Platform::Scene* active = world.ActiveScene();
    ASSERT_NE(active, nullptr);
    for (const char* name : {"EventSystem", "MusicPlayer", "SongListController", "Canvas"})
      if (Platform::GameObject* object = active->FindByName(name, true)) Platform::GameObject::Destroy(object);
    Frames(1);
  }
  // The row of a song by its title, or null.
  SongTrackScriptKovo2* RowNamed(const std::string& name) {
    for (SongTrackScript* row : scene.controller->Rows())
      if (row->jsonData.name == name) return dynamic_cast<SongTrackScriptKovo2*>(row);
    return nullptr;
  }
  // Selects a row and runs until its clip is loaded and its chart complete (or the selection failed).
  void SelectAndWait(SongTrackScript& row) {
    row.Select();
    ASSERT_TRUE(RunUntil([&] {
      return (scene.controller->lastSelected && bridge->IsChartComplete()) || !row.m_Toggle->IsOn();
    }, 60));
  }

  std::filesystem::path music;
  AnalyzerBridge* bridge = nullptr;
  LocalSongsDevice device;
  int checks = 0;
  int copies = 0;
};

}  // namespace Kovo::Testing
