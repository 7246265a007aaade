// The HUD's companions on their own: the countdown's steps and life-bar fill, the mania bar, the continue
// offer's decision clock, the special-mode bar's segments and the combo pop-up's word pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/config/configurator.h"
#include "engine/gameplay/special_mode_controller.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/ingame/combo_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/ingame/countdown_animation_controller.h"
#include "screens/ingame/custom_slider.h"
#include "screens/ingame/special_mode_bar_controller.h"
#include "tests/localization/language_sandbox.h"

namespace Kovo::Testing {
namespace {

using Platform::GameObject;

// All tests advance in steps of this length, so times are known only to about 0.017 s. That is why
// most time checks allow 0.02 or a little more.
constexpr double kFrame = 1.0 / 60;

// Builds each HUD part by hand in a bare world and moves time forward frame by frame. Nothing is
// drawn: the tests read fills, texts, sizes and animator states after a known number of frames.
class HudPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    // Supplies a default configuration under the current edition's name. The continue offer's
    // price, for one, comes from the tuning.
    GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>(
        std::vector<Engine::Config::Configurator::GameConfigInit>{
            {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>()}});
  }
  void TearDown() override {
    // The time scale is shared by the whole program. The mania bar's test doubles it, and without
    // this the tests after it would run at twice the speed.
    Platform::Time::SetTimeScale(1);
    Platform::Log::SetEchoToStderr(true);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  // Runs frames until the condition holds; the seconds of game time it took, or -1.
  double SecondsUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    // Game time follows the time scale, so at scale 2 each frame would count twice its length.
    const double start = Platform::Time::GameTime();
    // The condition is tested before every frame and once more after the loop, so one that already
    // holds costs no frame and gives 0. The default limit of 2000 frames is about 33 seconds.
    for (int i = 0; i < maxFrames && !done(); ++i) world.RunFrame(kFrame);
    return done() ? Platform::Time::GameTime() - start : -1;
  }
  // Rests in Idle until the trigger is set, then fades from full to nothing over the given length.
  static std::shared_ptr<const Platform::AnimatorController> OneClip(const char* trigger, float length) {
    return Platform::AnimatorController::Builder()
        .State("Idle")
        .State("Play", Platform::AnimationClip::Builder("Play", length).Alpha(0, 1).Alpha(length, 0).Build())
        .FromAnyState("Play").Trigger(trigger)
        .Build();
  }

  Platform::World world;
};

// Plain pointers to objects owned by the world, valid only as long as those objects live.
struct Countdown {
  CountdownAnimationController* controller;
  Platform::Image* bar;
  Platform::Label* label;
};

Countdown MakeCountdown(float clipLength) {
  // Held for the whole build, so the controller's fields are wired before its components wake.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  GameObject& barObject = GameObject::Create("Bar");
  barObject.AddComponent<Platform::RectTransform>();
  auto& bar = barObject.AddComponent<Platform::Image>();
  bar.SetType(Platform::Image::Type::Filled);
  bar.SetFillAmount(0);
  GameObject& root = GameObject::Create("Countdown");
  root.AddComponent<Platform::RectTransform>();
  auto& label = root.AddComponent<Platform::Label>();
  auto& controller = root.AddComponent<CountdownAnimationController>();
  // The transition starts from any state, so each new number can set off the clip again while the
  // last one is still in Count.
  controller.animator = &root.AddComponent<Platform::Animator>(
      Platform::AnimatorController::Builder()
          .State("Idle")
          .State("Count", Platform::AnimationClip::Builder("Count", clipLength).Alpha(0, 1).Build())
          .FromAnyState("Count").Trigger("play_count")
          .Build());
  controller.text = &label;
  controller.m_LifeBarImage = &bar;
  return {&controller, &bar, &label};
}

// With a clip of 0.5 s each number stands for 1.2 * 0.5 = 0.6 s, so the count from 3 takes 1.8 s
// in all.
TEST_F(HudPartsTest, ACountdownShowsEachNumberForOnePointTwoClipLengthsAndFillsTheBarInThirds) {
  Countdown c = MakeCountdown(0.5f);
  int ends = 0;
  auto end = c.controller->OnCountdownEnd.Subscribe([&] { ++ends; });
  Frames(1);
  // Chosen before the count starts. The next test turns it off and expects the bar to be left
  // alone.
  c.controller->SetAnimateSlider(true);
  c.controller->StartAnimation(3);
  EXPECT_EQ(c.label->Text(), "3");
  EXPECT_EQ(c.controller->animator->CurrentStateName(), "Idle");  // the trigger takes the next animator step
  Frames(1);
  EXPECT_EQ(c.controller->animator->CurrentStateName(), "Count");

  // The first number fills the first third over the clip's length (the clip's own 0.5 s here): the fill
  // follows elapsed / length held inside that third, so it reaches a third a third of the way in.
  Frames(5);   // 0.1 s
  // Six frames have passed since the start, the one before included: 6 / 60 = 0.1 s, so the fill
  // is 0.1 / 0.5 = 0.2.
  EXPECT_NEAR(c.bar->FillAmount(), 0.1f / 0.5f, 0.02f);
  Frames(15);  // 0.35 s
  // After 21 frames elapsed / length is 0.35 / 0.5 = 0.7, but the first number may fill no more
  // than a third.
  EXPECT_NEAR(c.bar->FillAmount(), 1.0f / 3, 1e-5f);
  EXPECT_EQ(c.controller->Counter(), 3);
  const double toTwo = SecondsUntil([&] { return c.label->Text() == "2"; });
  // About 0.233 s are left, and the tolerance covers a frame either way.
  EXPECT_NEAR(toTwo, 0.6 - 0.35 - kFrame, 0.02);
  EXPECT_NEAR(c.bar->FillAmount(), 1.0f / 3, 1e-5f);  // the second third starts with its own fill
  SecondsUntil([&] { return c.label->Text() == "1"; });
  // Read at the moment the last number appears: the second one has filled its third and stopped at
  // two thirds.
  EXPECT_NEAR(c.bar->FillAmount(), 2.0f / 3, 1e-5f);
  const double toEnd = SecondsUntil([&] { return ends == 1; });
  EXPECT_NEAR(toEnd, 0.6, 0.02);
  EXPECT_FLOAT_EQ(c.bar->FillAmount(), 1);
  EXPECT_FALSE(c.label->Enabled());
  EXPECT_EQ(c.controller->Counter(), 0);
  // Another second passes to show that the end is raised once and not repeated.
  Frames(60);
  EXPECT_EQ(ends, 1);
}

TEST_F(HudPartsTest, ACountdownWithoutSliderLeavesTheBarAndHidingItCancelsWhatIsPending) {
  Countdown c = MakeCountdown(0.5f);
  int ends = 0;
  auto end = c.controller->OnCountdownEnd.Subscribe([&] { ++ends; });
  Frames(1);
  // A value the countdown would not leave in place if it wrote to the bar at all.
  c.bar->SetFillAmount(0.4f);
  c.controller->SetAnimateSlider(false);
  c.controller->StartAnimation(3);
  // 40 frames are 0.67 s: past the first change at 0.6 s and well before the second at 1.2 s,
  // hence "2".
  Frames(40);
  EXPECT_FLOAT_EQ(c.bar->FillAmount(), 0.4f);
  EXPECT_EQ(c.label->Text(), "2");
  c.controller->gameObject().SetActive(false);
  // More than three seconds, far longer than the rest of the count would need, so a step that was
  // still pending would have shown by now.
  Frames(200);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(c.label->Text(), "2");
  // Shown again, a new count starts afresh.
  c.controller->gameObject().SetActive(true);
  c.controller->StartAnimation(2);
  // Two numbers of 0.6 s each. A remnant of the cancelled count would bring the end forward.
  EXPECT_NEAR(SecondsUntil([&] { return ends == 1; }), 1.2, 0.03);
}

TEST_F(HudPartsTest, TheManiaBarGlidesToItsValueAimsAtZeroBelowItAndHoldsStillWhenStopped) {
  GameObject& object = GameObject::Create("Mania");
  object.AddComponent<Platform::RectTransform>();
  auto& fill = object.AddComponent<Platform::Image>();
  fill.SetType(Platform::Image::Type::Filled);
  fill.SetFillAmount(1);
  auto& slider = object.AddComponent<CustomSlider>();
  slider.fill = &fill;
  slider.total = 100;
  slider.speed = 6;
  Frames(1);
  // Filled again because the bar may already have moved in its first frame, and the step measured
  // below has to start from exactly 1.
  fill.SetFillAmount(1);
  slider.SetValue(-20);
  // Values below zero are held at zero, so -20 out of 100 makes the bar aim at empty and not
  // beyond.
  EXPECT_FLOAT_EQ(slider.TargetValue(), 0);
  Frames(1);
  // One step covers 1/60 * 6 = 0.1 of the distance to the target, so the fill drops from 1 to 0.9.
  EXPECT_NEAR(fill.FillAmount(), 1 - kFrame * 6, 1e-4);  // a step of frame time x speed of the way
  // Each frame keeps 0.9 of what is left, so the fill nears zero without reaching it in one go.
  // After 121 steps it is far below the limit of 0.01.
  Frames(120);
  EXPECT_LT(fill.FillAmount(), 0.01f);
  slider.SetValue(80);
  // Stopping keeps the new target of 0.8 but halts the movement. The later Continue glides towards
  // that same target.
  slider.Stop();
  Frames(30);
  EXPECT_LT(fill.FillAmount(), 0.01f);
  // Something else fills the picture while the bar is frozen (the countdown): it glides on from there.
  fill.SetFillAmount(1);
  slider.Continue();
  Frames(1);
  // The way from 1 to 0.8 is 0.2, and a tenth of it is covered in one frame, which leaves 0.98.
  EXPECT_NEAR(fill.FillAmount(), 1 - (1 - 0.8) * kFrame * 6, 1e-4);
  // The song's tempo speeds it up as it speeds up the frames.
  Platform::Time::SetTimeScale(2);
  slider.SetValue(0);
  const float before = fill.FillAmount();
  Frames(1);
  // The scale counts twice, once in the longer frame and once in the speed: 2/60 * 12 = 0.4 of the
  // way, so 0.6 of the fill remains.
  EXPECT_NEAR(fill.FillAmount(), before * (1 - 2 * kFrame * 2 * 6), 1e-4);
}

TEST_F(HudPartsTest, TheContinueClockCountsTenSecondsFromItsStartAndTheButtonsEndTheOffer) {
  // Kept in an optional so that construction can be closed midway through the test, once
  // everything is wired and before the first frame.
  std::optional<Platform::World::ConstructionScope> building(world);
  GameObject& object = GameObject::Create("Continue");
  object.AddComponent<Platform::RectTransform>();
  auto& popup = object.AddComponent<ContinuePopupController>();
  GameObject& coinsObject = GameObject::Create("Coins", &object.transform());
  popup.m_TxtCoins = &coinsObject.AddComponent<Platform::Label>();
  GameObject& counterObject = GameObject::Create("Counter", &object.transform());
  popup.m_TxtCounter = &counterObject.AddComponent<Platform::Label>();
  popup.animatorController = &object.AddComponent<Platform::Animator>(
      Platform::AnimatorController::Builder()
          .State("Idle")
          .State("Show", Platform::AnimationClip::Builder("Show", 0.2f).Scale(0, {0.5f, 0.5f, 1}).Build())
          .State("Hide", Platform::AnimationClip::Builder("Hide", 0.2f).Scale(0, {1, 1, 1}).Build())
          .FromAnyState("Show").Trigger("Show")
          .FromAnyState("Hide").Trigger("Hide")
          .Build());
  // Switched off while still under construction, so the offer starts hidden and Show has to
  // activate it.
  object.SetActive(false);
  building.reset();
  Frames(1);

  int bought = 0, ended = 0;
  Platform::SubscriptionBag bag;
  bag += popup.OnContinueBuyed.Subscribe([&] { ++bought; });
  bag += popup.OnContinueEnded.Subscribe([&] { ++ended; });
  popup.Show();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(popup.m_TxtCoins->Text(), "10");  // the tuning's price, from the first frame shown
  // One and a half seconds, much longer than the 0.2 s Show clip, so the end of the clip does not
  // start the clock either.
  Frames(90);
  EXPECT_FALSE(popup.Counting());  // showing does not start the clock
  popup.StartCounting();
  Frames(1);
  // The remaining time is rounded down: after one frame 9.98 s are left and "9" is shown, so "10"
  // is already gone.
  EXPECT_EQ(popup.m_TxtCounter->Text(), "9");
  std::vector<std::string> shown;
  const double took = SecondsUntil([&] {
    // Notes a text only when it differs from the last one. The condition runs once per frame,
    // which makes it a convenient place to watch the counter.
    if (shown.empty() || shown.back() != popup.m_TxtCounter->Text()) shown.push_back(popup.m_TxtCounter->Text());
    return ended == 1;
  });
  // One frame of the count had passed before the measurement began, so it is added back to reach
  // the full 10 seconds.
  EXPECT_NEAR(took + kFrame, 10.0, 0.02);
  EXPECT_EQ(shown.front(), "9");
  EXPECT_EQ(popup.m_TxtCounter->Text(), "0");
  EXPECT_FALSE(popup.Counting());
  Frames(60);
  EXPECT_EQ(ended, 1);

  // A clock that has run out can be started again. Accepting the offer must stop it, or it would
  // later end an offer that was already bought.
  popup.StartCounting();
  popup.btnYes_Click();
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(popup.Counting());
  // Read before any frame runs, because the animator uses up the trigger in its next step.
  EXPECT_TRUE(popup.animatorController->IsTriggerSet("Hide"));
  // Called by hand in place of the hiding animation. This call, not the click, is what deactivates
  // the object.
  popup.CompletedHidded();
  EXPECT_FALSE(object.ActiveSelf());
  popup.btnNo_Click();
  popup.ContinueDeclined();
  // One end from the clock, one from the No button and one from the direct decline. Both calls
  // count even though the popup is already hidden.
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(bought, 1);
}

struct Bar {
  SpecialModeBarController* controller;
  std::vector<Platform::RectTransform*> segments;
};

// The bar keeps a pointer to the special-mode controller, so the controller must outlive the bar's
// object.
Bar MakeBar(SpecialModeController& special, int segments) {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  GameObject& root = GameObject::Create("SpecialBar");
  root.AddComponent<Platform::RectTransform>();
  auto& bar = root.AddComponent<SpecialModeBarController>();
  bar.Controller = &special;
  Bar out{&bar, {}};
  for (int i = 0; i < segments; ++i) {
    GameObject& segment = GameObject::Create("Segment", &root.transform());
    auto& rect = segment.AddComponent<Platform::RectTransform>();
    // With the pivot at the bottom, a segment whose height changes grows upwards from a fixed
    // base.
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({48, 96});
    // The two lists run in parallel: the same index must mean the same segment in both.
    bar.recPicks.push_back(&rect);
    bar.imgPicks.push_back(&segment.AddComponent<Platform::Image>());
    out.segments.push_back(&rect);
  }
  // Hidden comes first and is the state the animator rests in until a trigger is set. Hide is a
  // separate state, so a test can tell a bar that was hidden from one that was never shown.
  root.AddComponent<Platform::Animator>(Platform::AnimatorController::Builder()
                                            .State("Hidden")
                                            .State("Show")
                                            .State("Hide")
                                            .FromAnyState("Show").Trigger("Show")
                                            .FromAnyState("Hide").Trigger("Hide")
                                            .Build());
  return out;
}

TEST_F(HudPartsTest, TheChargeBarFillsItsSegmentsInTurnAndStaysWhileSpecialModeRuns) {
  SpecialModeController special;
  Bar bar = MakeBar(special, 5);
  Frames(1);
  // The full height is taken from the segments as built, and they are empty after the first frame.
  // Later fills are measured against this 96.
  EXPECT_FLOAT_EQ(bar.controller->OriginalHeight(), 96);
  for (auto* segment : bar.segments) EXPECT_FLOAT_EQ(segment->Size().y, 0);
  EXPECT_FALSE(bar.controller->IsVisible());

  struct Case {
    float charge;
    std::vector<float> heights;
  };
  // With five segments each stands for 0.2 of the charge. At 0.5 two are full and the third is
  // half full, 0.5 * 96 = 48.
  const Case cases[] = {
      {0.2f, {96, 0, 0, 0, 0}},      // exactly a boundary: the lower segment full, the upper one empty
      {0.5f, {96, 96, 48, 0, 0}},
      {1.0f, {96, 96, 96, 96, 96}},
      {0.0f, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge);
    // Raises the controller's event directly, so charges can be tried in any order without playing
    // notes.
    special.OnValueChange.Raise(c.charge);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(bar.segments[i]->Size().y, c.heights[i], 1e-3f) << i;
    EXPECT_FLOAT_EQ(bar.segments[0]->Size().x, 48);  // widths are kept
    EXPECT_TRUE(bar.controller->IsVisible());          // shown by the first charge, not hidden by a zero
  }

  // While special mode runs the bar cannot be hidden.
  special.InitLocalSong(60, 1);
  // A single star hit is enough to enter special mode after the set-up above.
  special.NoteStarHitted();
  ASSERT_TRUE(special.InSpecialMode());
  bar.controller->Hide();
  EXPECT_TRUE(bar.controller->IsVisible());
  // Special mode is ended before the bar is reset, since the bar refuses to hide while it runs.
  special.Reset();
  bar.controller->Reset();
  EXPECT_FALSE(bar.controller->IsVisible());
  for (auto* segment : bar.segments) EXPECT_FLOAT_EQ(segment->Size().y, 0);
}

// Show and Hide within one frame: the animator ends where the last call says, and stays there, whatever
// was asked before (a trigger left pending would move it a frame later).
TEST_F(HudPartsTest, TheChargeBarsAnimationFollowsTheLastOfShowAndHideInOneFrame) {
  struct Case {
    const char* name;
    bool startVisible;
    std::vector<bool> calls;  // true: Show, false: Hide, all in one frame
    const char* state;        // the animator's state in the frames after
  };
  // Requests that cancel out leave no trace: a bar that was hidden stays in Hidden and does not
  // pass through Hide.
  const Case cases[] = {
      {"hide then show while shown", true, {false, true}, "Show"},
      {"show then hide while hidden", false, {true, false}, "Hidden"},
      {"hide, show, hide while shown", true, {false, true, false}, "Hide"},
      {"hide while shown", true, {false}, "Hide"},
      {"show while hidden", false, {true}, "Show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpecialModeController special;
    Bar bar = MakeBar(special, 2);
    Frames(1);
    auto* animator = bar.controller->GetComponent<Platform::Animator>();
    if (c.startVisible) {
      bar.controller->Show();
      // The frame lets the animator use up the first Show, so only the calls of this case are
      // pending afterwards.
      Frames(1);
      ASSERT_EQ(animator->CurrentStateName(), "Show");
    }
    for (bool show : c.calls) show ? bar.controller->Show() : bar.controller->Hide();
    // Visibility follows the last call at once, while the animator needs a frame to catch up.
    EXPECT_EQ(bar.controller->IsVisible(), c.calls.back());
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1);
      EXPECT_EQ(animator->CurrentStateName(), c.state) << "frame " << frame;
    }
    // The bar points to this round's controller, which goes away when the loop body ends. The
    // object is destroyed and one more frame is run while the controller still exists.
    Platform::GameObject::Destroy(&bar.controller->gameObject());
    Frames(1);
  }
}

TEST_F(HudPartsTest, TheComboPopUpShowsTheWordOfTheLanguageAtItsSizeWithTheCountOrTheMissWordAlone) {
  Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
  Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
  // The language has to be chosen before the pop-up wakes, because waking turns each {lang} in the
  // picture names into "fr".
  SpeakShipped("fr");
  Platform::World::ConstructionScope scope(world);
  GameObject& root = GameObject::Create("Combo");
  root.AddComponent<Platform::RectTransform>();
  auto& combo = root.AddComponent<ComboController>();
  GameObject& word = GameObject::Create("Word", &root.transform());
  word.AddComponent<Platform::RectTransform>();
  combo.imgCombo = &word.AddComponent<Platform::Image>();
  GameObject& count = GameObject::Create("Count", &root.transform());
  count.AddComponent<Platform::RectTransform>();
  combo.txtComboCount = &count.AddComponent<Platform::Label>();
  // The order matters: the second argument of Show is an index into this list, so 1 picks the
  // "good" word.
  combo.langCombos = {"ui/lang/{lang}/combo_perfect", "ui/lang/{lang}/combo_good", "ui/lang/{lang}/combo_bad"};
  combo.missLangCombo = "ui/lang/{lang}/combo_miss";
  combo.comboAnimator = &root.AddComponent<Platform::Animator>(OneClip("Show", 0.5f));
  // Wakes the components now, without a frame, so the word pictures are loaded while the
  // construction scope is still open.
  world.FlushPendingAwake();

  ASSERT_EQ(combo.sprComboTypes().size(), 3u);
  EXPECT_EQ(combo.sprComboTypes()[1]->Name(), "ui/lang/fr/combo_good");
  combo.Show(12, 1);
  EXPECT_EQ(combo.imgCombo->GetSprite(), combo.sprComboTypes()[1]);
  EXPECT_EQ(combo.txtComboCount->Text(), "12");
  EXPECT_EQ(combo.imgCombo->rectTransform()->Size(), (Platform::Vector2{640, 200}));  // the picture's own size
  // No frame has run since Show, so the trigger is still waiting for the animator.
  EXPECT_TRUE(combo.comboAnimator->IsTriggerSet("Show"));
  combo.ShowMiss();
  EXPECT_EQ(combo.imgCombo->GetSprite(), combo.sprMiss());
  EXPECT_EQ(combo.sprMiss()->Name(), "ui/lang/fr/combo_miss");
  // The count from the hit before must not stay next to the miss word.
  EXPECT_EQ(combo.txtComboCount->Text(), "");
}

}  // namespace
}  // namespace Kovo::Testing
