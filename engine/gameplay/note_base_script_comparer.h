#pragma once
// Orders note views by their notes' time, earliest first (views without a note last).
#include "engine/gameplay/note_base_script.h"

namespace Kovo::Engine::VisibleObjects {

struct NoteBaseScriptComparer {
  bool operator()(const NoteBaseScript* a, const NoteBaseScript* b) const {
    if (!a || !a->noteInfo) return false;
    if (!b || !b->noteInfo) return true;
    return a->noteInfo->time < b->noteInfo->time;
  }
};

}  // namespace Kovo::Engine::VisibleObjects
