// A chart made in code, written as text and loaded again, is the same chart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "songs_data/chart_loader.h"
#include "songs_data/chart_text_writer.h"

using namespace Kovo::Engine::SongsData;

namespace {

// Only the forward link, to, is set here. The parent id and the note pointers keep their defaults,
// so a parent found after loading must have been worked out by the loader from noteIdTo.
NoteInfo Note(int id, int string, float time, std::string type = "Normal", float duration = 0, int to = 0,
              NoteAttribute attribute = NoteAttribute::None) {
  NoteInfo note;
  note.id = id;
  note.stringPos = string;
  note.time = time;
  note.type = std::move(type);
  note.duration = duration;
  note.noteIdTo = to;
  note.SetNoteAttribute(attribute);
  return note;
}

}  // namespace

TEST(ChartTextWriter, EveryNoteComesBackWithItsFieldsAndLinks) {
  TrackInfo track;
  track.internalCode = "written";
  DifficultyNotes& hard = track.GetDifficulty(Difficulties::Hard);
  // Out of time order and over the strings, with times that a double would print long.
  hard.AddNote(Note(3, 2, 1.23f, "Normal", 0, 0, NoteAttribute::Redoblante));
  // This note has the earliest id and nearly the earliest time but is added second, so the writer
  // can't count on arrNotes being sorted.
  hard.AddNote(Note(1, 0, 0.1f, "Large", 0.7f, 0, NoteAttribute::Splash));
  hard.AddNote(Note(2, 1, 1.23f, "Connected", 0, 4, NoteAttribute::Fire));
  hard.AddNote(Note(4, 2, 1.5f, "Node"));
  hard.AddNote(Note(5, 0, 1e-3f, "Star"));
  // Id 1 is also used in Hard. The comparison below runs per difficulty, so ids need to be unique
  // only within one.
  track.GetDifficulty(Difficulties::Easy).AddNote(Note(1, 1, 3.3333333f, "Normal", 0, 0, NoteAttribute::Drum));

  const std::string text = ChartTextWriter::Write(track);
  // The float nearest to 1.23 widens to the double 1.2300000190734863. The search makes sure that
  // tail is absent, while the exact time check below makes sure the shorter text still reads back
  // as the same float.
  EXPECT_EQ(text.find("1.2300000190734863"), std::string::npos) << "a float is written at double length";
  const auto loaded = ChartLoader::Load(text);
  EXPECT_EQ(loaded->internalCode, "written");
  for (int d = 0; d < kDifficultiesCount; ++d) {
    const auto difficulty = static_cast<Difficulties>(d);
    SCOPED_TRACE(ToString(difficulty));
    // Both sides are sorted by id before they are compared pairwise, so the test doesn't depend on
    // the order in which the loader leaves the notes. The size assertion comes first because the
    // loop indexes expected by the size of got.
    DifficultyNotes expected = track.GetDifficulty(difficulty), got = loaded->GetDifficulty(difficulty);
    ASSERT_EQ(got.arrNotes.size(), expected.arrNotes.size());
    auto byId = [](DifficultyNotes& notes) {
      std::sort(notes.arrNotes.begin(), notes.arrNotes.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    };
    byId(expected);
    byId(got);
    for (size_t i = 0; i < got.arrNotes.size(); ++i) {
      const NoteInfo &a = *expected.arrNotes[i], &b = *got.arrNotes[i];
      EXPECT_EQ(b.id, a.id);
      EXPECT_EQ(b.stringPos, a.stringPos);
      EXPECT_EQ(b.time, a.time);
      EXPECT_EQ(b.type, a.type);
      EXPECT_EQ(b.duration, a.duration);
      EXPECT_EQ(b.noteIdTo, a.noteIdTo);
      EXPECT_EQ(b.NoteAttribute(), a.NoteAttribute());
    }
  }
  // The chain 2 -> 4 is linked again on load.
  const DifficultyNotes& loadedHard = loaded->GetDifficulty(Difficulties::Hard);
  // The note is looked up by id because its position after loading is not assumed. The two
  // assertions stop the test before an end iterator or a null parent is dereferenced.
  const auto node = std::find_if(loadedHard.arrNotes.begin(), loadedHard.arrNotes.end(), [](const auto& n) { return n->id == 4; });
  ASSERT_NE(node, loadedHard.arrNotes.end());
  ASSERT_NE((*node)->NoteParent, nullptr);
  EXPECT_EQ((*node)->NoteParent->id, 2);
}

TEST(ChartTextWriter, ACodeThatIsNotUtf8StillGivesAChartThatLoads) {
  TrackInfo track;
  // Byte 0xe9 opens a three-byte UTF-8 sequence but a space follows it, and 0xff never occurs in
  // UTF-8, so both bytes are invalid. JSON text can't carry them as they are, so the code itself
  // is not compared after loading, just the note count.
  track.internalCode = std::string("/music/caf\xe9 \xff.mp3");
  track.GetDifficulty(Difficulties::Medium).AddNote(Note(1, 0, 2.0f));
  const std::string text = ChartTextWriter::Write(track);
  EXPECT_TRUE(nlohmann::json::accept(text));
  const auto loaded = ChartLoader::Load(text);
  EXPECT_EQ(loaded->GetDifficulty(Difficulties::Medium).arrNotes.size(), 1u);
}
