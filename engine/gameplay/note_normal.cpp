/*
 * Answers a tap by marking the note touched and vibrating.
 */
#include "engine/gameplay/note_normal.h"

namespace Kovo::Engine::VisibleObjects {

void NoteNormal::PlayNote() {
  MarkAsTouched();
  Vibrate();
}

}  // namespace Kovo::Engine::VisibleObjects
