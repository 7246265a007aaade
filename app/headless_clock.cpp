/*
 * Asks the scene flow about its change; without a flow, time runs.
 */
#include "app/headless_clock.h"

#include "scene_flow/custom_scene_manager.h"

namespace Kovo::App {

bool HeadlessClockHeld() {
  const CustomSceneManager* flow = CustomSceneManager::Instance();
  return flow && flow->DuringChangeScreen();
}

}  // namespace Kovo::App
