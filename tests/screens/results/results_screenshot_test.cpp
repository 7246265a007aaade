// The results screens drawn in a real window (a virtual display under the launcher), saved as pictures under
// test_output/ for a person to look at, and checked where a player looks: earned stars are gold, the one not
// earned stays dark, the counters and buttons carry ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/particle_system.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rich_label.h"
#include "screens/results/coin_animation_holder_kovo2.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/results/score_animator_kovo2.h"
#include "screens/results/star_level_won_controller.h"
#include "tests/platform/render/canvas_pixels.h"
#include "tests/platform/render/display_check.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::PixelImage;
using Platform::Vector2;

// Needs a real display: where none is found, or no window opens, the tests are skipped, not
// failed.
class ResultsScreenshotTest : public ResultsFixture {
 protected:
  // The display is checked before the base fixture builds anything. A skip here leaves out the
  // test body, but TearDown still runs, so it has to cope with a world or device that was never
  // made.
  void SetUp() override {
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    ResultsFixture::SetUp();
    std::string error;
    device = Platform::OpenWindow(720, 1280, "Kovo results", error);
    if (!device) GTEST_SKIP() << "No window: " << error;
    device->Install(*world);
    outDir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output";
    std::filesystem::create_directories(outDir);
  }
  // The world goes first because the device was installed into it and must still exist while the
  // world is taken down. The base TearDown resets the world again, which does nothing on an empty
  // pointer.
  void TearDown() override {
    if (world) world.reset();
    device.reset();
    ResultsFixture::TearDown();
  }
  // Fills the caller's image for the pixel checks and writes the same frame to disk. A failed
  // ASSERT leaves only this helper, not the test that called it.
  void Shot(const std::string& name, PixelImage& image) {
    std::string error;
    ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
    ASSERT_TRUE(device->SaveScreenshot((outDir / name).string(), &error)) << error;
  }
  // Canvas coordinates are not window pixels: the device's viewport maps one to the other, and the
  // fraction is cut off.
  SDL_Color At(const PixelImage& image, Vector2 canvasPoint) const {
    SDL_FPoint p = Platform::Canvas::ToPixels(device->CanvasViewport(), canvasPoint);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  int BrightPixels(const PixelImage& image, const Platform::Rect& r) const {
    return KovoTesting::BrightPixels(*device, image, r);
  }
  // The component must sit on an object with a RectTransform, as the result is used without a null
  // check.
  static Platform::Rect RectOf(Platform::Component* c) {
    return c->gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
  }

  std::unique_ptr<Platform::RenderDevice> device;
  std::filesystem::path outDir;
};

TEST_F(ResultsScreenshotTest, TheWonSongScreenWithItsStarsCountersAndCoinPopup) {
  StartUp({}, 240);
  Won({184250, 2, 86.4f, 18, 57, {61, 14, 4, 9}}, "SONG_A", 1);
  // Set after Won, which would otherwise overwrite the title with "Song SONG_A".
  session->selectedTrack.name = "Escape from Chaosland";
  GoTo("LevelWon");
  // The moment the second star lands, with its sparks.
  bool landed = false;
  // The handle is kept in a local so that the subscription lasts while the frames run.
  auto landing = levelWon.star[1]->OnAnimationFinish.Subscribe([&](StarLevelWonController*) { landed = true; });
  ASSERT_TRUE(RunUntil([&] { return landed; }));
  // Nine frames at 60 per second: late enough for sparks to be out, early enough for some to be
  // alive in the count below.
  Seconds(0.15);
  PixelImage stars;
  Shot("level_won_stars.png", stars);
  EXPECT_GT(levelWon.star[1]->particles->ParticleCount(), 0);
  ASSERT_TRUE(RunUntil([&] { return levelWon.controller->SequenceFinished(); }));
  Seconds(0.5);
  PixelImage withPopup;
  Shot("level_won_collect.png", withPopup);
  EXPECT_GT(BrightPixels(withPopup, RectOf(levelWon.collectPopup->m_TxtCoins)), 200);

  // The results are pictured only after the coins are collected, since until then the popup lies
  // over the screen.
  Tap(levelWon.btnCollect);
  Seconds(0.6);
  PixelImage results;
  Shot("level_won.png", results);
  // Two earned stars in gold, the third dark.
  for (int i = 0; i < 3; ++i) {
    const SDL_Color c = At(results, RectOf(levelWon.star[static_cast<size_t>(i)]).Center());
    if (i < 2) {
      EXPECT_GT(c.r, 200) << "star " << i;
      // Red well above blue tells gold from white or grey, which would pass the brightness check
      // alone.
      EXPECT_GT(c.r, c.b + 60) << "star " << i;
    } else {
      // The three channels add up to at most 765, so a sum under 300 is a dark colour.
      EXPECT_LT(c.r + c.g + c.b, 300) << "star " << i;
    }
  }
  EXPECT_EQ(levelWon.score->m_ScoreText->Text(), "184250");
  EXPECT_GT(BrightPixels(results, RectOf(levelWon.score->m_ScoreText)), 500);
  EXPECT_GT(BrightPixels(results, RectOf(levelWon.coins->m_CoinCounterText)), 100);
  EXPECT_GT(BrightPixels(results, RectOf(levelWon.controller->m_HitRateText)), 100);
  EXPECT_GT(BrightPixels(results, RectOf(levelWon.controller->m_ComboMissText)), 50);
  for (auto* button : {levelWon.btnMenu, levelWon.btnRestart, levelWon.btnNext})
    EXPECT_GT(BrightPixels(results, RectOf(button)), 500);
}

TEST_F(ResultsScreenshotTest, TheVideoPopupOverTheWonSongScreen) {
  StartUp({}, 240);
  // The setting and both ad answers are in place before the scene loads, so the screen finds them
  // from its first frame.
  KovoTesting::FakeRemoteConfig remote;
  remote.values["rewarded_inter_post_game"] = "true";
  KovoTesting::FakeAds ads;
  ads.isRewardedInterLoaded = [](std::function<void(bool)> listener) { listener(true); };
  // The video counts as cancelled at once, so no reward callback is ever called.
  ads.showRewardedInter = [](AdsConnection::Callback, AdsConnection::Callback cancelled) { cancelled(); };
  Won({96000, 3, 97, 9, 120, {118, 2, 0, 0}}, "SONG_A", 2);
  session->selectedTrack.name = "Feelings";
  GoTo("LevelWon");
  ASSERT_TRUE(RunUntil([&] { return levelWon.videoPopup->IsVisible(); }));
  Seconds(1.2);
  PixelImage image;
  Shot("level_won_video.png", image);
  EXPECT_GT(BrightPixels(image, RectOf(levelWon.videoPopup->TxtMessage)), 300);
  EXPECT_GT(BrightPixels(image, RectOf(levelWon.videoPopup->TxtCountDown)), 200);
}

TEST_F(ResultsScreenshotTest, TheGameOverScreen) {
  StartUp({}, 12);
  // No song is won here: the session carries just a title.
  session->selectedTrack.name = "Escape from Chaosland";
  GoTo("GameOver");
  Seconds(0.6);
  PixelImage image;
  Shot("game_over.png", image);
  for (auto* button : {gameOver.btnMenu, gameOver.btnRestart}) EXPECT_GT(BrightPixels(image, RectOf(button)), 500);
}

}  // namespace
}  // namespace Kovo::Testing
