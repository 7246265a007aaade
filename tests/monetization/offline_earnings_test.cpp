// Offline earnings: the coins of an absence, the stored time of the last evaluation (one invariant form,
// older culture forms read once), a clock set back, and the main menu's popup that pays them.
#include "monetization/offline_earnings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <vector>

#include "data/session_data.h"
#include "monetization/offline_earnings_popup_controller.h"
#include "platform/core/application.h"
#include "platform/core/prefs.h"
#include "platform/ui/label.h"
#include "widgets/popup_controller.h"
#include "tests/common/connection_fakes.h"
#include "tests/data/save_data_fixture.h"

namespace Kovo::Testing {
namespace {

using namespace std::chrono;
using Time = OfflineEarnings::Time;

// 2024-05-01 12:00:00 UTC.
const Time kStart = sys_days(year(2024) / May / 1) + hours(12);

// Whole hours count, and only the hours left after full days are taken out. Each pays two coins up
// to a limit of eight, and a negative absence pays nothing.
TEST(OfflineEarningsCoins, PayTwoPerHourOfTheHoursPartUpToEight) {
  struct Case {
    seconds absence;
    int coins;
  };
  // 1 h 59 min is one whole hour and pays 2. 23 h 59 min would be 46 and stops at 8. 24 h 30 min
  // leaves an hours part of 0 and pays nothing, and 25 h 10 min leaves 1 and pays 2.
  const Case cases[] = {
      {seconds(0), 0},           {minutes(59), 0},          {hours(1), 2},   {hours(1) + minutes(59), 2},
      {hours(3), 6},             {hours(4), 8},             {hours(10), 8},  {hours(23) + minutes(59), 8},
      {hours(24) + minutes(30), 0}, {hours(25) + minutes(10), 2}, {-hours(3), 0}, {-hours(30), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OfflineEarnings::CoinsFor(c.absence), c.coins) << c.absence.count() << " s";
}

TEST(OfflineEarningsStamp, StoredFormAndOlderCultureFormsRead) {
  EXPECT_EQ(OfflineEarnings::FormatStamp(kStart + minutes(2) + seconds(3)), "2024-05-01T12:02:03Z");
  // Most readable rows below spell this one instant, 1 May 2024 at 13:02:03 UTC, in different
  // forms. The row without seconds must therefore give three seconds less.
  const Time at = sys_days(year(2024) / May / 1) + hours(13) + minutes(2) + seconds(3);
  struct Case {
    const char* text;
    std::optional<Time> time;
  };
  // With slashes, AM or PM decides the order: "5/1/2024 1:02:03 PM" is month first and "01/05/2024
  // 13:02:03" is day first, and both mean 1 May. Rejected are impossible dates and hours, a T form
  // without its Z, two-digit years, hour 13 with PM, and mixed separators.
  const Case cases[] = {
      {"2024-05-01T13:02:03Z", at},
      {"2024-05-01T13:02:03.1234567Z", at},
      {"5/1/2024 1:02:03 PM", at},     // en-US
      {"01.05.2024 13:02:03", at},     // de, ru
      {"01/05/2024 13:02:03", at},     // fr, es, it, pt, en-GB
      {"01-05-2024 13:02:03", at},
      {"2024-05-01 13:02:03", at},
      {"1/5/2024 13:02", at - seconds(3)},
      {"12/25/2024 12:00:00 AM", sys_days(year(2024) / December / 25)},
      {"25/12/2024 00:00:00", sys_days(year(2024) / December / 25)},
      {"", std::nullopt},
      {"2024-02-30T00:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T13:02:03", std::nullopt},
      {"13/13/2024 10:00:00", std::nullopt},
      {"5/1/24 1:02:03 PM", std::nullopt},
      {"5/1/2024 13:02:03 PM", std::nullopt},
      {"yesterday", std::nullopt},
      {"01.05/2024 13:02:03", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OfflineEarnings::ParseStamp(c.text), c.time) << c.text;
}

// Preferences are process-wide, so each test points them at its own temporary directory and
// reloads them to drop what an earlier test left in memory. The destructor body deletes them while
// that directory still exists, since members are destroyed after it.
class OfflineEarningsRuns : public ::testing::Test {
 protected:
  OfflineEarningsRuns() {
    Platform::Application::SetPersistentDataPath(dir.Path().string());
    Platform::Prefs::Reload();
  }
  ~OfflineEarningsRuns() override { Platform::Prefs::DeleteAll(); }
  static std::string Stored() { return Platform::Prefs::GetString(OfflineEarnings::kPrefsKey); }
  // A new run reads the preferences from the file.
  static int NextRun(Time now) {
    // Reloading throws away values held in memory, so a time that Evaluate set without saving
    // would be lost here and the next expected payment would fail.
    Platform::Prefs::Reload();
    return OfflineEarnings::Evaluate(now);
  }
  TempDir dir;
};

TEST_F(OfflineEarningsRuns, AbsencesBetweenRunsPayAndTheTimeMovesOn) {
  EXPECT_EQ(NextRun(kStart), 0) << "the first run ever has nothing to measure";
  EXPECT_EQ(Stored(), "2024-05-01T12:00:00Z");
  EXPECT_EQ(NextRun(kStart), 0);
  // Every run measures from the one before it, not from the first. The steps are 1, 3 and 10
  // hours, which pay 2, 6 and, at the limit, 8. The last stored time is noon plus 14 hours, or
  // 02:00 the next day.
  EXPECT_EQ(NextRun(kStart + hours(1)), 2);
  EXPECT_EQ(NextRun(kStart + hours(4)), 6);
  EXPECT_EQ(NextRun(kStart + hours(14)), 8);
  EXPECT_EQ(Stored(), "2024-05-02T02:00:00Z");
}

TEST_F(OfflineEarningsRuns, ALanguageOrRegionChangeBetweenRunsReadsTheSameTime) {
  EXPECT_EQ(NextRun(kStart), 0);
  const std::string written = Stored();
  // The next run starts in another region: the stored text neither changes form nor stops being read.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The text setlocale returns may be overwritten by a later call, so it is copied before the
  // locale is changed.
  const std::string restore = previous ? previous : "C";
  // The first locale installed on the machine is taken. When none of them can be set, the locale
  // stays as it was and the test still checks the three-hour payment.
  for (const char* region : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_ALL, region)) break;
  ::setenv("LANG", "de_DE.UTF-8", 1);
  // Three hours after the first run pay 6, which shows that the text written under the old locale
  // was read as the same instant under the new one.
  EXPECT_EQ(NextRun(kStart + hours(3)), 6);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, restore.c_str());
  ::unsetenv("LANG");
  EXPECT_EQ(written, "2024-05-01T12:00:00Z");
}

TEST_F(OfflineEarningsRuns, AnOlderCultureFormIsReadOnceAndRewritten) {
  // The value must be saved as well as set, because NextRun reloads the preferences from the file
  // before it evaluates.
  Platform::Prefs::SetString(OfflineEarnings::kPrefsKey, "5/1/2024 12:00:00 PM");
  Platform::Prefs::Save();
  EXPECT_EQ(NextRun(kStart + hours(2)), 4);
  // The two hours were paid from the old text, and the stored time is now in the invariant form,
  // so the culture forms are not needed for this player again.
  EXPECT_EQ(Stored(), "2024-05-01T14:00:00Z");
}

TEST_F(OfflineEarningsRuns, AnUnreadableTimePaysNothingAndIsReplaced) {
  Platform::Prefs::SetString(OfflineEarnings::kPrefsKey, "mardi 1 mai");
  Platform::Prefs::Save();
  // Text that matches no known form is treated like a first run: nothing is paid, but the current
  // time is stored, so the next run an hour later pays its 2 coins.
  EXPECT_EQ(NextRun(kStart), 0);
  EXPECT_EQ(Stored(), "2024-05-01T12:00:00Z");
  EXPECT_EQ(NextRun(kStart + hours(1)), 2);
}

TEST_F(OfflineEarningsRuns, AClockSetBackPaysNothingAndLaterRunsCountFromTheLastTrueOne) {
  EXPECT_EQ(NextRun(kStart), 0);
  EXPECT_EQ(NextRun(kStart - hours(2)), 0);
  EXPECT_EQ(Stored(), "2024-05-01T12:00:00Z") << "a clock behind keeps the last evaluation";
  // Back and forth must not pay the two hours of the setback again.
  EXPECT_EQ(NextRun(kStart + hours(1)), 2);
  // A time written by a clock set days ahead gives way, or nothing would be paid until that day.
  Platform::Prefs::SetString(OfflineEarnings::kPrefsKey, OfflineEarnings::FormatStamp(kStart + days(3)));
  Platform::Prefs::Save();
  // The stored time lies 70 hours ahead of this run, and it is replaced, unlike the two-hour
  // setback above, which kept the stored time. Nothing is paid now, and the run three hours later
  // pays 6.
  EXPECT_EQ(NextRun(kStart + hours(2)), 0);
  EXPECT_EQ(Stored(), "2024-05-01T14:00:00Z");
  EXPECT_EQ(NextRun(kStart + hours(5)), 6);
}

// The main menu's popup over a save and a session.
class OfflineEarningsPopup : public ::testing::Test {
 protected:
  // The data path is set before the preferences are reloaded, so they come from this test's
  // directory. The subscription records each payment as its own entry, which lets the tests tell
  // one payment of 16 from two of 8.
  OfflineEarningsPopup() {
    Platform::Application::SetPersistentDataPath(saves.dir.Path().string());
    Platform::Prefs::Reload();
    save = &saves.Start(false);
    Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    coinsEarned = SaveData::OnCoinsEarned.Subscribe([this](int amount) { earned.push_back(amount); });
  }
  ~OfflineEarningsPopup() override { Platform::Prefs::DeleteAll(); }
  // The menu as created in a run: a popup that starts hidden.
  OfflineEarningsPopupController& Menu() {
    Platform::GameObject& object = Platform::GameObject::Create("OfflineEarningsPopup");
    object.AddComponent<PopupController>();
    auto& popup = object.AddComponent<OfflineEarningsPopupController>();
    popup.m_TxtCoins = &Platform::GameObject::Create("Coins").AddComponent<Platform::Label>();
    // The clock reads the fixture's now at each call, so a test moves time for existing popups too
    // by assigning to it.
    popup.clock = [this] { return now; };
    object.SetActive(false);
    return popup;
  }
  // A new run: a new session, the preferences read again.
  void NextRun() {
    saves.World().RunFrame(1.0 / 60);
    // This session flag is what holds the popup to one evaluation per run. Clearing it stands for
    // a new session while the save and the world live on.
    SessionData::Instance()->collectCoinsShowed = false;
    Platform::Prefs::Reload();
  }
  static bool Visible(OfflineEarningsPopupController& popup) { return popup.gameObject().ActiveSelf(); }

  SaveDataFixture saves;
  SaveData* save = nullptr;
  Time now = kStart;
  std::vector<int> earned;
  // Declared after earned, so it is destroyed before the vector its handler writes to.
  Platform::Subscription coinsEarned;
  KovoTesting::FakeAds ads;
};

TEST_F(OfflineEarningsPopup, FirstRunShowsNothingAndALaterRunPaysOnceOnCollect) {
  OfflineEarningsPopupController& first = Menu();
  first.EvaluateAndShow();
  EXPECT_FALSE(Visible(first));
  // Though nothing was shown, the first evaluation stored its time. Without that the next run
  // would have nothing to count from.
  EXPECT_EQ(Platform::Prefs::GetString(OfflineEarnings::kPrefsKey), "2024-05-01T12:00:00Z");

  NextRun();
  now = kStart + hours(3);
  OfflineEarningsPopupController& menu = Menu();
  menu.EvaluateAndShow();
  ASSERT_TRUE(Visible(menu));
  EXPECT_EQ(menu.m_TxtCoins->Text(), "6");
  menu.btnCollect_Click();
  // The second click must add nothing: earned holds a single 6, for three hours at two coins.
  menu.btnCollect_Click();
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(earned, std::vector<int>{6});

  // A second menu visit in the same run neither evaluates nor shows.
  now = kStart + hours(10);
  OfflineEarningsPopupController& again = Menu();
  // The popup is made visible first, so the check that it is hidden afterwards proves that
  // EvaluateAndShow closes it and does not merely leave it alone.
  again.gameObject().SetActive(true);
  again.EvaluateAndShow();
  EXPECT_FALSE(Visible(again));
  // Still noon plus three hours, although the clock now says plus ten: the seven hours between
  // stay unpaid and are left for the next run to measure.
  EXPECT_EQ(Platform::Prefs::GetString(OfflineEarnings::kPrefsKey), "2024-05-01T15:00:00Z");
}

TEST_F(OfflineEarningsPopup, DoublingPaysTwiceTheCoinsInOneAdditionAndADeclinedVideoKeepsThePopup) {
  OfflineEarningsPopupController& first = Menu();
  first.EvaluateAndShow();
  NextRun();
  now = kStart + hours(5);
  OfflineEarningsPopupController& menu = Menu();
  menu.EvaluateAndShow();
  ASSERT_TRUE(Visible(menu));

  AdsConnection::Callback earn, decline;
  int shows = 0;
  // The fake keeps both callbacks instead of answering, so the test decides when the video ends
  // and can click again while it is pending.
  ads.showRewarded = [&](AdsConnection::Callback onEarned, AdsConnection::Callback onCancelled) {
    ++shows;
    earn = std::move(onEarned);
    decline = std::move(onCancelled);
  };
  menu.btnDoubleCollect_Click();
  menu.btnDoubleCollect_Click();
  EXPECT_EQ(shows, 1) << "one video at a time";
  // Declining ends the pending request without paying, so the click after it may ask for a second
  // video.
  decline();
  EXPECT_TRUE(Visible(menu));
  EXPECT_TRUE(earned.empty());

  menu.btnDoubleCollect_Click();
  ASSERT_EQ(shows, 2);
  earn();
  EXPECT_FALSE(Visible(menu));
  // Five hours would be 10 coins, the limit makes them 8, and doubling gives 16. They arrive as
  // one entry, so listeners see one addition.
  EXPECT_EQ(earned, std::vector<int>{16});
  EXPECT_EQ(save->GetCoins(), 16);
}

}  // namespace
}  // namespace Kovo::Testing
