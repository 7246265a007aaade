/*
 * Exercises the song catalogue from its JSON text to the questions asked of a single record:
 * whether it is downloaded, where its audio lies, what its dates mean. Parsing either fills
 * records over their defaults or throws a CatalogueError that says what is wrong. The download
 * flag lives in the preferences and not in the record, so these tests run in a sandbox with its
 * own preferences file, whose captured log lines are checked too.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "songs_data/song_list_json.h"
#include "songs_data/song_list_track_json.h"
#include "prefs_sandbox.h"

namespace Kovo::Engine::SongsData {
namespace {

using CatalogueRecords = PrefsSandbox;

TEST_F(CatalogueRecords, AbsentKeysKeepDefaultsAndKnownKeysFillFields) {
  SongListJson list = SongListJson::Parse(R"({"arrTracks": [
      {"code": "SONG1", "name": "First", "song": "first", "duration": 187.5, "durationString": "3:07",
       "mode": "m", "style": "Rock", "deleted": 1, "dateCreated": "2020-03-01", "dateUpdated": "x", "price": 40,
       "toDownload": true, "jsonDowloaded": false, "isFromPhone": false, "isUri": true, "unknown": {"a": 1}},
      {}]})");
  ASSERT_EQ(list.arrTracks.size(), 2u);
  const SongListTrackJson& full = list.arrTracks[0];
  EXPECT_EQ(full.code, "SONG1");
  EXPECT_EQ(full.name, "First");
  EXPECT_EQ(full.song, "first");
  EXPECT_FLOAT_EQ(full.duration, 187.5f);
  EXPECT_EQ(full.durationString, "3:07");
  EXPECT_EQ(full.mode, "m");
  EXPECT_EQ(full.style, "Rock");
  EXPECT_TRUE(full.IsDeleted());
  EXPECT_EQ(full.price, 40);
  EXPECT_TRUE(full.toDownload);
  EXPECT_FALSE(full.jsonDowloaded);
  EXPECT_TRUE(full.isUri);
  // The empty object must equal a default-built record, which covers the fields not checked one by
  // one.
  EXPECT_EQ(list.arrTracks[1], SongListTrackJson());
  EXPECT_TRUE(list.arrTracks[1].jsonDowloaded);  // the one default that is not empty or false
  EXPECT_TRUE(list.arrTracks[1].DataDownloaded());
}

TEST_F(CatalogueRecords, BadCataloguesFailWithTheRecordAndKey) {
  // Records are counted from 0, so the bad code in the second one is reported as #1. The value
  // 3000000000 is a valid integer but exceeds the 32-bit maximum of 2147483647, so it is refused
  // instead of wrapping to a negative number.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"arrTracks": 3})", "\"arrTracks\" must be an array"},
      {R"({"arrTracks": [7]})", "record #0 must be an object"},
      {R"({"arrTracks": [{}, {"code": 5}]})", "record #1: \"code\" must be a string"},
      {R"({"arrTracks": [{"duration": "3:00"}]})", "\"duration\" must be a number"},
      {R"({"arrTracks": [{"price": 1.5}]})", "\"price\" must be an integer"},
      {R"({"arrTracks": [{"deleted": 3000000000}]})", "\"deleted\" does not fit"},
      {R"({"arrTracks": [{"toDownload": 1}]})", "\"toDownload\" must be true or false"},
  };
  for (auto [text, part] : cases) {
    SCOPED_TRACE(text);
    try {
      SongListJson::Parse(text);
      ADD_FAILURE() << "parsed";
    } catch (const CatalogueError& error) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  }
  // A missing arrTracks is an empty catalogue, unlike one of the wrong type, which throws.
  EXPECT_TRUE(SongListJson::Parse("{}").arrTracks.empty());
}

TEST_F(CatalogueRecords, OggDownloadedFollowsThePreferenceOnlyForDownloadableSongs) {
  SongListTrackJson remote;
  remote.code = "SONG2";
  remote.toDownload = true;
  EXPECT_FALSE(remote.OggDownloaded());  // absent key reads as 0
  EXPECT_FALSE(remote.DataDownloaded());

  remote.SetOggDownloaded(true);
  // The preference key is the song's code followed by _downloaded.
  EXPECT_EQ(Platform::Prefs::GetInt("SONG2_downloaded"), 1);
  EXPECT_TRUE(remote.OggDownloaded());
  EXPECT_TRUE(remote.DataDownloaded());
  Platform::Prefs::Reload();  // flushed to storage at once
  EXPECT_TRUE(remote.OggDownloaded());

  Platform::Prefs::SetInt("SONG2_downloaded", 2);  // only exactly 1 counts
  EXPECT_FALSE(remote.OggDownloaded());
  remote.SetOggDownloaded(false);
  // The fallback of -1 tells a stored 0 from a missing key: clearing the flag writes 0 and doesn't
  // delete the entry.
  EXPECT_EQ(Platform::Prefs::GetInt("SONG2_downloaded", -1), 0);

  remote.jsonDowloaded = false;  // never playable, whatever the flag says
  remote.SetOggDownloaded(true);
  EXPECT_FALSE(remote.DataDownloaded());

  SongListTrackJson shipped;
  shipped.code = "SONG3";
  Platform::Prefs::SetInt("SONG3_downloaded", 0);
  Platform::Prefs::Save();
  EXPECT_TRUE(shipped.OggDownloaded());
  shipped.SetOggDownloaded(true);
  // Setting the flag on a song that isn't downloadable writes nothing, so the 0 stored above is
  // still there.
  EXPECT_EQ(Platform::Prefs::GetInt("SONG3_downloaded", -1), 0);
}

TEST_F(CatalogueRecords, OnlyTheExactTutorialCodeIsTheTutorial) {
  SongListTrackJson track;
  track.code = "Tutorial_Song";
  EXPECT_TRUE(track.IsTutorialSong());
  for (const char* other : {"tutorial_song", "Tutorial_Song ", "TUTORIAL_SONG", ""}) {
    track.code = other;
    EXPECT_FALSE(track.IsTutorialSong()) << other;
  }
}

TEST_F(CatalogueRecords, FileSystemPathOfCatalogueAndLocalRecords) {
  SongListTrackJson catalogue;
  catalogue.song = "abc";
  // A catalogue record stores a bare name, and the folder and the .ogg extension are added around
  // it.
  EXPECT_EQ(catalogue.GetFileSystemPath(), "Kovo_2/Songs/abc.ogg");

  SongListTrackJson local;
  local.isFromPhone = true;
  local.song = "/x/y.mp3";
  EXPECT_EQ(local.GetFileSystemPath(), "file:///x/y.mp3");
  // With isUri set, song is already a complete address and comes back unchanged, with no prefix.
  local.isUri = true;
  local.song = "content://media/external/audio/media/42";
  EXPECT_EQ(local.GetFileSystemPath(), "content://media/external/audio/media/42");

  // Each call to GetFileSystemPath logs one line, so the three calls above appear here in order.
  EXPECT_EQ(logLines, (std::vector<std::string>{"Path: Kovo_2/Songs/abc.ogg", "Path: file:///x/y.mp3",
                                                "Path: content://media/external/audio/media/42"}));
}

// The record's constructor accepts this type local to the test, so it depends on these member
// names and not on one particular class. Code and path differ on purpose, by an underscore against
// a space, so a mix-up of the two would show.
struct SavedLocalSong {
  std::string code = "/music/a_b.mp3";
  std::string path = "/music/a b.mp3";
  std::string name = "A B";
  std::string style = "Jazz";
  double duration = 61.5;
  bool isUri = false;
};

TEST_F(CatalogueRecords, LocalRecordFromASavedEntry) {
  // The braces matter: with parentheses this line would declare a function instead of a variable.
  SongListTrackJson track{SavedLocalSong()};
  SongListTrackJson expected;
  expected.code = "/music/a_b.mp3";
  expected.name = "A B";
  expected.song = "/music/a b.mp3";
  expected.style = "Jazz";
  expected.duration = 61.5f;
  expected.isFromPhone = true;
  expected.jsonDowloaded = true;
  EXPECT_EQ(track, expected);
  EXPECT_EQ(track.GetFileSystemPath(), "file:///music/a b.mp3");
}

TEST_F(CatalogueRecords, DateTextsReadAsPointsInTime) {
  using namespace std::chrono;
  // Builds the expected time in UTC, and the cast brings whole days to the clock's own resolution.
  auto at = [](int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return time_point_cast<system_clock::duration>(sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) +
                                                   seconds(ss));
  };
  struct Case {
    const char* text;
    std::optional<system_clock::time_point> expected;
  };
  // Text without a zone reads as UTC, and an offset is subtracted: 14:05:09.250 at +02:00 is
  // 12:05:09.250. Slashed dates put the month first, and 12 AM is midnight. Impossible dates or
  // hours and leftover text give no value instead of a nearby one.
  const Case cases[] = {
      {"2020-03-01", at(2020, 3, 1)},
      {"2020-03-01 14:05:09", at(2020, 3, 1, 14, 5, 9)},
      {"2020-03-01T14:05:09Z", at(2020, 3, 1, 14, 5, 9)},
      {"2020-03-01T14:05:09.250+02:00", at(2020, 3, 1, 12, 5, 9) + milliseconds(250)},
      {"3/1/2020 2:05:09 PM", at(2020, 3, 1, 14, 5, 9)},
      {"3/1/2020 12:00:00 AM", at(2020, 3, 1)},
      {"3/1/2020", at(2020, 3, 1)},
      {"", std::nullopt},
      {"2020-02-30", std::nullopt},
      {"2020-03-01 25:00", std::nullopt},
      {"yesterday", std::nullopt},
      {"2020-03-01 trailing", std::nullopt},
      // The clock holds about 1678..2262; beyond, a date would wrap around instead of reading.
      {"2262-01-01", at(2262, 1, 1)},
      {"1678-01-01", at(1678, 1, 1)},
      {"2440-11-05T12:45:08Z", std::nullopt},
      {"1500-01-01", std::nullopt},
      {"12/31/2262 11:59 PM", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SongListTrackJson::ParseDateTime(c.text), c.expected) << c.text;
  SongListTrackJson track;
  track.dateCreated = "2021-12-24";
  EXPECT_EQ(track.DateCreated(), at(2021, 12, 24));
  // dateUpdated was never set, and an empty text reads as no date, not as an error.
  EXPECT_EQ(track.DateUpdated(), std::nullopt);
}

TEST_F(CatalogueRecords, FindAndUpdateInfoByExactCode) {
  SongListJson list =
      SongListJson::Parse(R"({"arrTracks": [{"code": "A", "name": "1"}, {"code": "B"}, {"code": "b"}]})");
  ASSERT_NE(list.Find("B"), nullptr);
  // Find returns a pointer to the element inside arrTracks, not to a copy, so it lasts only as
  // long as the vector keeps its elements in place.
  EXPECT_EQ(list.Find("B"), &list.arrTracks[1]);
  EXPECT_EQ(list.Find("b"), &list.arrTracks[2]);
  EXPECT_EQ(list.Find("C"), nullptr);

  SongListTrackJson replacement;
  replacement.code = "A";
  replacement.name = "2";
  list.UpdateInfo("A", replacement);
  EXPECT_EQ(list.arrTracks[0].name, "2");
  // An unknown code changes nothing: the replacement is not appended, and the size stays 3.
  list.UpdateInfo("Z", replacement);
  EXPECT_EQ(list.arrTracks.size(), 3u);

  list.arrTracks[2].code = "B";
  EXPECT_THROW(list.Find("B"), CatalogueError);  // codes are unique by contract
  // The duplicate matters only to a search for that code, so A is still found while B appears
  // twice.
  EXPECT_NE(list.Find("A"), nullptr);
  EXPECT_EQ(SongListJson().Find("A"), nullptr);
}

}  // namespace
}  // namespace Kovo::Engine::SongsData
