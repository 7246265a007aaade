// The shared Ogg Vorbis encoder: channel layouts, determinism and refused settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/common/vorbis_encoder.h"

namespace Kovo::Tools {
namespace {

TEST(VorbisEncoder, InterleavedAndSeparateChannelsGiveTheSameStream) {
  constexpr size_t kFrames = 20000;  // several encoder chunks
  std::vector<float> left(kFrames), right(kFrames), interleaved;
  for (size_t i = 0; i < kFrames; ++i) {
    left[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    right[i] = 0.3f * std::sin(static_cast<float>(i) * 0.031f);
    interleaved.push_back(left[i]);
    interleaved.push_back(right[i]);
  }
  // The serial number, 99, is fixed because Ogg writes it into each page: the byte comparisons
  // below hold only if the encodes share it.
  const VorbisSettings settings{44100, 0.4f, 99, {{"TITLE", "Tone"}}};
  const VorbisChannel separate[] = {{left.data(), 1}, {right.data(), 1}};
  // Each channel is a start pointer and a step in samples. Both start in the same buffer and step
  // by 2, so frame 3 of the left is interleaved[6] and of the right interleaved[7].
  const VorbisChannel mixed[] = {{interleaved.data(), 2}, {interleaved.data() + 1, 2}};
  std::string a, b, again, error;
  ASSERT_TRUE(VorbisEncoder::Encode(separate, kFrames, settings, a, error)) << error;
  ASSERT_TRUE(VorbisEncoder::Encode(mixed, kFrames, settings, b, error)) << error;
  EXPECT_EQ(a.compare(0, 4, "OggS"), 0);
  EXPECT_NE(a.find("TITLE=Tone"), std::string::npos);
  EXPECT_EQ(a, b);
  // Text already in the output must be replaced, not appended to, or the comparison with a would
  // fail.
  again = "left over";
  ASSERT_TRUE(VorbisEncoder::Encode(separate, kFrames, settings, again, error)) << error;
  EXPECT_EQ(again, a);

  // Another serial number or fewer frames is another stream.
  std::string other;
  ASSERT_TRUE(VorbisEncoder::Encode(separate, kFrames, {44100, 0.4f, 100, {{"TITLE", "Tone"}}}, other, error));
  EXPECT_NE(other, a);
  ASSERT_TRUE(VorbisEncoder::Encode(separate, kFrames / 2, settings, other, error));
  EXPECT_LT(other.size(), a.size());
}

TEST(VorbisEncoder, RefusesSettingsItCannotEncode) {
  const float silence[8] = {};
  const VorbisChannel mono[] = {{silence, 1}};
  std::string out, error;
  // The empty channel list is what gets refused here: the same default settings succeed with one
  // channel at the end of the test.
  EXPECT_FALSE(VorbisEncoder::Encode({}, 8, {}, out, error));
  EXPECT_FALSE(error.empty());
  for (int rate : {0, 1000000}) {
    // Emptied so that the text searched below must come from this call.
    error.clear();
    EXPECT_FALSE(VorbisEncoder::Encode(mono, 8, {rate, 0.4f, 0, {}}, out, error)) << rate;
    EXPECT_NE(error.find(std::to_string(rate) + " Hz"), std::string::npos) << error;
  }
  // No frames is still a complete, empty stream.
  EXPECT_TRUE(VorbisEncoder::Encode(mono, 0, {}, out, error)) << error;
  EXPECT_EQ(out.compare(0, 4, "OggS"), 0);
}

}  // namespace
}  // namespace Kovo::Tools
