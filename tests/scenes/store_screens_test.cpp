// The coins screen in every language in a portrait window (540x960): ready to play a video, after a watched
// one, and with no video to show. Each frame is saved under test_output/screens/<language>/ and every text
// must lie inside its box, clear of the others and of the buttons it does not belong to.
#include <gtest/gtest.h>

#include <string>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/ui/button.h"
#include "tests/scenes/portrait_window.h"
#include "tests/scenes/store_fixture.h"

namespace Kovo::Testing {
namespace {

using T = GameTexts;

std::string LanguageName(const ::testing::TestParamInfo<std::string_view>& language) {
  return std::string(language.param);
}

class StoreInEveryLanguage : public StoreFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    StoreFixture::SetUp();
    std::string why;
    if (!window.Open(*world, why)) GTEST_SKIP() << why;
  }
  // The screen after its opening frames, checked and saved as `name`; it shows `shown`.
  void Check(const std::string& name, const std::string& shown) {
    Sdk(20);
    EXPECT_EQ(Joined(window.Check(language(), name)), "") << name;
    EXPECT_TRUE(window.Drew(shown)) << name << " does not show \"" << shown << "\"";
  }

  PortraitWindow window;
};

TEST_P(StoreInEveryLanguage, TheCoinsScreenFitsItsBoxesInEachState) {
  StartWithAds(120);
  GoTo(MenuScene::kName);
  Sdk(2);
  GoTo(StoreScene::kName);
  Check("store", T::Fill(T::Get(T::kStoreMessage), "10"));
  EXPECT_TRUE(window.Drew(T::Get(T::kWatchVideo)));
  EXPECT_TRUE(window.Drew(T::Get(T::kStoreTitle)));

  Tap(store.btnWatchVideo);
  ASSERT_TRUE(SdkUntil(&VideoShowing));
  ASSERT_TRUE(SdkUntil([] { return !VideoShowing(); }));
  ASSERT_TRUE(SdkUntil([&] { return !store.controller->WaitingForVideo(); }));
  Check("store_coins_added", T::Fill(T::Get(T::kStoreCoinsAdded), "10"));
  EXPECT_TRUE(window.Drew("130")) << "the balance shows the new coins";
}

TEST_P(StoreInEveryLanguage, TheCoinsScreenWithoutAVideoFitsItsBoxes) {
  Open(StoreScene::kName);
  Check("store_no_video", T::Get(T::kStoreNoVideo));
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreInEveryLanguage,
                         ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                             LocalizationManager::SupportedLanguages().end()),
                         LanguageName);

}  // namespace
}  // namespace Kovo::Testing
