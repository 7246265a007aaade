#pragma once
// Marks the miss line of the stage with the layers of the note views that pass it. Misses are decided by
// the input judge from the song clock, so the line reacts to nothing itself.
#include "engine/gameplay/consts.h"
#include "platform/core/component.h"

namespace Kovo::Engine::VisibleObjects {

class NoteMissTrigger : public Platform::Component {
 public:
  int layerNotes = Consts::LayerNotes;
};

}  // namespace Kovo::Engine::VisibleObjects
