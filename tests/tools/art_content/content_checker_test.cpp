/*
 * Feeds a checker of pictures, sounds and manifests with files made on the spot and looks at the
 * problems it returns, where an empty list means the file passed. The single-file tests draw an
 * image or synthesise a tone, save it in a temporary folder and call the static checks on its
 * path. The manifest tests create a checker for that folder and call Check, which holds the
 * manifest and the folder against the pictures the game needs. Their counts pick out messages by a
 * fragment of text.
 */
#include "tools/art/content_checker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gameplay/gameplay_pictures.h"
#include "tools/art/image.h"
#include "tools/sound_synth/ogg_encoder.h"

namespace Kovo::Tools::Art {
namespace {

namespace fs = std::filesystem;
using SoundSynth::StereoBuffer;

class ContentCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture that run at the same
    // time do not see each other's files.
    _dir = fs::temp_directory_path() / ("kovo_checker_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string Path(const std::string& name) const { return (_dir / name).string(); }

  // A round, shaded blob inside a transparent border: what a well-formed sprite looks like.
  static Image Blob(int width, int height) {
    Image image(width, height);
    // Leaves four pixels untouched on every side, as a padded sprite needs. At 64 by 48 the drawn
    // area is x 4 to 59 and y 4 to 43; a side of 8 or less would leave nothing to draw.
    for (int y = 4; y < height - 4; ++y) {
      for (int x = 4; x < width - 4; ++x) {
        // At 64 by 48 this runs from 8/112, about 0.07, to 102/112, about 0.91, so the picture is
        // neither blank nor flat.
        const float shade = static_cast<float>(x + y) / static_cast<float>(width + height);
        image.Blend(x, y, {shade, 0.5f * shade, 1.0f - shade, 1.0f});
      }
    }
    return image;
  }

  // Both channels carry the same sine, starting at zero. It ends near zero again when seconds
  // times frequency is a whole number, which the loop check relies on. An amplitude above 1 goes
  // beyond full scale.
  static StereoBuffer Tone(double seconds, double amplitude, double frequency = 440) {
    StereoBuffer buffer(static_cast<size_t>(seconds * SoundSynth::kSampleRate));
    for (size_t i = 0; i < buffer.Frames(); ++i) {
      const float v = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / SoundSynth::kSampleRate));
      buffer.left[i] = v;
      buffer.right[i] = v;
    }
    return buffer;
  }

  fs::path _dir;
};

TEST_F(ContentCheckerTest, AcceptsAWellFormedPictureAndRejectsWrongSizeBlankFlatAndCutOff) {
  Blob(64, 48).Save(Path("good.png"));
  EXPECT_TRUE(ContentChecker::CheckPicture(Path("good.png"), 64, 48, "", true).empty());
  // Only the height is wrong, and that gives exactly one problem.
  EXPECT_EQ(ContentChecker::CheckPicture(Path("good.png"), 64, 64, "").size(), 1u);

  Image(32, 32).Save(Path("blank.png"));
  EXPECT_FALSE(ContentChecker::CheckPicture(Path("blank.png"), 32, 32, "").empty());

  Image flat(32, 32);
  flat.Fill({0.2f, 0.4f, 0.6f, 1});
  flat.Save(Path("flat.png"));
  EXPECT_FALSE(ContentChecker::CheckPicture(Path("flat.png"), 32, 32, "").empty());

  // The gradient reaches the outermost pixels, so the same file passes or fails by the last
  // argument alone, which asks for a clear border.
  Image full(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) full.Blend(x, y, {static_cast<float>(x) / 32, static_cast<float>(y) / 32, 0.5f, 1});
  }
  full.Save(Path("full.png"));
  EXPECT_TRUE(ContentChecker::CheckPicture(Path("full.png"), 32, 32, "", false).empty());
  EXPECT_FALSE(ContentChecker::CheckPicture(Path("full.png"), 32, 32, "", true).empty()) << "touches its border";

  EXPECT_FALSE(ContentChecker::CheckPicture(Path("missing.png"), 32, 32, "").empty());
}

TEST_F(ContentCheckerTest, TellsSeamlessTilesFromOnesWithASeam) {
  // A smooth wave repeats exactly over the height; a ramp jumps from its last row back to its first.
  Image wave(16, 64), ramp(16, 64);
  for (int y = 0; y < 64; ++y) {
    // From the last row, about 0.461, back to the first, 0.5, the wave moves by 0.039, the same
    // step as between rows 0 and 1. The wrap therefore looks like an ordinary pair of neighbouring
    // rows.
    const float v = 0.5f + 0.4f * static_cast<float>(std::sin(2 * 3.14159265 * y / 64.0));
    // Climbs by 1/63, about 0.016, per row and ends at 1.0, so the wrap back to 0 jumps over the
    // whole range.
    const float r = static_cast<float>(y) / 63.0f;
    for (int x = 0; x < 16; ++x) {
      wave.Blend(x, y, {v, static_cast<float>(x) / 16.0f, 0.3f, 1});
      ramp.Blend(x, y, {r, 0.5f, 0.3f, 1});
    }
  }
  wave.Save(Path("wave.png"));
  ramp.Save(Path("ramp.png"));
  EXPECT_TRUE(ContentChecker::CheckPicture(Path("wave.png"), 16, 64, "vertical").empty());
  EXPECT_FALSE(ContentChecker::CheckPicture(Path("ramp.png"), 16, 64, "vertical").empty());
  EXPECT_TRUE(ContentChecker::CheckPicture(Path("ramp.png"), 16, 64, "horizontal").empty())
      << "the ramp does not change across, so it tiles sideways";
}

TEST_F(ContentCheckerTest, ChecksSoundsForLengthLevelClippingAndLoopClicks) {
  SoundSynth::EncodeOgg(Tone(0.5, 0.5), Path("tone.ogg"));
  // The range leaves 0.1 s of room on either side of the tone's 0.5 s.
  EXPECT_TRUE(ContentChecker::CheckSound(Path("tone.ogg"), 0.4, 0.6, false).empty());
  EXPECT_FALSE(ContentChecker::CheckSound(Path("tone.ogg"), 1.0, 2.0, false).empty()) << "too short";

  SoundSynth::EncodeOgg(Tone(0.5, 0.01), Path("quiet.ogg"));
  EXPECT_FALSE(ContentChecker::CheckSound(Path("quiet.ogg"), 0.4, 0.6, false).empty());

  SoundSynth::EncodeOgg(Tone(0.5, 3.0), Path("loud.ogg"));
  EXPECT_FALSE(ContentChecker::CheckSound(Path("loud.ogg"), 0.4, 0.6, false).empty()) << "clipped";

  // 440 Hz over exactly 0.5 s holds 220 whole periods and loops cleanly; a quarter period more ends at a crest.
  SoundSynth::EncodeOgg(Tone(0.5, 0.5, 440), Path("loop.ogg"));
  // 0.5 s at 440.5 Hz is 220.25 periods, so the sound stops near its peak of 0.5 and would jump to
  // 0 on starting again.
  SoundSynth::EncodeOgg(Tone(0.5, 0.5, 440.5), Path("click.ogg"));
  EXPECT_TRUE(ContentChecker::CheckSound(Path("loop.ogg"), 0.4, 0.6, true).empty());
  EXPECT_FALSE(ContentChecker::CheckSound(Path("click.ogg"), 0.4, 0.6, true).empty());

  EXPECT_FALSE(ContentChecker::CheckSound(Path("good.png"), 0, 10, false).empty()) << "not a sound file";
}

// Problems that mention `text`.
size_t CountMentioning(const std::vector<std::string>& problems, const std::string& text) {
  size_t count = 0;
  // The comparison adds 0 or 1, so a problem that holds the text several times still counts once.
  for (const std::string& p : problems) count += p.find(text) != std::string::npos;
  return count;
}

TEST_F(ContentCheckerTest, ReportsSkinPicturesMissingFromTheManifest) {
  ContentChecker checker(_dir.string());
  // Both the manifest and the folder are empty, so each of the 48 pictures is reported twice, 96
  // problems in all.
  const auto problems = checker.Check(nlohmann::json{{"files", nlohmann::json::array()}});
  // Twelve pictures in each of four skins, each missing from the manifest and from the folder.
  EXPECT_EQ(CountMentioning(problems, "skin picture"), 2u * 12u * 4u);
}

TEST_F(ContentCheckerTest, ReportsEveryPictureTheGameAsksForThatTheContentSetLacks) {
  struct Case {
    const char* resource;
    const char* file;
  };
  const Case cases[] = {{"ui/note_head", "ui/note_head.png"},
                        {"ui/chain_connector", "ui/chain_connector.png"},
                        {"classic/button_0", "skins/classic/button_0.png"},
                        {"gold/note_1", "skins/gold/note_1.png"}};
  // In these cases a name under ui/ only gains the extension, while a skin's name is also placed
  // under skins/.
  for (const Case& c : cases) EXPECT_EQ(ContentChecker::ContentFileOf(c.resource), c.file);

  // A content set with every picture but the template's note head: that one is reported, twice (manifest and
  // folder), and nothing else of the game's list.
  nlohmann::json files = nlohmann::json::array();
  for (std::string_view picture : GameplayPictures::kAll) {
    if (picture == GameplayPictures::kNoteHead) continue;
    const std::string file = ContentChecker::ContentFileOf(picture);
    // Pictures lie in nested folders such as skins/gold, which a new temporary folder does not
    // have yet.
    fs::create_directories(fs::path(Path(file)).parent_path());
    Blob(64, 64).Save(Path(file));
    // Width and height repeat what Blob was given, so the manifest and the file agree and add no
    // size problem.
    files.push_back({{"file", file}, {"kind", "image"}, {"width", 64}, {"height", 64}});
  }
  ContentChecker checker(_dir.string());
  const auto problems = checker.Check(nlohmann::json{{"files", files}});
  // The first count takes the phrase for whatever picture, the second only for the note head. Both
  // being 2 shows that no other picture is reported this way.
  EXPECT_EQ(CountMentioning(problems, "picture the game asks for"), 2u);
  EXPECT_EQ(CountMentioning(problems, "ui/note_head.png: picture the game asks for ('ui/note_head')"), 2u);
}

}  // namespace
}  // namespace Kovo::Tools::Art
