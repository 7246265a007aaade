// The coin balance and total score counters: what they show, and when they look again.
#include <gtest/gtest.h>

#include <memory>

#include "data/save_data.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_label.h"
#include "widgets/coins_panel_controller.h"
#include "widgets/coins_panel_controller_rich_text.h"
#include "widgets/score_panel_controller_rich_text.h"
#include "widgets/score_panel_controller_text.h"
#include "tests/data/test_support.h"

using namespace Platform;
using namespace Kovo;

namespace {

// Gives every test a save component with 25 coins and a score of 1200, stored in a temporary
// folder.
class CountersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The echo setting is shared by the whole process, so TearDown switches it back on for later
    // tests.
    Log::SetEchoToStderr(false);
    SaveData::Options options;
    options.directory = dir.Path().string();
    options.encipher = false;
    options.flushToDisk = false;
    save = &GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
    save->PlayerValues().coins = 25;
    save->PlayerValues().score = 1200;
  }
  void TearDown() override { Log::SetEchoToStderr(true); }
  template <typename L>
  L& NewLabel(const char* name) {
    auto& label = GameObject::Create(name).AddComponent<L>();
    // The dash is a marker that no balance or score prints as, so a label still showing it was
    // never written to.
    label.SetText("-");
    return label;
  }
  void Frame() { world.RunFrame(1.0 / 60); }

  // Declared before the world so that it is destroyed after it: the save component goes while its
  // folder still exists.
  Kovo::Testing::TempDir dir;
  World world;
  SaveData* save = nullptr;
};

TEST_F(CountersTest, CoinCountersShowTheBalanceAndFollowItWithinAFixedStep) {
  Label& plain = NewLabel<Label>("Plain");
  RichLabel& rich = NewLabel<RichLabel>("Rich");
  // The label is assigned after the component is added but before the first frame, which is when
  // the counter first has to show something.
  GameObject::Create("CoinsPlain").AddComponent<CoinsPanelController>().txtCoins = &plain;
  GameObject::Create("CoinsRich").AddComponent<CoinsPanelControllerRichText>().txtCoins = &rich;
  Frame();
  EXPECT_EQ(plain.Text(), "25");
  EXPECT_EQ(rich.Text(), "25");
  // The balance may go below zero: 25 - 30 gives -5, and both counters show the sign.
  save->AddCoins(-30);
  // A fixed step is 0.02 s: the next one after 2 frames at the latest.
  Frame();
  Frame();
  EXPECT_EQ(plain.Text(), "-5");
  EXPECT_EQ(rich.Text(), "-5");
}

TEST_F(CountersTest, TheScoreCountersShowTheTotalOnceOrEveryFrame) {
  Label& once = NewLabel<Label>("Once");
  RichLabel& always = NewLabel<RichLabel>("Always");
  GameObject::Create("ScoreText").AddComponent<ScorePanelControllerText>().txtScore = &once;
  GameObject::Create("ScoreRich").AddComponent<ScorePanelControllerRichText>().txtScore = &always;
  Frame();
  EXPECT_EQ(once.Text(), "1200");
  EXPECT_EQ(always.Text(), "1200");
  // 1200 + 800 makes 2000. The plain counter keeps the total it read on its first frame, while the
  // rich one reads it again.
  save->AddScore(800);
  Frame();
  EXPECT_EQ(once.Text(), "1200");
  EXPECT_EQ(always.Text(), "2000");
}

TEST_F(CountersTest, CountersWithoutALabelOrASaveDoNothing) {
  GameObject::Create("NoLabel").AddComponent<CoinsPanelController>();
  GameObject::Create("NoLabelScore").AddComponent<ScorePanelControllerRichText>();
  Frame();
  // The two counters without labels live on through a frame with no save. The next two have a
  // label but start with no save at all.
  GameObject::Destroy(&save->gameObject());
  Frame();
  Label& label = NewLabel<Label>("Orphan");
  GameObject::Create("Coins").AddComponent<CoinsPanelController>().txtCoins = &label;
  GameObject::Create("Score").AddComponent<ScorePanelControllerText>().txtScore = &label;
  // Five frames last about 0.083 s, enough for several fixed steps of 0.02 s, so a counter
  // updating per frame or per fixed step gets its chance to write.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(label.Text(), "-");
}

}  // namespace
