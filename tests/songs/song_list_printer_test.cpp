/*
 * Checks the printed song list, one JSON object a line, first from a database built in memory and
 * then through LoadAndPrint, which fetches the stored database from the content itself. Charts are
 * made with known note counts, so the printed counts can be foretold. LoadAndPrint returns 0 with
 * the list on one stream, or 1 with the reason on the other.
 */
#include "songs/song_list_printer.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "songs_data/song_data_base.h"
#include "tests/platform/content/content_fixture.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongDataBase;

// Hard gets one extra note on a second string, so its count is hard + 1, and a printer that looked
// at one string alone would be caught. Chart(3, 5) must print Easy 3 and Hard 6.
std::string Chart(int easy, int hard) {
  auto notes = [](int count) {
    nlohmann::json arr = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
      arr.push_back({{"id", i + 1}, {"time", i * 0.5}, {"type", "Normal"}, {"attribute", "None"}, {"noteIdTo", "0"}});
    return arr;
  };
  nlohmann::json chart = {{"internalCode", "x"},
                          {"arrDifficulties",
                           {{{"name", "Easy"}, {"arrStrings", {{{"stringPos", 0}, {"arrNotes", notes(easy)}}}}},
                            {{"name", "Hard"},
                             {"arrStrings", {{{"stringPos", 1}, {"arrNotes", notes(hard)}},
                                             {{"stringPos", 2}, {"arrNotes", notes(1)}}}}}}}};
  return chart.dump();
}

// The codes are out of alphabetical order, so sorting would show. The third record leaves out
// style and duration.
const char kCatalogue[] = R"({"arrTracks":[
  {"code":"b","name":"Bee","song":"bee","style":"Rock","duration":61.4},
  {"code":"a","name":"Ant","song":"ant","style":"Pop","duration":90,"toDownload":true},
  {"code":"c","name":"Cat","song":"cat"}]})";

TEST(SongListPrinter, PrintsOneObjectPerRecordInListOrder) {
  // Charts are found by a record's song value. None is given for "cat", so that row must carry an
  // error in place of its notes.
  SongDataBase database(kCatalogue, {{"bee", Chart(3, 5)}, {"ant", Chart(0, 2)}});
  std::ostringstream out;
  SongListPrinter::Print(database, out);
  std::istringstream lines(out.str());
  // The ordered type keeps the members as printed, so the dump below also checks their order; the
  // plain json type would sort them by name.
  std::vector<nlohmann::ordered_json> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::ordered_json::parse(line));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].dump(),
            R"({"code":"b","name":"Bee","style":"Rock","duration":61.4,"toDownload":false,"notes":{"Easy":3,"Hard":6}})");
  EXPECT_EQ(rows[1]["code"], "a");
  EXPECT_EQ(rows[1]["toDownload"], true);
  // A difficulty without notes is printed as 0 and not left out.
  EXPECT_EQ(rows[1]["notes"]["Easy"], 0);
  EXPECT_EQ(rows[1]["notes"]["Hard"], 3);
  EXPECT_EQ(rows[2]["code"], "c");
  EXPECT_FALSE(rows[2].contains("notes"));
  EXPECT_NE(rows[2]["chartError"].get<std::string>().find("cat"), std::string::npos);
}

class SongListLoad : public KovoTest::ContentFixture {};

TEST_F(SongListLoad, LoadsTheDatabaseWithoutAFrameLoop) {
  SongDataBase stored(kCatalogue, {{"bee", Chart(1, 1)}});
  AddLocal("songdatabase", "SongDataBase.json", stored.ToStoredJson(), "Kovo_2/Songs/SongDataBase", "SongDataBase");
  Start();
  std::ostringstream out, err;
  EXPECT_EQ(SongListPrinter::LoadAndPrint(out, err), 0) << err.str();
  const std::string text = out.str();
  // Two of the three songs have no chart here, yet they still get their lines and the result is
  // still 0.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // The printer must release the content it loaded.
  EXPECT_EQ(Content().LoadedCount(), 0u);
}

TEST_F(SongListLoad, SaysWhyWhenThereIsNoDatabase) {
  Start();
  std::ostringstream out, err;
  EXPECT_EQ(SongListPrinter::LoadAndPrint(out, err), 1);
  // Nothing may reach the output on a failure, so a program reading the list never sees half of
  // one.
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("No content under the key 'Kovo_2/Songs/SongDataBase'"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace Kovo
