/*
 * Applies three application-wide settings once, in Awake; nothing here puts the earlier values
 * back.
 */
#include "menus/change_target_frame_rate.h"

#include "platform/core/application.h"

namespace Kovo {

void ChangeTargetFrameRate::Awake() {
  Platform::Application::SetVSyncCount(0);
  Platform::Application::SetTargetFrameRate(maxFPS);
  Platform::Application::SetSleepTimeout(Platform::Application::kNeverSleep);
}

}  // namespace Kovo
