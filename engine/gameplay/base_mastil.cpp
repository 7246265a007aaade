/*
 * Looks up a string's world x, giving 0 for an index out of range or an empty slot in Strings.
 */
#include "engine/gameplay/base_mastil.h"

#include "platform/core/game_object.h"

namespace Kovo::Engine::Config {

float BaseMastil::StringX(int stringIndex) const {
  if (stringIndex < 0 || static_cast<size_t>(stringIndex) >= Strings.size() || !Strings[static_cast<size_t>(stringIndex)])
    return 0;
  return Strings[static_cast<size_t>(stringIndex)]->transform().Position().x;
}

}  // namespace Kovo::Engine::Config
