// The settings' audio timing popup through the real settings scene, headless: a tap-along measured and
// used, the slider moved by keys, a failed measurement retried, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameplay/latency_offset.h"
#include "engine/gameplay/music_player.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "menus/latency_calibration_controller.h"
#include "widgets/popup_controller.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;
using Phase = LatencyCalibrationController::Phase;
using T = GameTexts;

// Drives the timing popup inside the real settings scene, using the same taps and key presses a
// player would make. OpenPopup must come before Timing() is used, since that accessor dereferences
// the controller held in the scene's parts. Measurements are paced by the click track's own clock,
// so frames are run until that clock reaches a chosen point and a key is then pressed. The tests
// then read the phase, the labels and the stored LatencyOffset to see what each step changed.
class LatencyCalibrationTest : public ShellFixture {
 protected:
  LatencyCalibrationController& Timing() { return *settings.latency; }
  // Null passes through as null, so a missing object shows up at the caller's tap rather than in
  // the lookup.
  Platform::Button* ButtonOf(Platform::GameObject* object) {
    return object ? object->GetComponent<Platform::Button>() : nullptr;
  }
  // Opens the settings and their timing popup by a click on its button.
  void OpenPopup() {
    Open(SettingsScene::kName);
    Tap(settings.btnLatency);
    ASSERT_TRUE(settings.latencyPopup->IsVisible());
  }
  // The click track's position, not wall time, so it can be compared directly with
  // TapCalibration::ClickTime.
  double TrackClock() { return Timing().player->time(); }
  // Presses Space, in the first frame whose clock is `late` seconds or more after each measured click.
  void TapAlong(double late) {
    // Starts at kCountIn: the count-in clicks get no tap, so a full run gives kClicks - kCountIn
    // taps.
    for (int i = TapCalibration::kCountIn; i < TapCalibration::kClicks; ++i) {
      const double at = TapCalibration::ClickTime(i) + late;
      // Looks one frame ahead because the key press is handled in a frame that runs after this
      // wait. Without the added kFrame each tap would land a frame later than intended.
      ASSERT_TRUE(RunUntil([&] { return TrackClock() + kFrame >= at; }, 60 * 5));
      PressKey(KeyCode::Space);
    }
  }
};

TEST_F(LatencyCalibrationTest, ATapAlongMeasuresHowLateTheTapsAreAndUseItStoresTheOffsetOutsideTheSaveFile) {
  OpenPopup();
  EXPECT_EQ(Timing().statusText->Text(), T::Get(T::kLatencyHelp));
  Tap(ButtonOf(Timing().btnStart));
  EXPECT_EQ(Timing().phase(), Phase::Listening);
  EXPECT_TRUE(Timing().player->IsPlaying());
  EXPECT_TRUE(Timing().btnTap->ActiveSelf());
  EXPECT_FALSE(Timing().btnBack->ActiveSelf()) << "Space must not reach the Back button through the focus";

  TapAlong(0.04);
  ASSERT_TRUE(RunUntil([&] { return Timing().phase() == Phase::Measured; }, 120));
  EXPECT_FALSE(Timing().player->IsPlaying());
  EXPECT_EQ(Timing().Taps().size(), static_cast<size_t>(TapCalibration::kClicks - TapCalibration::kCountIn));
  // Each tap lands on the first frame at or past 40 ms: 40 to 40 + a frame late.
  const int measured = Timing().LastResult().offsetMs;
  EXPECT_GE(measured, 40);
  // 17 is one frame at 60 a second, about 16.7 ms, rounded up, so the accepted range is 40 to 57.
  EXPECT_LE(measured, 40 + 17);
  // The literal plus sign holds because the checks above keep the value at 40 or more.
  EXPECT_EQ(Timing().statusText->Text(), T::Fill(T::Get(T::kLatencyResult), "+" + std::to_string(measured) + " ms"));
  EXPECT_EQ(LatencyOffset::GetMs(), 0) << "nothing is stored before Use it";

  Tap(ButtonOf(Timing().btnUse));
  EXPECT_EQ(LatencyOffset::GetMs(), measured);
  EXPECT_FLOAT_EQ(Timing().offsetSlider->Value(), static_cast<float>(measured));
  EXPECT_EQ(Timing().offsetText->Text(), T::Fill(T::Get(T::kLatencyOffset), "+" + std::to_string(measured) + " ms"));
  Platform::Prefs::Reload();
  // Writes the player record now, so that the next check reads a file saved after the offset was
  // changed.
  EXPECT_EQ(LatencyOffset::GetMs(), measured) << "the preferences file holds it";
  (void)save->Save();
  EXPECT_FALSE(SavedFile().contains(LatencyOffset::kPreferenceKey)) << "the player record keeps its form";
}

TEST_F(LatencyCalibrationTest, TheSliderMovesByKeysInStepsOfTwentyAndStaysInRange) {
  // Set before the popup opens, so the slider has a stored value to start from. 180 is one step
  // below the 200 limit: the first Right reaches 200 and the second must leave it there.
  LatencyOffset::SetMs(180);
  OpenPopup();
  EXPECT_FLOAT_EQ(Timing().offsetSlider->Value(), 180);
  // The popup keeps the focus: Start, then the slider (Use it is hidden).
  PressKey(KeyCode::Tab);
  PressKey(KeyCode::Tab);
  ASSERT_EQ(Navigation()->Focused(), &Timing().offsetSlider->gameObject());
  PressKey(KeyCode::Right);
  PressKey(KeyCode::Right);
  EXPECT_EQ(LatencyOffset::GetMs(), 200);
  // Three steps of 20 down from 200 give 140. Had the second Right been counted beyond the limit,
  // this would end at 160.
  for (int i = 0; i < 3; ++i) PressKey(KeyCode::Left);
  EXPECT_EQ(LatencyOffset::GetMs(), 140);
  EXPECT_EQ(Timing().offsetText->Text(), T::Fill(T::Get(T::kLatencyOffset), "+140 ms"));
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(settings.latencyPopup->IsVisible());
  // Gives a scene change time to show, in case the same Escape had also reached the settings
  // scene.
  Frames(2);
  EXPECT_EQ(ActiveScene(), SettingsScene::kName) << "Escape closed the popup only";
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(ArrivesAt(MenuScene::kName));
}

TEST_F(LatencyCalibrationTest, TooFewTapsSaySoAndRetryMeasuresAgainWhileEscapeStopsTheTrack) {
  OpenPopup();
  MenuSoundsController& sounds = *MenuSoundsController::Instance();
  // Thirty seconds of mono silence, 240000 samples at 8000 Hz: a real clip for the menu source to
  // play, so its isPlaying state can be followed.
  sounds.musicMenu = Platform::AudioClip::Create("music", std::vector<float>(8000 * 30, 0.0f), 1, 8000);
  sounds.PlayMusicMenu();
  ASSERT_TRUE(sounds.audioSourceMusicMenu->isPlaying());
  Tap(ButtonOf(Timing().btnStart));
  EXPECT_FALSE(sounds.audioSourceMusicMenu->isPlaying()) << "the menu music rests while the clicks play";
  Seconds(3);
  PressKey(KeyCode::Space);  // one tap is no measurement
  ASSERT_TRUE(RunUntil([&] { return Timing().phase() == Phase::Failed; }, 60 * 10));
  EXPECT_EQ(Timing().statusText->Text(), T::Get(T::kLatencyTooFew));
  EXPECT_FALSE(Timing().btnUse->ActiveSelf());
  EXPECT_TRUE(sounds.audioSourceMusicMenu->isPlaying()) << "and plays again after them";
  ASSERT_TRUE(Timing().btnStart->ActiveSelf());
  ASSERT_NE(Timing().startCaption, nullptr);
  EXPECT_EQ(Timing().startCaption->Text(), T::Get(T::kRetry));
  // A failed measurement leaves the stored offset untouched.
  EXPECT_EQ(LatencyOffset::GetMs(), 0);

  Tap(ButtonOf(Timing().btnStart));
  EXPECT_EQ(Timing().phase(), Phase::Listening);
  // The retry starts from an empty list, so the single tap of the failed run cannot count towards
  // it.
  EXPECT_TRUE(Timing().Taps().empty());
  // Lets the track get under way, so Escape interrupts a running measurement; the phase must then
  // return to Idle, not Failed.
  Seconds(1);
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(settings.latencyPopup->IsVisible());
  EXPECT_FALSE(Timing().player->IsPlaying());
  EXPECT_TRUE(sounds.audioSourceMusicMenu->isPlaying());
  EXPECT_EQ(Timing().phase(), Phase::Idle);
  EXPECT_EQ(ActiveScene(), SettingsScene::kName);
}

}  // namespace
}  // namespace Kovo::Testing
