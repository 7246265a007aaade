#pragma once
// The device functions gameplay uses (NativeBridge). The device side installs itself here while it exists.
#include <cstdint>
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct DeviceConnection : Platform::Connection<DeviceConnection> {
  static constexpr std::string_view kSubsystem = "device bridge";

  virtual ~DeviceConnection() = default;
  // Vibrates for so many milliseconds at an amplitude; the device side honours the player's vibration
  // setting. False when the device has no usable vibrator.
  virtual bool Vibrate(std::int64_t milliseconds, int amplitude) = 0;
};

}  // namespace Kovo
