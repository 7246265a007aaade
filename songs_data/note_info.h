#pragma once
// One note of a chart: where and when it stands, what kind it is, and its place in a chain of connected
// notes. Notes are shared by the chart that loaded them and by the gameplay that plays them.
#include <string>
#include <string_view>

#include "songs_data/chart_enums.h"

namespace Kovo::Engine::SongsData {

class NoteInfo {
 public:
  // All numbers 0, type "Normal", attribute empty, no links, stage effect None.
  NoteInfo() = default;

  // Identifier, unique within the note's difficulty; 0 is never the target of a link.
  int id = 0;
  // String (lane) 0, 1 or 2 from the player's left.
  int stringPos = 0;
  // Seconds from the start of the song audio at which the note must be played.
  float time = 0;
  // One of the NoteType names ("Normal", "Large", ...), as written in the chart.
  std::string type = "Normal";
  // Seconds the note is held (large notes); 0 for a tap.
  float duration = 0;
  // The NoteAttribute name as written in the chart file (not needed by gameplay for notes built in code).
  std::string attribute;
  // id of the next note of the chain; 0 = none.
  int noteIdTo = 0;
  // id of the previous note of the chain; 0 = none. Derived by the loader, never read from a file.
  int noteParentId = 0;
  // The previous and next notes of the chain, or null. They point into the same difficulty's note list and
  // stay valid while that list holds the notes.
  NoteInfo* NoteParent = nullptr;
  NoteInfo* NoteChild = nullptr;

  // The stage-effect attribute; read and written directly.
  SongsData::NoteAttribute NoteAttribute() const { return _noteAttribute; }
  void SetNoteAttribute(SongsData::NoteAttribute value) { _noteAttribute = value; }

  // Classification used by every gameplay part. Type comparisons ignore letter case.
  // A plain tap: type "normal" and not part of a chain.
  bool isNormalNote() const;
  bool isLargeNote() const;
  bool isStarNote() const;
  // Counts toward the hit rate: type "star", "normal" or "large", chained or not.
  bool IsCountableNote() const;
  // First note of a chain: links onward, nothing links to it.
  bool isStartConnectedNode() const { return noteIdTo != 0 && noteParentId == 0; }
  // Last note of a chain.
  bool isFinishConnectedNote() const { return noteParentId != 0 && noteIdTo == 0; }
  // Any note of a chain but the first.
  bool isNode() const { return noteParentId != 0; }
  bool IsConnected() const { return noteIdTo != 0 || noteParentId != 0; }
  // The chain goes on from this note on another string (false when there is no next note).
  bool IsChildInOtherString() const {
    return noteIdTo != 0 && NoteChild != nullptr && NoteChild->stringPos != stringPos;
  }
  // When the player may let go: the next chain note's time, otherwise time + duration.
  float timeFinish() const;

  // True when `type` equals the given lower-case name, ignoring the case of `type`.
  bool TypeIs(std::string_view lowerCaseName) const;

 private:
  SongsData::NoteAttribute _noteAttribute = SongsData::NoteAttribute::None;
};

}  // namespace Kovo::Engine::SongsData
