// The mixer: the offline clock renders exactly each frame's duration, sources add up per channel, and
// the lock-free queues and taps keep batches whole and count what they drop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/spsc_ring.h"
#include "tests/platform/audio/audio_test_world.h"

namespace {

using namespace Platform;
using AudioFixtures::AudioTestWorld;

TEST(AudioMixerTest, TheOfflineClockRendersExactlyTheFramesDuration) {
  struct Case {
    double dt;
    int frames;
  };
  for (const Case& c : std::vector<Case>{{1.0 / 60, 120}, {0.013, 100}, {1.0 / 144, 1000}, {0.5, 4}}) {
    SCOPED_TRACE(c.dt);
    AudioTestWorld t;
    t.Frames(c.frames, c.dt);
    // A frame longer than the frame clock's cap counts as the cap, for sound as for everything else.
    const double seconds = std::min(c.dt, Time::kMaximumDeltaTime) * c.frames;
    EXPECT_EQ(t.mixer.RenderedFrames(), static_cast<std::uint64_t>(std::llround(seconds * AudioTestWorld::kRate)));
    EXPECT_NEAR(t.mixer.DeviceTime(), seconds, 1.0 / AudioTestWorld::kRate);
    EXPECT_EQ(t.mixer.Mode(), AudioOutputMode::Offline);
    EXPECT_EQ(AudioMixer::Current(), &t.mixer);
  }
  EXPECT_EQ(AudioMixer::Current(), nullptr);
}

TEST(AudioMixerTest, SourcesAddUpPerChannelAndTheMixIsClipped) {
  AudioTestWorld t;
  auto mix = t.mixer.OpenMasterTap(1 << 15);
  // A stereo clip keeps its sides; a mono one plays on both.
  t.source.SetClip(AudioClip::Create("sides", {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}, 2, 4));
  t.source.SetLoop(true);
  t.source.Play();
  auto& second = GameObject::Create("second").AddComponent<AudioSource>();
  second.SetClip(AudioTestWorld::ConstantClip(0.125f, 1.0));
  second.Play();
  t.Frames(2);
  std::vector<float> out = AudioTestWorld::Drain(*mix);
  ASSERT_EQ(out.size(), 1600u * 2);
  EXPECT_FLOAT_EQ(out[1000], 0.375f);
  EXPECT_FLOAT_EQ(out[1001], -0.375f);

  auto& loud = GameObject::Create("loud").AddComponent<AudioSource>();
  loud.SetClip(AudioTestWorld::ConstantClip(0.9f, 1.0));
  loud.Play();
  t.Frames(1);
  out = AudioTestWorld::Drain(*mix);
  EXPECT_FLOAT_EQ(out[100], 1.0f);    // 0.25 + 0.125 + 0.9, clipped
  EXPECT_FLOAT_EQ(out[101], 0.525f);  // -0.5 + 0.125 + 0.9
}

TEST(AudioMixerTest, ClipsAtAnotherRateAreResampledToTheOutputRate) {
  AudioTestWorld t;
  auto tap = t.source.OpenTap(1 << 16);
  const int rate = 22050;
  std::vector<float> tone(rate * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / rate));
  t.source.SetClip(AudioClip::Create("tone", tone, 1, rate));
  t.source.Play();
  t.Frames(60);
  std::vector<float> out = AudioTestWorld::Drain(*tap);
  ASSERT_EQ(out.size(), static_cast<size_t>(AudioTestWorld::kRate) * 2);
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < out.size() / 2; ++i) {
    const double a = out[2 * (i - 1)], b = out[2 * i];
    if (a < 0 && b >= 0) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  EXPECT_NEAR((crossings - 1) * AudioTestWorld::kRate / (last - first), 441.0, 0.05);
}

TEST(AudioMixerTest, StagedCommandsStayInvisibleUntilPublished) {
  SpscRing<int, 8> ring;
  EXPECT_TRUE(ring.Stage(1));
  EXPECT_TRUE(ring.Stage(2));
  int v = 0;
  EXPECT_FALSE(ring.Pop(v));
  ring.Publish();
  EXPECT_TRUE(ring.Pop(v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(ring.Pop(v));
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(ring.Pop(v));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(ring.Stage(i));
  EXPECT_FALSE(ring.Stage(99));  // full: refused, nothing overwritten
  ring.Publish();
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(ring.Pop(v));
    EXPECT_EQ(v, i);
  }
}

TEST(AudioMixerTest, ATapThatIsNotReadDropsTheNewestSamplesAndCountsThem) {
  AudioTap tap(2, 48000, 100);  // rounds up to 128 frames
  EXPECT_EQ(tap.CapacityFrames(), 128u);
  std::vector<float> block(2 * 100);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(i);
  tap.Write(block.data(), 100);
  tap.Write(block.data(), 100);
  EXPECT_EQ(tap.AvailableFrames(), 128u);
  EXPECT_EQ(tap.DroppedFrames(), 72u);
  std::vector<float> out(2 * 128);
  EXPECT_EQ(tap.Read(out), 128u);
  EXPECT_EQ(out[199], 199.0f);  // the first block whole
  EXPECT_EQ(out[200], 0.0f);    // then the start of the second
  // Reads and writes wrap around the ring.
  tap.Write(block.data(), 100);
  std::vector<float> small(2 * 30);
  EXPECT_EQ(tap.Read(small), 30u);
  EXPECT_EQ(small[59], 59.0f);
  EXPECT_EQ(tap.AvailableFrames(), 70u);
}

TEST(AudioMixerTest, ManySourcesAndOneShotsBeyondThePoolStaySafe) {
  AudioTestWorld t;
  auto mix = t.mixer.OpenMasterTap(1 << 16);
  auto clip = AudioTestWorld::ConstantClip(0.001f, 0.5);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) sources.push_back(&GameObject::Create("s").AddComponent<AudioSource>());
  for (int round = 0; round < 4; ++round) {
    for (AudioSource* s : sources) s->PlayOneShot(clip);  // 160 one-shots over a pool of 64
    t.Frames(1);
  }
  t.Frames(1);
  std::vector<float> out = AudioTestWorld::Drain(*mix);
  // The pool is full: the oldest give way to the newest, so exactly the pool plays at once.
  EXPECT_NEAR(out.back(), 0.001f * AudioRenderer::kMaxOneShots, 1e-5);
  t.Frames(40);
  out = AudioTestWorld::Drain(*mix);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(t.mixer.RetainedCount(), 1u);  // the clip of t.source, which never played
}

}  // namespace
