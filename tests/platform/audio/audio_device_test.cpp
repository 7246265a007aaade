// The SDL device path, on SDL's dummy driver (a real audio thread with a real-time clock and no sound
// card): sources advance with the device clock, and a missing device falls back to the offline clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/log.h"
#include "tests/platform/audio/audio_test_world.h"

namespace {

using namespace Platform;
using AudioFixtures::AudioTestWorld;
using Clock = std::chrono::steady_clock;

class DriverScope {
 public:
  explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

// Runs frames in real time until `seconds` of wall time have passed.
void RunFor(World& world, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    world.RunFrame(1.0 / 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(AudioDeviceTest, SourcesAdvanceWithTheDeviceClockAndPauseHolds) {
  DriverScope driver("dummy");
  World world;
  AudioMixer& mixer = AudioMixer::Install(world, AudioOutputMode::Device);
  ASSERT_EQ(mixer.Mode(), AudioOutputMode::Device);
  EXPECT_GT(mixer.BufferFrames(), 0);
  EXPECT_LE(1000.0 * mixer.BufferFrames() / mixer.SampleRate(), 10.0) << "device buffer in ms";

  auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  source.SetClip(AudioTestWorld::ConstantClip(0.1f, 30.0, 44100));
  auto tap = source.OpenTap(1 << 17);
  const auto started = Clock::now();
  source.Play();
  RunFor(world, 0.4);
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  const float playing = source.time();
  EXPECT_GT(playing, 0.2f);
  EXPECT_LT(playing, wall + 0.05);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(AudioTestWorld::Drain(*tap).size(), 0u);

  source.Pause();
  RunFor(world, 0.1);  // the audio thread takes the pause
  const float paused = source.time();
  RunFor(world, 0.2);
  EXPECT_FLOAT_EQ(source.time(), paused);
  source.SetTime(10.0f);
  RunFor(world, 0.1);
  EXPECT_FLOAT_EQ(source.time(), 10.0f);
  source.UnPause();
  RunFor(world, 0.2);
  EXPECT_GT(source.time(), 10.05f);
}

TEST(AudioDeviceTest, WithoutADeviceTheMixerFallsBackToTheOfflineClock) {
  DriverScope driver("no-such-driver");
  Log::SetEchoToStderr(false);
  World world;
  AudioMixer& mixer = AudioMixer::Install(world, AudioOutputMode::Device);
  Log::SetEchoToStderr(true);
  EXPECT_EQ(mixer.Mode(), AudioOutputMode::Offline);
  auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  source.SetClip(AudioTestWorld::ConstantClip(0.1f, 5.0));
  source.Play();
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
  EXPECT_NEAR(source.time(), 1.0, 1e-4);
}

}  // namespace
