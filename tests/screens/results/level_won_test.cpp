// The won-song screen as a whole scene: what it stores, how its stars, coins and score come in, which
// coin offer it makes, and where its buttons and the back key lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "screens/results/coin_animation_holder_kovo2.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/results/run_events.h"
#include "screens/results/score_animator_kovo2.h"
#include "screens/results/star_level_won_controller.h"
#include "screens/results/stars_level_won_controller.h"
#include "songs/folders/player_song_folders.h"
#include "tests/screens/results/results_fixture.h"
#include "tests/songs/song_folder_fixtures.h"

namespace Kovo::Testing {
namespace {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;
using Offer = LevelWonUIController::CoinOffer;
using Platform::KeyCode;

// Drives the won-song screen with fakes that it owns. The usual order in a test is StartUp, then
// the fakes it needs, then Won for the result and GoTo to load the scene. The fakes push into
// videos, requested and the rate counters, which the test then reads.
class LevelWonTest : public ResultsFixture {
 protected:
  // The track source's lambda captures this fixture, so it is taken out first, then the catalogue
  // is dropped, and the base fixture is torn down last.
  void TearDown() override {
    SongDataBase::SetClassicTrackSource(nullptr);
    database.reset();
    ResultsFixture::TearDown();
  }

  // Counts the rating prompt's shows and hides, as the prompt would see them.
  void WatchRatePrompt() { ratePrompt.emplace(*this); }
  // connection is declared after test, so the prompt is installed only once the reference it
  // counts through is bound.
  struct RatePrompt : RatePromptConnection {
    explicit RatePrompt(LevelWonTest& owner) : test(owner) {}
    void Show() override { ++test.rateShows; }
    void Hide() override { ++test.rateHides; }
    bool IsActive() const override { return test.rateActive; }
    LevelWonTest& test;
    Platform::ConnectionToken connection = Install(*this);
  };
  // Advertising that holds on to each show's callbacks, so the test answers as the player would.
  void AdvertisingWithVideos(bool interLoaded) {
    // Replaces the fake of an earlier call, so a test can change interLoaded between visits. The
    // videos vector is not cleared here.
    ads.emplace();
    // Answers within the call itself, so the screen knows at once whether a video is ready.
    ads->isRewardedInterLoaded = [interLoaded](std::function<void(bool)> listener) {
      listener(interLoaded);
    };
    // Nothing is earned or cancelled until the test calls the stored callback. That lets it look
    // at the screen while a video is still open.
    ads->showRewarded = [this](AdsConnection::Callback earned, AdsConnection::Callback cancelled) {
      videos.push_back({std::move(earned), std::move(cancelled), false});
    };
    ads->showRewardedInter = [this](AdsConnection::Callback earned, AdsConnection::Callback cancelled) {
      videos.push_back({std::move(earned), std::move(cancelled), true});
    };
  }
  // Builds the fake afresh, so a switch from an earlier call does not linger. An empty list gives
  // a remote config with no values set, not a missing one.
  void RemoteSwitches(const std::vector<std::string>& on) {
    remote.emplace();
    for (const auto& key : on) remote->values[key] = "true";
  }
  // A catalogue whose audio the song content hands out at once (or refuses).
  void Catalogue(const std::string& tracksJson, bool loads = true) {
    // Wraps a bare track array in the object that the catalogue parses, so tests write just the
    // tracks. The new catalogue is built before the old one is released, and then made the
    // instance.
    database =
        std::make_unique<SongDataBase>(R"({"arrTracks": )" + tracksJson + "}", std::vector<SongDataBase::NamedText>{});
    database->SetInstance();
    SongDataBase::SetClassicTrackSource([this, loads](Platform::Component&, const SongListTrackJson& track,
                                                      SongDataBase::ProgressCallback,
                                                      SongDataBase::LoadedCallback done) {
      // Recorded before the outcome is chosen, so a refused load counts as a request too.
      requested.push_back(track.code);
      if (loads)
        done(true, nextClip, track, "");
      else
        done(false, nullptr, track, "no such file");
    });
  }
  LevelWonUIControllerKovo2& Ui() { return *levelWon.controller; }
  // Also true once the offer has ended, because a song whose coins are already doubled shows no
  // popup and a wait for one would time out.
  bool OfferShowing() {
    return levelWon.collectPopup->IsVisible() || levelWon.videoPopup->IsVisible() || Ui().OfferEnded();
  }
  // Ends the coin offer as a player in a hurry does: Collect when the popup shows (a doubled song shows none).
  void Collect() {
    // A failed ASSERT here returns from Collect alone; the calling test goes on and may report
    // follow-up failures.
    ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible() || Ui().OfferEnded(); }));
    Seconds(0.3);  // the popup has popped in
    if (levelWon.collectPopup->IsVisible()) Tap(levelWon.btnCollect);
    ASSERT_FALSE(levelWon.collectPopup->IsVisible());
  }

  // One video the screen asked for: its two possible answers, and whether it came through
  // showRewardedInter (true) or showRewarded (false).
  struct Video {
    AdsConnection::Callback earned, cancelled;
    bool interstitial;
  };
  std::vector<Video> videos;
  int rateShows = 0, rateHides = 0;
  // What the prompt reports as its state. Tests set it by hand, since Show and Hide merely count.
  bool rateActive = false;
  std::optional<RatePrompt> ratePrompt;
  std::optional<KovoTesting::FakeAds> ads;
  std::optional<KovoTesting::FakeRemoteConfig> remote;
  std::unique_ptr<SongDataBase> database;
  std::vector<std::string> requested;
  // Each successful load hands out this same clip, so a test can compare pointers to see that the
  // session took the loaded audio.
  std::shared_ptr<Platform::AudioClip> nextClip =
      Platform::AudioClip::Create("next", std::vector<float>(800, 0.0f), 1, 8000);
};

TEST_F(LevelWonTest, ShowsTheResultsOfTheSong) {
  StartUp();
  Won({123456, 2, 87.9f, 12, 41, {50, 20, 5, 3}});
  GoTo("LevelWon");
  // The fraction is cut off, not rounded: 87.9 reads 87%, where rounding would give 88%.
  EXPECT_EQ(Ui().m_HitRateText->Text(), "87%");
  EXPECT_EQ(Ui().m_MaxComboText->Text(), "41");
  EXPECT_EQ(Ui().m_ComboPerfectText->Text(), "50");
  EXPECT_EQ(Ui().m_ComboGoodText->Text(), "20");
  EXPECT_EQ(Ui().m_ComboBadText->Text(), "5");
  EXPECT_EQ(Ui().m_ComboMissText->Text(), "3");
  EXPECT_EQ(Ui().m_SongTitleText->Text(), "Song SONG_A");
  // Right after loading, both counters still read 0 although the song has a score and 12 coins;
  // the counting comes later.
  EXPECT_EQ(levelWon.score->m_ScoreText->Text(), "0");
  EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), "0");
  // No social services: no share or like buttons that would do nothing.
  EXPECT_EQ(levelWon.btnShare, nullptr);
  EXPECT_EQ(levelWon.btnLike, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The visits share one save file, so each row's expected values build on the rows before it and
// the order matters.
TEST_F(LevelWonTest, StoresNewBestsTheTotalScoreAndTheCoinsOfEveryWin) {
  StartUp({}, 100);
  struct Visit {
    const char* what;
    WonSong song;
    int difficulty;
    std::array<int, 3> score, stars;
    float hitrate;  // stored in the played difficulty's slot
    int totalScore, coins;
  };
  // Coins add up on each visit: 100 + 5 = 105, then 108, 112, 118, 120 and 129. The total score
  // moves only with a new best score, and then by the whole best: 52000, + 60000 = 112000, + 20000
  // = 132000.
  const Visit visits[] = {
      {"first win on Medium", {52000, 2, 84, 5}, 1, {0, 52000, 0}, {0, 2, 0}, 84, 52000, 105},
      {"a worse run changes no best but pays", {30000, 1, 70, 3}, 1, {0, 52000, 0}, {0, 2, 0}, 84, 52000, 108},
      {"a better hit rate alone", {41000, 2, 91, 4}, 1, {0, 52000, 0}, {0, 2, 0}, 91, 52000, 112},
      {"a better score adds the whole new best", {60000, 3, 88, 6}, 1, {0, 60000, 0}, {0, 3, 0}, 91, 112000, 118},
      {"another difficulty has its own slot", {20000, 1, 75, 2}, 2, {0, 60000, 20000}, {0, 3, 1}, 75, 132000, 120},
      {"Legend has no slot: coins only", {90000, 3, 100, 9}, 3, {0, 60000, 20000}, {0, 3, 1}, 75, 132000, 129},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.what);
    Won(v.song, "SONG_A", v.difficulty);
    GoTo("LevelWon");
    // Read straight after loading, without waiting for the animations: a player who leaves early
    // must still have the result stored.
    const nlohmann::json file = SavedFile();
    const nlohmann::json record = SavedRecord("SONG_A");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["score"], nlohmann::json(v.score));
    EXPECT_EQ(record["stars"], nlohmann::json(v.stars));
    // Difficulty 3 has no slot, so the last row looks at slot 2 and expects the 75 stored by the
    // row before it. A Legend result written there would show as 100.
    const int slot = std::min(v.difficulty, 2);
    EXPECT_FLOAT_EQ(record["hitrate"][slot].get<float>(), v.hitrate);
    // Replays must update the song's record, not append another one.
    EXPECT_EQ(file["songsInfo"].size(), 1u);
    EXPECT_EQ(file["score"], v.totalScore);
    EXPECT_EQ(file["coins"], v.coins);
  }
}

TEST_F(LevelWonTest, AWatchedPreGameVideoPaysTheCoinsTwiceAndOffersNothingMore) {
  StartUp({}, 10);
  WatchRatePrompt();
  AdvertisingWithVideos(true);
  Won({40000, 3, 95, 4});
  session->isInterRewardedEarned = true;
  GoTo("LevelWon");
  // Both shares are paid at the start: 10 + 2 * 4 = 18.
  EXPECT_EQ(SavedFile()["coins"], 18);
  // Waits for the whole sequence, since a missing popup proves nothing before the time at which it
  // could have opened.
  ASSERT_TRUE(RunUntil([&] { return Ui().SequenceFinished(); }));
  EXPECT_EQ(Ui().Offer(), Offer::None);
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  EXPECT_TRUE(Ui().OfferEnded());
  EXPECT_EQ(rateShows, 1);
  EXPECT_TRUE(videos.empty());
  EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), "4 x2");
}

TEST_F(LevelWonTest, StarsCoinsAndScoreComeInWithOneEventPerStarAndPerCoin) {
  StartUp();
  struct Case {
    int stars, coins, score;
  };
  // Covers no stars and no coins, where nothing may fire and yet the sequence must finish, up to
  // three stars with 25 coins.
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 12000}, Case{2, 7, 71000}, Case{3, 25, 250000}}) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, " + std::to_string(c.coins) + " coins");
    Won({c.score, c.stars, 90, c.coins});
    GoTo("LevelWon");
    std::vector<int> landings;
    std::array<int, 3> starEvents{};
    int countOffs = 0, finished = 0;
    // Declared after the counters that the handlers write to, so it is destroyed before them at
    // the end of each case.
    Platform::SubscriptionBag bag;
    for (int i = 0; i < 3; ++i) {
      StarLevelWonController* star = levelWon.star[static_cast<size_t>(i)];
      // The index is captured by value, because the loop variable is gone by the time a star
      // lands.
      bag += star->OnAnimationFinish.Subscribe([&landings, i](StarLevelWonController*) { landings.push_back(i); });
      bag += star->gameObject().GetComponent<Platform::Animator>()->AnimationEventRaised.Subscribe(
          [&starEvents, i](const std::string& name) {
            // The comparison adds 1 for a matching event name and 0 for others, so a repeated
            // event shows up as 2.
            starEvents[static_cast<size_t>(i)] += name == "ActivateParticle";
          });
    }
    bag += levelWon.coins->gameObject().GetComponent<Platform::Animator>()->AnimationEventRaised.Subscribe(
        [&](const std::string& name) { countOffs += name == "CountOff"; });
    bag += RunEvents::ResultsSequenceFinished.Subscribe([&] { ++finished; });

    // The stars wait 0.2 s.
    Seconds(0.15);
    // At 0.15 s nothing may have begun. This also shows that the subscriptions above were in place
    // before the first event.
    EXPECT_FALSE(levelWon.star[0]->Played());
    EXPECT_FALSE(levelWon.coins->IsCounting());
    // The score shows values between 0 and the score while it counts.
    std::vector<int> shown;
    // The predicate doubles as a sampler: while the score counts, it notes the displayed value
    // each time it is asked.
    ASSERT_TRUE(RunUntil([&] {
      if (levelWon.score->IsCounting()) shown.push_back(std::stoi(levelWon.score->m_ScoreText->Text()));
      return Ui().SequenceFinished();
    }));
    // Gives a late or repeated event time to arrive before the exact counts are checked.
    Frames(30);

    std::vector<int> expectedLandings;
    for (int i = 0; i < c.stars; ++i) expectedLandings.push_back(i);
    // Checks order as well as number: with two stars the list must be 0, 1, so a star landing
    // early or twice fails.
    EXPECT_EQ(landings, expectedLandings);
    for (int i = 0; i < 3; ++i) {
      const bool earned = i < c.stars;
      EXPECT_EQ(starEvents[static_cast<size_t>(i)], earned ? 1 : 0) << "star " << i;
      auto* animator = levelWon.star[static_cast<size_t>(i)]->gameObject().GetComponent<Platform::Animator>();
      EXPECT_EQ(animator->CurrentStateName(), earned ? "Show" : "Hidden") << "star " << i;
    }
    EXPECT_EQ(countOffs, c.coins);
    EXPECT_EQ(levelWon.coins->Counted(), c.coins);
    // Counted rises to the full number while Coins runs down to 0; at the end nothing is left to
    // count.
    EXPECT_EQ(levelWon.coins->Coins(), 0);
    EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), std::to_string(c.coins));
    EXPECT_EQ(levelWon.score->m_ScoreText->Text(), std::to_string(c.score));
    // A score of 0 has no values in between, so these checks would fail for it.
    if (c.score > 0) {
      ASSERT_FALSE(shown.empty());
      // The text may never step backwards. As the samples are sorted, the last is the largest and
      // must exceed 0, and the first is the smallest and must lie below the final score.
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
      EXPECT_GT(shown.back(), 0);
      EXPECT_LT(shown.front(), c.score);
    }
    EXPECT_EQ(finished, 1);
    for (Platform::Animator* panel : {Ui().ComboStatsAnimator, Ui().StatsAnimator, Ui().ButtonsAnimator})
      EXPECT_EQ(panel->CurrentStateName(), "Show");
    // The popup opens even in the case without coins, and then shows 0.
    EXPECT_TRUE(levelWon.collectPopup->IsVisible());
    EXPECT_EQ(levelWon.collectPopup->m_TxtCoins->Text(), std::to_string(c.coins));
  }
}

TEST_F(LevelWonTest, EachEarnedStarBurstsItsSparksAsItLands) {
  StartUp();
  Won({80000, 2, 80, 8});
  GoTo("LevelWon");
  // -1 means the star never landed, which keeps it apart from 0, landed with its sparks not yet
  // playing.
  std::array<int, 3> sparksAtLanding{-1, -1, -1};
  Platform::SubscriptionBag bag;
  for (int i = 0; i < 3; ++i)
    bag += levelWon.star[static_cast<size_t>(i)]->OnAnimationFinish.Subscribe([&, i](StarLevelWonController* s) {
      // The burst starts right after the star says it landed.
      sparksAtLanding[static_cast<size_t>(i)] = s->particles->IsPlaying() ? 1 : 0;
    });
  // Index 1 is the last star earned here, so once its sparks fly, both landings have been
  // recorded.
  ASSERT_TRUE(RunUntil([&] { return levelWon.star[1]->particles->ParticleCount() > 0; }));
  EXPECT_EQ(sparksAtLanding[0], 0);
  EXPECT_EQ(sparksAtLanding[1], 0);
  EXPECT_GT(levelWon.star[0]->particles->ParticleCount(), 0);
  EXPECT_EQ(levelWon.star[2]->particles->ParticleCount(), 0);
  EXPECT_FALSE(levelWon.star[2]->particles->IsPlaying());
}

TEST_F(LevelWonTest, CollectClosesThePopupAndThenTheRatingPromptIsAsked) {
  StartUp({}, 3);
  WatchRatePrompt();
  Won({30000, 1, 75, 6});
  GoTo("LevelWon");
  // Loading the screen hides a prompt left from before, once; it is not shown until the offer is
  // over.
  EXPECT_EQ(rateHides, 1);
  ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible(); }));
  EXPECT_EQ(Ui().Offer(), Offer::CollectPopup);
  // Without advertising there is no video to double with.
  EXPECT_FALSE(levelWon.btnDouble->gameObject().ActiveSelf());
  // The popup is modal: the screen's buttons are under it, and a tap beside it does nothing.
  const auto* next = levelWon.btnNext->gameObject().GetComponent<Platform::RectTransform>();
  // The topmost hit at the centre of the Next button must be something other than that button,
  // which shows that the popup covers it.
  EXPECT_NE(Platform::Canvas::RaycastAll(next->WorldRect().Center()), levelWon.btnNext->TargetGraphic());
  input->Script().Tap(1, {540, 120});
  Frames(2);
  EXPECT_TRUE(levelWon.collectPopup->IsVisible());
  EXPECT_FALSE(Ui().Leaving());
  EXPECT_EQ(rateShows, 0);
  Tap(levelWon.btnCollect);
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  EXPECT_TRUE(Ui().OfferEnded());
  EXPECT_EQ(rateShows, 1);
  // 3 coins at the start plus 6 for the song; Collect itself adds nothing.
  EXPECT_EQ(SavedFile()["coins"], 9);  // paid once, when the screen started
}

TEST_F(LevelWonTest, DoublingInTheCollectPopupPaysAgainAndACancelledVideoKeepsThePopup) {
  StartUp({}, 0);
  WatchRatePrompt();
  // No interstitial is loaded, yet the popup's double button still works, because it uses the
  // plain rewarded video.
  AdvertisingWithVideos(false);
  Won({30000, 3, 99, 6});
  GoTo("LevelWon");
  ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible(); }));
  ASSERT_TRUE(levelWon.btnDouble->gameObject().ActiveInHierarchy());
  Seconds(0.3);  // the popup has popped in
  Tap(levelWon.btnDouble);
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_FALSE(videos[0].interstitial);
  videos[0].cancelled();
  Frames(2);
  EXPECT_TRUE(levelWon.collectPopup->IsVisible());
  // Just the 6 coins paid on loading: the cancelled video adds none, and the offer stays open, so
  // the prompt is not asked yet.
  EXPECT_EQ(save->GetCoins(), 6);
  EXPECT_EQ(rateShows, 0);

  Tap(levelWon.btnDouble);
  ASSERT_EQ(videos.size(), 2u);
  // The coin counter must have finished before the answer, so that the text checked below is the
  // settled one.
  ASSERT_TRUE(RunUntil([&] { return Ui().SequenceFinished(); }));
  videos[1].earned();
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  // The video pays the song's coins a second time: 6 + 6 = 12.
  EXPECT_EQ(save->GetCoins(), 12);
  EXPECT_EQ(SavedFile()["coins"], 12);
  EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), "6 x2");
  EXPECT_EQ(rateShows, 1);
}

TEST_F(LevelWonTest, TheCoinOfferFollowsTheRemoteSwitchesTheDrawAndTheVideoReady) {
  struct Case {
    const char* what;
    bool remoteSwitch, randomDraw, interLoaded, preGameVideo;
    Offer offer;
  };
  // The video popup needs the switch or the draw, and a loaded video. Row three has the switch but
  // no video, so it falls back to the collect popup. The last row meets all the conditions, yet
  // the earlier doubling rules the offer out.
  const Case cases[] = {
      {"switch off", false, false, true, false, Offer::CollectPopup},
      {"switch on, video ready", true, false, true, false, Offer::VideoPopup},
      {"switch on, no video ready", true, false, false, false, Offer::CollectPopup},
      {"drawn for this song, video ready", false, true, true, false, Offer::VideoPopup},
      {"coins already doubled before the song", true, true, true, true, Offer::None},
  };
  StartUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteSwitches(c.remoteSwitch ? std::vector<std::string>{"rewarded_inter_post_game"} : std::vector<std::string>{});
    AdvertisingWithVideos(c.interLoaded);
    Won({10000, 1, 71, 5});
    session->showRewardedInterPostGameRandom = c.randomDraw;
    session->isInterRewardedEarned = c.preGameVideo;
    GoTo("LevelWon");
    // OfferShowing is used because the last case opens no popup and is recognised by its ended
    // offer.
    ASSERT_TRUE(RunUntil([&] { return OfferShowing(); }));
    EXPECT_EQ(Ui().Offer(), c.offer);
    EXPECT_EQ(levelWon.videoPopup->IsVisible(), c.offer == Offer::VideoPopup);
    EXPECT_EQ(levelWon.collectPopup->IsVisible(), c.offer == Offer::CollectPopup);
  }
}

TEST_F(LevelWonTest, TheVideoPopupCountsThreeTwoOneIgnoresTheBackKeyAndPaysTheCoinsOnceMore) {
  StartUp({}, 0);
  WatchRatePrompt();
  RemoteSwitches({"rewarded_inter_post_game"});
  AdvertisingWithVideos(true);
  Won({50000, 2, 88, 20});
  GoTo("LevelWon");
  ASSERT_TRUE(RunUntil([&] { return levelWon.videoPopup->IsVisible(); }));
  // The popup names the doubled total, 2 * 20 = 40, although the video adds just 20 to the 20
  // already paid.
  EXPECT_EQ(levelWon.videoPopup->CantCoins, 40);
  EXPECT_EQ(levelWon.videoPopup->TxtMessage->Text(), "receive 40 coins");
  std::vector<std::string> countdown;
  int frames = 0;
  bool pressedBack = false;
  // The popup closes by itself. The 600-frame cap keeps a stuck countdown from hanging the test;
  // the checks after the loop then fail.
  while (levelWon.videoPopup->IsVisible() && frames < 600) {
    const std::string text = levelWon.videoPopup->TxtCountDown->Text();
    // Keeps a text only when it changes, so the list holds one entry for each step, not one for
    // each frame.
    if (countdown.empty() || countdown.back() != text) countdown.push_back(text);
    // The key press takes the place of that round's Frames(1), in the middle of the countdown, and
    // the round still counts as one frame.
    if (frames == 90 && !pressedBack) {
      pressedBack = true;
      PressKey(KeyCode::Escape);
      EXPECT_TRUE(levelWon.videoPopup->IsVisible());
      EXPECT_FALSE(Ui().Leaving());
    } else {
      Frames(1);
    }
    ++frames;
  }
  EXPECT_EQ(countdown,
            (std::vector<std::string>{"Video starting in 3..", "Video starting in 2..", "Video starting in 1.."}));
  // The video is asked for about 3.2 s after the popup opened.
  EXPECT_NEAR(frames * kFrame, 3.2, 2 * kFrame);
  EXPECT_EQ(ActiveScene(), "LevelWon");
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_TRUE(videos[0].interstitial);
  // The popup is gone but the video has no answer yet, so the offer is still open and the prompt
  // must wait.
  EXPECT_EQ(rateShows, 0);
  ASSERT_TRUE(RunUntil([&] { return Ui().SequenceFinished(); }));
  videos[0].earned();
  // 20 coins from loading the screen and 20 from the video.
  EXPECT_EQ(save->GetCoins(), 40);
  EXPECT_EQ(SavedFile()["coins"], 40);
  EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), "20 x2");
  EXPECT_EQ(rateShows, 1);
}

TEST_F(LevelWonTest, ClosingTheVideoPopupEarlyOrCancellingTheVideoEndsTheOfferWithoutCoins) {
  StartUp({}, 0);
  WatchRatePrompt();
  RemoteSwitches({"rewarded_inter_post_game"});
  AdvertisingWithVideos(true);
  for (const bool closeEarly : {true, false}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "video cancelled");
    // Both rounds share one StartUp, so what the first left in the recorders has to be cleared.
    videos.clear();
    rateShows = 0;
    Won({50000, 2, 88, 20});
    GoTo("LevelWon");
    // Taken after loading, when this win's 20 coins are already in: 20 in the first round and 40
    // in the second. What follows may not change it.
    const int coinsBefore = save->GetCoins();
    ASSERT_TRUE(RunUntil([&] { return levelWon.videoPopup->IsVisible(); }));
    if (closeEarly) {
      // Well inside the countdown of about 3.2 s, so no video has been requested yet.
      Seconds(1);
      Tap(levelWon.btnCloseVideo);
      EXPECT_FALSE(levelWon.videoPopup->IsVisible());
      EXPECT_TRUE(videos.empty());
    } else {
      // Left alone, the popup closes at the end of the countdown and the video is requested; the
      // cancel then comes from the player.
      ASSERT_TRUE(RunUntil([&] { return !levelWon.videoPopup->IsVisible(); }));
      ASSERT_EQ(videos.size(), 1u);
      videos[0].cancelled();
    }
    EXPECT_TRUE(Ui().OfferEnded());
    EXPECT_EQ(rateShows, 1);
    EXPECT_EQ(save->GetCoins(), coinsBefore);
  }
}

TEST_F(LevelWonTest, MenuLeadsToTheSongListThePlayerCameFromAndRestartToTheSameSong) {
  Engine::Config::Configurator::Settings settings;
  settings.currentMusicSelectionScene = "LocalMusicSelection";
  StartUp(settings);
  Won({10000, 1, 71, 1});
  GoTo("LevelWon");
  Collect();
  Tap(levelWon.btnMenu);
  EXPECT_TRUE(ArrivesAt("LocalMusicSelection"));

  // With the coins already doubled no popup opens, and Collect returns through OfferEnded.
  session->isInterRewardedEarned = true;
  GoTo("LevelWon");
  Collect();
  Tap(levelWon.btnRestart);
  EXPECT_TRUE(ArrivesAt(kGame));
  // Restarting after a win uses up the doubling, unlike the lost-song screen, which keeps it for
  // the next try.
  EXPECT_FALSE(session->isInterRewardedEarned);
  EXPECT_EQ(session->codeSelectedSong, "SONG_A");
}

TEST_F(LevelWonTest, NextSongIsTheFirstDownloadedSongAfterThisOneAndNeverTheTutorial) {
  struct Case {
    const char* what;
    const char* catalogue;
    const char* current;
    const char* next;  // empty: back to the song list
  };
  // The search runs forward from the current song and does not wrap round. In row two the tutorial
  // is skipped, and C too because it is still to download, which leaves D. With X the catalogue
  // has no starting point, so the list opens.
  const Case cases[] = {
      {"the following song", R"([{"code": "A"}, {"code": "B"}, {"code": "C"}])", "A", "B"},
      {"past the tutorial and a song still to download",
       R"([{"code": "A"}, {"code": "Tutorial_Song"}, {"code": "C", "toDownload": true}, {"code": "D"}])", "A", "D"},
      {"a downloaded remote song", R"([{"code": "A"}, {"code": "E", "toDownload": true}])", "A", "E"},
      {"only the tutorial follows", R"([{"code": "B"}, {"code": "A"}, {"code": "Tutorial_Song"}])", "A", ""},
      {"the last song: earlier ones are never chosen", R"([{"code": "B"}, {"code": "A"}])", "A", ""},
      {"only songs without data follow", R"([{"code": "A"}, {"code": "F", "jsonDowloaded": false}])", "A", ""},
      {"a song the catalogue does not know", R"([{"code": "A"}, {"code": "B"}])", "X", ""},
  };
  StartUp();
  Platform::Prefs::SetInt("E_downloaded", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    requested.clear();
    Catalogue(c.catalogue);
    Won({10000, 1, 71, 1}, c.current, 2);
    session->isInterRewardedEarned = true;
    GoTo("LevelWon");
    Collect();
    Tap(levelWon.btnNext);
    // Cleared by the tap itself, before the next scene arrives, so the old doubling cannot carry
    // over to the next song.
    EXPECT_FALSE(session->isInterRewardedEarned);
    if (*c.next) {
      EXPECT_TRUE(ArrivesAt(kGame));
      EXPECT_EQ(requested, std::vector<std::string>{c.next});
      EXPECT_EQ(session->selectedTrack.code, c.next);
      EXPECT_EQ(session->codeSelectedSong, c.next);
      // The session must hold the very clip that the source handed out.
      EXPECT_EQ(session->clipSongSelected, nextClip);
      EXPECT_EQ(session->selectedDifficulty, 2);
    } else {
      EXPECT_TRUE(ArrivesAt(kSongList));
      EXPECT_TRUE(requested.empty());
      // With no next song, the selection stays on the song just played.
      EXPECT_EQ(session->codeSelectedSong, c.current);
    }
  }
}

TEST_F(LevelWonTest, NextSongAfterALocalSongOrAFailedLoadGoesToTheSongList) {
  StartUp();
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local ? "local song" : "failed load");
    requested.clear();
    Catalogue(R"([{"code": "A"}, {"code": "B"}])", /*loads=*/false);
    Won({10000, 1, 71, 1}, "A");
    session->gameType = local ? GameTypes::Local : GameTypes::Classic;
    GoTo("LevelWon");
    Collect();
    Tap(levelWon.btnNext);
    EXPECT_TRUE(ArrivesAt(kSongList));
    // A local song goes to the list without asking the catalogue's source. The classic one asks
    // once for B, is refused, and falls back to the list.
    EXPECT_EQ(requested.size(), local ? 0u : 1u);
    // A refused load must not leave B half selected.
    EXPECT_EQ(session->selectedTrack.code, "A");
  }
}

TEST_F(LevelWonTest, NextSongFollowsTheListIntoThePlayersSongFolders) {
  struct Case {
    const char* current;
    const char* next;  // empty: back to the song list
  };
  // The catalogue's last song is followed by the first folder song; the last folder song ends the list.
  const Case cases[] = {
      {"B", kGoodSongFolders[0].code},
      {kGoodSongFolders[0].code, kGoodSongFolders[1].code},
      {kGoodSongFolders[1].code, ""},
  };
  StartUp();
  PlayerSongFolders::SetSongsDir("");
  MakePlayerSongFolders(dataDir / "songs");
  auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
  // Each round runs a frame and sleeps 10 ms of real time, so slow folder reading gets at least a
  // minute before the test gives up.
  for (int i = 0; i < 6000 && !folders.Done(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(folders.Done());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    requested.clear();
    // The catalogue is replaced for each case after the folders were read, so the folder songs
    // must follow the new one as well.
    Catalogue(R"([{"code": "A"}, {"code": "B"}])");
    Won({10000, 1, 71, 1}, c.current);
    GoTo("LevelWon");
    Collect();
    Tap(levelWon.btnNext);
    if (*c.next) {
      EXPECT_TRUE(ArrivesAt(kGame));
      EXPECT_EQ(requested, std::vector<std::string>{c.next});
      EXPECT_EQ(session->selectedTrack.code, c.next);
    } else {
      EXPECT_TRUE(ArrivesAt(kSongList));
      EXPECT_TRUE(requested.empty());
      EXPECT_EQ(session->codeSelectedSong, c.current);
    }
  }
}

TEST_F(LevelWonTest, NextSongWithThePreGameVideoOffersTheDoubleAndRemembersAWatchedVideo) {
  StartUp();
  RemoteSwitches({"rewarded_inter_pre_game"});
  AdvertisingWithVideos(true);
  Catalogue(R"([{"code": "A"}, {"code": "B"}])");
  Won({10000, 1, 71, 1}, "A");
  GoTo("LevelWon");
  // The post-game switch is off here, so this visit's own offer is the collect popup, even though
  // a video is loaded.
  Collect();
  Tap(levelWon.btnNext);
  ASSERT_TRUE(RunUntil([&] { return levelWon.videoPopup->IsVisible(); }));
  // The next song's coins are not known yet, so the count is 0 and the message promises double
  // coins without a number.
  EXPECT_EQ(levelWon.videoPopup->CantCoins, 0);
  EXPECT_EQ(levelWon.videoPopup->TxtMessage->Text(), "receive double coins");
  // The countdown must run out first. Then the scene stays until the video is answered, because
  // the answer decides the flag for the next song.
  ASSERT_TRUE(RunUntil([&] { return !videos.empty(); }));
  EXPECT_EQ(ActiveScene(), "LevelWon");
  videos[0].earned();
  EXPECT_TRUE(ArrivesAt(kGame));
  // This doubling belongs to song B, so it has to survive the scene change, whereas a plain Next
  // clears the flag.
  EXPECT_TRUE(session->isInterRewardedEarned);
  EXPECT_EQ(session->selectedTrack.code, "B");
}

TEST_F(LevelWonTest, TheBackKeyWaitsHalfASecondAndForEveryPopup) {
  StartUp();
  WatchRatePrompt();
  Won({10000, 3, 95, 1});
  GoTo("LevelWon");
  // Too early: the key is ignored right after loading.
  PressKey(KeyCode::Escape);
  EXPECT_EQ(ActiveScene(), "LevelWon");
  Seconds(0.5);
  // If the popup were already up, the next Escape would collect the coins instead of leaving the
  // screen.
  ASSERT_FALSE(levelWon.collectPopup->IsVisible());
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(ArrivesAt(kSongList));

  // The collect popup takes the back key as Collect; the screen stays until the next press.
  GoTo("LevelWon");
  ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible(); }));
  PressKey(KeyCode::Backspace);  // not a popup's back key
  EXPECT_TRUE(levelWon.collectPopup->IsVisible());
  EXPECT_EQ(ActiveScene(), "LevelWon");
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  EXPECT_TRUE(Ui().OfferEnded());
  // Gives the press that closed the popup time to take effect, so it would show if the same press
  // also left the screen.
  Frames(2);
  EXPECT_EQ(ActiveScene(), "LevelWon");
  // Nor while the rating prompt shows.
  rateActive = true;
  PressKey(KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(ActiveScene(), "LevelWon");
  rateActive = false;
  // Backspace is a back key for the screen itself, although the popup ignored it above.
  PressKey(KeyCode::Backspace);
  EXPECT_TRUE(ArrivesAt(kSongList));
}

TEST_F(LevelWonTest, ButtonsPressedTogetherChangeTheSceneOnce) {
  StartUp();
  Won({10000, 1, 71, 1});
  GoTo("LevelWon");
  Collect();
  int loads = 0;
  // Subscribed after the results screen has loaded, so just the scene changes caused below are
  // counted.
  auto loaded = Platform::SceneManager::Instance().SceneLoaded.Subscribe([&](const std::string&) { ++loads; });
  // Called directly rather than tapped, so that all three requests come with no frame between
  // them. The first one, the menu, wins.
  Ui().GoToMenu();
  Ui().RestartGame();
  Ui().PlayNextSongOnClick();
  EXPECT_TRUE(ArrivesAt(kSongList));
  // Leaves time for a second load to show itself if one was queued.
  Frames(10);
  EXPECT_EQ(ActiveScene(), kSongList);
  EXPECT_EQ(loads, 1);
}

TEST_F(LevelWonTest, ShareAndLikeAppearWithTheSocialServicesAndReachThem) {
  StartUp();
  // Must exist before the screen loads: without social services the share and like buttons are
  // null there.
  KovoTesting::FakeSocial social;
  Won({10000, 1, 71, 1});
  GoTo("LevelWon");
  Collect();
  Tap(levelWon.btnLike);
  Tap(levelWon.btnShare);
  EXPECT_EQ(social.likes, 1);
  EXPECT_EQ(social.shares, 1);
  // Neither button leaves the screen.
  EXPECT_EQ(ActiveScene(), "LevelWon");
}

}  // namespace
}  // namespace Kovo::Testing
