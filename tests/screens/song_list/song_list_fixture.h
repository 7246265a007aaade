#pragma once
// The song list scene over a content folder of the test's own: a catalogue of a tutorial, shipped songs and a
// remote one whose audio comes from the fixture's content server (file:// or loopback HTTP), the long-lived
// objects the screen reads (localization, save data over a private folder, session data), and stand-ins for
// the scene flow, the analytics, the sounds and the device.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "songs_data/song_data_base.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/resources.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/toggle.h"
#include "scenes/song_list_scene.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/song_track_script.h"
#include "screens/song_list/star_track_bar.h"
#include "songs/addressable_tracks_downloader.h"
#include "songs/game_content_loaders.h"
#include "tests/common/connection_fakes.h"
#include "tests/localization/language_sandbox.h"
#include "tests/platform/audio/audio_fixtures.h"
#include "tests/platform/content/content_fixture.h"

namespace Kovo::Testing {

class SongListFixture : public KovoTest::ContentFixture {
 public:
  static constexpr double kFrame = 1.0 / 60;

 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    Platform::Application::SetPersistentDataPath((root / "persistent").string());
    // The kit's pictures and fonts and the language files are the build's built-in resources; the bundles
    // and the catalogue are the test's own.
    const auto shipped = std::filesystem::path(KOVO_BINARY_DIR) / "content";
    Platform::Application::SetContentPath(contentDir.string());
    std::filesystem::create_directories(contentDir);
    std::filesystem::create_directory_symlink(shipped / Platform::Resources::kFolder, contentDir / Platform::Resources::kFolder);
    Platform::ContentSystem::Instance().Configure(Settings(false));
    Platform::Prefs::Reload();
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "QwErTyUiOpAsDfGhJkLzXcVbNm");
    RegisterGameContentLoaders();
    Engine::SongsData::SongDataBase::SetClassicTrackSource(&AddressableTracksDownloader::GetTrack);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    });
    ogg = AudioFixtures::EncodeOggVorbis(AudioFixtures::Sine({440, 660}, 0.5, 12.0, 22050), 2, 22050);
    input = Platform::InputSystem::Install(world, false);
    Platform::AudioMixer::Install(world, Platform::AudioOutputMode::Offline);
    SpeakShipped(language());
    SaveData::Options options;
    options.directory = (root / "persistent").string();
    options.encipher = false;
    options.flushToDisk = false;
    save = &Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
    session = &Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
  }
  void TearDown() override {
    Engine::SongsData::SongDataBase::SetClassicTrackSource({});
    database.reset();
    Platform::Log::SetListener(nullptr);
    ContentFixture::TearDown();
  }
  virtual std::string language() const { return "en"; }

  // A catalogue of the tutorial, two shipped songs and one remote song, served through `http` or file://.
  void Catalogue(bool http = false, bool serveRemote = true) {
    for (const char* song : {"first", "second", "tutorial"})
      AddLocal("songs_local", std::string("songs/") + song + ".ogg", ogg, SongKey(song), "audio");
    // The remote bundle is listed either way; left off the server, its download fails as a missing file.
    std::string error;
    ASSERT_TRUE(catalog.AddBundle({"song_remote", true, "", "songs/remote.ogg", static_cast<std::int64_t>(ogg.size()),
                                   Platform::Sha256::Of(ogg)}, &error)) << error;
    ASSERT_TRUE(catalog.AddEntry({SongKey("remote"), "song_remote", "", "audio"}, &error)) << error;
    if (serveRemote) Serve(ogg);
    Start(http);
    nlohmann::json list = {{"arrTracks",
                            {{{"code", "Tutorial_Song"}, {"name", "First Steps"}, {"song", "tutorial"}, {"duration", 60}},
                             {{"code", "First_Song"}, {"name", "First Song"}, {"song", "first"}, {"duration", 215.3},
                              {"style", "Rock"}},
                             {{"code", "Second_Song"}, {"name", "Second Song"}, {"song", "second"}, {"duration", 3900},
                              {"style", "Metal"}},
                             {{"code", "Remote_Song"}, {"name", "Remote Song"}, {"song", "remote"}, {"duration", 125},
                              {"style", "Pop"}, {"toDownload", true}}}}};
    database = std::make_shared<Engine::SongsData::SongDataBase>(list.dump(), std::vector<Engine::SongsData::SongDataBase::NamedText>{});
    database->SetInstance();
  }
  // The content key of a catalogue song's audio.
  static std::string SongKey(const std::string& song) { return "Kovo_2/Songs/" + song + ".ogg"; }
  // Puts the remote song's bundle on both servers.
  void Serve(const std::string& data) {
    KovoTest::WriteBytes(serverDir / "songs/remote.ogg", data);
    server.Serve("/bundles/songs/remote.ogg", KovoTest::Body(data));
  }

  void Open() {
    scene = BuildSongListScene();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    return KovoTest::RunFramesUntil(world, done, seconds);
  }
  void PressKey(Platform::KeyCode key) {
    input->Script().PressKey(key);
    Frames(1);
  }
  void Tap(const Platform::Component& target) {
    const auto* rect = target.gameObject().GetComponent<Platform::RectTransform>();
    input->Script().Tap(1, rect->WorldRect().Center());
    Frames(2);
  }
  SongTrackScriptKovo2& Row(size_t i) {
    return *dynamic_cast<SongTrackScriptKovo2*>(scene.controller->Rows().at(i));
  }
  std::string Text(const Platform::RichLabel* label) const { return label ? label->Text() : "<none>"; }
  // The cache folder's files whose name ends in `suffix`.
  size_t CachedFiles(const std::string& suffix) const {
    size_t count = 0;
    std::error_code ec;
    if (!std::filesystem::exists(cacheDir, ec)) return 0;
    for (auto it = std::filesystem::recursive_directory_iterator(cacheDir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (it->is_regular_file(ec) && name.size() >= suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        ++count;
    }
    return count;
  }

  std::string ogg;
  std::shared_ptr<Platform::InputSystem> input;
  SaveData* save = nullptr;
  SessionData* session = nullptr;
  std::shared_ptr<Engine::SongsData::SongDataBase> database;
  SongListScene scene;
  KovoTesting::FakeSceneFlow flow;
  KovoTesting::FakeAnalytics analytics;
  KovoTesting::FakeMenuSounds sounds;
  std::vector<std::string> errors;
};

}  // namespace Kovo::Testing
