// The device doorway behind the save data's take-over of the older editions' data.
#include "app/service_connections.h"
#include "data/legacy_data_connection.h"
#include "platform/core/log.h"
#include "services/native_bridge.h"
#include "skins/skins.h"

namespace Kovo::App {
namespace {

struct NativeBridgeLegacyData final : LegacyDataConnection {
  std::optional<std::string> LegacyConfig() override { return Ask(&NativeBridge::GetLegacyConfig); }
  std::optional<std::string> LegacyConfigKovo2() override { return Ask(&NativeBridge::GetLegacyConfigKovo2); }
  std::span<const std::string_view> SkinNames() const override { return Skins::Names; }

 private:
  // A failed call is not "no data": the take-over asks again at a later start.
  static std::optional<std::string> Ask(std::string (NativeBridge::*call)()) {
    NativeBridge* device = NativeBridge::Instance();
    if (!device) return std::nullopt;
    try {
      return (device->*call)();
    } catch (const std::exception& error) {
      Platform::Log::Error("Legacy data: the device could not hand it over: ", error.what());
      return std::nullopt;
    }
  }
};

}  // namespace

void ConnectLegacyData(InstalledConnections& installed) {
  installed.Install<LegacyDataConnection>(std::make_shared<NativeBridgeLegacyData>());
}

}  // namespace Kovo::App
