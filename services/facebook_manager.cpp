/*
 * Keeps one surviving component as the entry point to the sharing facade, whose SDK it initialises
 * once on waking.
 */
#include "services/facebook_manager.h"

#include "platform/core/game_object.h"
#include "services/facebook_facade.h"

namespace Kovo {

void FacebookManager::Awake() {
  // A second copy, for example from a reloaded scene, destroys itself before it can initialise the
  // SDK again.
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  VessaCore::FacebookFacade::Instance().Init();
}

void FacebookManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FacebookManager::ShareLink() { VessaCore::FacebookFacade::Instance().ShareGamePageLink(); }

void FacebookManager::OpenPageToLike() { VessaCore::FacebookFacade::Instance().OpenPageToLike(); }

}  // namespace Kovo
