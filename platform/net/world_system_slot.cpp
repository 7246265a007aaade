/*
 * Registers one callable with the current world, using a weak token owned by that registration to
 * tell whether it is still in place.
 */
#include "platform/net/world_system_slot.h"

namespace Platform {

WorldSystemSlot::WorldSystemSlot(World::Phase phase, std::function<void()> system)
    : _phase(phase), _system(std::make_shared<std::function<void()>>(std::move(system))) {}

void WorldSystemSlot::EnsureInstalled() {
  if (!World::HasCurrent()) return;
  World& world = World::Current();
  if (_world == &world && !_installation.expired()) return;
  auto installation = std::make_shared<int>(0);
  _installation = installation;
  _world = &world;
  // Sharing the callable keeps it valid even if the slot is destroyed first.
  world.AddSystem(_phase, [installation, system = _system] { (*system)(); });
}

}  // namespace Platform
