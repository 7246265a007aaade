// The rating prompt: when it shows, what the stars lead to, and what marks the player as rated.
#include "monetization/rate_popup_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/config/configurator.h"
#include "monetization/rate_popup_stars.h"
#include "monetization/star_toggle.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_event_data.h"
#include "tests/common/connection_fakes.h"
#include "tests/data/save_data_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::GameObject;

// The prompt, its pages and its stars are put together by hand. Tests call Build themselves,
// because the number of calls between showings differs from test to test.
class RatePrompt : public ::testing::Test {
 protected:
  // Build comes before any other helper, since it starts the save and fills the pointers they use.
  // It may be called again after saves.Stop(), which is how a test plays a second run.
  void Build(float timesToShow) {
    save = &saves.Start(false);
    Engine::Config::Configurator::Settings settings;
    settings.TimesToShowRatePopup = timesToShow;
    using Engine::Config::Configurator;
    // The configuration is registered under the current edition's name, and the settings carry the
    // number that Show counts against.
    GameObject::Create("Configurator")
        .AddComponent<Configurator>(
            std::vector<Configurator::GameConfigInit>{{Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>()}},
            settings);
    input = Platform::InputSystem::Install(saves.World(), false);
    GameObject& root = GameObject::Create("RatePopup");
    prompt = &root.AddComponent<RatePopupController>();
    // Pages start hidden under the prompt's root, so a page found active later was opened by the
    // controller.
    auto page = [&root](const char* name) {
      GameObject& object = GameObject::Create(name);
      object.transform().SetParent(&root.transform());
      object.SetActive(false);
      return &object;
    };
    prompt->PutStarsPopup = page("PutStars");
    prompt->ThanksPopup = page("Thanks");
    prompt->SendCommentPopup = page("SendComment");
    prompt->RateOnStorePopup = page("RateOnStore");
    prompt->TxtComment = &GameObject::Create("Comment").AddComponent<Platform::InputField>();
    GameObject& row = GameObject::Create("Stars");
    row.transform().SetParent(&prompt->PutStarsPopup->transform());
    stars = &row.AddComponent<RatePopupStars>();
    prompt->stars = stars;
    GameObject& accept = GameObject::Create("Accept");
    accept.transform().SetParent(&prompt->PutStarsPopup->transform());
    accept.AddComponent<Platform::Image>();
    stars->BtnAccept = &accept.AddComponent<Platform::Button>();
    // The order in which stars are added is their rank: index 0 is the first star, so touching
    // index 2 gives a rating of three.
    for (int i = 0; i < 5; ++i) {
      GameObject& star = GameObject::Create("Star");
      star.transform().SetParent(&row.transform());
      auto& toggle = star.AddComponent<StarToggle>();
      toggle.image = &star.AddComponent<Platform::Image>();
      stars->stars.push_back(&toggle);
    }
    // The root is switched off last, once everything is wired, so the prompt is hidden until Show
    // decides otherwise.
    root.SetActive(false);
  }
  void Frame() { saves.World().RunFrame(1.0 / 60); }
  // Takes the zero-based index, one less than the rating it gives, and calls the star's pointer
  // handler directly without going through the input system.
  void Touch(int star) {
    Platform::PointerEventData data;
    stars->stars[star]->OnPointerDown(data);
  }
  bool Showing() const { return prompt->IsActive(); }
  static bool Active(GameObject* page) { return page->ActiveSelf(); }

  SaveDataFixture saves;
  SaveData* save = nullptr;
  RatePopupController* prompt = nullptr;
  RatePopupStars* stars = nullptr;
  KovoTesting::FakeAnalytics analytics;
  std::shared_ptr<Platform::InputSystem> input;
};

TEST_F(RatePrompt, ShowsAtEveryThirdCallWithThreeAndAtEveryCallWithOneOrZero) {
  for (float times : {3.0f, 1.0f, 0.0f}) {
    SCOPED_TRACE(times);
    Build(times);
    std::string pattern;
    for (int call = 0; call < 6; ++call) {
      prompt->Show();
      pattern += Showing() ? 'S' : '-';
      prompt->Hide();
    }
    // With three, the first two calls of each group only count and the third shows. Zero behaves
    // like one, so the setting cannot switch the prompt off.
    EXPECT_EQ(pattern, times == 3 ? "--S--S" : "SSSSSS");
    saves.Stop();
    // The counter is kept in the save, so the file is removed before the next setting is tried;
    // otherwise its pattern would not start from zero.
    std::filesystem::remove(saves.FilePath());
  }
}

TEST_F(RatePrompt, TheCounterIsSavedAcrossRunsAndRatedPlayersAreNeverAsked) {
  Build(3);
  prompt->Show();
  prompt->Show();
  EXPECT_FALSE(Showing());
  saves.Stop();
  Build(3);
  // The count of 2 comes from the file after a restart. The next call would be the third and would
  // show the prompt, so the rated flag set below is what keeps it hidden.
  EXPECT_EQ(save->PlayerValues().countToShowRatePopup, 2);
  save->PlayerValues().userAlreadyRated = true;
  for (int call = 0; call < 4; ++call) prompt->Show();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(save->PlayerValues().countToShowRatePopup, 6) << "calls are counted even after rating";
}

TEST_F(RatePrompt, StarsLightUpToTheTouchedOneAndTheAcceptButtonWaitsForATouch) {
  Build(1);
  prompt->Show();
  Frame();
  EXPECT_FALSE(stars->BtnAccept->Interactable());
  Touch(3);
  // A later touch on a lower star takes the rating down again: index 3 gives four stars, then
  // index 1 leaves two, and the third star goes dark.
  Touch(1);
  EXPECT_EQ(stars->GetSelectedStars(), 2);
  EXPECT_TRUE(stars->stars[0]->IsSelected() && stars->stars[1]->IsSelected() && !stars->stars[2]->IsSelected());
  EXPECT_TRUE(stars->BtnAccept->Interactable());
}

TEST_F(RatePrompt, ThreeStarsLeadToTheFeedbackPageAndSendingMarksThePlayerRated) {
  Build(1);
  prompt->Show();
  Frame();
  Touch(2);
  prompt->EvaluateRate();
  // Three stars is the top of the feedback group and four, in the next test, the bottom of the
  // store group, so the two tests together pin the boundary.
  EXPECT_EQ(prompt->StarsRated(), 3);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Rate123"});
  EXPECT_FALSE(Active(prompt->PutStarsPopup));
  EXPECT_TRUE(Active(prompt->SendCommentPopup));
  // Choosing stars alone does not mark the player as rated; sending the comment does.
  EXPECT_FALSE(save->PlayerValues().userAlreadyRated);
  prompt->OnCommentSend();
  EXPECT_TRUE(Active(prompt->ThanksPopup));
  EXPECT_FALSE(Active(prompt->SendCommentPopup));
  saves.Stop();
  // Starting the save again reads it back from disk, which proves that the flag was stored and not
  // only set in memory.
  EXPECT_TRUE(saves.Start(false).PlayerValues().userAlreadyRated);
}

TEST_F(RatePrompt, FourStarsLeadToTheStorePageAndRatingThereClosesThePrompt) {
  Build(1);
  prompt->Show();
  Frame();
  Touch(3);
  prompt->EvaluateRate();
  EXPECT_EQ(prompt->StarsRated(), 4);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Rate45"});
  EXPECT_TRUE(Active(prompt->RateOnStorePopup));
  // Here the prompt closes at once and shows no thanks page, and the rated flag is set by this
  // step.
  prompt->OnRateNow();
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(save->PlayerValues().userAlreadyRated);
}

TEST_F(RatePrompt, TheBackKeyClosesWithoutCountingOrRating) {
  Build(1);
  prompt->Show();
  Frame();
  ASSERT_TRUE(Showing());
  // Taken after Show, because Show itself counts a call. What is checked is that closing adds
  // nothing to it.
  const int count = save->PlayerValues().countToShowRatePopup;
  // The scripted key is seen by the prompt when the next frame runs, so the frame below is needed
  // before anything is checked.
  input->Script().PressKey(Platform::KeyCode::Escape);
  Frame();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(save->PlayerValues().countToShowRatePopup, count);
  EXPECT_FALSE(save->PlayerValues().userAlreadyRated);
}

}  // namespace
}  // namespace Kovo::Testing
