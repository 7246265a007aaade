#pragma once
// Places one object template from the content loaded for the current scene: at creation it builds the
// template "<m_Path>.prefab" as a child of its own object.
#include <string>

#include "platform/core/component.h"

namespace Kovo {

class AddressableGoCreator : public Platform::Component {
 public:
  // Content path of the template, without ".prefab"; with or without the edition prefix.
  std::string m_Path;
  // The object built from the template, once created; null when the template was not loaded.
  Platform::GameObject* Created() const { return _created; }

 protected:
  void Awake() override;

 private:
  Platform::GameObject* _created = nullptr;
};

}  // namespace Kovo
