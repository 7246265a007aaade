// The music player and its song clock, with offline audio.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gameplay/music_player.h"
#include "platform/audio/audio_source.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

class MusicPlayerTest : public GameplaySandbox {
 protected:
  // A player on its own object, as the song list's scene would have it.
  MusicPlayer& MakePlayer(bool withAudioSource = true) {
    std::vector<Engine::Config::Configurator::GameConfigInit> init = {
        {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>(tuning)}};
    if (!Engine::Config::Configurator::Instance())
      Platform::GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>(std::move(init));
    Platform::GameObject& object = Platform::GameObject::Create("Music");
    if (withAudioSource) object.AddComponent<Platform::AudioSource>().SetPlayOnAwake(false);
    return object.AddComponent<MusicPlayer>();
  }
};

TEST_F(MusicPlayerTest, TheClockSumsScaledFrameTimeWhilePlayingAndFollowsTheTimeSetter) {
  tuning.musicGameVolume = 0.6f;
  MusicPlayer& player = MakePlayer();
  EXPECT_EQ(MusicPlayer::Instance(), &player);
  EXPECT_FLOAT_EQ(player.audioSource()->volume(), 0.6f);
  int loaded = 0;
  player.onClipLoaded = [&] { ++loaded; };
  auto song = SilentClip(20);
  player.Play(song);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.Length(), 20.0f);
  Frames(60);
  EXPECT_NEAR(player.time(), 1.0f, 1e-4);

  // Play while playing keeps the clip and the clock.
  player.Play(SilentClip(5));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(player.audioSource()->clip(), song);
  EXPECT_NEAR(player.time(), 1.0f, 1e-4);

  // The clock is frame time, scaled: with the time scale at 2 it runs twice as fast as the audio.
  Platform::Time::SetTimeScale(2);
  Frames(30);
  EXPECT_NEAR(player.time(), 2.0f, 1e-4);
  EXPECT_NEAR(player.audioSource()->time(), 1.5f, 0.02f);
  Platform::Time::SetTimeScale(1);

  // Set while paused: the clock moves, and resuming continues from there.
  player.Pause();
  Frames(10);
  EXPECT_NEAR(player.time(), 2.0f, 1e-4);
  player.SetTime(10);
  EXPECT_FLOAT_EQ(player.time(), 10.0f);
  EXPECT_NEAR(player.audioSource()->time(), 10.0f, 0.01f);
  player.Resume();
  Frames(30);
  EXPECT_NEAR(player.time(), 10.5f, 1e-4);
  EXPECT_NEAR(player.audioSource()->time(), 10.5f, 0.02f);
  EXPECT_TRUE(player.audioSource()->isPlaying());

  player.Stop();
  EXPECT_FLOAT_EQ(player.time(), 0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.audioSource()->isPlaying());
  Frames(5);
  EXPECT_FLOAT_EQ(player.time(), 0);
}

TEST_F(MusicPlayerTest, StopResetsTheClockEvenWithoutAnAudioSource) {
  MusicPlayer& player = MakePlayer(false);
  player.Play(SilentClip(3));
  Frames(20);
  EXPECT_GT(player.time(), 0.3f);
  EXPECT_FLOAT_EQ(player.Length(), 0);  // no output, no clip
  player.Dispose();
  EXPECT_FLOAT_EQ(player.time(), 0);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MusicPlayerTest, ASecondPlayerRemovesItselfAndTheFirstIsReplacedOnceGone) {
  MusicPlayer& first = MakePlayer();
  MusicPlayer& second = MakePlayer();
  Platform::GameObject& secondObject = second.gameObject();
  // The duplicate asks for its removal at once; it is freed at the end of the frame.
  EXPECT_TRUE(second.IsDestroyed());
  Frames(1);
  EXPECT_EQ(MusicPlayer::Instance(), &first);
  EXPECT_EQ(secondObject.GetComponent<MusicPlayer>(), nullptr);
  EXPECT_NE(secondObject.GetComponent<Platform::AudioSource>(), nullptr);
  Platform::GameObject::Destroy(&first.gameObject());
  Frames(1);
  EXPECT_EQ(MusicPlayer::Instance(), nullptr);
  MusicPlayer& third = MakePlayer();
  EXPECT_EQ(MusicPlayer::Instance(), &third);
}

TEST_F(MusicPlayerTest, ApplicationPauseIsHandledOnlyWhenAsked) {
  MusicPlayer& player = MakePlayer();
  player.Play(SilentClip(10));
  Frames(1);
  EXPECT_FALSE(player.HandleApplicationPause);
  player.OnApplicationPause(true);
  EXPECT_TRUE(player.IsPlaying());
  player.HandleApplicationPause = true;
  player.OnApplicationPause(true);
  EXPECT_FALSE(player.IsPlaying());
  player.OnApplicationPause(false);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(MusicPlayerTest, TempoAndVolumeReachTheAudioOutput) {
  MusicPlayer& player = MakePlayer();
  player.SetTempo(1.25f);
  player.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(player.Tempo(), 1.25f);
  EXPECT_FLOAT_EQ(player.audioSource()->pitch(), 1.25f);
  EXPECT_FLOAT_EQ(player.audioSource()->volume(), 0.3f);
}

}  // namespace
}  // namespace Kovo::Testing
