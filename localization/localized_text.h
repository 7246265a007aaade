#pragma once
// Shows the text of a language-table key in the plain label of its object, when it starts.
#include <string>

#include "platform/core/component.h"

namespace Kovo {

class LocalizedText : public Platform::Component {
 public:
  // Scene value: the key of the text.
  std::string key;

 protected:
  void Start() override;
};

}  // namespace Kovo
