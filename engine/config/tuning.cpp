/*
 * Turns the pointer to the current configurator into a reference, throwing instead when it is
 * null.
 */
#include "engine/config/tuning.h"

#include <stdexcept>

namespace Kovo {

const Engine::Config::Configurator& Tuning() {
  const auto* configurator = Engine::Config::Configurator::Instance();
  if (!configurator) throw std::logic_error("no Configurator: the start-up scene must create one before gameplay");
  return *configurator;
}

}  // namespace Kovo
