#pragma once
// The device functions gameplay and the song list use (NativeBridge). The device side installs itself here while it exists.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct DeviceConnection : Platform::Connection<DeviceConnection> {
  static constexpr std::string_view kSubsystem = "device bridge";

  virtual ~DeviceConnection() = default;
  // Vibrates for so many milliseconds at an amplitude; the device side honours the player's vibration
  // setting. False when the device has no usable vibrator.
  virtual bool Vibrate(std::int64_t milliseconds, int amplitude) = 0;
  // Shows a short toast; false when there is no device to show it (the caller shows the text itself).
  virtual bool ShowToast(const std::string& text) = 0;
  // Free space of internal (false) or external (true) storage in the device's unit; -1 when unknown.
  virtual int GetFreeDiskSpace(bool external) = 0;
  // Probes whether the network is reachable and answers through `action` on a later frame; false (and no
  // answer) when there is no device to probe with.
  virtual bool CheckInternetConnection(std::function<void(bool)> action) = 0;
};

}  // namespace Kovo
