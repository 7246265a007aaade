/*
 * Measures from a clock reading made during static initialisation to the first frame that finds
 * the menu's event system enabled, and logs that once.
 */
#include "app/start_up_timer.h"

#include <chrono>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace Kovo::App {
namespace {

// A steady clock, so setting the system time can't distort the result.
const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

double StartUpTimer::SinceProcessStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void StartUpTimer::OnFrame(const Platform::World& world) {
  if (_done) return;
  const Platform::Scene* scene = world.ActiveScene();
  if (!scene || scene->Name() != "Menu") return;
  const Platform::GameObject* events = scene->FindByName("EventSystem");
  const auto* dispatcher = events ? events->GetComponent<Platform::EventSystem>() : nullptr;
  // Returns with _done still false, so the next frame looks again.
  if (!dispatcher || !dispatcher->IsActiveAndEnabled()) return;
  _done = true;
  Platform::Log::Info(kLogLine, SinceProcessStart(), " s after the start");
}

}  // namespace Kovo::App
