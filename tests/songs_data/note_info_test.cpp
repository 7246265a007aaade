/*
 * Pins down how a note is classified from its type text and its links, when it ends, how the chart
 * enums convert to and from text, and what a new chart contains. Notes are filled in by hand,
 * without a loader, so the tests show which fields a query depends on: the classification works
 * from the link ids alone, while the finish time and the string comparison follow the child
 * pointer. Id 0 stands for no link throughout.
 */
#include "songs_data/note_info.h"

#include <gtest/gtest.h>

#include "songs_data/chart_enums.h"
#include "songs_data/track_info.h"

namespace Kovo::Engine::SongsData {
namespace {

TEST(NoteInfo, NewNoteIsAnUnlinkedNormalTap) {
  NoteInfo note;
  EXPECT_EQ(note.id, 0);
  EXPECT_EQ(note.stringPos, 0);
  EXPECT_EQ(note.time, 0);
  EXPECT_EQ(note.type, "Normal");
  EXPECT_EQ(note.duration, 0);
  EXPECT_EQ(note.attribute, "");
  EXPECT_EQ(note.noteIdTo, 0);
  EXPECT_EQ(note.noteParentId, 0);
  EXPECT_EQ(note.NoteParent, nullptr);
  EXPECT_EQ(note.NoteChild, nullptr);
  EXPECT_EQ(note.NoteAttribute(), NoteAttribute::None);
  EXPECT_TRUE(note.isNormalNote());
}

TEST(NoteInfo, ClassificationByTypeAndLinks) {
  struct Case {
    const char* type;
    int noteIdTo, noteParentId;
    bool normal, large, star, countable, start, finish, node, connected;
  };
  // The link columns follow from the two ids: to without par is a start, par without to is a
  // finish, par alone decides node, and either one makes the note connected. So 4, 3 is a node in
  // mid-chain, neither start nor finish. A link stops a Normal note from being normal but it still
  // counts, whereas Connected and Node don't count. Type names match in any case but as whole
  // words, so Normalish matches nothing.
  const Case cases[] = {
      // type        to par  normal large  star   count  start  finish node   conn
      {"Normal",      0, 0, true,  false, false, true,  false, false, false, false},
      {"NORMAL",      0, 0, true,  false, false, true,  false, false, false, false},
      {"Normal",      4, 0, false, false, false, true,  true,  false, false, true},
      {"Normal",      0, 3, false, false, false, true,  false, true,  true,  true},
      {"Normal",      4, 3, false, false, false, true,  false, false, true,  true},
      {"Large",       0, 0, false, true,  false, true,  false, false, false, false},
      {"large",       0, 0, false, true,  false, true,  false, false, false, false},
      {"Star",        0, 0, false, false, true,  true,  false, false, false, false},
      {"Connected",   4, 0, false, false, false, false, true,  false, false, true},
      {"Node",        0, 3, false, false, false, false, false, true,  true,  true},
      {"Pick",        0, 0, false, false, false, false, false, false, false, false},
      {"Normalish",   0, 0, false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " to " + std::to_string(c.noteIdTo) + " parent " + std::to_string(c.noteParentId));
    // NoteParent and NoteChild stay null here, so the queries must answer from the ids without
    // following a pointer.
    NoteInfo note;
    note.type = c.type;
    note.noteIdTo = c.noteIdTo;
    note.noteParentId = c.noteParentId;
    EXPECT_EQ(note.isNormalNote(), c.normal);
    EXPECT_EQ(note.isLargeNote(), c.large);
    EXPECT_EQ(note.isStarNote(), c.star);
    EXPECT_EQ(note.IsCountableNote(), c.countable);
    EXPECT_EQ(note.isStartConnectedNode(), c.start);
    EXPECT_EQ(note.isFinishConnectedNote(), c.finish);
    EXPECT_EQ(note.isNode(), c.node);
    EXPECT_EQ(note.IsConnected(), c.connected);
  }
}

TEST(NoteInfo, TimeFinishAndChildOnOtherString) {
  NoteInfo child;
  child.id = 2;
  child.time = 3.5f;
  child.stringPos = 1;
  NoteInfo note;
  note.time = 1;
  note.duration = 0.75f;
  // Without a child the finish is time plus duration, 1 + 0.75 = 1.75.
  EXPECT_FLOAT_EQ(note.timeFinish(), 1.75f);
  EXPECT_FALSE(note.IsChildInOtherString());

  note.noteIdTo = 2;
  note.NoteChild = &child;
  // Once linked, the note lasts until its child's time, 3.5, and its own duration of 0.75 no
  // longer matters.
  EXPECT_FLOAT_EQ(note.timeFinish(), 3.5f);
  EXPECT_TRUE(note.IsChildInOtherString());
  // The parent is on string 0 by default, so moving the child there puts both on the same string.
  child.stringPos = 0;
  EXPECT_FALSE(note.IsChildInOtherString());
}

TEST(ChartEnums, NamesAndValuesRoundTripWithExactCase) {
  // The numeric values are fixed as well as the names, so inserting an enumerator before one of
  // these breaks the test.
  EXPECT_EQ(static_cast<int>(NoteType::Node), 6);
  EXPECT_EQ(static_cast<int>(Difficulties::Legend), 3);
  EXPECT_EQ(static_cast<int>(NoteAttribute::SuperRay), 7);
  // The loops rely on the values running from 0 to count - 1 without gaps, and would catch an
  // enumerator that has a name in one direction only.
  for (int i = 0; i < kNoteTypeCount; ++i)
    EXPECT_EQ(ParseNoteType(ToString(static_cast<NoteType>(i))), static_cast<NoteType>(i));
  for (int i = 0; i < kDifficultiesCount; ++i)
    EXPECT_EQ(ParseDifficulties(ToString(static_cast<Difficulties>(i))), static_cast<Difficulties>(i));
  for (int i = 0; i < kNoteAttributeCount; ++i)
    EXPECT_EQ(ParseNoteAttribute(ToString(static_cast<NoteAttribute>(i))), static_cast<NoteAttribute>(i));
  // This spelling is the text that is written and parsed, so changing it would stop existing names
  // from matching.
  EXPECT_EQ(ToString(NoteAttribute::Explotion), "Explotion");
  EXPECT_FALSE(ParseDifficulties("easy"));
  EXPECT_FALSE(ParseNoteAttribute(""));
  // A value outside the enum gives an empty text instead of throwing.
  EXPECT_EQ(ToString(static_cast<NoteType>(9)), "");
}

TEST(TrackInfo, NewChartHoldsFourEmptyDifficulties) {
  TrackInfo track;
  EXPECT_TRUE(track.export_);
  ASSERT_EQ(track.arrDifficulties.size(), 4u);
  for (const char* name : {"Easy", "Medium", "Hard", "Legend"}) {
    ASSERT_NE(track.FindDifficulty(name), nullptr) << name;
    EXPECT_TRUE(track.FindDifficulty(name)->arrNotes.empty());
  }
  // Difficulties are keyed by name, so one can be missing. GetDifficulty then throws, and its
  // message has to name both the chart and the difficulty.
  track.arrDifficulties.erase("Hard");
  track.internalCode = "SONG9";
  try {
    track.GetDifficulty(Difficulties::Hard);
    FAIL() << "found";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Chart 'SONG9' has no difficulty 'Hard'");
  }
}

}  // namespace
}  // namespace Kovo::Engine::SongsData
