/*
 * Claims the static instance pointer on waking, or gives way to the current holder, and releases
 * it on destruction.
 */
#include "data/session_data.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {

void SessionData::Awake() {
  if (instance && instance != this) {
    Platform::Log::Info("SessionData: an instance already exists; removing the duplicate on ", gameObject().Name());
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  lastSkinLoaded = -1;
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

void SessionData::OnDestroy() {
  // A duplicate being destroyed must not clear the live instance's pointer.
  if (instance == this) instance = nullptr;
}

}  // namespace Kovo
