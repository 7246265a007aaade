// The house advert keeps half a minute of its song, cut where asked and kept whole within the song, instead of
// the whole decoded song for the rest of the run.
#include <gtest/gtest.h>

#include <vector>

#include "app/house_advert_loader.h"
#include "platform/audio/audio_clip.h"

namespace Kovo::App {
namespace {

// A stereo song whose every sample tells its frame and channel.
std::shared_ptr<Platform::AudioClip> Song(int frames, int rate) {
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < 2; ++c) samples.push_back(static_cast<float>(f) + (c ? 0.5f : 0.0f));
  return Platform::AudioClip::Create("song", std::move(samples), 2, rate);
}

TEST(HouseAdvert, TheExcerptIsTheAskedStretchOfTheSongAndFitsInsideIt) {
  const auto song = Song(1000, 10);  // 100 s at 10 frames a second
  struct Case {
    const char* what;
    double from, seconds;
    std::int64_t firstFrame, frames;
  } cases[] = {
      {"a third in", 100.0 / 3, 30, 333, 300},
      {"too near the end: moved back so that it is whole", 90, 30, 700, 300},
      {"longer than the song: the whole song", 0, 500, 0, 1000},
      {"before the start", -5, 30, 0, 300},
      {"no length", 10, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto excerpt = HouseAdvertLoader::Excerpt(*song, c.from, c.seconds);
    ASSERT_NE(excerpt, nullptr);
    EXPECT_EQ(excerpt->channels(), 2);
    EXPECT_EQ(excerpt->frequency(), 10);
    ASSERT_EQ(excerpt->samples(), c.frames);
    if (c.frames == 0) continue;
    EXPECT_EQ(excerpt->Sample(0, 0), static_cast<float>(c.firstFrame));
    EXPECT_EQ(excerpt->Sample(0, 1), static_cast<float>(c.firstFrame) + 0.5f);
    EXPECT_EQ(excerpt->Sample(c.frames - 1, 1), static_cast<float>(c.firstFrame + c.frames - 1) + 0.5f);
  }
}

}  // namespace
}  // namespace Kovo::App
