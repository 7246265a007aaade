// AudioSource on the offline device: the position follows the frames' real time at the source's pitch,
// pause holds it, it can be written in any state, and one-shots overlap.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/audio/audio_test_world.h"

namespace {

using namespace Platform;
using AudioFixtures::AudioTestWorld;

// Half a sample of the clip and of the output: the resolution of any position.
constexpr double kPositionTolerance = 1.0 / 44100 + 1.0 / AudioTestWorld::kRate;

// GoogleTest builds a new fixture object for each test, so every test gets its own world, offline
// mixer and source through the base class. No sound moves until a test calls Frames, which makes
// the positions below exact enough to compare.
class AudioSourceTest : public ::testing::Test, public AudioTestWorld {
 protected:
  // The clip runs at 44100 Hz and the output at 48000, so positions here also go through a rate
  // conversion. Ten seconds is long enough that tests on this clip don't reach its end by playing.
  void SetUp() override { source.SetClip(ConstantClip(0.1f, 10.0, 44100)); }
  // The time scale is static, not part of the world, so a value left behind would carry over into
  // the next test.
  void TearDown() override { Time::SetTimeScale(1); }
};

TEST_F(AudioSourceTest, PositionAdvancesWithFrameTimeWhateverTheTimeScale) {
  struct Case {
    double dt;
    int frames;
    float timeScale;
  };
  // The first three cases play 1.5, 1.5 and 1.3 s at normal scale. The last two play 1 s each at
  // scale 0.25 and 0: a source that followed scaled time would stand at 0.25 and 0 instead of 1.
  const std::vector<Case> cases = {{1.0 / 60, 90, 1}, {1.0 / 30, 45, 1}, {0.013, 100, 1}, {1.0 / 60, 60, 0.25f}, {1.0 / 60, 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " x" << c.frames << " at time scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    source.Stop();
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    Frames(c.frames, c.dt);
    EXPECT_NEAR(source.time(), c.dt * c.frames, kPositionTolerance);
    // The sample position may be off by one clip sample, for example 66150 give or take 1 after
    // 1.5 s.
    EXPECT_NEAR(static_cast<double>(source.timeSamples()), c.dt * c.frames * 44100, 1.0);
    EXPECT_TRUE(source.isPlaying());
  }
}

TEST_F(AudioSourceTest, PitchScalesHowFastThePositionMoves) {
  for (float pitch : {2.0f, 0.5f, 1.5f, 0.0f}) {
    SCOPED_TRACE(pitch);
    source.Stop();
    source.SetPitch(pitch);
    source.Play();
    Frames(60);
    // Sixty frames make one second, so the expected position equals the pitch. At pitch 0 the
    // source stays at 0.
    EXPECT_NEAR(source.time(), pitch * 1.0, kPositionTolerance);
  }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndResumingContinuesFromIt) {
  source.Play();
  Frames(30);
  const float paused = source.time();
  EXPECT_NEAR(paused, 0.5, kPositionTolerance);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  Frames(30);
  // Had the position gone on during the pause, it would now be near 1.0 instead of 0.5.
  EXPECT_FLOAT_EQ(source.time(), paused);
  EXPECT_FALSE(source.isPlaying());

  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Frames(30);
  EXPECT_NEAR(source.time(), 1.0, kPositionTolerance);

  // Play on a paused source resumes it too, rather than starting over.
  source.Pause();
  Frames(5);
  source.Play();
  Frames(30);
  // Paused at 1.0, then 30 frames more. Starting over would give 0.5, and counting the five paused
  // frames about 1.58.
  EXPECT_NEAR(source.time(), 1.5, kPositionTolerance);
}

TEST_F(AudioSourceTest, WritingThePositionWhilePausedMovesIt) {
  source.Play();
  Frames(30);
  source.Pause();
  source.SetTime(5.0f);
  EXPECT_FLOAT_EQ(source.time(), 5.0f);  // at once, before the audio thread has seen it
  // These frames let the mixer run with the source paused. The position it held before, 0.5, must
  // not come back over the written one.
  Frames(10);
  EXPECT_NEAR(source.time(), 5.0, kPositionTolerance);
  source.UnPause();
  Frames(60);
  EXPECT_NEAR(source.time(), 6.0, kPositionTolerance);

  source.Pause();
  source.SetTimeSamples(44100 * 2);
  // Whole samples compare exactly, without a tolerance: a seek to 88200 must not be lost to
  // rounding through seconds.
  EXPECT_EQ(source.timeSamples(), 44100 * 2);
  Frames(3);
  EXPECT_EQ(source.timeSamples(), 44100 * 2);
}

TEST_F(AudioSourceTest, WritingThePositionWhilePlayingOrStopped) {
  source.Play();
  Frames(6);
  source.SetTime(3.0f);
  // The 0.1 s played before the seek must not count: 3 s plus 60 frames is 4 s.
  Frames(60);
  EXPECT_NEAR(source.time(), 4.0, kPositionTolerance);

  // Stopped: Stop rewinds; a position set afterwards is where Play starts.
  source.Stop();
  EXPECT_EQ(source.time(), 0);
  EXPECT_FALSE(source.isPlaying());
  source.SetTime(7.0f);
  source.Play();
  Frames(30);
  EXPECT_NEAR(source.time(), 7.5, kPositionTolerance);

  // Play on a playing source starts it over.
  source.Play();
  Frames(30);
  EXPECT_NEAR(source.time(), 0.5, kPositionTolerance);

  // Out of range positions are clamped to the clip.
  source.SetTime(-3.0f);
  EXPECT_EQ(source.time(), 0);
  source.Pause();
  source.SetTime(99.0f);
  EXPECT_NEAR(source.time(), 10.0, kPositionTolerance);
}

TEST_F(AudioSourceTest, ANonLoopingClipStopsAndRewindsAtItsEndALoopingOneWraps) {
  source.SetClip(ConstantClip(0.1f, 1.0, 44100));
  source.Play();
  // 59 frames are 0.983 s of a one second clip, so it still plays; two more bring it to 1.017 s,
  // past the end.
  Frames(59);
  EXPECT_TRUE(source.isPlaying());
  Frames(2);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);

  source.SetLoop(true);
  source.Play();
  Frames(90);
  EXPECT_TRUE(source.isPlaying());
  // 1.5 s into a one second loop is 0.5 s into its second round.
  EXPECT_NEAR(source.time(), 0.5, kPositionTolerance);
  source.SetTime(2.25f);  // past the end of a looping clip wraps
  EXPECT_NEAR(source.time(), 0.25, kPositionTolerance);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndRewinds) {
  source.Play();
  Frames(30);
  source.SetClip(ConstantClip(0.2f, 2.0));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  // The mixer runs on after the change, and nothing it still knows of the old clip may restart the
  // source or move its position.
  Frames(5);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  EXPECT_EQ(source.clip()->length(), 2.0);
}

TEST_F(AudioSourceTest, APositionSetInTheFrameOfPlayIsWhereTheSoundStarts) {
  // Play followed by a seek in the same frame (a preview starting into the song) must not let a block
  // of the clip's start through.
  auto ramp = RampClip(kRate * 4);
  // The ramp is at the output rate, so no resampling blurs the comparison. It has 192000 samples,
  // and the one at 2 s is number 96000 with value 0.5, while a leak from the start would show
  // values near 0.
  source.SetClip(ramp);
  auto tap = source.OpenTap();
  source.Play();
  source.SetTime(2.0f);
  Frames(1);
  std::vector<float> played = Drain(*tap);
  // One frame of 1/60 s is 800 output frames of two samples each.
  ASSERT_EQ(played.size(), 800u * 2);
  for (size_t i = 0; i < 800; ++i) {
    ASSERT_FLOAT_EQ(played[2 * i], ramp->Sample(kRate * 2 + static_cast<std::int64_t>(i), 0)) << i;
    ASSERT_FLOAT_EQ(played[2 * i + 1], played[2 * i]) << "a mono clip plays on both channels";
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
  // The tap is read only after 0.7 s, or 33600 frames, so it needs room for all of them: a full
  // tap drops the newest.
  auto mix = mixer.OpenMasterTap(1 << 16);
  source.PlayOneShot(ConstantClip(0.25f, 0.5));
  Frames(6);  // 0.1 s: the first alone
  source.PlayOneShot(ConstantClip(0.125f, 0.5));
  Frames(6);  // 0.1 s: both
  source.SetClip(ConstantClip(0.0625f, 5.0));
  source.Play();
  Frames(6);  // 0.1 s: both and the clip
  Frames(24);  // to 0.7 s: the first has ended at 0.5, the second goes on to 0.6, then the clip alone
  const std::vector<float> out = Drain(*mix);
  ASSERT_EQ(out.size(), static_cast<size_t>(kRate * 0.7) * 2);
  // Gives the left sample at a time in seconds; doubling the frame index steps over the
  // interleaved right channel.
  auto at = [&](double seconds) { return out[static_cast<size_t>(seconds * kRate) * 2]; };
  EXPECT_FLOAT_EQ(at(0.05), 0.25f);
  EXPECT_FLOAT_EQ(at(0.15), 0.375f);
  EXPECT_FLOAT_EQ(at(0.25), 0.4375f);
  EXPECT_FLOAT_EQ(at(0.55), 0.1875f);
  EXPECT_FLOAT_EQ(at(0.65), 0.0625f);

  // A one-shot follows the source's volume, times its own scale; Stop ends it.
  source.Stop();
  source.SetVolume(0.5f);
  source.PlayOneShot(ConstantClip(0.5f, 1.0), 0.5f);
  Frames(6);
  // Level 0.5 times volume 0.5 times scale 0.5. The earlier Drain emptied the tap, so index 1000
  // is frame 500 of the new sound.
  EXPECT_FLOAT_EQ(Drain(*mix)[1000], 0.125f);
  source.Stop();
  Frames(6);
  for (float v : Drain(*mix)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsOneShotsToo) {
  auto mix = mixer.OpenMasterTap(1 << 16);
  source.Play();
  source.PlayOneShot(ConstantClip(0.25f, 0.2));
  Frames(6);
  source.Pause();
  Frames(30);
  source.UnPause();
  Frames(9);
  const std::vector<float> out = Drain(*mix);
  size_t heard = 0;
  // Only the clip and the one-shot together pass 0.3: 0.1 + 0.25 is 0.35, while either alone stays
  // below. The one-shot plays 0.1 s before the pause and 0.1 s after it, 9600 frames in all.
  // Without the hold, only the first 4800 would count.
  for (size_t i = 0; i < out.size(); i += 2)
    if (out[i] > 0.3f) ++heard;
  EXPECT_EQ(heard, static_cast<size_t>(0.2 * kRate));
}

TEST_F(AudioSourceTest, VolumeAndMuteShapeTheMixButMutedSourcesStillAdvanceAndTap) {
  auto mix = mixer.OpenMasterTap(1 << 16);
  auto tap = source.OpenTap();
  source.SetClip(ConstantClip(0.5f, 5.0));
  source.SetVolume(0.5f);
  source.Play();
  Frames(3);
  std::vector<float> out = Drain(*mix);
  for (float v : out) ASSERT_FLOAT_EQ(v, 0.25f);
  // The source's tap sits after its volume, so it reads 0.5 * 0.5, not the clip's own level.
  EXPECT_FLOAT_EQ(Drain(*tap).back(), 0.25f);

  source.SetMute(true);
  Frames(3);
  out = Drain(*mix);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  std::vector<float> tapped = Drain(*tap);
  ASSERT_EQ(tapped.size(), 3u * 800 * 2);
  // Mute silences the mix but not the tap, which goes on at the level it had before.
  EXPECT_FLOAT_EQ(tapped.back(), 0.25f);
  EXPECT_NEAR(source.time(), 0.1, kPositionTolerance);

  mixer.SetMasterVolume(0.5f);
  source.SetMute(false);
  Frames(3);
  // The master volume comes on top of the source's: 0.5 * 0.5 * 0.5.
  EXPECT_FLOAT_EQ(Drain(*mix).back(), 0.125f);
}

TEST_F(AudioSourceTest, TheTapReceivesEverySamplePlayedInOrder) {
  auto ramp = RampClip(kRate * 2);
  source.SetClip(ramp);
  auto tap = source.OpenTap(1 << 15);
  EXPECT_EQ(tap->sampleRate(), kRate);
  EXPECT_EQ(tap->channels(), 2);
  source.Play();
  std::vector<float> all;
  for (int frame = 0; frame < 10; ++frame) {
    // Uneven frames of 912 and 528 samples per channel, five of each, add up to 7200. A sample
    // lost or repeated where two frames meet would shift the ramp from there on.
    Frames(1, frame % 2 ? 0.011 : 0.019);
    std::vector<float> part = Drain(*tap);
    all.insert(all.end(), part.begin(), part.end());
  }
  ASSERT_EQ(all.size(), static_cast<size_t>(0.15 * kRate) * 2);
  for (size_t i = 0; i < all.size() / 2; ++i) ASSERT_FLOAT_EQ(all[2 * i], ramp->Sample(static_cast<std::int64_t>(i), 0)) << i;
  EXPECT_EQ(tap->DroppedFrames(), 0u);
}

TEST_F(AudioSourceTest, ClipsAreLetGoOnceTheAudioThreadIsDoneWithThem) {
  // A weak pointer doesn't keep the clip alive, so it expires when the last owner lets go.
  std::weak_ptr<AudioClip> first = source.clip();
  source.Play();
  Frames(2);
  source.SetClip(ConstantClip(0.2f, 1.0));
  EXPECT_FALSE(first.expired());  // the renderer may still be playing it
  Frames(1);
  EXPECT_TRUE(first.expired());

  std::weak_ptr<AudioClip> shot;
  {
    // The local pointer ends with this block; after that only the playing side can hold the clip.
    auto clip = ConstantClip(0.1f, 0.05);
    shot = clip;
    source.PlayOneShot(clip);
  }
  // The clip lasts 0.05 s, three frames: after two it is still needed, after four it has ended and
  // been released.
  Frames(2);
  EXPECT_FALSE(shot.expired());
  Frames(2);
  EXPECT_TRUE(shot.expired());

  GameObject::Destroy(&source.gameObject());
  Frames(2);
  EXPECT_EQ(mixer.RetainedCount(), 0u);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
  // Otherwise enabling the source again below would start it by itself.
  source.SetPlayOnAwake(false);
  source.Play();
  Frames(10);
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  Frames(2);
  EXPECT_EQ(source.time(), 0);
  source.SetEnabled(true);
  EXPECT_FALSE(source.isPlaying());

  source.gameObject().SetActive(false);
  // Set while the object is inactive, so nothing starts until SetActive(true).
  source.SetPlayOnAwake(true);
  Log::SetEchoToStderr(false);
  source.Play();  // refused while inactive
  Log::SetEchoToStderr(true);
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  EXPECT_TRUE(source.isPlaying());

  // A source built with its clip plays once the construction is done.
  AudioSource* built = nullptr;
  {
    // The scope holds back the start of new components until it closes. Without it, play on awake
    // would run inside AddComponent, before the clip is set.
    World::ConstructionScope scope(world);
    built = &GameObject::Create("built").AddComponent<AudioSource>();
    built->SetClip(ConstantClip(0.1f, 1.0));
    EXPECT_FALSE(built->isPlaying());
  }
  EXPECT_TRUE(built->isPlaying());
  Frames(30);
  EXPECT_NEAR(built->time(), 0.5, kPositionTolerance);
}

TEST(AudioSourceWithoutMixerTest, KeepsItsStateButStaysSilent) {
  World world;
  Log::SetEchoToStderr(false);
  auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  source.SetClip(AudioTestWorld::ConstantClip(0.1f, 1.0));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  // The source reports that it plays, but with no mixer to render it, its position doesn't move by
  // itself. A written position is still kept.
  EXPECT_EQ(source.time(), 0);
  source.SetTime(0.5f);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  source.PlayOneShot(AudioTestWorld::ConstantClip(0.1f, 1.0));
  // Without a mixer there is no tap, so callers must be ready for null.
  EXPECT_EQ(source.OpenTap(), nullptr);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  Log::SetEchoToStderr(true);
}

}  // namespace
