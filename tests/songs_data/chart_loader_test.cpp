/*
 * Checks the path from chart text to linked notes: ChartLoader::Load parses the JSON, puts the
 * notes of each difficulty in one list in file order, gives them their block's string and joins
 * chains by id. Small builders nest the text, from Note to Block to Chart. Broken input has to
 * throw ChartLoadError, while mistakes that still leave a playable chart load with warnings. The
 * last test covers sorting by time, which must not disturb the links.
 */
#include "songs_data/chart_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kovo::Engine::SongsData {
namespace {

// A chart with one difficulty whose string blocks are given as JSON text.
std::string Chart(const std::string& blocks, const std::string& name = "Easy") {
  // The name and blocks are pasted in without escaping, which lets the failure tests put broken
  // JSON at a chosen depth.
  return R"({"internalCode": "SONG1", "arrDifficulties": [{"name": ")" + name + R"(", "arrStrings": [)" + blocks +
         "]}]}";
}

std::string Note(int id, double time, const std::string& noteIdTo, const std::string& type = "Normal") {
  // The id is written as a number but the link as a string, as the loader demands. The string "0"
  // means no link. std::to_string writes six decimals, so 0.5 appears as 0.500000.
  return R"({"id": )" + std::to_string(id) + R"(, "time": )" + std::to_string(time) + R"(, "type": ")" + type +
         R"(", "duration": 0, "attribute": "None", "noteIdTo": ")" + noteIdTo + R"("})";
}

std::string Block(int stringPos, const std::vector<std::string>& notes) {
  std::string joined;
  // An empty result so far means that this is the first note, which gets no comma before it.
  for (const auto& n : notes) joined += (joined.empty() ? "" : ", ") + n;
  return R"({"stringPos": )" + std::to_string(stringPos) + R"(, "arrNotes": [)" + joined + "]}";
}

// GetDifficulty throws when the chart has no Easy, so a test that reads another difficulty must
// ask for it by name.
const std::vector<std::shared_ptr<NoteInfo>>& EasyNotes(const TrackInfo& track) {
  return track.GetDifficulty(Difficulties::Easy).arrNotes;
}

TEST(ChartLoader, ReadsNotesInFileOrderWithTheirBlocksString) {
  auto track = ChartLoader::Load(Chart(
      Block(2, {R"({"id": 7.9, "time": 1.25, "type": "Large", "duration": 0.5, "attribute": "Fire", "noteIdTo": "0"})",
                Note(8, 0.5, "0")}) +
      ", " + Block(0, {Note(9, 0.75, "0", "Star")})));
  EXPECT_EQ(track->internalCode, "SONG1");
  EXPECT_EQ(track->ToString(), "SONG1");
  ASSERT_EQ(track->arrDifficulties.size(), 1u);  // the four empty difficulties of a new chart are dropped
  const auto& notes = EasyNotes(*track);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0]->id, 7);  // truncated toward zero
  EXPECT_EQ(notes[0]->stringPos, 2);
  EXPECT_FLOAT_EQ(notes[0]->time, 1.25f);
  EXPECT_EQ(notes[0]->type, "Large");
  EXPECT_FLOAT_EQ(notes[0]->duration, 0.5f);
  EXPECT_EQ(notes[0]->attribute, "Fire");
  EXPECT_EQ(notes[0]->NoteAttribute(), NoteAttribute::Fire);
  EXPECT_FLOAT_EQ(notes[0]->timeFinish(), 1.75f);
  EXPECT_EQ(notes[1]->id, 8);
  // Both notes of the first block get its string 2, and the third gets 0 from its own block: the
  // string is stated once per block, not per note.
  EXPECT_EQ(notes[1]->stringPos, 2);
  EXPECT_EQ(notes[2]->stringPos, 0);
  EXPECT_TRUE(notes[2]->isStarNote());
}

TEST(ChartLoader, MissingOptionalKeysTakeTheirDefaults) {
  // The link " +0 " shows that spaces around the number and a plus sign are accepted. The unknown
  // member "extra" is passed over, and the difficulty without a name is filed under the empty one.
  auto track = ChartLoader::Load(
      R"({"arrDifficulties": [{"arrStrings": [{"arrNotes": [{"attribute": "Splash", "noteIdTo": " +0 ",
          "time": 1.5, "id": 3, "extra": [1, 2]}]}]}]})");
  EXPECT_EQ(track->internalCode, "");
  const DifficultyNotes* notes = track->FindDifficulty("");
  ASSERT_NE(notes, nullptr);
  ASSERT_EQ(notes->arrNotes.size(), 1u);
  const NoteInfo& note = *notes->arrNotes[0];
  EXPECT_EQ(note.id, 3);
  EXPECT_FLOAT_EQ(note.time, 1.5f);
  // A block without stringPos puts its notes on string 0.
  EXPECT_EQ(note.stringPos, 0);
  EXPECT_EQ(note.type, "Normal");
  EXPECT_EQ(note.duration, 0);
  EXPECT_EQ(note.noteIdTo, 0);
  EXPECT_EQ(note.NoteAttribute(), NoteAttribute::Splash);
}

TEST(ChartLoader, EveryFailureCaseThrowsAndReturnsNoChart) {
  const std::string good = Note(1, 1, "0");
  struct Case {
    const char* what;
    std::string text;
    const char* messagePart;
  };
  // Several of these notes lack "time" as well as the thing under test. Their expected message
  // names the attribute, the link or the id, so a missing time is reported after those. The parts
  // are matched inside the whole message, whose other wording may change.
  const Case cases[] = {
      {"not JSON", "{\"arrDifficulties\": [", "not valid JSON"},
      {"not an object", "[1, 2]", "JSON object"},
      {"missing arrDifficulties", R"({"internalCode": "X"})", "\"arrDifficulties\" is missing"},
      {"arrDifficulties not an array", R"({"arrDifficulties": {}})", "must be an array"},
      {"missing arrStrings", R"({"arrDifficulties": [{"name": "Easy"}]})", "\"arrStrings\" is missing"},
      {"missing arrNotes", Chart(R"({"stringPos": 1})"), "\"arrNotes\" is missing"},
      {"missing attribute", Chart(Block(0, {R"({"id": 1, "noteIdTo": "0"})"})), "\"attribute\" is missing"},
      {"attribute not a name", Chart(Block(0, {R"({"id": 1, "attribute": "Laser", "noteIdTo": "0"})"})),
       "not a note attribute name"},
      {"attribute in another case", Chart(Block(0, {R"({"id": 1, "attribute": "fire", "noteIdTo": "0"})"})),
       "not a note attribute name"},
      {"attribute a number", Chart(Block(0, {R"({"id": 1, "attribute": 4, "noteIdTo": "0"})"})), "must be a string"},
      {"missing noteIdTo", Chart(Block(0, {R"({"id": 1, "attribute": "None"})"})), "\"noteIdTo\" is missing"},
      {"noteIdTo a number", Chart(Block(0, {R"({"id": 1, "attribute": "None", "noteIdTo": 0})"})),
       "must be a string holding an integer"},
      {"noteIdTo not an integer", Chart(Block(0, {R"({"id": 1, "attribute": "None", "noteIdTo": "2.5"})"})),
       "not a 32-bit decimal integer"},
      {"noteIdTo empty", Chart(Block(0, {R"({"id": 1, "attribute": "None", "noteIdTo": ""})"})),
       "not a 32-bit decimal integer"},
      {"noteIdTo too large", Chart(Block(0, {R"({"id": 1, "attribute": "None", "noteIdTo": "99999999999"})"})),
       "not a 32-bit decimal integer"},
      {"repeated difficulty name",
       R"({"arrDifficulties": [{"name": "Hard", "arrStrings": []}, {"name": "Hard", "arrStrings": []}]})",
       "appears twice"},
      {"string outside the fretboard", Chart(Block(3, {good})), "not a string of the fretboard"},
      {"id beyond 32 bits", Chart(Block(0, {R"({"id": 1e12, "attribute": "None", "noteIdTo": "0"})"})),
       "does not fit a 32-bit integer"},
      {"note not an object", Chart(Block(0, {"17"})), "a note must be an object"},
      {"chain looping through two notes", Chart(Block(0, {Note(1, 1, "2"), Note(2, 2, "1")})), "loops back"},
      {"note linking to itself", Chart(Block(0, {Note(5, 1, "5")})), "loops back"},
      // Read as 0, a missing or mistyped id breaks every chain and a time moves the note to the start.
      {"missing id", Chart(Block(0, {R"({"time": 1, "attribute": "None", "noteIdTo": "0"})"})), "\"id\" is missing"},
      {"missing time", Chart(Block(0, {R"({"id": 1, "attribute": "None", "noteIdTo": "0"})"})), "\"time\" is missing"},
      {"time a string", Chart(Block(0, {R"({"id": 1, "time": "abc", "attribute": "None", "noteIdTo": "0"})"})),
       "\"time\" must be a number, found string"},
      {"time null", Chart(Block(0, {R"({"id": 1, "time": null, "attribute": "None", "noteIdTo": "0"})"})),
       "\"time\" must be a number, found null"},
      {"id a string", Chart(Block(0, {R"({"id": "3", "time": 1, "attribute": "None", "noteIdTo": "0"})"})),
       "\"id\" must be a number"},
      {"duration a boolean",
       Chart(Block(0, {R"({"id": 1, "time": 1, "duration": true, "attribute": "None", "noteIdTo": "0"})"})),
       "\"duration\" must be a number"},
      {"stringPos an array", Chart(R"({"stringPos": [1], "arrNotes": []})"), "\"stringPos\" must be a number"},
      {"stringPos twice in a block", Chart(R"({"stringPos": 1, "arrNotes": [], "stringPos": 2})"),
       "\"stringPos\" appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // It starts as null and is assigned only if Load returns, so the check after the catch shows
    // that no chart came out beside the exception.
    std::shared_ptr<TrackInfo> track;
    try {
      track = ChartLoader::Load(c.text);
      ADD_FAILURE() << "loaded";
    } catch (const ChartLoadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
    EXPECT_EQ(track, nullptr);
  }
}

TEST(ChartLoader, LikelyMistakesLoadButAreReported) {
  std::vector<std::string> warnings;
  // String 0 has blocks #0, #2 and #3, but one warning naming the first two is expected. Notes 1
  // and 3 link to 9 and 8, which no note has; they share the second warning, which counts both and
  // quotes the first.
  auto track = ChartLoader::Load(
      Chart(Block(0, {Note(1, 1, "9"), Note(2, 2, "0")}) + ", " + Block(1, {Note(3, 3, "8")}) + ", " +
            Block(0, {Note(4, 4, "0")}) + ", " + Block(0, {Note(5, 5, "0")})),
      &warnings);
  ASSERT_NE(track, nullptr);
  // The note still counts as connected, as the chart says; it just has no child.
  EXPECT_TRUE(EasyNotes(*track)[0]->IsConnected());
  EXPECT_EQ(EasyNotes(*track)[0]->NoteChild, nullptr);
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("string 0 has more than one block (#0 and #2)"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("2 notes link to an id that names no note (first: note id 1, \"noteIdTo\" \"9\")"),
            std::string::npos)
      << warnings[1];

  // The list still holds the two earlier warnings here, so Load has to clear it and not just add
  // to it. The link from string 0 to string 2 is found, and strings without a repeated block raise
  // nothing.
  ChartLoader::Load(Chart(Block(0, {Note(1, 1, "2")}) + ", " + Block(2, {Note(2, 2, "0")})), &warnings);
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

TEST(ChartLoader, MalformedJsonIsRefusedWithItsPosition) {
  const std::string note = R"({"id": 1, "time": 1, "attribute": "None", "noteIdTo": "0"})";
  // The expected part tells where the parser gives up. In 01 the 0 is already a whole number, so
  // the 1 is met where a comma or brace should be. In "None, " the string closes at the quote
  // before noteIdTo, which gives the same message. Lines and columns count from 1: in the last
  // text four spaces, the name and its value fill 20 columns, and the stray quote stands in column
  // 21.
  const std::pair<std::string, const char*> cases[] = {
      {"", "unexpected end of text"},
      {"{\"arrDifficulties\": []", "expected ',' or '}'"},
      {"{\"arrDifficulties\": [],}", "expected a member name"},
      {"{\"arrDifficulties\": [] } x", "unexpected text after the end"},
      {"{arrDifficulties: []}", "expected a member name"},
      {"{\"arrDifficulties\" []}", "expected ':'"},
      {Chart(Block(0, {note + ","})), "expected a value"},
      {Chart(Block(0, {R"({"attribute": "None, "noteIdTo": "0"})"})), "expected ',' or '}'"},
      {Chart(Block(0, {R"({"attribute": "No\qne", "noteIdTo": "0"})"})), "bad escape"},
      {Chart(Block(0, {R"({"attribute": "None", "noteIdTo": "\u00G0"})"})), "bad \\u escape"},
      {Chart(Block(0, {"{\"attribute\": \"No\tne\", \"noteIdTo\": \"0\"}"})), "control character"},
      {Chart(Block(0, {R"({"time": 01, "attribute": "None", "noteIdTo": "0"})"})), "expected ',' or '}'"},
      {Chart(Block(0, {R"({"time": 1., "attribute": "None", "noteIdTo": "0"})"})), "bad number"},
      {Chart(Block(0, {R"({"time": -, "attribute": "None", "noteIdTo": "0"})"})), "bad number"},
      {Chart(Block(0, {R"({"time": 1e999, "attribute": "None", "noteIdTo": "0"})"})), "number out of range"},
      {Chart(Block(0, {R"({"time": tru, "attribute": "None", "noteIdTo": "0"})"})), "expected a value"},
      {"{\"x\": " + std::string(300, '[') + std::string(300, ']') + ", \"arrDifficulties\": []}", "nested too deeply"},
      {"{\n  \"arrDifficulties\": [\n    {\"name\": \"Easy\" \"arrStrings\": []}]}", "line 3, column 21"},
  };
  for (const auto& [text, part] : cases) {
    SCOPED_TRACE(text);
    try {
      ChartLoader::Load(text);
      ADD_FAILURE() << "loaded";
    } catch (const ChartLoadError& error) {
      // Each message needs the general part as well as the precise one, so the caller can tell
      // broken JSON from a chart with wrong contents.
      EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  }
}

TEST(ChartLoader, KeysMayComeInAnyOrderAndStringsAreTakenVerbatim) {
  // The text begins with a UTF-8 byte order mark, which is skipped. "stringPos" follows the notes
  // of its block, so a loader that handed out the string while reading the notes would leave them
  // at 0.
  auto track = ChartLoader::Load(
      "\xEF\xBB\xBF"
      R"({"arrDifficulties": [{"arrStrings": [{"arrNotes": [{"noteIdTo": "0", "attribute": "Drum", "type": "St\u0061r", "time": 2,
          "ignored": [{"deep": [1, 2, {"x": null}]}, true, -0.5e+2], "id": 4}], "stringPos": 2.7}], "name": "Hard"}],
          "internalCode": "a\"b"})");
  // The backslash stays in the code, which is therefore four characters long: a, backslash, quote,
  // b.
  EXPECT_EQ(track->internalCode, R"(a\"b)");
  const NoteInfo& note = *track->GetDifficulty(Difficulties::Hard).arrNotes[0];
  EXPECT_EQ(note.stringPos, 2);  // written after its notes, truncated toward zero
  EXPECT_EQ(note.id, 4);
  EXPECT_EQ(note.type, R"(St\u0061r)");  // escapes are not interpreted
  // The text with its escape still in it is not equal to "Star", although a usual JSON parser
  // would make it so.
  EXPECT_FALSE(note.isStarNote());
  EXPECT_EQ(note.NoteAttribute(), NoteAttribute::Drum);

  // A repeated member is refused even when both values are the same, in a block as well as at the
  // top level.
  EXPECT_THROW(ChartLoader::Load(Chart(R"({"arrNotes": [], "arrNotes": []})")), ChartLoadError);
  EXPECT_THROW(ChartLoader::Load(R"({"arrDifficulties": [], "arrDifficulties": []})"), ChartLoadError);
}

TEST(ChartLoader, ErrorsNameTheDifficultyBlockAndNote) {
  try {
    // Positions count from 0, and the note's is counted within its block. The bad note has id 3
    // and is the third of the chart, but it is named note #1 of string block #1.
    ChartLoader::Load(Chart(Block(1, {Note(1, 1, "0")}) + ", " +
                                Block(2, {Note(2, 1, "0"), R"({"id": 3, "attribute": "None", "noteIdTo": 3})"}),
                            "Medium"));
    FAIL() << "loaded";
  } catch (const ChartLoadError& error) {
    EXPECT_NE(std::string(error.what()).find("difficulty #0 'Medium', string block #1, note #1"), std::string::npos)
        << error.what();
  }
}

TEST(ChartLoader, LinksChainsAcrossStringsByTheFirstMatch) {
  // Chain 1 -> 2 -> 3 over strings 0, 1, 1; note 4 also points at 2 but comes later in reading order; note 6
  // points at an id that no note has.
  auto track = ChartLoader::Load(Chart(Block(0, {Note(1, 1, "2"), Note(6, 5, "42")}) + ", " +
                                       Block(1, {Note(2, 2, "3"), Note(3, 3, "0"), Note(4, 4, "2")})));
  // The list follows the file and not the ids: 1, 6, 2, 3, 4. The names below take this order into
  // account.
  const auto& notes = EasyNotes(*track);
  ASSERT_EQ(notes.size(), 5u);
  const NoteInfo& n1 = *notes[0];
  const NoteInfo& n6 = *notes[1];
  const NoteInfo& n2 = *notes[2];
  const NoteInfo& n3 = *notes[3];
  const NoteInfo& n4 = *notes[4];

  EXPECT_EQ(n1.NoteParent, nullptr);
  EXPECT_EQ(n1.NoteChild, &n2);
  EXPECT_TRUE(n1.isStartConnectedNode());
  EXPECT_TRUE(n1.IsChildInOtherString());
  // The duration is 0, so the end comes from the child's time: a chained note is held until the
  // next one at 2.0.
  EXPECT_FLOAT_EQ(n1.timeFinish(), 2.0f);

  EXPECT_EQ(n2.noteParentId, 1);  // n1 comes before n4 in reading order
  EXPECT_EQ(n2.NoteParent, &n1);
  EXPECT_EQ(n2.NoteChild, &n3);
  EXPECT_TRUE(n2.isNode());
  EXPECT_FALSE(n2.IsChildInOtherString());
  EXPECT_FALSE(n2.isNormalNote());  // a "Normal" note of a chain
  EXPECT_TRUE(n2.IsCountableNote());

  EXPECT_EQ(n3.NoteParent, &n2);
  EXPECT_EQ(n3.NoteChild, nullptr);
  EXPECT_TRUE(n3.isFinishConnectedNote());
  // The last note of a chain has no child to compare strings with, and the answer is false.
  EXPECT_FALSE(n3.IsChildInOtherString());

  // Links are looked up separately each way: a child is the first note with the wanted id, and a
  // parent is the first note that points at it. Following NoteChild and then NoteParent need not
  // lead back to the start.
  EXPECT_EQ(n4.NoteChild, &n2);  // points at n2 without being its parent
  EXPECT_EQ(n4.NoteParent, nullptr);

  EXPECT_EQ(n6.NoteChild, nullptr);
  EXPECT_TRUE(n6.IsConnected());
  EXPECT_TRUE(n6.isStartConnectedNode());
  EXPECT_FALSE(n6.IsChildInOtherString());
  EXPECT_FLOAT_EQ(n6.timeFinish(), 5.0f);  // nothing to hold toward
}

TEST(ChartLoader, RepeatedIdsFollowTheFirstMatchToo) {
  // Two notes with id 2: the chain from 1 goes to the first of them; both get 1 as parent.
  auto track = ChartLoader::Load(Chart(Block(0, {Note(1, 1, "2"), Note(2, 2, "0")}) + ", " +
                                       Block(2, {Note(2, 3, "0")})));
  const auto& notes = EasyNotes(*track);
  EXPECT_EQ(notes[0]->NoteChild, notes[1].get());
  EXPECT_EQ(notes[1]->NoteParent, notes[0].get());
  // The second note with id 2 has a parent whose child is another note, because the parent is
  // found by id alone. Code that walks a chain from its start never reaches this note.
  EXPECT_EQ(notes[2]->NoteParent, notes[0].get());
  EXPECT_EQ(notes[2]->noteParentId, 1);
}

// Ids are looked up within one difficulty, so the link from Easy to id 2 finds nothing although
// Hard has such a note. Otherwise charts that number their notes anew in each difficulty would be
// joined together.
TEST(ChartLoader, LinksNeverCrossDifficulties) {
  auto track = ChartLoader::Load(
      R"({"arrDifficulties": [{"name": "Easy", "arrStrings": [)" + Block(0, {Note(1, 1, "2")}) +
      R"(]}, {"name": "Hard", "arrStrings": [)" + Block(0, {Note(2, 2, "0")}) + "]}]}");
  EXPECT_EQ(EasyNotes(*track)[0]->NoteChild, nullptr);
  EXPECT_EQ(track->GetDifficulty(Difficulties::Hard).arrNotes[0]->NoteParent, nullptr);
}

TEST(ChartLoader, EdgeCasesOfDifficultiesAndTypes) {
  auto track = ChartLoader::Load(
      R"({"arrDifficulties": [{"name": "easy", "arrStrings": []}, {"name": "Legend", "arrStrings": [)" +
      Block(1, {Note(1, 1, "0", "large")}) + "]}]}");
  EXPECT_TRUE(track->FindDifficulty("easy")->arrNotes.empty());
  // The name "easy" is kept as it stands and can be found by FindDifficulty, but it does not stand
  // for the Easy of the enumeration.
  EXPECT_THROW(track->GetDifficulty(Difficulties::Easy), std::out_of_range);  // names are case-sensitive
  const NoteInfo& lowerLarge = *track->GetDifficulty(Difficulties::Legend).arrNotes[0];
  // The two tests of a type differ: isLargeNote ignores upper and lower case, while ParseNoteType
  // wants the exact name.
  EXPECT_TRUE(lowerLarge.isLargeNote());
  EXPECT_FALSE(ParseNoteType(lowerLarge.type).has_value());  // the note views will refuse it
}

TEST(DifficultyNotes, SortingByTimeKeepsFileOrderForEqualTimes) {
  // Times 0.5, 1.0 and 2.0 each belong to a known group: 5 alone, then 2 and 4, then 1, 3 and 6.
  // Equal times span both blocks, so a sort that is not stable could swap notes across strings.
  auto track = ChartLoader::Load(Chart(Block(0, {Note(1, 2.0, "0"), Note(2, 1.0, "0"), Note(3, 2.0, "0")}) + ", " +
                                       Block(1, {Note(4, 1.0, "0"), Note(5, 0.5, "0"), Note(6, 2.0, "0")})));
  DifficultyNotes& notes = track->GetDifficulty(Difficulties::Easy);
  // The raw pointer stays good because the list holds shared pointers: sorting moves those and
  // leaves the notes where they are. Note 1 goes from place 0 to place 3.
  const NoteInfo* first = notes.arrNotes[0].get();
  notes.SortByTime();
  std::vector<int> ids;
  for (const auto& n : notes.arrNotes) ids.push_back(n->id);
  EXPECT_EQ(ids, (std::vector<int>{5, 2, 4, 1, 3, 6}));
  EXPECT_EQ(notes.arrNotes[3].get(), first);  // the same objects, so chain links stay valid
}

}  // namespace
}  // namespace Kovo::Engine::SongsData
