#pragma once
// Sharing the game's page and liking the social page, behind the Share and Like buttons. A long-lived
// component that initialises the sharing SDK when it is created.
#include "platform/core/component.h"

namespace Kovo {

class FacebookManager : public Platform::Component {
 public:
  static FacebookManager* Instance() { return instance; }

  void ShareLink();
  void OpenPageToLike();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FacebookManager* instance = nullptr;
};

}  // namespace Kovo
