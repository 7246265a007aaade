#pragma once
// The fretboard of the game scene: its three strings, indexed by string number from the player's left.
// Note views on string i stand at the horizontal position of string i.
#include <vector>

#include "platform/core/component.h"

namespace Kovo::Engine::Config {

// Marks one string object of the fretboard.
class BaseString : public Platform::Component {};

class BaseMastil : public Platform::Component {
 public:
  // The strings by string number; the scene fills it.
  std::vector<BaseString*> Strings;

  // World x of a string (0 when there is no such string).
  float StringX(int stringIndex) const;
};

}  // namespace Kovo::Engine::Config
