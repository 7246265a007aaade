/*
 * Checks what a new SessionData holds and which instance stays live when a scene brings in another
 * one. Each test declares its own World before creating objects, then looks at the static
 * Instance() and the public fields. Frames are run by hand so that scene loads and removals have
 * taken effect before the checks that depend on them.
 */
#include "data/session_data.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace {

using Kovo::GameTypes;
using Kovo::SessionData;
using Platform::GameObject;

TEST(SessionData, StartsEmptyWithNoSkinLoaded) {
  Platform::World world;
  SessionData& session = GameObject::Create("Session").AddComponent<SessionData>();
  EXPECT_EQ(SessionData::Instance(), &session);
  EXPECT_EQ(session.lastSkinLoaded, -1);
  EXPECT_EQ(session.selectedTrack, Kovo::Engine::SongsData::SongListTrackJson());
  EXPECT_EQ(session.clipSongSelected, nullptr);
  EXPECT_EQ(session.selectedDifficulty, 0);
  EXPECT_EQ(session.ComboStats, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(session.songWinStars + session.songWinCoins + session.songWinScore + session.MaxCombo, 0);
  EXPECT_EQ(session.Hitrate, 0);
  EXPECT_TRUE(session.sprNotes.empty() && session.sprBtnStrings.empty());
  EXPECT_EQ(session.colorParticlesInButtons[2], Platform::Color::Clear());
  EXPECT_TRUE(session.SceneToLoad.empty() && session.codeSelectedSong.empty());
  EXPECT_FALSE(session.collectCoinsShowed || session.isInterRewardedEarned || session.showRewardedInterPostGameRandom);
  EXPECT_EQ(session.gameType, GameTypes::Classic);
  // Pins the number behind Local, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(GameTypes::Local), 1);
}

TEST(SessionData, KeepsItsValuesAcrossScenesWhileLaterCopiesRemoveThemselves) {
  Platform::World world;
  SessionData& session = GameObject::Create("Session").AddComponent<SessionData>();
  session.codeSelectedSong = "SONG1METAL";
  session.selectedTrack.code = "SONG1METAL";
  session.gameType = GameTypes::Local;
  session.lastSkinLoaded = 2;
  // The callback builds a new SecondSession for each load. Its "other" must land in the copy and
  // leave the live instance's code alone.
  Platform::SceneManager::Register("SessionDataTestScene", [](Platform::Scene&) {
    GameObject::Create("SecondSession").AddComponent<SessionData>().codeSelectedSong = "other";
  });
  // The second load replaces a scene of the same name, so the session must also outlive an unload.
  for (int load = 0; load < 2; ++load) {
    world.Scenes().LoadScene("SessionDataTestScene");
    for (int i = 0; i < 5; ++i) world.RunFrame(1.0 / 60);
    ASSERT_EQ(world.ActiveScene()->Name(), "SessionDataTestScene");
    EXPECT_EQ(SessionData::Instance(), &session);
    EXPECT_EQ(GameObject::Find("SecondSession"), nullptr);
  }
  EXPECT_EQ(session.codeSelectedSong, "SONG1METAL");
  EXPECT_EQ(session.selectedTrack.code, "SONG1METAL");
  EXPECT_EQ(session.gameType, GameTypes::Local);
  // The duplicate's wake-up did not reset the live instance's skin.
  EXPECT_EQ(session.lastSkinLoaded, 2);

  // Once the live instance is gone, the place is free: the next one takes it and starts with an
  // empty code, not "SONG1METAL".
  GameObject::Destroy(&session.gameObject());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(SessionData::Instance(), nullptr);
  SessionData& next = GameObject::Create("NextSession").AddComponent<SessionData>();
  EXPECT_EQ(SessionData::Instance(), &next);
  EXPECT_TRUE(next.codeSelectedSong.empty());
}

}  // namespace
