// Whole flows of the game scene, headless: the countdown into play, a song autoplayed to its end, an empty
// meter with and without the coins for a continue, the back key's pause, and a restart from the pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gameplay/button_controller_script.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/gameplay_art.h"
#include "engine/gameplay/music_player.h"
#include "engine/gameplay/pressdown_keyboard.h"
#include "platform/core/file_util.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/ingame/combo_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/ingame/countdown_animation_controller.h"
#include "screens/ingame/custom_slider.h"
#include "screens/ingame/special_mode_bar_controller.h"
#include "screens/ingame/stars_bg_animator.h"
#include "screens/ingame/ui_controller.h"
#include "skins/skins.h"
#include "tests/scenes/game_scene_fixture.h"

namespace Kovo::Testing {
namespace {

using GameState = GameEngine::GameState;
using EndGameStates = GameEngine::EndGameStates;

// Taps going round the three strings, `step` seconds apart from `from`.
std::vector<SceneNote> Taps(int count, float from = 1.0f, float step = 0.4f) {
  std::vector<SceneNote> notes;
  for (int i = 0; i < count; ++i)
    notes.push_back({i + 1, i % 3, from + step * static_cast<float>(i)});
  return notes;
}

class GameSceneTest : public GameSceneSandbox {
 protected:
  UIController& Hud() { return *parts.hud; }
  std::string Text(const Platform::Label* label) const { return label ? label->Text() : "<none>"; }
  bool Active(const Platform::GameObject* object) const { return object && object->ActiveInHierarchy(); }
  const Platform::GameObject& Countdown() const { return parts.countdown->gameObject(); }
  const Platform::GameObject& ContinuePopup() const { return parts.continuePopup->gameObject(); }
  // Records the engine's verdicts.
  void RecordEnds() {
    ends.clear();
    endsSubscription = Engine().OnGameEnd.Subscribe([this](EndGameStates s) { ends.push_back(s); });
  }
  std::vector<EndGameStates> ends;
  Platform::Subscription endsSubscription;
};

// The log lines that tell of a picture (or other built-in resource) the game asked for and did not find.
bool TellsOfAMissingPicture(std::string_view line) {
  std::string lower(line);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"stand-in", "no picture", "missing", "not found", "no built-in resource"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

class GameSceneSkinTest : public GameSceneTest, public ::testing::WithParamInterface<int> {};

// A song with every kind of note (taps, stars, a hold, a chain across the strings) autoplayed to its end in
// each skin draws every picture from the content set: the log reports no missing picture and no stand-in.
TEST_P(GameSceneSkinTest, AWholeSongDrawsEveryPictureFromTheContentSet) {
  GameplayArt::ClearCache();  // pictures made by earlier tests of this process would not be asked for again
  std::vector<std::string> missing;
  Platform::Log::SetListener([&](Platform::LogLevel level, std::string_view line) {
    if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    if (TellsOfAMissingPicture(line)) missing.emplace_back(line);
  });
  std::vector<SceneNote> notes = Taps(6);
  notes.push_back({20, 1, 3.6f, "Star"});
  notes.push_back({21, 0, 4.0f, "Star"});
  notes.push_back({22, 2, 4.4f, "Large", 1.0f});
  notes.push_back({23, 0, 6.0f, "Connected", 0, 24});
  notes.push_back({24, 1, 6.4f, "Node", 0, 25});
  notes.push_back({25, 2, 6.8f, "Node"});
  SetupSong(notes, 9);
  save->PlayerValues().skynSelected = GetParam();
  LoadGameScene(true);
  ASSERT_TRUE(RunUntil([&] { return !sceneRequests.empty(); }, 60 * 20));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"LevelWon"});
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_TRUE(missing.empty()) << missing.size() << " lines, the first: " << missing.front();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

std::string SkinCaseName(const ::testing::TestParamInfo<int>& skin) {
  return std::string(Skins::Names[static_cast<size_t>(skin.param)]);
}
INSTANTIATE_TEST_SUITE_P(EverySkin, GameSceneSkinTest, ::testing::Values(0, 1, 2, 3), SkinCaseName);

TEST_F(GameSceneTest, EachFrameTheSongClockMovesFirstThenTheEngineThenInputAndTheRest) {
  SetupSong(Taps(12), 9);
  LoadGameScene(true);
  RunUntilPlaying();
  Frames(30);
  const std::vector<const Platform::Component*> order = world->UpdatingComponents();
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(order[0], stage.musicPlayer);
  EXPECT_EQ(order[1], stage.engine);
  // Touches, keys and the autoplay driver come after the engine has spawned for this frame's clock.
  const std::vector<const Platform::Component*> inputs = {Platform::EventSystem::Current(), stage.keyboard,
                                                           stage.autoplay};
  for (const Platform::Component* reader : inputs) {
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(std::find(order.begin() + 2, order.end(), reader), order.end()) << reader->Name();
  }
  // So the camera stands at this frame's clock, not the last one's.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(stage.camToMove->transform().localPosition.y, Engine().ConvertTimeToY(stage.musicPlayer->time()));
  }
}

TEST_F(GameSceneTest, AnAutoplayedSongCountsInPlaysToItsEndAndAsksForTheWonScreenWithTheResults) {
  std::vector<SceneNote> notes = Taps(12);
  notes.push_back({13, 1, 6.0f, "Star"});
  SetupSong(notes, 9, 7);
  LoadGameScene(true);
  EXPECT_EQ(Engine().ActualState(), GameState::INIT_COUNTING);
  EXPECT_FALSE(Active(&Countdown()));
  EXPECT_EQ(Text(parts.coinsLabel), "7");
  EXPECT_EQ(Text(parts.scoreLabel), "0");

  // Half a second, then 3, 2, 1 a second each while the mania bar fills, then play.
  std::vector<std::pair<std::string, double>> numbers;
  const double start = Platform::Time::GameTime();
  std::string shown;
  ASSERT_TRUE(RunUntil([&] {
    if (Active(&Countdown()) && parts.countdown->text->Enabled() && parts.countdown->text->Text() != shown) {
      shown = parts.countdown->text->Text();
      numbers.emplace_back(shown, Platform::Time::GameTime() - start);
    }
    return Engine().ActualState() == GameState::PLAYING;
  }, 600));
  const double playAt = Platform::Time::GameTime() - start;
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0].first, "3");
  EXPECT_EQ(numbers[1].first, "2");
  EXPECT_EQ(numbers[2].first, "1");
  EXPECT_NEAR(numbers[0].second, 0.5, 0.02);
  EXPECT_NEAR(numbers[1].second, 1.5, 0.02);
  EXPECT_NEAR(numbers[2].second, 2.5, 0.02);
  EXPECT_NEAR(playAt, 3.5, 0.04);
  EXPECT_FALSE(Active(&Countdown()));
  EXPECT_FLOAT_EQ(parts.maniaSlider->fill->FillAmount(), 1.0f);

  ASSERT_TRUE(RunUntil([&] { return !sceneRequests.empty(); }, 60 * 20));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"LevelWon"});
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "EndLevel"}));
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_EQ(session->MaxCombo, 13);
  EXPECT_EQ(session->ComboStats, (std::array<int, 4>{13, 0, 0, 0}));
  EXPECT_EQ(Text(parts.scoreLabel), std::to_string(session->songWinScore));
  EXPECT_EQ(Text(parts.progressLabel), "100%");
  EXPECT_TRUE(Hud().IsLeaving());

  // Once won, the back key does nothing, and nothing asks for another scene.
  PressBack();
  Frames(30);
  EXPECT_FALSE(Active(parts.pausePanel));
  EXPECT_EQ(sceneRequests.size(), 1u);
}

TEST_F(GameSceneTest, ASongPlayedWithoutPressesAndTooFewCoinsOffersCoinsThenLosesToTheLostScreen) {
  SetupSong(Taps(40), 30, 9);
  LoadGameScene();
  RecordEnds();
  ASSERT_TRUE(RunUntil([&] { return !sceneRequests.empty(); }, 60 * 30));
  // Without advertising the coin offer closes at once, unrewarded, and the HUD takes that as the loss.
  EXPECT_EQ(ends, std::vector<EndGameStates>{EndGameStates::OFFER_COINS});
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "LevelLose"}));
  EXPECT_EQ(Engine().Mania(), 0);
  EXPECT_FALSE(Active(&ContinuePopup()));
  EXPECT_EQ(save->GetCoins(), 9);
  // The verdict is final: the engine stops while the next scene loads, and no second verdict comes.
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  Frames(120);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(sceneRequests.size(), 1u);
}

TEST_F(GameSceneTest, WithEnoughCoinsTheContinuePopupsYesSpendsThemRefillsTheMeterAndPlaysOnAfterACountdown) {
  SetupSong(Taps(60), 40, 15);
  LoadGameScene();
  RecordEnds();
  ASSERT_TRUE(RunUntil([&] { return Active(&ContinuePopup()); }, 60 * 30));
  EXPECT_EQ(ends, std::vector<EndGameStates>{EndGameStates::CONTINUE});
  EXPECT_TRUE(Active(parts.pausePanel));  // behind the popup
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_EQ(Text(parts.continuePopup->m_TxtCoins), "10");
  // The decision clock starts once the popup is in.
  EXPECT_FALSE(parts.continuePopup->Counting());
  ASSERT_TRUE(RunUntil([&] { return parts.continuePopup->Counting(); }, 60));
  Frames(1);
  EXPECT_EQ(Text(parts.continuePopup->m_TxtCounter), "9");
  // The back key leaves an open offer alone.
  PressBack();
  EXPECT_TRUE(Active(parts.pausePanel));
  EXPECT_TRUE(Active(&ContinuePopup()));

  const float clock = parts.stage.musicPlayer->time();
  Click(parts.yesButton->gameObject());
  EXPECT_EQ(save->GetCoins(), 5);
  EXPECT_EQ(Engine().Mania(), 100);
  EXPECT_FALSE(Engine().offerAdShowed);
  EXPECT_FALSE(Active(parts.pausePanel));
  EXPECT_TRUE(Active(&Countdown()));
  EXPECT_FALSE(parts.countdown->AnimateSlider());
  Frames(30);
  EXPECT_FALSE(Active(&ContinuePopup()));  // gone once its hide animation ended
  ASSERT_TRUE(RunUntil([&] { return Engine().ActualState() == GameState::PLAYING; }, 4 * 60));
  EXPECT_FLOAT_EQ(parts.stage.musicPlayer->time(), clock);  // play goes on where it stopped
  EXPECT_TRUE(sceneRequests.empty());

  // The coins are gone for good, and with too few left the next loss offers coins and then loses.
  EXPECT_NE(Platform::ReadFile((dataDir / SaveData::kFileName).string()).value_or("").find("\"coins\": 5"), std::string::npos);
  ASSERT_TRUE(RunUntil([&] { return !sceneRequests.empty(); }, 60 * 30));
  EXPECT_EQ(ends, (std::vector<EndGameStates>{EndGameStates::CONTINUE, EndGameStates::OFFER_COINS}));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"GameOver"});
}

TEST_F(GameSceneTest, TenSecondsWithoutAnAnswerToTheContinueOfferLeadToTheLostScreen) {
  SetupSong(Taps(60), 40, 10);  // exactly the price: a continue is offered
  LoadGameScene();
  ASSERT_TRUE(RunUntil([&] { return parts.continuePopup->Counting(); }, 60 * 30));
  const double started = Platform::Time::GameTime();
  std::vector<std::string> counter;
  ASSERT_TRUE(RunUntil([&] {
    const std::string now = Text(parts.continuePopup->m_TxtCounter);
    if (!now.empty() && (counter.empty() || counter.back() != now)) counter.push_back(now);
    return !sceneRequests.empty();
  }, 60 * 12));
  EXPECT_NEAR(Platform::Time::GameTime() - started, 10.0, 0.04);
  EXPECT_EQ(counter, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "LevelLose"}));
  EXPECT_EQ(save->GetCoins(), 10);
}

TEST_F(GameSceneTest, TheBackKeyPausesAndResumesThroughAFreshCountdownWithoutBarFill) {
  SetupSong(Taps(10, 8.0f), 20);
  LoadGameScene();
  PressBack();  // too early: the screen has not settled
  EXPECT_FALSE(Active(parts.pausePanel));
  RunUntilPlaying();
  Frames(60);

  PressBack();
  const float clock = parts.stage.musicPlayer->time();
  EXPECT_TRUE(Active(parts.pausePanel));
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_FALSE(Active(&Countdown()));
  EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
  Frames(120);
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_FLOAT_EQ(parts.stage.musicPlayer->time(), clock);

  PressBack();
  EXPECT_FALSE(Active(parts.pausePanel));
  EXPECT_TRUE(Active(&Countdown()));
  EXPECT_EQ(parts.countdown->StartCounter(), 3);
  EXPECT_FALSE(parts.countdown->AnimateSlider());
  const double resumed = Platform::Time::GameTime();
  RunUntilPlaying();
  EXPECT_NEAR(Platform::Time::GameTime() - resumed, 3.0, 0.04);
  EXPECT_FLOAT_EQ(parts.stage.musicPlayer->time(), clock);
}

// The pause button at some seconds after the scene starts, during the first countdown or before it: no
// step of it fires later, and play begins only after the fresh countdown of the resume.
class GameScenePauseTest : public GameSceneTest, public ::testing::WithParamInterface<double> {};

TEST_P(GameScenePauseTest, APauseBeforeOrDuringTheFirstCountdownCancelsItsPendingSteps) {
  SetupSong(Taps(10, 8.0f), 20);
  LoadGameScene();
  const double start = Platform::Time::GameTime();
  ASSERT_TRUE(RunUntil([&] { return Platform::Time::GameTime() - start >= GetParam(); }, 300));
  Click(parts.pauseButton->gameObject());
  EXPECT_TRUE(Active(parts.pausePanel));
  EXPECT_FALSE(Active(&Countdown()));
  Frames(6 * 60);
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_FALSE(Active(&Countdown()));
  PressBack();
  EXPECT_EQ(parts.countdown->Counter(), 3);
  const double resumed = Platform::Time::GameTime();
  RunUntilPlaying();
  EXPECT_NEAR(Platform::Time::GameTime() - resumed, 3.0, 0.04);
}

// Before the countdown began (it waits half a second), and during its second number.
INSTANTIATE_TEST_SUITE_P(Moments, GameScenePauseTest, ::testing::Values(0.2, 2.0));

TEST_F(GameSceneTest, RestartFromThePausePanelPlaysTheSameSongAgainFromItsStart) {
  SetupSong(Taps(15), 10);
  LoadGameScene(true);
  RunUntilPlaying();
  ASSERT_TRUE(RunUntil([&] { return Engine().Score() > 0; }, 600));
  const auto chart = Engine().Track();
  Frames(60);
  PressBack();
  Click(parts.restartButton->gameObject());
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "RestartLevel"}));
  EXPECT_FALSE(Active(parts.pausePanel));
  EXPECT_EQ(Engine().ActualState(), GameState::INIT_COUNTING);
  EXPECT_EQ(Engine().Score(), 0);
  EXPECT_EQ(Text(parts.scoreLabel), "0");
  EXPECT_EQ(Text(parts.progressLabel), "0%");
  EXPECT_FLOAT_EQ(parts.stage.musicPlayer->time(), 0);
  EXPECT_EQ(Engine().Track(), chart);
  EXPECT_EQ(session->codeSelectedSong, "TEST");

  const double restarted = Platform::Time::GameTime();
  RunUntilPlaying();
  EXPECT_NEAR(Platform::Time::GameTime() - restarted, 3.5, 0.04);
  ASSERT_TRUE(RunUntil([&] { return !sceneRequests.empty(); }, 60 * 20));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"LevelWon"});
  // Every note was played again, in one combo.
  EXPECT_EQ(session->MaxCombo, 15);
  EXPECT_EQ(session->Hitrate, 100);
}

// The more-coins popup of advertising as the HUD sees it, answered by the test as the player would.
class MoreCoinsPopup {
 public:
  MoreCoinsPopupLink Link() {
    return {[this] { ++shows; visible = true; }, [this] { return visible; }, &OnHide};
  }
  // The player closes it: with a watched video (its coins added first) or without.
  void Close(bool canceled) {
    visible = false;
    OnHide.Raise(canceled);
  }
  Platform::Event<bool> OnHide;
  int shows = 0;
  bool visible = false;
};

class GameSceneCoinsTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ads.buildMoreCoinsPopup = [this](Platform::Transform&) { return popup.Link(); };
  }
  MoreCoinsPopup popup;
  KovoTesting::FakeAds ads;
};

TEST_F(GameSceneCoinsTest, AVideoThatBringsTheBalanceToThePriceOpensTheContinueOfferBehindWhichThePausePanelShows) {
  SetupSong(Taps(60), 40, 3);
  LoadGameScene();
  RecordEnds();
  ASSERT_TRUE(RunUntil([&] { return popup.shows == 1; }, 60 * 30));
  EXPECT_EQ(ends, std::vector<EndGameStates>{EndGameStates::OFFER_COINS});
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_FALSE(Active(parts.pausePanel));
  PressBack();  // the offer is open: the back key is its own
  EXPECT_FALSE(Active(parts.pausePanel));
  save->AddCoins(7);
  popup.Close(false);
  EXPECT_EQ(Text(parts.coinsLabel), "10");
  EXPECT_TRUE(Active(parts.pausePanel));
  EXPECT_TRUE(Active(&ContinuePopup()));
  EXPECT_TRUE(sceneRequests.empty());
}

TEST_F(GameSceneCoinsTest, ChordsMissedAsTheMeterEmptiesOpenTheCoinOfferAndNothingElse) {
  // Three notes at a time, none pressed: the ninth chord's first miss empties the meter, and the other
  // two of its misses come in the same pass.
  std::vector<SceneNote> chords;
  for (int i = 0; i < 12; ++i)
    for (int lane = 0; lane < 3; ++lane) chords.push_back({3 * i + lane + 1, lane, 1.0f + 0.5f * static_cast<float>(i)});
  SetupSong(chords, 40, 3);
  LoadGameScene();
  RecordEnds();
  ASSERT_TRUE(RunUntil([&] { return popup.shows == 1; }, 60 * 30));
  Frames(60);
  EXPECT_EQ(ends, std::vector<EndGameStates>{EndGameStates::OFFER_COINS});
  EXPECT_EQ(Engine().NotesMisses(), 27);
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_TRUE(sceneRequests.empty());  // the offer stays up: no lost screen under it
  EXPECT_EQ(analytics, std::vector<std::string>{"StartLevel"});
}

// A watched video that leaves the balance below the price (true), or the offer closed without one.
class GameSceneCoinsLossTest : public GameSceneCoinsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameSceneCoinsLossTest, AVideoThatLeavesTheBalanceBelowThePriceOrAClosedOfferEndsInTheLostScreen) {
  const bool watched = GetParam();
  SetupSong(Taps(60), 40, 3);
  LoadGameScene();
  ASSERT_TRUE(RunUntil([&] { return popup.shows == 1; }, 60 * 30));
  if (watched) save->AddCoins(2);
  popup.Close(!watched);
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "LevelLose"}));
  EXPECT_FALSE(Active(&ContinuePopup()));
}

INSTANTIATE_TEST_SUITE_P(Videos, GameSceneCoinsLossTest, ::testing::Bool());

TEST_F(GameSceneCoinsTest, TheCoinCounterOffersCoinsWhilePlayingAndPlayResumesAfterACountdown) {
  SetupSong(Taps(10, 8.0f), 20, 3);
  LoadGameScene();
  Click(parts.coinsButton->gameObject());
  EXPECT_EQ(popup.shows, 0);  // not yet playing
  RunUntilPlaying();
  Click(parts.coinsButton->gameObject());
  EXPECT_EQ(popup.shows, 1);
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  save->AddCoins(20);
  popup.Close(false);
  EXPECT_EQ(Text(parts.coinsLabel), "23");
  EXPECT_TRUE(Active(&Countdown()));
  RunUntilPlaying();
  EXPECT_TRUE(sceneRequests.empty());
}

// The background stars run while the song plays, stand still while it is paused (the time scale stays 1
// then, so only the animator's speed stops them, resume countdown included) and run again once play resumes.
TEST_F(GameSceneTest, TheBackgroundStarsFollowPlayPauseAndPlayAgain) {
  SetupSong(Taps(10, 8.0f), 20);
  LoadGameScene();
  ASSERT_NE(parts.starsBg, nullptr);
  Platform::Animator& stars = *parts.starsAnimator;
  RunUntilPlaying();
  Frames(1);
  EXPECT_EQ(parts.starsBg->LastGameState(), GameState::PLAYING);
  EXPECT_EQ(stars.speed, 1);

  PressBack();
  Frames(1);
  ASSERT_EQ(Engine().ActualState(), GameState::PAUSED);
  EXPECT_EQ(stars.speed, 0);
  const float pausedAt = stars.StateTime();
  Frames(30);
  EXPECT_EQ(stars.StateTime(), pausedAt);
  PressBack();  // the resume countdown: still paused
  ASSERT_TRUE(Active(&Countdown()));
  Frames(60);
  EXPECT_EQ(stars.speed, 0);
  EXPECT_EQ(stars.StateTime(), pausedAt);

  RunUntilPlaying();
  Frames(1);
  EXPECT_EQ(stars.speed, 1);
  const float resumedAt = stars.StateTime();
  Frames(30);
  EXPECT_NEAR(stars.StateTime() - resumedAt, 0.5f, 0.02f);
}

TEST_F(GameSceneTest, TheMenuButtonOfThePausePanelLeavesForTheSongList) {
  SetupSong(Taps(10, 8.0f), 20);
  LoadGameScene();
  RunUntilPlaying();
  PressBack();
  Click(parts.menuButton->gameObject());
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"ClassicMusicSelection"});
}

TEST_F(GameSceneTest, TheHudShowsCombosMissesTheChargeBarAndTheSpecialModeSkins) {
  std::vector<SceneNote> notes = {{1, 0, 1.0f}, {2, 1, 1.4f}, {3, 2, 1.8f}, {4, 0, 2.6f, "Star"},
                                  {5, 1, 3.4f, "Star"}, {6, 2, 4.2f, "Star"}, {7, 0, 5.0f}};
  SetupSong(notes, 20);
  KovoTesting::FakeMenuSounds sounds;
  const std::vector<std::shared_ptr<Platform::AudioClip>>& menuMusic = sounds.musicClips;
  session->isInterRewardedEarned = true;
  LoadGameScene(true);
  EXPECT_TRUE(Active(parts.hud->coinMultiplier));
  EXPECT_EQ(parts.hud->pressdowns().size(), 3u);
  EXPECT_FALSE(parts.specialBar->IsVisible());
  RunUntilPlaying();

  ASSERT_TRUE(RunUntil([&] { return Text(parts.combo->txtComboCount) == "3"; }, 300));
  EXPECT_EQ(parts.combo->imgCombo->GetSprite(), parts.combo->sprComboTypes()[0]);  // perfect
  EXPECT_EQ(parts.combo->comboAnimator->CurrentStateName(), "Show");

  // The first star note charges a third of the bar: the first of its five segments full, the second at
  // two thirds.
  ASSERT_TRUE(RunUntil([&] { return parts.specialBar->IsVisible(); }, 300));
  const float full = parts.specialBar->OriginalHeight();
  EXPECT_GT(full, 0);
  EXPECT_FLOAT_EQ(parts.specialBar->recPicks[0]->Size().y, full);
  EXPECT_NEAR(parts.specialBar->recPicks[1]->Size().y, full * 2 / 3, 0.01f);
  EXPECT_FLOAT_EQ(parts.specialBar->recPicks[2]->Size().y, 0);
  EXPECT_EQ(parts.specialBar->imgPicks[0]->GetSprite(), session->sprSpecialModeBarPick);

  ASSERT_TRUE(RunUntil([&] { return Engine().specialModeController().InSpecialMode(); }, 300));
  Frames(1);
  ASSERT_EQ(menuMusic.size(), 1u);
  EXPECT_EQ(menuMusic[0], parts.hud->sndSpecialModeActivated);
  EXPECT_EQ(parts.stage.buttons[1]->button->GetComponent<Platform::SpriteRenderer>()->sprite,
            session->sprBtnStringSpecial);
  // The last star note has passed, but the bar stays while special mode runs, and goes when it ends.
  Frames(60);
  EXPECT_TRUE(parts.specialBar->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return !Engine().specialModeController().InSpecialMode(); }, 12 * 60));
  Frames(1);
  EXPECT_FALSE(parts.specialBar->IsVisible());
  ASSERT_EQ(menuMusic.size(), 2u);
  EXPECT_EQ(menuMusic[1], parts.hud->sndSpecialmModeEnd);
  EXPECT_EQ(parts.stage.buttons[1]->button->GetComponent<Platform::SpriteRenderer>()->sprite, session->sprBtnStrings[1]);

  // A press on an empty lane: the miss word without a count, and the meter drops.
  parts.stage.uiInput->ButtonPressDown(1);
  parts.stage.uiInput->ButtonPressUp(1);
  Frames(1);
  EXPECT_EQ(parts.combo->imgCombo->GetSprite(), parts.combo->sprMiss());
  EXPECT_EQ(Text(parts.combo->txtComboCount), "");
  EXPECT_FLOAT_EQ(parts.maniaSlider->TargetValue(), 0.96f);
}

}  // namespace
}  // namespace Kovo::Testing
