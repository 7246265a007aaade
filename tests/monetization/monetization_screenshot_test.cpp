// The ad network's video and the more-coins popup drawn in a real window (a virtual display under the
// launcher), saved under test_output/ for a person to look at, and checked where a player looks: the video
// covers the screen below it, its headline, countdown and close button carry ink, its texts keep inside
// their boxes in every language, and the popup's message and buttons show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "monetization/ads_implementation.h"
#include "monetization/more_coins_popup_controller.h"
#include "platform/android/android_activity.h"
#include "platform/android/main_loop_queue.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_label.h"
#include "platform/vessa/ad_video_overlay.h"
#include "platform/vessa/records/local_text.h"
#include "platform/vessa/vessa_sdk.h"
#include "scenes/more_coins_popup.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "tests/platform/render/canvas_pixels.h"
#include "tests/platform/render/display_check.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::AdVideoOverlay;
using Platform::PixelImage;

// Each test runs on the world and results-screen helpers of ResultsFixture and adds a real window
// and the SDK. The tests step time through Sdk, take a picture with Shot, and count bright pixels
// inside the world rectangle of a UI part.
class MonetizationScreenshotTest : public ResultsFixture {
 protected:
  void SetUp() override {
    std::string why;
    // A machine without a display skips the tests instead of failing them. The check comes before
    // the base SetUp, and gtest still runs TearDown after a skip, which is why TearDown tests
    // world before using it.
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    ResultsFixture::SetUp();
    std::string error;
    device = Platform::OpenWindow(540, 960, "Kovo ads", error);
    if (!device) GTEST_SKIP() << "No window: " << error;
    device->Install(*world);
    outDir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output";
    std::filesystem::create_directories(outDir);
    Platform::BuildSettings::Set("adPlacementRewarded", "Rewarded_Mediation_Aug2020");
    Platform::BuildSettings::Set("adPlacementRewardedInterstitial", "InterstitialRewarded");
    Platform::AndroidActivity::Start({.deviceDirectory = (dataDir / "android").string()});
    Platform::VessaSdk::Options options{.dataDirectory = (dataDir / "sdk").string()};
    // The short load and close delays bring the close button up early, while 15 seconds of video
    // leave the countdown still running when the picture is taken.
    options.adNetwork.loadSeconds = 0.1;
    options.adNetwork.videoSeconds = 15;
    options.adNetwork.closeAfterSeconds = 0.5;
    Platform::VessaSdk::Start(options);
    // A fixed advert keeps the drawn text the same from run to run, so the pixel counts below can
    // be compared with constants. The source is static state, so TearDown sets it back to null.
    AdVideoOverlay::SetAdvertSource([] { return Platform::HouseAdvert{"Escape from Chaosland", "Metal", "Play it now in Kovo"}; });
  }
  void TearDown() override {
    AdVideoOverlay::SetAdvertSource(nullptr);
    Platform::VessaSdk::Stop();
    Platform::AndroidActivity::Stop();
    Platform::MainLoopQueue::Clear();
    Platform::Application::SetSystemLanguage("");
    if (world) world.reset();
    device.reset();
    ResultsFixture::TearDown();
  }
  void Sdk(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Waiting for the SDK before each frame keeps the number of frames a test needs from
      // depending on how the SDK's own work happens to be scheduled.
      Platform::VessaSdk::WaitIdle();
      world->RunFrame(kFrame);
    }
  }
  bool SdkUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Sdk(1);
    // The condition is asked once more after the loop, so one met by the very last frame still
    // counts. It can be called again after it has turned true and must therefore have no side
    // effects.
    return done();
  }
  // A fatal gtest assertion returns from the function it stands in, which is why this helper
  // returns void and hands the picture back through a parameter.
  void Shot(const std::string& name, PixelImage& image) {
    std::string error;
    ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
    ASSERT_TRUE(device->SaveScreenshot((outDir / name).string(), &error)) << error;
  }
  int BrightPixels(const PixelImage& image, const Platform::Rect& r) const {
    return KovoTesting::BrightPixels(*device, image, r);
  }
  static Platform::Rect RectOf(Platform::Transform* t) {
    return t->gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
  }
  // The path is relative to the video object, with a slash between parent and child. It needs a
  // living overlay instance, so call it only while a video is on.
  Platform::Transform* VideoPart(const char* path) { return AdVideoOverlay::Instance()->VideoObject()->transform().Find(path); }

  std::unique_ptr<Platform::RenderDevice> device;
  std::filesystem::path outDir;
};

TEST_F(MonetizationScreenshotTest, TheVideoCoversTheWonSongScreen) {
  StartUp({}, 0);
  Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
  Sdk(30);
  Won({30000, 3, 99, 6});
  GoTo("LevelWon");
  ASSERT_TRUE(SdkUntil([&] { return levelWon.collectPopup->IsVisible(); }));
  Sdk(20);
  Tap(levelWon.btnDouble);
  // The instance is tested before its close button because no overlay need exist yet in the first
  // frames after the tap.
  ASSERT_TRUE(SdkUntil([] { return AdVideoOverlay::Instance() && AdVideoOverlay::Instance()->CloseButtonShown(); }));
  Sdk(10);
  PixelImage image;
  Shot("ad_video_overlay.png", image);
  // These are lower bounds on lit pixels inside each part's own box: a missing or dark part fails,
  // while small differences in how glyphs are drawn do not.
  EXPECT_GT(BrightPixels(image, RectOf(VideoPart("Card/Headline"))), 800);
  EXPECT_GT(BrightPixels(image, RectOf(VideoPart("Countdown"))), 200);
  EXPECT_GT(BrightPixels(image, RectOf(VideoPart("Close"))), 5000);
  // Nothing of the results screen shows through: the screen's corners below the card are the stage's.
  EXPECT_LT(BrightPixels(image, Platform::Rect{0, 300, 60, 300}), 10);
}

TEST_F(MonetizationScreenshotTest, TheVideosTextsKeepInsideTheirBoxesInEveryLanguage) {
  StartUp({}, 0);
  for (const char* language : {"English", "French", "German", "Italian", "Portuguese", "Russian", "Spanish"}) {
    // The language must be set before Play, since LanguageCode is read while the arguments of Play
    // are built.
    Platform::Application::SetSystemLanguage(language);
    bool ended = false;
    // The overlay is played directly, without AdsImplementation or a rewarded request, so this
    // test depends on the texts and their boxes alone.
    AdVideoOverlay::Play({.lengthSeconds = 15, .closeAfterSeconds = 0.2, .language = Platform::VessaText::LanguageCode(),
                          .onEnded = [&](bool) { ended = true; }});
    Sdk(30);
    ASSERT_TRUE(AdVideoOverlay::Instance()->CloseButtonShown()) << language;
    for (const char* part : {"Tag", "Close/Text", "Card/Headline", "Card/Detail", "Card/CallToAction/Text", "Countdown"}) {
      auto* label = VideoPart(part)->gameObject().GetComponent<Platform::Label>();
      const Platform::Rect box = RectOf(VideoPart(part));
      // The half unit absorbs rounding in text measurement: in a box 200 wide, a text that wants
      // 200.4 passes and one that wants 200.6 fails.
      EXPECT_LE(label->PreferredSize().x, box.width + 0.5f) << language << " " << part;
      EXPECT_LE(label->PreferredSize().y, box.height + 0.5f) << language << " " << part;
    }
    PixelImage image;
    Shot(std::string("ad_video_overlay_") + Platform::VessaText::LanguageCode() + ".png", image);
    // The video has to end within this pass of the loop, because its callback writes to the local
    // variable ended. The frame after Close gives the callback time to arrive before it is
    // checked.
    AdVideoOverlay::Instance()->Close();
    Sdk(1);
    EXPECT_TRUE(ended) << language;
  }
}

TEST_F(MonetizationScreenshotTest, TheMoreCoinsPopup) {
  StartUp({}, 0);
  Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
  auto& canvas = UiKit::Canvas("HUD", 10);
  MoreCoinsPopupController* popup = nullptr;
  // The builder hands back two things: the link, through which the popup is shown, and the
  // controller, through which the test reaches the message and the buttons.
  MoreCoinsPopupLink link = BuildMoreCoinsPopup(canvas.transform(), &popup);
  Sdk(5);
  link.Show();
  Sdk(30);
  PixelImage image;
  Shot("more_coins_popup.png", image);
  EXPECT_GT(BrightPixels(image, RectOf(&popup->txtMessage->gameObject().transform())), 400);
  for (const char* button : {"Panel/Watch", "Panel/NoThanks"})
    EXPECT_GT(BrightPixels(image, RectOf(popup->transform().Find(button))), 500) << button;
}

}  // namespace
}  // namespace Kovo::Testing
