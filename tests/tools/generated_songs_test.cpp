// The song set the build generates: catalogue, charts, clips and the licence of the imported songs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "songs_data/chart_enums.h"
#include "songs_data/chart_loader.h"
#include "songs_data/song_list_json.h"
#include "platform/core/file_util.h"
#include "song_import/catalogue_record.h"
#include "song_import/chart_validator.h"
#include "song_import/ogg_reader.h"
#include "tools/song_synth/song_book.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;

// KOVO_SONG_OUTPUT_DIR is fixed when the test is compiled, so the tests read the content of the
// build tree they were built for.
const fs::path kSongs = KOVO_SONG_OUTPUT_DIR;

TEST(GeneratedSongs, CatalogueChartsAndClipsMatch) {
  // A tree without built content skips the test instead of failing it. Once catalogue.json is
  // there, a missing chart or clip is a failure.
  if (!fs::exists(kSongs / "catalogue.json")) GTEST_SKIP() << "the song content has not been built";
  const auto text = Platform::ReadFile((kSongs / "catalogue.json").string());
  ASSERT_TRUE(text);
  const nlohmann::json catalogue = nlohmann::json::parse(*text);
  ASSERT_TRUE(catalogue["arrTracks"].is_array());
  std::set<std::string> codes;
  int remote = 0;
  bool tutorial = false;
  for (const auto& json : catalogue["arrTracks"]) {
    std::string error;
    const auto record = CatalogueRecord::FromJson(json, error);
    // An ASSERT, since the lines below dereference the record.
    ASSERT_TRUE(record) << error;
    // Each record must have exactly 15 keys, so a key added to or dropped from the catalogue
    // format shows up here, whatever FromJson makes of it.
    EXPECT_EQ(json.size(), 15u) << record->code;
    EXPECT_TRUE(codes.insert(record->code).second) << "code used twice: " << record->code;
    remote += record->toDownload;
    if (record->code == "Tutorial_Song") {
      tutorial = true;
      EXPECT_FALSE(record->toDownload) << "the tutorial plays without a network";
    }
    double seconds = 0;
    // The length is measured from the clip itself. It is held against the catalogue's duration and
    // then passed to the chart check, so the notes are tested against the real audio.
    ASSERT_TRUE(OggReader::Probe((kSongs / "audio" / (record->song + ".ogg")).string(), seconds, error)) << error;
    EXPECT_NEAR(seconds, record->duration, 0.01) << record->code;
    const auto chart = Platform::ReadFile((kSongs / "charts" / (record->song + ".json")).string());
    ASSERT_TRUE(chart) << record->code;
    const ChartCheckReport report = ChartValidator::Check(*chart, seconds);
    // The empty() test keeps front() off an empty vector while the failure message is put
    // together.
    EXPECT_TRUE(report.Ok()) << record->code << ": " << (report.errors.empty() ? "" : report.errors.front());
    // Files are found by the record's song name, while the chart names its song by code. This ties
    // the two together and catches a chart stored under another song's file name.
    EXPECT_EQ(report.internalCode, record->code);
  }
  EXPECT_TRUE(tutorial);
  EXPECT_GE(remote, 2);
  // Every song of the song book ships, and with the imported songs the set holds at least twelve.
  for (const std::string& code : SongBook::Codes()) EXPECT_EQ(codes.count(code), 1u) << code << " is not in the catalogue";
  EXPECT_GE(codes.size(), SongBook::Codes().size());
  // "Feelings" is one of the imported songs, so its code tells whether they were part of this
  // build. Without them neither the count of twelve nor the licence is checked.
  if (codes.count("Feelings")) {
    EXPECT_GE(codes.size(), 12u);
  }
  if (codes.count("Feelings")) {
    const auto copyright = Platform::ReadFile((kSongs / "COPYRIGHT-sectoid").string());
    ASSERT_TRUE(copyright);
    EXPECT_NE(copyright->find("Carlos Viola Iborra"), std::string::npos);
    // The copy that ships with the game's resources.
    EXPECT_EQ(Platform::ReadFile((kSongs.parent_path() / "licenses" / "COPYRIGHT-sectoid").string()), copyright);
  }
}

// The game's own readers take the catalogue and every chart, and every difficulty can be played.
TEST(GeneratedSongs, TheGameLoadsTheCatalogueAndEveryChart) {
  using namespace Kovo::Engine::SongsData;
  if (!fs::exists(kSongs / "catalogue.json")) GTEST_SKIP() << "the song content has not been built";
  const SongListJson catalogue = SongListJson::Parse(*Platform::ReadFile((kSongs / "catalogue.json").string()));
  ASSERT_GE(catalogue.arrTracks.size(), SongBook::Codes().size());
  const SongListTrackJson* tutorial = catalogue.Find("Tutorial_Song");
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->IsTutorialSong());
  for (const SongListTrackJson& record : catalogue.arrTracks) {
    // Comparing addresses proves that the lookup ends at this very record and not at another with
    // the same code. It needs the loop variable to be a reference.
    EXPECT_EQ(catalogue.Find(record.code), &record);
    EXPECT_TRUE(record.jsonDowloaded);
    EXPECT_FALSE(record.isFromPhone);
    const auto text = Platform::ReadFile((kSongs / "charts" / (record.song + ".json")).string());
    ASSERT_TRUE(text) << record.code;
    std::shared_ptr<TrackInfo> track;
    ASSERT_NO_THROW(track = ChartLoader::Load(*text)) << record.code;
    EXPECT_EQ(track->internalCode, record.code);
    // The cast needs the enum values to run from 0 to kDifficultiesCount - 1 without a gap.
    for (int d = 0; d < kDifficultiesCount; ++d) {
      const std::string_view name = ToString(static_cast<Difficulties>(d));
      const DifficultyNotes* notes = track->FindDifficulty(name);
      ASSERT_NE(notes, nullptr) << record.code << " " << name;
      ASSERT_FALSE(notes->arrNotes.empty()) << record.code << " " << name;
      int countable = 0;
      for (const auto& note : notes->arrNotes) {
        EXPECT_TRUE(ParseNoteType(note->type)) << record.code << " " << name << " note " << note->id;
        // Every note has to end more than 0.1 s before the song does: with a duration of 60 s,
        // before 59.9 s.
        EXPECT_LT(note->timeFinish(), record.duration - 0.1f) << record.code << " " << name << " note " << note->id;
        // A difficulty can hold notes and still have none that count, so these are added up apart
        // from the emptiness check above.
        countable += note->IsCountableNote();
        // Chains are slid: every step leads onto another string, and only the first note is pressed.
        if (note->noteIdTo != 0) {
          // A noteIdTo other than 0 names the next note of a chain. The loader must have turned
          // that id into a pointer, which the next check depends on.
          ASSERT_NE(note->NoteChild, nullptr) << record.code << " " << name << " note " << note->id;
          EXPECT_TRUE(note->IsChildInOtherString()) << record.code << " " << name << " note " << note->id;
        }
        if (note->isNode()) {
          EXPECT_EQ(note->type, "Node") << record.code << " " << name << " note " << note->id;
        }
      }
      EXPECT_GT(countable, 0) << record.code << " " << name;
    }
  }
}

}  // namespace
}  // namespace Kovo::Tools
