/*
 * Exercises a song database built from a JSON catalogue and a list of named chart texts. A
 * catalogue record's code leads to its song name, which picks the chart text; parsed charts and
 * the parsed catalogue are then cached in the database. The later tests register static track
 * sources and check which one SetTrackToUse calls, what reaches the callbacks and which running
 * load it stops. The sources and the published instance are shared by the whole process, so a test
 * must leave them cleared for the next.
 */
#include "songs_data/song_data_base.h"

#include <gtest/gtest.h>

#include "songs_data/chart_loader.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "prefs_sandbox.h"

namespace Kovo::Engine::SongsData {
namespace {

// SONG1 and SONG2 resolve to good charts. BROKEN names a chart whose text cannot be loaded, and
// ORPHAN names one that MakeDataBase does not supply, so the two kinds of failure can be told
// apart.
const char* kCatalogue = R"({"arrTracks": [
    {"code": "SONG1", "name": "One", "song": "one"},
    {"code": "SONG2", "name": "Two", "song": "two", "toDownload": true},
    {"code": "BROKEN", "song": "broken"},
    {"code": "ORPHAN", "song": "nowhere"}]})";

// Puts each note in a block of its own, with the loop index as both id and time: two notes give
// ids 1 and 2 at times 1 and 2. The comma goes in front from the second block on, which keeps the
// JSON valid, and zero notes give an empty arrStrings.
std::string ChartText(const std::string& code, int notes) {
  std::string blocks;
  for (int i = 1; i <= notes; ++i)
    blocks += std::string(i > 1 ? ", " : "") + R"({"stringPos": 1, "arrNotes": [{"id": )" + std::to_string(i) +
              R"(, "time": )" + std::to_string(i) + R"(, "attribute": "None", "noteIdTo": "0"}]})";
  return R"({"internalCode": ")" + code + R"(", "arrDifficulties": [{"name": "Easy", "arrStrings": [)" + blocks +
         "]}]}";
}

// The name "one" appears twice: lookups must take the first text, while the stored form must keep
// both. The "broken" text is valid JSON, but its difficulty has no arrStrings.
SongDataBase MakeDataBase() {
  return SongDataBase(kCatalogue, {{"one", ChartText("ONE", 2)},
                                   {"two", ChartText("TWO", 3)},
                                   {"one", ChartText("SHADOWED", 9)},
                                   {"broken", R"({"arrDifficulties": [{"name": "Easy"}]})"}});
}

using SongDataBaseTest = PrefsSandbox;

// SONG2 is requested first although the catalogue lists SONG1 first, so the order of Tracks()
// shows that it follows the requests.
TEST_F(SongDataBaseTest, ChartsAreParsedOnceAndCachedInRequestOrder) {
  SongDataBase db = MakeDataBase();
  std::shared_ptr<TrackInfo> two = db.GetTrackJson("SONG2");
  std::shared_ptr<TrackInfo> one = db.GetTrackJson("SONG1");
  EXPECT_EQ(two->internalCode, "TWO");
  EXPECT_EQ(one->internalCode, "ONE");  // the first text with the record's name
  // Comparing shared_ptr values compares addresses, so this holds only if the second request
  // returned the cached object instead of parsing the text again.
  EXPECT_EQ(db.GetTrackJson("SONG2"), two);
  EXPECT_EQ(db.GetTrackJson("SONG2")->GetDifficulty(Difficulties::Easy).arrNotes[0],
            two->GetDifficulty(Difficulties::Easy).arrNotes[0]);  // the very same notes
  // Three requests for SONG2 and one for SONG1 leave two entries, as a cache hit adds none.
  ASSERT_EQ(db.Tracks().size(), 2u);
  EXPECT_EQ(db.Tracks()[0].code, "SONG2");
  EXPECT_EQ(db.Tracks()[1].code, "SONG1");
  EXPECT_EQ(db.Tracks()[1].trackInfo, one);
}

TEST_F(SongDataBaseTest, ChartRequestsThatCannotBeServedThrowAndCacheNothing) {
  SongDataBase db = MakeDataBase();
  EXPECT_THROW(db.GetTrackJson("BROKEN"), ChartLoadError);
  EXPECT_THROW(db.GetTrackJson("BROKEN"), ChartLoadError);  // still not cached
  // A code missing from the catalogue and a record whose chart is missing both give
  // std::out_of_range, unlike a chart text that is found but cannot be loaded.
  EXPECT_THROW(db.GetTrackJson("NOPE"), std::out_of_range);
  // The message is compared word for word, which EXPECT_THROW cannot do; FAIL() ends the test if
  // nothing is thrown.
  try {
    db.GetTrackJson("ORPHAN");
    FAIL() << "served";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Song 'ORPHAN' names the chart 'nowhere', which the song database does not hold");
  }
  EXPECT_TRUE(db.Tracks().empty());
}

TEST_F(SongDataBaseTest, CatalogueIsParsedOnFirstUseAndAgainWhileEmpty) {
  SongDataBase db = MakeDataBase();
  // The list comes back by reference, so the edit below changes the database's own copy and later
  // lookups by code see it.
  SongListJson& list = db.TracksList();
  ASSERT_EQ(list.arrTracks.size(), 4u);
  list.arrTracks[0].name = "Changed";
  EXPECT_EQ(db.TracksList().arrTracks[0].name, "Changed");  // cached: not parsed again
  EXPECT_EQ(db.GetSongListTrackJson("SONG1")->name, "Changed");
  EXPECT_EQ(db.GetSongListTrackJson("SONG9"), nullptr);

  // An empty list counts as not yet parsed, so clearing it brings back the four records from the
  // JSON text and drops the edited name.
  db.TracksList().arrTracks.clear();
  EXPECT_EQ(db.TracksList().arrTracks.size(), 4u);  // empty, so parsed again
  EXPECT_EQ(db.TracksList().arrTracks[0].name, "One");

  SongDataBase empty(R"({"arrTracks": []})", {});
  EXPECT_TRUE(empty.TracksList().arrTracks.empty());
  EXPECT_EQ(empty.GetSongListTrackJson("SONG1"), nullptr);
  // The constructor accepts malformed text; the error surfaces at the first use of the catalogue.
  SongDataBase broken("{oops", {});
  EXPECT_THROW(broken.TracksList(), CatalogueError);
}

TEST_F(SongDataBaseTest, PublishingReplacesTheCacheAndDestructionUnpublishes) {
  EXPECT_EQ(SongDataBase::Instance(), nullptr);
  {
    SongDataBase db = MakeDataBase();
    // Fills the cache first, so the empty Tracks() after SetInstance proves that publishing clears
    // it.
    db.GetTrackJson("SONG1");
    db.SetInstance();
    EXPECT_EQ(SongDataBase::Instance(), &db);
    EXPECT_TRUE(db.Tracks().empty());
    // Never published, and destroyed before db because it is declared later.
    SongDataBase other = MakeDataBase();
  }
  EXPECT_EQ(SongDataBase::Instance(), nullptr);
}

TEST_F(SongDataBaseTest, StoredFormRoundTripsAndBadFormsAreRefused) {
  SongDataBase original = MakeDataBase();
  std::shared_ptr<SongDataBase> copy = SongDataBase::FromStoredJson(original.ToStoredJson());
  EXPECT_EQ(copy->JsonListSongs(), original.JsonListSongs());
  // The four texts survive, including the second "one" that lookups skip; its place at index 2
  // shows that the order is kept too.
  ASSERT_EQ(copy->JsonSongs().size(), 4u);
  EXPECT_EQ(copy->JsonSongs()[2].name, "one");
  EXPECT_EQ(copy->JsonSongs()[2].text, ChartText("SHADOWED", 9));
  EXPECT_EQ(copy->GetTrackJson("SONG2")->internalCode, "TWO");

  // Each form is paired with a fragment its message must contain. The catalogue is stored as a
  // string holding JSON, not as a nested object, so {} is refused where "{}" gets past that check.
  // The last form is sound on the outside, yet its inner catalogue is already checked on loading,
  // unlike in the constructor.
  const std::pair<const char*, const char*> cases[] = {
      {"nope", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"m_JsonSongs": []})", "m_JsonListSongs"},
      {R"({"m_JsonListSongs": {}, "m_JsonSongs": []})", "m_JsonListSongs"},
      {R"({"m_JsonListSongs": "{}"})", "m_JsonSongs"},
      {R"({"m_JsonListSongs": "{}", "m_JsonSongs": [{"name": "a"}]})", "chart #0"},
      {R"({"m_JsonListSongs": "{}", "m_JsonSongs": [{"name": 1, "text": "x"}]})", "chart #0"},
      {R"({"m_JsonListSongs": "{\"arrTracks\": 1}", "m_JsonSongs": []})", "\"arrTracks\" must be an array"},
  };
  for (auto [text, part] : cases) {
    SCOPED_TRACE(text);
    try {
      SongDataBase::FromStoredJson(text);
      ADD_FAILURE() << "loaded";
    } catch (const CatalogueError& error) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  }
}

class Host : public Platform::Component {};

// The condition never holds, so the routine runs until something stops it. That makes Running() a
// direct sign of whether SetTrackToUse stopped the load.
Platform::Routine WaitForever() {
  co_await Platform::WaitUntil([] { return false; });
}

class SetTrackToUseTest : public PrefsSandbox {
 protected:
  void TearDown() override {
    // The sources are static, while lambdas registered by the tests capture locals by reference,
    // so they must be dropped before another test could call them.
    SongDataBase::SetClassicTrackSource(nullptr);
    SongDataBase::SetLocalTrackSource(nullptr);
    PrefsSandbox::TearDown();
  }
  // Members are initialised in declaration order, so the world exists before the two hosts are
  // created.
  Platform::World world;
  Host& hostA = Platform::GameObject::Create("A").AddComponent<Host>();
  Host& hostB = Platform::GameObject::Create("B").AddComponent<Host>();
};

// Starts with no calls, so a callback that did not run can be told from one that reported failure.
struct Outcome {
  int calls = 0;
  bool ok = false;
  std::optional<SongListTrackJson> track;
  std::string error;
};

// The callback keeps a reference to outcome, which must therefore outlive it. The audio clip is
// ignored.
SongDataBase::LoadedCallback Record(Outcome& outcome) {
  return [&outcome](bool ok, std::shared_ptr<Platform::AudioClip>, std::optional<SongListTrackJson> track,
                    const std::string& error) {
    ++outcome.calls;
    outcome.ok = ok;
    outcome.track = std::move(track);
    outcome.error = error;
  };
}

TEST_F(SetTrackToUseTest, ClassicSongsGoToTheClassicSourceWithTheirCallbacks) {
  SongDataBase db = MakeDataBase();
  Platform::Component* seenHost = nullptr;
  std::string seenCode;
  float seenProgress = -1;
  // Calls both callbacks before returning, so the checks after SetTrackToUse need no waiting.
  SongDataBase::SetClassicTrackSource([&](Platform::Component& host, const SongListTrackJson& track,
                                          SongDataBase::ProgressCallback onProgress,
                                          SongDataBase::LoadedCallback onLoaded) {
    seenHost = &host;
    seenCode = track.code;
    onProgress(0.5f);
    onLoaded(true, nullptr, track, "");
  });
  // SONG2 does not set isFromPhone, so reaching this source is a failure. The empty handle is
  // there because a local source has to return one.
  SongDataBase::SetLocalTrackSource([&](Platform::Component&, const SongListTrackJson&, SongDataBase::LoadedCallback) {
    ADD_FAILURE() << "a classic song went to the local source";
    return Platform::RoutineHandle();
  });

  Outcome outcome;
  db.SetTrackToUse(hostA, *db.GetSongListTrackJson("SONG2"), 2, [&](float p) { seenProgress = p; }, Record(outcome));
  EXPECT_EQ(seenHost, &hostA);
  EXPECT_EQ(seenCode, "SONG2");
  EXPECT_FLOAT_EQ(seenProgress, 0.5f);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.ok);
  ASSERT_TRUE(outcome.track);
  EXPECT_EQ(outcome.track->code, "SONG2");
  // The database also remembers the chosen difficulty index and the track, apart from what it
  // hands to the source.
  EXPECT_EQ(db.difficultySelectedToAnalyzeLocalSong(), 2);
  ASSERT_TRUE(db.TrackJsonToLoad());
  EXPECT_EQ(db.TrackJsonToLoad()->code, "SONG2");
}

TEST_F(SetTrackToUseTest, WithoutASourceTheFailureIsReportedAtOnce) {
  SongDataBase db = MakeDataBase();
  SongListTrackJson local;
  local.code = "/m/x.mp3";
  local.isFromPhone = true;
  // Covers one classic and one local song, since isFromPhone decides which source is needed and
  // neither is registered here.
  for (SongListTrackJson* track : {db.GetSongListTrackJson("SONG1"), &local}) {
    Outcome outcome;
    db.SetTrackToUse(hostA, *track, 0, nullptr, Record(outcome));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.track);
    EXPECT_NE(outcome.error.find("cannot be loaded"), std::string::npos) << outcome.error;
  }
  db.SetTrackToUse(hostA, local, 0, nullptr, nullptr);  // no callback: nothing to report to, no crash
}

TEST_F(SetTrackToUseTest, ANewLoadStopsTheLocalLoadStillRunningOnTheSameHost) {
  SongDataBase db = MakeDataBase();
  std::vector<Platform::RoutineHandle> started;
  SongDataBase::SetLocalTrackSource([&](Platform::Component& host, const SongListTrackJson&, SongDataBase::LoadedCallback) {
    // Returning the handle is what lets the database stop this load later; the copy in started
    // lets the test watch it.
    started.push_back(host.StartRoutine(WaitForever()));
    return started.back();
  });
  // This source does nothing, so a local load that ends must have been stopped by SetTrackToUse
  // itself.
  SongDataBase::SetClassicTrackSource([](Platform::Component&, const SongListTrackJson&, SongDataBase::ProgressCallback,
                                         SongDataBase::LoadedCallback) {});
  SongListTrackJson local;
  local.isFromPhone = true;

  db.SetTrackToUse(hostA, local, 1, nullptr, nullptr);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0].Running());
  db.SetTrackToUse(hostB, *db.GetSongListTrackJson("SONG1"), 1, nullptr, nullptr);
  EXPECT_TRUE(started[0].Running());  // another host: left alone
  db.SetTrackToUse(hostA, *db.GetSongListTrackJson("SONG1"), 1, nullptr, nullptr);
  EXPECT_FALSE(started[0].Running());

  // The first of these calls finds nothing running on hostA and begins started[1]; the second
  // stops that load and begins started[2].
  db.SetTrackToUse(hostA, local, 3, nullptr, nullptr);
  db.SetTrackToUse(hostA, local, 3, nullptr, nullptr);
  ASSERT_EQ(started.size(), 3u);
  EXPECT_FALSE(started[1].Running());
  EXPECT_TRUE(started[2].Running());
}

}  // namespace
}  // namespace Kovo::Engine::SongsData
