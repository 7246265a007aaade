// A scripted run of the game's services in a real window (a virtual display under the launcher): a save
// that fails on a full disk shows its toast, a hit's vibration request rumbles a game controller (SDL's
// virtual one), and the achievement check unlocks an achievement whose banner shows; the achievements view
// opens and closes with a tap. Each picture is saved under test_output/services and checked where its
// parts must show, and every text of the services' screens fits its box in each of the seven languages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_services.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/device_connection.h"
#include "songs_data/song_data_base.h"
#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/toast_overlay.h"
#include "platform/vessa/game_services_overlay.h"
#include "platform/vessa/vessa_sdk.h"
#include "screens/results/social_connection.h"
#include "services/social_manager.h"
#include "tests/localization/language_sandbox.h"
#include "tests/platform/render/display_check.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;

struct Rumble {
  int calls = 0;
  Uint16 strength = 0;
};
Rumble rumble;
int OnRumble(void*, Uint16 low, Uint16) {
  ++rumble.calls;
  rumble.strength = low;
  return 0;
}

class ServicesScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    dir = fs::path(KOVO_BINARY_DIR) / "test-data" / "services-screens" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Platform::Application::SetPersistentDataPath(dir.string());
    Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
    Platform::Application::SetSystemLanguage("English");
    Platform::BuildSettings::Reset();
    Platform::Prefs::Reload();
    Platform::Application::SetOpenURLHandler([](const std::string&) { return true; });

    Platform::RenderDeviceOptions options;
    options.width = 540;
    options.height = 960;
    options.title = "Kovo services";
    options.resizable = false;
    device = Platform::RenderDevice::Create(options, why);
    ASSERT_TRUE(device) << why;
    world = std::make_unique<Platform::World>();
    input = Platform::InputSystem::Install(*world, false);
    device->Install(*world);
    services = std::make_unique<App::DesktopServices>();

    // A save that the full disk refuses, and a player who has won both songs of the catalogue on Easy.
    SaveData::Options save;
    save.directory = dir.string();
    save.encipher = false;
    save.writer = [](const std::string&, std::string_view, bool, std::string* error) {
      if (error) *error = "No space left on device";
      return false;
    };
    // The game's language table, as the start-up scene brings it: the full disk's toast is read from it.
    Testing::SpeakShipped("en");
    Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(save));
    Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    Platform::GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
    database = std::make_unique<Engine::SongsData::SongDataBase>(
        R"({"arrTracks": [{"code": "a", "name": "A"}, {"code": "b", "name": "B"}]})",
        std::vector<Engine::SongsData::SongDataBase::NamedText>{});
    database->SetInstance();
    App::BuildServiceObjects();
    Settle();
  }
  void TearDown() override {
    services.reset();
    database.reset();
    world.reset();
    device.reset();
    Platform::Application::SetOpenURLHandler(nullptr);
    Platform::Application::SetSystemLanguage("");
    Platform::BuildSettings::Reset();
  }
  void Settle(int frames = 4) {
    for (int i = 0; i < frames; ++i) {
      Platform::VessaSdk::WaitIdle();
      world->RunFrame(1.0 / 60);
    }
  }
  // Saves the frame shown now under test_output/services and reads it back.
  void Shot(const std::string& name) {
    const auto out = fs::path(KOVO_BINARY_DIR) / "test_output" / "services";
    fs::create_directories(out);
    std::string error;
    ASSERT_TRUE(device->SaveScreenshot((out / (name + ".png")).string(), &error)) << error;
    ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  }
  // Share of the pixels of a canvas rect whose colour differs from `background` (the box drawn, its text).
  float Ink(const Platform::Rect& r) const {
    const SDL_Rect vp = device->CanvasViewport();
    const SDL_FPoint a = Platform::Canvas::ToPixels(vp, {r.x, r.YMax()});
    const SDL_FPoint b = Platform::Canvas::ToPixels(vp, {r.XMax(), r.y});
    int ink = 0, all = 0;
    for (int y = static_cast<int>(a.y) + 1; y < static_cast<int>(b.y) - 1; ++y)
      for (int x = static_cast<int>(a.x) + 1; x < static_cast<int>(b.x) - 1; ++x, ++all) {
        const SDL_Color c = image.At(x, y);
        if (c.r + c.g + c.b > 24) ++ink;
      }
    return all ? static_cast<float>(ink) / static_cast<float>(all) : 0;
  }
  // Every label under an object lies inside its own box and inside the canvas, its text inside the label.
  void ExpectTextsFit(const Platform::GameObject& root, const std::string& where) {
    std::vector<Platform::Label*> labels;
    root.GetComponentsInChildren(labels);
    ASSERT_FALSE(labels.empty()) << where;
    for (auto* label : labels) {
      auto* rect = label->rectTransform();
      const Platform::Vector2 size = rect->Size();
      const Platform::Vector2 text = label->RenderedSize();
      EXPECT_LE(text.x, size.x + 1) << where << ": \"" << label->Text() << "\" is wider than its box";
      EXPECT_LE(text.y, size.y + 1) << where << ": \"" << label->Text() << "\" is taller than its box";
      const Platform::Rect r = rect->WorldRect();
      EXPECT_GE(r.x, 0) << where << ": " << label->Text();
      EXPECT_LE(r.XMax(), Platform::Canvas::kReferenceWidth) << where << ": " << label->Text();
      EXPECT_GE(r.y, 0) << where << ": " << label->Text();
      EXPECT_LE(r.YMax(), Platform::Canvas::kReferenceHeight) << where << ": " << label->Text();
    }
  }
  void WinBothSongsOnEasy() {
    auto& results = SaveData::Instance()->PlayerValues().songsInfo;
    results.clear();
    for (const char* code : {"a", "b"}) {
      SongInfo info(code);
      info.score = {100, 0, 0};
      results.push_back(info);
    }
  }

  fs::path dir;
  std::unique_ptr<Platform::RenderDevice> device;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
  std::unique_ptr<App::DesktopServices> services;
  std::unique_ptr<Engine::SongsData::SongDataBase> database;
  Platform::PixelImage image;
};

TEST_F(ServicesScreenshotTest, AToastAVibrationAndAnAchievementAppearAsTheGameAsksForThem) {
  // A hit's vibration request reaches the controller.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc pad;
  SDL_zero(pad);
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Test pad";
  pad.Rumble = &OnRumble;
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_NE(DeviceConnection::Get(), nullptr);
  DeviceConnection::Get()->Vibrate(80, 128);
  EXPECT_EQ(rumble.calls, 1);
  EXPECT_EQ(rumble.strength, 128 * 257);
  EXPECT_TRUE(SaveData::Instance()->PlayerValues().vibratorEnabled);

  // A save on a full disk: the toast, once however often the saves fail.
  EXPECT_FALSE(SaveData::Instance()->Save());
  EXPECT_FALSE(SaveData::Instance()->Save());
  Settle(12);
  auto* toast = Platform::ToastOverlay::Instance();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->Showing());
  EXPECT_EQ(toast->QueuedCount(), 0u);
  EXPECT_EQ(toast->CurrentText(), GameTexts::Get(GameTexts::kDiskFull));
  EXPECT_NE(toast->CurrentText(), LocalizationManager::kMissingText);
  Shot("toast");
  EXPECT_GT(Ink(toast->Box().WorldRect()), 0.9f);
  ExpectTextsFit(toast->Box().gameObject(), "toast");

  // The results screen's check unlocks Rookie: its banner shows over the game.
  WinBothSongsOnEasy();
  ASSERT_NE(SocialConnection::Get(), nullptr);
  SocialConnection::Get()->CheckAchievements();
  Settle(24);
  // The unlock travels through the SDK's thread and the activity's interface thread: on a loaded machine it
  // may take longer than the frames above.
  const auto bannerShowing = [] {
    auto* shown = Platform::GameServicesOverlay::Instance();
    return shown && shown->BannerShowing();
  };
  for (int i = 0; i < 500 && !bannerShowing(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Settle(1);
  }
  auto* overlay = Platform::GameServicesOverlay::Instance();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->BannerShowing());
  EXPECT_EQ(overlay->BannerName(), "Rookie");
  Shot("achievement_banner");
  EXPECT_GT(Ink(overlay->BannerObject().GetComponent<Platform::RectTransform>()->WorldRect()), 0.9f);
  ExpectTextsFit(overlay->BannerObject(), "banner");

  // The achievements view, closed with a tap on its button.
  SocialManager::Instance()->ShowAchievements();
  Settle();
  ASSERT_TRUE(overlay->ViewOpen());
  Shot("achievements_view");
  ExpectTextsFit(*overlay->ViewObject(), "achievements view");
  auto* close = Platform::GameObject::Find("GameServicesOverlay/View/Panel/Close");
  ASSERT_NE(close, nullptr);
  const Platform::Rect r = close->GetComponent<Platform::RectTransform>()->WorldRect();
  input->Script().Tap(1, {r.x + r.width / 2, r.y + r.height / 2});
  Settle();
  EXPECT_FALSE(overlay->ViewOpen());
  SDL_JoystickDetachVirtual(index);
}

TEST_F(ServicesScreenshotTest, TheServicesScreensFitInEveryLanguage) {
  WinBothSongsOnEasy();
  SaveData::Instance()->PlayerValues().score = 987654321;
  for (const char* language : {"English", "French", "German", "Italian", "Portuguese", "Russian", "Spanish"}) {
    SCOPED_TRACE(language);
    // The last language's banner goes first, so this one's shows.
    for (int i = 0; i < 600; ++i) {
      auto* overlay = Platform::GameServicesOverlay::Instance();
      if (!overlay || !overlay->BannerShowing()) break;
      world->RunFrame(1.0 / 60);
    }
    Platform::Application::SetSystemLanguage(language);
    // A fresh unlock per language: the store forgets what was unlocked before.
    Platform::VessaSdk::Stop();
    fs::remove(dir / "game_services.json");
    Platform::VessaSdk::Start(Platform::VessaSdk::OptionsFromSettings());
    auto* social = SocialManager::Instance();
    social->UnlockStarPlayer();
    social->SendScoreToLeaderboard();
    social->ShowAchievements();
    Settle();
    auto* overlay = Platform::GameServicesOverlay::Instance();
    ASSERT_TRUE(overlay && overlay->ViewOpen() && overlay->BannerShowing());
    EXPECT_EQ(overlay->BannerName() == "Star player", std::string(language) == "English") << overlay->BannerName();
    Shot(std::string("achievements_") + language);
    ExpectTextsFit(*overlay->ViewObject(), "achievements view");
    ExpectTextsFit(overlay->BannerObject(), "banner");
    // The banner and the view's panel share no pixel.
    const Platform::Rect banner = overlay->BannerObject().GetComponent<Platform::RectTransform>()->WorldRect();
    const Platform::Rect panel = Platform::GameObject::Find("GameServicesOverlay/View/Panel")->GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_GE(banner.y, panel.YMax());
    social->ShowLeaderboard();
    Settle();
    Shot(std::string("leaderboards_") + language);
    ExpectTextsFit(*overlay->ViewObject(), "leaderboards view");
    overlay->CloseView();
    Settle();
  }
}

}  // namespace
}  // namespace Kovo
