#pragma once
// Keeps one engine system registered with whichever world is current. Engine services that live longer than a
// world (the network thread, the content system) install their per-frame poll through it on first use, and
// again when a newer world has become current, so tests that make one world after another keep working.
#include <functional>
#include <memory>

#include "platform/core/world.h"

namespace Platform {

class WorldSystemSlot {
 public:
  WorldSystemSlot(World::Phase phase, std::function<void()> system);
  // Registers the system with the current world unless it is already registered there; nothing without a world.
  void EnsureInstalled();

 private:
  World::Phase _phase;
  std::shared_ptr<std::function<void()>> _system;
  World* _world = nullptr;
  // Held by the registered system only: it expires when that world drops its systems, so a new world that
  // happens to reuse the old one's address is still recognised as new.
  std::weak_ptr<int> _installation;
};

}  // namespace Platform
