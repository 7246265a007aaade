// The device doorway behind the gameplay's vibration and the save data's disk-full notice.
#include <chrono>

#include "app/service_connections.h"
#include "data/save_data.h"
#include "engine/gameplay_services.h"
#include "screens/ingame/hud_texts.h"
#include "services/native_bridge.h"

namespace Kovo::App {
namespace {

// Until the language files carry the key, the notice is shown in English rather than as a missing text.
constexpr const char* kDiskFullEnglish = "The device's storage is full: your progress couldn't be saved";
// A full disk fails every save; one notice in this time is enough.
constexpr std::chrono::seconds kDiskFullQuiet{10};

}  // namespace

void ConnectDevice(Platform::SubscriptionBag& subscriptions) {
  GameplayServices::Vibrate = [](std::int64_t milliseconds, int amplitude) {
    if (NativeBridge* device = NativeBridge::Instance()) device->Vibrate(milliseconds, amplitude);
  };
  subscriptions += SaveData::OnDiskFull.Subscribe([last = std::chrono::steady_clock::time_point()]() mutable {
    NativeBridge* device = NativeBridge::Instance();
    const auto now = std::chrono::steady_clock::now();
    if (!device || (last != std::chrono::steady_clock::time_point() && now - last < kDiskFullQuiet)) return;
    last = now;
    std::string text = HudTexts::Get(SaveData::kDiskFullTextKey);
    if (text == HudTexts::kMissingText) text = kDiskFullEnglish;
    device->ShowToast(text);
  });
}

void DisconnectDevice() { GameplayServices::Vibrate = nullptr; }

}  // namespace Kovo::App
