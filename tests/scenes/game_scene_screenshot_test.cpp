// The game scene drawn in a real window (a virtual display under the launcher), saved as pictures under
// test_output/screens for a person to look at: mid-song with notes on all three strings, a hold, a chain
// across the strings, a combo, the special-mode bar and the stage effects; the bar kept through special
// mode; the countdown; the pause panel; the continue offer. Each picture is also checked where its parts
// must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/gameplay/music_player.h"
#include "engine/gameplay/note_base_script.h"
#include "engine/gameplay/notes_spawner.h"
#include "engine/gameplay/special_mode_controller.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/ingame/combo_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/ingame/countdown_animation_controller.h"
#include "screens/ingame/special_mode_bar_controller.h"
#include "screens/ingame/ui_controller.h"
#include "tests/platform/render/display_check.h"
#include "tests/scenes/game_scene_fixture.h"

namespace Kovo::Testing {
namespace {

class GameSceneScreenshotTest : public GameSceneSandbox {
 protected:
  void SetUp() override {
    GameSceneSandbox::SetUp();
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    Platform::RenderDeviceOptions options;
    options.width = 540;
    options.height = 960;
    options.title = "Kovo game scene";
    options.resizable = false;
    device = Platform::RenderDevice::Create(options, why);
    ASSERT_TRUE(device) << why;
    device->Install(*world);
  }
  void TearDown() override {
    world.reset();  // the scene's pictures go before their device
    device.reset();
    GameSceneSandbox::TearDown();
  }

  // Saves the frame shown now and reads it back.
  void Shot(const std::string& name) {
    const auto dir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output" / "screens";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(device->SaveScreenshot((dir / (name + ".png")).string(), &error)) << error;
    ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  }
  // Share of the pixels of an element's rect that are not the dark stage behind everything.
  float InkIn(const Platform::GameObject& object) const {
    return InkIn(object.GetComponent<Platform::RectTransform>()->WorldRect());
  }
  // The same over a rect of the canvas, in world units.
  float InkIn(const Platform::Rect& r) const {
    const SDL_Rect vp = device->CanvasViewport();
    const SDL_FPoint a = Platform::Canvas::ToPixels(vp, {r.x, r.YMax()});
    const SDL_FPoint b = Platform::Canvas::ToPixels(vp, {r.XMax(), r.y});
    int ink = 0, all = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++all) {
        const SDL_Color c = image.At(x, y);
        if (c.r + c.g + c.b > 150) ++ink;
      }
    return all ? static_cast<float>(ink) / static_cast<float>(all) : 0;
  }
  void RunToClock(float seconds) {
    ASSERT_TRUE(RunUntil([&] { return parts.stage.musicPlayer->time() >= seconds; }, 60 * 30));
  }

  std::unique_ptr<Platform::RenderDevice> device;
  Platform::PixelImage image;
};

TEST_F(GameSceneScreenshotTest, MidSongCountdownPausePanelAndContinueOfferAsAPlayerSeesThem) {
  SetupSong({{1, 1, 1.0f, "Star"},
             {2, 0, 1.5f},
             {3, 2, 2.0f},
             {4, 1, 2.5f},
             {5, 0, 3.0f},
             {6, 2, 3.5f, "Normal", 0, 0, "Explotion"},
             {7, 2, 4.4f},
             {8, 1, 4.6f, "Large", 1.0f},
             {9, 0, 5.2f},
             {10, 0, 6.0f, "Connected", 0, 11},
             {11, 1, 6.4f, "Node", 0, 12},
             {12, 2, 6.8f, "Node"},
             {13, 1, 7.6f},
             {14, 0, 8.2f, "Star"},
             {15, 2, 9.0f, "Star"}},
            14, 25);
  LoadGameScene(true);

  ASSERT_TRUE(RunUntil([&] { return parts.countdown->gameObject().ActiveInHierarchy() && parts.countdown->Counter() == 2; }, 200));
  Frames(10);
  Shot("game_scene_countdown");
  EXPECT_GT(InkIn(parts.countdown->gameObject()), 0.1f);

  RunToClock(3.8f);
  Shot("game_scene_mid_song");
  EXPECT_TRUE(parts.specialBar->IsVisible());
  EXPECT_GT(InkIn(parts.specialBar->gameObject()), 0.2f);
  EXPECT_GT(InkIn(parts.combo->gameObject()), 0.1f);
  EXPECT_GT(InkIn(parts.hud->m_ImgGameHud->gameObject()), 0.3f);

  PressBack();
  Frames(2);
  Shot("game_scene_pause_panel");
  EXPECT_GT(InkIn(parts.resumeButton->gameObject()), 0.3f);
  EXPECT_GT(InkIn(parts.restartButton->gameObject()), 0.3f);
  EXPECT_GT(InkIn(parts.menuButton->gameObject()), 0.3f);
}

// The third and last star note fills the bar and starts special mode; it is hit after the last star
// note's time has passed, so the bar is told to hide and to show within one frame. Special mode keeps the
// bar drawn, full, until it ends.
TEST_F(GameSceneScreenshotTest, TheChargeBarStaysDrawnThroughSpecialModeAndGoesAfterIt) {
  SetupSong({{1, 0, 1.0f},
             {2, 1, 1.5f, "Star"},
             {3, 2, 2.0f},
             {4, 0, 2.5f, "Star"},
             {5, 1, 3.0f},
             {6, 2, 3.5f, "Star"},
             {7, 0, 4.5f},
             {8, 1, 6.0f},
             {9, 2, 9.0f},
             {10, 0, 12.0f}},
            18);
  LoadGameScene(true);
  const SpecialModeController& special = Engine().specialModeController();

  // Two of three stars: the bar has grown in and is two thirds full.
  ASSERT_TRUE(RunUntil([&] { return special.Progress() > 0.6f; }, 60 * 10));
  Frames(30);
  const Platform::GameObject& bar = parts.specialBar->gameObject();
  const Platform::Rect drawnRect = bar.GetComponent<Platform::RectTransform>()->WorldRect();
  ASSERT_GT(drawnRect.height, 0);
  Shot("game_scene_special_bar_charging");
  const float charging = InkIn(drawnRect);
  EXPECT_GT(charging, 0.2f);

  ASSERT_TRUE(RunUntil([&] { return special.InSpecialMode(); }, 60 * 5));
  ASSERT_TRUE(special.LastStarNoteReached());
  // Early, midway and late in the ten seconds, well after any hide animation would have run.
  const std::pair<int, const char*> moments[] = {
      {30, "game_scene_special_mode_early"}, {270, "game_scene_special_mode_midway"}, {240, "game_scene_special_mode_late"}};
  for (const auto& [frames, name] : moments) {
    Frames(frames);
    ASSERT_TRUE(special.InSpecialMode());
    Shot(name);
    EXPECT_TRUE(parts.specialBar->IsVisible());
    EXPECT_GT(InkIn(drawnRect), charging) << "the full bar is drawn at least as large as the two-thirds one";
  }

  ASSERT_TRUE(RunUntil([&] { return !special.InSpecialMode(); }, 60 * 6));
  Frames(30);
  Shot("game_scene_special_mode_over");
  EXPECT_FALSE(parts.specialBar->IsVisible());
  EXPECT_LT(InkIn(drawnRect), 0.05f);
}

// The stars in the dark beside the board twinkle while the song plays and are drawn unchanged, frame after
// frame, while it is paused.
TEST_F(GameSceneScreenshotTest, TheBackgroundStarsTwinkleInPlayAndStandStillWhilePaused) {
  SetupSong({{1, 1, 20.0f}}, 30);
  LoadGameScene();
  RunUntilPlaying();
  // The upper left, beside the board and under the HUD frame.
  const SDL_Rect vp = device->CanvasViewport();
  const SDL_Rect dark{vp.x, vp.y + vp.h * 15 / 100, vp.w * 25 / 100, vp.h * 28 / 100};
  const auto changedBetweenShots = [&](const std::string& first, const std::string& second, int frames) {
    Shot(first);
    const Platform::PixelImage before = image;
    Frames(frames);
    Shot(second);
    int changed = 0, lit = 0;
    for (int y = dark.y; y < dark.y + dark.h; ++y)
      for (int x = dark.x; x < dark.x + dark.w; ++x) {
        const SDL_Color a = before.At(x, y), b = image.At(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
        if (b.r + b.g + b.b > 150) ++lit;
      }
    EXPECT_GT(lit, 10) << "stars are drawn in the dark beside the board";
    return changed;
  };
  EXPECT_GT(changedBetweenShots("game_scene_stars_playing_a", "game_scene_stars_playing_b", 60), 20);

  PressBack();
  Frames(2);
  EXPECT_EQ(changedBetweenShots("game_scene_stars_paused_a", "game_scene_stars_paused_b", 60), 0);

  PressBack();
  RunUntilPlaying();
  EXPECT_GT(changedBetweenShots("game_scene_stars_resumed_a", "game_scene_stars_resumed_b", 60), 20);
}

// The chrome of the chain connector: light, cool and without colour. The wood is dark, the heads are coloured,
// and a glow over the wood stays warm.
bool IsChrome(SDL_Color c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return lo > 140 && hi - lo < 48 && c.b + 2 >= c.r;
}
// The pearl of the fretboard's inlays: near white, a little blue (the fire at the sides is warm).
bool IsPearl(SDL_Color c) { return c.r > 190 && c.g > 190 && c.b > 200 && c.b + 8 >= c.r; }

TEST_F(GameSceneScreenshotTest, TheChainConnectorIsABandFromNoteToNoteAndTheInlaysShowWhole) {
  // A chain from the first string to the second, well up the board when the shot is taken, where
  // perspective makes it narrow.
  SetupSong({{1, 2, 1.0f}, {2, 0, 5.2f, "Connected", 0, 3}, {3, 1, 5.7f, "Node"}}, 8);
  LoadGameScene(true);
  RunToClock(4.0f);
  Shot("game_scene_chain");
  auto& spawner = parts.stage.engine->notesSpawner();
  auto* from = spawner.GetNote(2);
  auto* to = spawner.GetNote(3);
  ASSERT_TRUE(from && to);
  const Platform::Camera& camera = *parts.stage.camera;
  const auto pixel = [&](const Platform::GameObject& note) {
    const Platform::Vector3 s = camera.WorldToScreenPoint(note.transform().Position());
    return camera.ScreenToOutputPixel({s.x, s.y});
  };
  const SDL_FPoint a = pixel(from->gameObject()), b = pixel(to->gameObject());
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  ASSERT_GT(length, 40.0f) << "the two chain notes are apart on screen";
  // Across the band at points between the two heads: the run of chrome pixels along the row through the
  // point, turned into the band's width across its own direction. The median keeps a fret bar crossing
  // one row from counting.
  const float across = std::fabs(dy) / length;
  std::vector<float> widths;
  for (int i = 3; i <= 7; ++i) {
    const float t = static_cast<float>(i) / 10;
    const int x = static_cast<int>(std::lround(a.x + t * dx)), y = static_cast<int>(std::lround(a.y + t * dy));
    int left = x, right = x;
    while (left > 0 && IsChrome(image.At(left - 1, y))) --left;
    while (right < image.width - 1 && IsChrome(image.At(right + 1, y))) ++right;
    const int run = IsChrome(image.At(x, y)) ? right - left + 1 : 0;
    widths.push_back(static_cast<float>(run) * across);
  }
  std::sort(widths.begin(), widths.end());
  EXPECT_GE(widths[widths.size() / 2], 8.0f) << "a band several pixels wide at 540x960, not a thin line";

  // No inlay of the fretboard is cut by the bottom edge, and a pair shows whole below the buttons.
  int cut = 0, lowFifth = 0;
  for (int x = 60; x < image.width - 60; ++x) {
    for (int y = image.height - 2; y < image.height; ++y) cut += IsPearl(image.At(x, y));
    for (int y = image.height * 4 / 5; y < image.height - 2; ++y) lowFifth += IsPearl(image.At(x, y));
  }
  EXPECT_EQ(cut, 0) << "inlay pixels on the bottom edge";
  EXPECT_GT(lowFifth, 100) << "an inlay pair below the buttons";
}

TEST_F(GameSceneScreenshotTest, TheContinueOffer) {
  std::vector<SceneNote> notes;
  for (int i = 0; i < 40; ++i) notes.push_back({i + 1, i % 3, 1.0f + 0.3f * static_cast<float>(i)});
  SetupSong(notes, 20, 40);
  LoadGameScene();
  ASSERT_TRUE(RunUntil([&] { return parts.continuePopup->Counting(); }, 60 * 20));
  Frames(90);
  Shot("game_scene_continue_offer");
  EXPECT_GT(InkIn(parts.yesButton->gameObject()), 0.3f);
  EXPECT_GT(InkIn(parts.noButton->gameObject()), 0.3f);
}

}  // namespace
}  // namespace Kovo::Testing
