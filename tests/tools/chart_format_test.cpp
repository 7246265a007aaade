// The chart text: what the writer produces, and what the checker accepts and refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "song_import/catalogue_record.h"
#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"

namespace Kovo::Tools {
namespace {

// The defaults give a plain tap: no hold, no star, and chain -1 for a note outside a chain. The
// note type is not set here; the writer derives it from these fields.
ChartNote Note(double time, int string, double duration = 0, int chain = -1, bool star = false,
               NoteAttribute attribute = NoteAttribute::None) {
  ChartNote n;
  n.time = time;
  n.stringPos = string;
  n.duration = duration;
  n.chain = chain;
  n.star = star;
  n.attribute = attribute;
  return n;
}

// Fills the difficulties with the same eight notes in time order, so they get ids 1 to 8. Among
// them are a hold on string 1 from 1.5 to 2.75, a star, a chain numbered 7 that crosses strings 0,
// 1 and 2, and two notes together at 5.0. The validator cases below count on these times and
// strings, so changing them here can change which rule a case breaks.
AuthoredChart SampleChart() {
  AuthoredChart chart;
  chart.internalCode = "Sample_Song";
  for (auto& notes : chart.difficulties) {
    notes = {Note(1.0, 0, 0, -1, false, NoteAttribute::Drum), Note(1.5, 1, 1.25, -1, false, NoteAttribute::Fire),
             Note(3.0, 2, 0, -1, true), Note(3.5, 0, 0, 7), Note(3.75, 1, 0, 7), Note(4.0, 2, 0, 7),
             Note(5.0, 0), Note(5.0, 2, 0, -1, false, NoteAttribute::Splash)};
  }
  return chart;
}

TEST(ChartWriter, WritesTheTrackLayoutWithIdsTypesAndLinks) {
  const std::string text = ChartWriter::Write(SampleChart());
  const nlohmann::json root = nlohmann::json::parse(text);
  EXPECT_EQ(root["internalCode"], "Sample_Song");
  ASSERT_EQ(root["arrDifficulties"].size(), 4u);
  const char* names[] = {"Easy", "Medium", "Hard", "Legend"};
  for (size_t d = 0; d < 4; ++d) {
    EXPECT_EQ(root["arrDifficulties"][d]["name"], names[d]);
  }
  // One block per string in string order; ids count from 1 in time order.
  const nlohmann::json& strings = root["arrDifficulties"][0]["arrStrings"];
  ASSERT_EQ(strings.size(), 3u);
  // The text groups notes by string, so they are gathered by id to be checked in time order. A
  // repeated id would overwrite an entry and make the size check below fail.
  std::map<int, nlohmann::json> byId;
  for (size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(strings[s]["stringPos"], s);
    for (const auto& note : strings[s]["arrNotes"]) byId[note["id"].get<int>()] = note;
  }
  ASSERT_EQ(byId.size(), 8u);
  EXPECT_EQ(byId.begin()->first, 1);
  // The type follows from the fields: a duration makes a Large note, the star flag a Star, the
  // first note of a chain is Connected and the later ones are Nodes. The Drum tap stays Normal,
  // since an attribute does not change the type.
  EXPECT_EQ(byId[1]["type"], "Normal");
  EXPECT_EQ(byId[1]["attribute"], "Drum");
  EXPECT_EQ(byId[2]["type"], "Large");
  EXPECT_DOUBLE_EQ(byId[2]["duration"].get<double>(), 1.25);
  EXPECT_EQ(byId[3]["type"], "Star");
  EXPECT_EQ(byId[4]["type"], "Connected");
  // Each chain note names the id of the next one, and the last names "0": 4 leads to 5, 5 to 6,
  // and 6 ends the chain.
  EXPECT_EQ(byId[4]["noteIdTo"], "5");
  EXPECT_EQ(byId[5]["type"], "Node");
  EXPECT_EQ(byId[5]["noteIdTo"], "6");
  EXPECT_EQ(byId[6]["type"], "Node");
  EXPECT_EQ(byId[6]["noteIdTo"], "0");
  for (const auto& [id, note] : byId) {
    // The link is a string although it holds a number, and the validator refuses it as a number.
    EXPECT_TRUE(note["noteIdTo"].is_string()) << id;
    EXPECT_TRUE(note["time"].is_number()) << id;
    EXPECT_TRUE(note["duration"].is_number()) << id;
  }

  // The second argument is the length of the audio in seconds; the last notes, at 5.0, lie well
  // inside it.
  const ChartCheckReport report = ChartValidator::Check(text, 10.0);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  EXPECT_EQ(report.internalCode, "Sample_Song");
  // Index 3 is Legend. Its largest chord is the pair on strings 0 and 2 at 5.0, its fire hold is
  // the note at 1.5, and its two Nodes are the second and third notes of the chain.
  const DifficultyStats& stats = report.difficulties[3];
  EXPECT_EQ(stats.notes, 8);
  EXPECT_EQ(stats.chains, 1);
  EXPECT_EQ(stats.crossStringChains, 1);
  EXPECT_EQ(stats.largestChord, 2);
  EXPECT_EQ(stats.fireHolds, 1);
  EXPECT_EQ(stats.types.at("Node"), 2);
}

// A valid chart text with one note changed by `edit` (which may touch the whole document).
std::string Edited(const std::function<void(nlohmann::ordered_json&)>& edit) {
  // Starts from the writer's own output, which the validator accepts, so an error found afterwards
  // comes from the edit.
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(ChartWriter::Write(SampleChart()));
  edit(root);
  return root.dump();
}

// Returns a reference, so assigning through it changes the document. The note is the Drum tap at
// 1.0 on string 0 of Easy, with id 1; giving it id 2 collides with the Fire hold.
nlohmann::ordered_json& FirstNote(nlohmann::ordered_json& root) { return root["arrDifficulties"][0]["arrStrings"][0]["arrNotes"][0]; }

TEST(ChartValidator, RefusesWhatTheGameCannotLoadOrPlay) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> edit;
    const char* message;
  };
  // Each case names a fragment that one of the reported messages must contain. In the escape case
  // the string holds a backslash, which dump() writes as an escape sequence. The note moved to
  // 12.0 lies past the 10.0 s of audio passed to Check.
  const Case cases[] = {
      {"noteIdTo as a number", [](auto& r) { FirstNote(r)["noteIdTo"] = 0; }, "noteIdTo"},
      {"noteIdTo not an integer", [](auto& r) { FirstNote(r)["noteIdTo"] = "x1"; }, "noteIdTo"},
      {"a missing attribute", [](auto& r) { FirstNote(r).erase("attribute"); }, "attribute"},
      {"an unknown attribute", [](auto& r) { FirstNote(r)["attribute"] = "Laser"; }, "not an attribute name"},
      {"a type in the wrong case", [](auto& r) { FirstNote(r)["type"] = "normal"; }, "not a note type name"},
      {"an escape in a text", [](auto& r) { FirstNote(r)["attribute"] = "No\\ne"; }, "plain string"},
      {"a missing difficulty", [](auto& r) { r["arrDifficulties"].erase(3); }, "\"Legend\" is missing"},
      {"a difficulty twice", [](auto& r) { r["arrDifficulties"][3]["name"] = "Hard"; }, "appears twice"},
      {"a lower-case difficulty", [](auto& r) { r["arrDifficulties"][0]["name"] = "easy"; }, "not a difficulty name"},
      {"no arrStrings", [](auto& r) { r["arrDifficulties"][1].erase("arrStrings"); }, "arrStrings"},
      {"no arrDifficulties", [](auto& r) { r.erase("arrDifficulties"); }, "arrDifficulties"},
      {"an empty difficulty", [](auto& r) { r["arrDifficulties"][2]["arrStrings"] = nlohmann::ordered_json::array(); }, "no notes"},
      {"a repeated id", [](auto& r) { FirstNote(r)["id"] = 2; }, "id used twice"},
      {"a link to no note", [](auto& r) { FirstNote(r)["noteIdTo"] = "99"; }, "missing note 99"},
      {"a string outside 0-2", [](auto& r) { r["arrDifficulties"][0]["arrStrings"][0]["stringPos"] = 3; }, "not 0, 1 or 2"},
      {"a Large note without a duration", [](auto& r) { FirstNote(r)["type"] = "Large"; }, "needs a duration"},
      {"a held tap", [](auto& r) { FirstNote(r)["duration"] = 0.5; }, "only Large notes are held"},
      {"a note after the audio", [](auto& r) { FirstNote(r)["time"] = 12.0; }, "outside the song audio"},
      {"three strings at once",
       [](auto& r) {
         // Copies the tap to string 1 at 5.0, where strings 0 and 2 already have notes. Its new id
         // keeps the rule on repeated ids out of the case.
         nlohmann::ordered_json extra = FirstNote(r);
         extra["id"] = 50;
         extra["time"] = 5.0;
         r["arrDifficulties"][0]["arrStrings"][1]["arrNotes"].push_back(extra);
       },
       "more than two strings"},
      {"two notes on a string at once",
       [](auto& r) {
         // The hold on string 1 ends at 1.5 + 1.25 = 2.75, so a note at 2.0 falls within it.
         nlohmann::ordered_json extra = FirstNote(r);
         extra["id"] = 51;
         extra["time"] = 2.0;  // inside the hold of note 2 on string 1
         r["arrDifficulties"][0]["arrStrings"][1]["arrNotes"].push_back(extra);
       },
       "still plays an earlier note"},
  };
  for (const Case& c : cases) {
    const ChartCheckReport report = ChartValidator::Check(Edited(c.edit), 10.0);
    // Leaves the test if the chart was accepted, because the failure message below reads
    // errors.front().
    ASSERT_FALSE(report.Ok()) << c.what;
    bool found = false;
    // One edit may break several rules, so the expected message can stand anywhere in the list.
    for (const std::string& e : report.errors) found = found || e.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << report.errors.front();
  }
  // Text cut off in the middle gives a report that is not Ok, not an exception.
  EXPECT_FALSE(ChartValidator::Check("{\"arrDifficulties\": [", 0).Ok());
}

TEST(CatalogueRecord, WritesEveryKeyInOrderAndReadsItBack) {
  CatalogueRecord record;
  record.code = "Sample_Song";
  record.name = "Sample Song";
  record.song = "sample_song";
  record.duration = 125.4;
  // 125.4 s becomes 2 minutes and 5 seconds: the fraction is dropped and the seconds are padded to
  // two digits.
  record.durationString = CatalogueRecord::FormatDuration(125.4);
  record.style = "Rock";
  record.toDownload = true;
  const nlohmann::ordered_json json = record.ToJson();
  // The keys are compared in order and letter for letter, so jsonDowloaded has to keep this
  // spelling.
  const std::vector<std::string> keys = {"code", "name", "song", "duration", "durationString", "mode", "style", "deleted",
                                         "dateCreated", "dateUpdated", "price", "toDownload", "jsonDowloaded",
                                         "isFromPhone", "isUri"};
  std::vector<std::string> written;
  for (const auto& item : json.items()) written.push_back(item.key());
  EXPECT_EQ(written, keys);
  EXPECT_EQ(json["durationString"], "2:05");
  // The test does not set this field, so the record supplies true by itself.
  EXPECT_EQ(json["jsonDowloaded"], true);
  std::string error;
  // Plain json sorts its keys, so FromJson must find the fields by name and not by position.
  const auto back = CatalogueRecord::FromJson(nlohmann::json::parse(json.dump()), error);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->code, "Sample_Song");
  EXPECT_TRUE(back->toDownload);
  // A refused record comes back empty instead of throwing, for a price given as text as well as
  // for a record with neither code nor song.
  EXPECT_FALSE(CatalogueRecord::FromJson(nlohmann::json::parse(R"({"code": "A", "song": "a", "price": "1"})"), error));
  EXPECT_FALSE(CatalogueRecord::FromJson(nlohmann::json::parse(R"({"name": "A"})"), error));
}

}  // namespace
}  // namespace Kovo::Tools
