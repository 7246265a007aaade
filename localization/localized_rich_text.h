#pragma once
// Shows the text of a language-table key in the rich label of its object when it starts, and gives the
// label the language's font. With an empty key the label keeps its designed text and only the font changes.
#include <string>

#include "platform/core/component.h"

namespace Kovo {

class LocalizedRichText : public Platform::Component {
 public:
  // Scene value: the key of the text, or empty.
  std::string key;

 protected:
  void Start() override;
};

}  // namespace Kovo
