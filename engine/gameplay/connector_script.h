#pragma once
// Sits on a chain view's connector and names the view it belongs to.
#include "platform/core/component.h"

namespace Kovo::Engine::VisibleObjects {

class NoteConnected;

class ConnectorScript : public Platform::Component {
 public:
  NoteConnected* note = nullptr;
};

}  // namespace Kovo::Engine::VisibleObjects
