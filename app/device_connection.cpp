// The device doorway behind the gameplay's vibration, the song list's toasts and checks, and the save data's
// disk-full notice.
#include <chrono>

#include "app/service_connections.h"
#include "data/save_data.h"
#include "engine/connections/device_connection.h"
#include "localization/game_texts.h"
#include "services/native_bridge.h"

namespace Kovo::App {
namespace {

// A full disk fails every save; one notice in this time is enough.
constexpr std::chrono::seconds kDiskFullQuiet{10};

struct NativeBridgeDevice final : DeviceConnection {
  bool Vibrate(std::int64_t milliseconds, int amplitude) override {
    NativeBridge* device = NativeBridge::Instance();
    return device && device->Vibrate(milliseconds, amplitude);
  }
  bool ShowToast(const std::string& text) override {
    NativeBridge* device = NativeBridge::Instance();
    if (!device) return false;
    device->ShowToast(text);
    return true;
  }
  int GetFreeDiskSpace(bool external) override {
    NativeBridge* device = NativeBridge::Instance();
    return device ? device->GetFreeDiskSpace(external) : -1;
  }
  bool CheckInternetConnection(std::function<void(bool)> action) override {
    NativeBridge* device = NativeBridge::Instance();
    if (!device) return false;
    device->IsInternetRecheable(std::move(action));
    return true;
  }
};

}  // namespace

void ConnectDevice(InstalledConnections& installed) {
  installed.Install<DeviceConnection>(std::make_shared<NativeBridgeDevice>());
  installed.subscriptions += SaveData::OnDiskFull.Subscribe([last = std::chrono::steady_clock::time_point()]() mutable {
    NativeBridge* device = NativeBridge::Instance();
    const auto now = std::chrono::steady_clock::now();
    if (!device || (last != std::chrono::steady_clock::time_point() && now - last < kDiskFullQuiet)) return;
    last = now;
    device->ShowToast(GameTexts::Get(GameTexts::kDiskFull));
  });
}

}  // namespace Kovo::App
