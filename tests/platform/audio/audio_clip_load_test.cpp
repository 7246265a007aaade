// Decoding off the main thread: the load completes in a frame of the main loop, with the clip or the
// reason, and a routine can wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_clip_load.h"
#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixtures.h"
#include "tests/platform/audio/audio_test_world.h"

namespace {

using namespace Platform;
using namespace AudioFixtures;

// Frames until the load is done, with a bound so a hang fails instead of blocking.
bool RunUntilDone(AudioTestWorld& t, const AudioClipLoad& load) {
  for (int i = 0; i < 1000 && !load.IsDone(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return load.IsDone();
}

struct Waiter : Component {
  std::shared_ptr<AudioClipLoad> load;
  bool resumed = false;
  Routine Wait() {
    co_await load;
    resumed = true;
  }
};

TEST(AudioClipLoadTest, DecodesOnAWorkerAndCompletesInAFrame) {
  AudioTestWorld t;
  const std::vector<float> sine = Sine({440, 660}, 0.5, 1.0, 44100);
  auto load = AudioClipLoad::FromMemory(EncodeOggVorbis(sine, 2, 44100), "tone.ogg");
  int completions = 0;
  Subscription s = load->Completed.Subscribe([&] { ++completions; });
  auto& waiter = GameObject::Create("waiter").AddComponent<Waiter>();
  waiter.load = load;
  waiter.StartRoutine(waiter.Wait());
  EXPECT_FALSE(load->IsDone());  // never on the calling frame, even when the worker is quick

  ASSERT_TRUE(RunUntilDone(t, *load));
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  EXPECT_EQ(load->Clip()->channels(), 2);
  EXPECT_EQ(load->Clip()->samples(), 44100);
  EXPECT_EQ(load->Clip()->name(), "tone.ogg");
  t.Frames(1);
  EXPECT_TRUE(waiter.resumed);
  EXPECT_EQ(AudioClipLoad::ActiveCount(), 0u);
}

TEST(AudioClipLoadTest, FailuresCompleteWithTheReasonAndAWarning) {
  AudioTestWorld t;
  std::vector<std::string> warnings;
  Log::SetEchoToStderr(false);
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  ScratchDir dir;
  auto missing = AudioClipLoad::FromFile(dir.File("gone.mp3"));
  auto garbage = AudioClipLoad::FromMemory("plain text, no sound", "notes.txt");
  EXPECT_TRUE(RunUntilDone(t, *missing));
  EXPECT_TRUE(RunUntilDone(t, *garbage));
  Log::SetListener(nullptr);
  Log::SetEchoToStderr(true);
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_EQ(missing->Clip(), nullptr);
  EXPECT_EQ(missing->Error(), "file not found");
  EXPECT_FALSE(garbage->Succeeded());
  EXPECT_NE(garbage->Error().find("not audio"), std::string::npos);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(AudioClipLoadTest, AnAbandonedLoadStillFinishesSafely) {
  AudioTestWorld t;
  std::weak_ptr<AudioClipLoad> watch;
  {
    auto load = AudioClipLoad::FromMemory(EncodeWav(Sine({440}, 0.5, 0.5, 22050), 1, 22050), "tone.wav");
    watch = load;
  }
  EXPECT_FALSE(watch.expired());  // the pending list keeps it until it completes
  for (int i = 0; i < 1000 && !watch.expired(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
