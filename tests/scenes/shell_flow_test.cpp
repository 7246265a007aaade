// The app shell through its real scenes, headless, with taps and keys as a player gives them: the start from
// the splash through consent and the loading screen to the menu, the menu's ways on, the back keys, and the
// settings that reach the saved record.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/session_data.h"
#include "platform/core/prefs.h"
#include "services/gdpr_controller.h"
#include "menus/menu_ui_controller.h"
#include "menus/skin_chooser.h"
#include "widgets/button_toggle.h"
#include "widgets/popup_controller.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

// Adds a log of scene loads, taps on switches and a wait in real time to the shell fixture. The
// tests reach controls through `splash`, `menu`, `modeSelection` and `settings`, which the
// registered builders fill when their scene loads, so a control may be used only after its scene
// has been entered.
class ShellFlowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    loaded = Platform::SceneManager::Instance().SceneLoaded.Subscribe(
        [this](const std::string& scene) { scenes.push_back(scene); });
  }
  // The ASSERT leaves only this helper, so after a null toggle the calling test runs on. The tap
  // goes through the scripted input at the centre of the toggle's rectangle, and the frame after
  // it lets the screen handle it.
  void TapToggle(ButtonToggle* toggle) {
    ASSERT_NE(toggle, nullptr);
    const auto* rect = toggle->gameObject().GetComponent<Platform::RectTransform>();
    input->Script().Tap(1, rect->WorldRect().Center());
    Frames(1);
  }

  // Frames at the pace of real time, for the content system's start on its own thread.
  bool RunUntilRealTime(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Tested before each frame, so a condition that already holds runs none.
      if (done()) return true;
      Frames(1);
      // Gives the other thread time to work; without the pause this loop would spin through frames
      // at full speed.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The last frame may have met the condition just as the time ran out.
    return done();
  }

  std::vector<std::string> scenes;
  // Declared after `scenes`, so it is destroyed first, while the list its callback writes to still
  // exists.
  Platform::Subscription loaded;
};

TEST_F(ShellFlowTest, ANewPlayerGoesFromTheSplashThroughConsentAndTheLoadingScreenToTheMenu) {
  GoTo(SplashOrbelinScene::kName);
  ASSERT_TRUE(RunUntil([&] { return splash.consentPopup->ActiveSelf(); }, 120)) << "the consent popup never showed";
  Seconds(2);
  EXPECT_EQ(ActiveScene(), SplashOrbelinScene::kName) << "nothing goes on before consent";
  Tap(splash.btnAccept);
  ASSERT_TRUE(RunUntilRealTime([&] { return ActiveScene() == MenuScene::kName; }, 20));
  // The whole list is compared, so a scene loaded twice or in another order fails too.
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashOrbelin", "Loading", "Menu"}));
  EXPECT_EQ(Platform::Prefs::GetInt(GdprController::kAcceptedKey, 0), 1);
  EXPECT_FALSE(CustomSceneManager::Instance()->LoadingMainMenuForFirstTime());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShellFlowTest, PlayLeadsToTheModeSelectionWhoseClassicAndMenuButtonsLeadOn) {
  Open(MenuScene::kName);
  ASSERT_FALSE(MenuUIController::GoesDirectToTutorial()) << "the built-in remote value keeps new players out of it";
  Tap(menu.btnPlay);
  ASSERT_TRUE(ArrivesAt(ModeSelectionScene::kName));
  Tap(modeSelection.btnMenu);
  ASSERT_TRUE(ArrivesAt(MenuScene::kName));
  // Coming back to the menu ran its builder again, so the button is read afresh from `menu`
  // instead of being kept from the first visit.
  Tap(menu.btnPlay);
  ASSERT_TRUE(ArrivesAt(ModeSelectionScene::kName));
  // Set to another type first, so that Classic below can only come from the button.
  session->gameType = GameTypes::Local;
  Tap(modeSelection.btnClassic);
  ASSERT_TRUE(ArrivesAt(kSongList));
  EXPECT_EQ(session->gameType, GameTypes::Classic);
}

TEST_F(ShellFlowTest, OnlyAFirstRunWithoutAFinishedSongGoesStraightToTheTutorialWhenRemoteConfigurationSaysSo) {
  struct Case {
    bool firstRun;
    int songsFinished;
    const char* remote;
    bool direct;
  };
  Open(MenuScene::kName);
  // The first case meets all three conditions; each of the others breaks exactly one of them.
  for (const Case c : {Case{true, 0, "true", true}, Case{true, 0, "false", false}, Case{false, 0, "true", false},
                       Case{true, 1, "true", false}}) {
    SCOPED_TRACE(std::string("firstRun ") + (c.firstRun ? "yes" : "no") + ", finished " +
                 std::to_string(c.songsFinished) + ", remote " + c.remote);
    KovoTesting::FakeRemoteConfig remote;
    remote.values["go_direct_to_tutorial"] = c.remote;
    save->PlayerValues().firstRun = c.firstRun;
    Platform::Prefs::SetInt("SongsFinished", c.songsFinished);
    EXPECT_EQ(MenuUIController::GoesDirectToTutorial(), c.direct);
  }
  // There is no song database in this run: the play button falls back to the mode selection.
  KovoTesting::FakeRemoteConfig remote;
  remote.values["go_direct_to_tutorial"] = "true";
  save->PlayerValues().firstRun = true;
  // The last case of the table left one finished song, which alone would rule the tutorial out.
  Platform::Prefs::SetInt("SongsFinished", 0);
  Tap(menu.btnPlay);
  EXPECT_TRUE(ArrivesAt(ModeSelectionScene::kName));
}

TEST_F(ShellFlowTest, TheModeSelectionsBackKeyWaitsHalfASecondThenLeadsToTheMenu) {
  Open(ModeSelectionScene::kName);
  PressKey(KeyCode::Escape);
  // A few more frames, so that a scene change started by the early key would show.
  Frames(3);
  EXPECT_EQ(ActiveScene(), ModeSelectionScene::kName);
  Seconds(0.5);
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(ArrivesAt(MenuScene::kName));
}

TEST_F(ShellFlowTest, TheMenusBackKeyAsksBeforeLeavingOnlyAfterHalfASecondAndOnce) {
  // Must come before Open: LongLived reads it only on its first run and returns early once the
  // save object exists.
  withServices = true;
  Open(MenuScene::kName);
  ASSERT_NE(menu.exitPopup, nullptr);
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(menu.exitPopup->IsVisible()) << "the first half second";
  Seconds(0.5);
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(menu.exitPopup->IsVisible()) << "the key that opened it must not close it again";
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(menu.exitPopup->IsVisible()) << "the popup's own back key closes it";
  Frames(2);
  EXPECT_FALSE(menu.exitPopup->IsVisible()) << "and the menu does not open it again in the same frame";
  EXPECT_EQ(ActiveScene(), MenuScene::kName);
}

TEST_F(ShellFlowTest, ButtonsWhoseServiceIsMissingAreLeftOut) {
  Open(MenuScene::kName);
  EXPECT_NE(menu.Find("BtnSettings"), nullptr);
  for (const char* name : {"BtnScores", "BtnFreeCoins", "BtnStore", "BtnLike", "BtnShare", "BtnRate", "BtnExit"})
    EXPECT_EQ(menu.Find(name), nullptr) << name;
  // The exit popup is absent along with its button, so code using it must expect null here.
  EXPECT_EQ(menu.exitPopup, nullptr);
}

TEST_F(ShellFlowTest, SettingsChangedWithMouseAndKeyboardAreSavedAndEscapeLeadsBackToTheMenu) {
  Open(MenuScene::kName);
  Tap(menu.Find("BtnSettings"));
  ASSERT_TRUE(ArrivesAt(SettingsScene::kName));
  // Checked first, because one tap only proves a switch off if it was on.
  ASSERT_TRUE(settings.effects->IsSelected());
  TapToggle(settings.effects);
  EXPECT_FALSE(settings.effects->IsSelected());
  EXPECT_EQ(SavedFile()["effectsEnabled"], false);
  // The switch's words take the click too.
  const Platform::Transform* row = settings.vibration->transform().Parent();
  ASSERT_NE(row, nullptr);
  // The words are a sibling of the switch under the same row, so this tap lands on them and not on
  // the switch's own rectangle.
  const Platform::Transform* words = row->Find("Label");
  ASSERT_NE(words, nullptr);
  ASSERT_TRUE(settings.vibration->IsSelected());
  input->Script().Tap(1, words->gameObject().GetComponent<Platform::RectTransform>()->WorldRect().Center());
  Frames(1);
  EXPECT_FALSE(settings.vibration->IsSelected());
  EXPECT_EQ(SavedFile()["vibratorEnabled"], false);

  // Tab walks the switches, then the chooser's arrows; Enter presses the focused one.
  for (int i = 0; i < 4; ++i) PressKey(KeyCode::Tab);
  ASSERT_EQ(Navigation()->Focused(), &settings.skinChooser->rightButton->gameObject());
  PressKey(KeyCode::Return);
  PressKey(KeyCode::Return);
  // Two presses of the right arrow step the skin from 0 to 1 to 2.
  EXPECT_EQ(SavedFile()["skynSelected"], 2);

  Tap(settings.btnConsent);
  ASSERT_TRUE(settings.revokePopup->IsVisible());
  PressKey(KeyCode::Backspace);
  Frames(2);
  EXPECT_EQ(ActiveScene(), SettingsScene::kName) << "Backspace leaves the consent popup open";
  // One Escape must reach the menu even after the consent popup was shown, unlike in the menu,
  // where Escape first closes the exit popup.
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(ArrivesAt(MenuScene::kName));
}

TEST_F(ShellFlowTest, TheSkinChooserWrapsRoundBothWays) {
  struct Case {
    int from;
    bool right;
    int to;
  };
  // Skins run from 0 to 3: left from 0 wraps to 3, right from 3 wraps to 0, and the other two
  // cases are plain steps.
  for (const Case c : {Case{0, false, 3}, Case{3, true, 0}, Case{1, true, 2}, Case{2, false, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.right ? " right" : " left"));
    Open(SettingsScene::kName);
    // Set after the scene has opened, so the chooser must step from the record as it stands at the
    // click. In the third case the scene opens with 0 left by the second; a value kept from then
    // would step to 1, not 2.
    save->PlayerValues().skynSelected = c.from;
    if (c.right) settings.skinChooser->onRightButtonClick();
    else settings.skinChooser->onLeftButtonClick();
    EXPECT_EQ(save->PlayerValues().skynSelected, c.to);
    EXPECT_EQ(SavedFile()["skynSelected"], c.to);
    // The picture on show must follow the record as well, so the preview at the new index is
    // compared with the sprite.
    EXPECT_EQ(settings.skinChooser->skinView->GetSprite(), settings.skinChooser->skinPreviews[static_cast<size_t>(c.to)]);
  }
}

}  // namespace
}  // namespace Kovo::Testing
