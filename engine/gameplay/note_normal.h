#pragma once
// The view of a tap: normal, star, pick and yellow notes, and chain-typed notes without links.
#include "engine/gameplay/note_base_script.h"

namespace Kovo::Engine::VisibleObjects {

class NoteNormal : public NoteBaseScript {
 public:
  // Touched: the head shrinks away and the device vibrates.
  void PlayNote() override;
  // Nothing to release on a tap.
  void ReleaseNote() override {}
};

}  // namespace Kovo::Engine::VisibleObjects
