#pragma once
// The tuning in force, for gameplay code that must not keep copies of tuning values.
#include "engine/config/configurator.h"

namespace Kovo {

// The live configurator. Throws std::logic_error when there is none: gameplay cannot run without its tuning,
// and the frame loop logs the failure of the hook that asked.
const Engine::Config::Configurator& Tuning();

}  // namespace Kovo
