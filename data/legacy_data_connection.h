#pragma once
// Where the older editions' data comes from: the device hands over each edition's text (device functions,
// which sit above the save data and install themselves here while they exist), and the skin names that
// text refers to. Without it the recovery waits: it runs at the first start that has it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct LegacyDataConnection : Platform::Connection<LegacyDataConnection> {
  static constexpr std::string_view kSubsystem = "older editions' data";

  virtual ~LegacyDataConnection() = default;
  // The JSON text of the first edition, empty when there is none, nothing when the device could not be
  // asked now (the take-over then waits for a later start).
  virtual std::optional<std::string> LegacyConfig() = 0;
  // The same for the earlier release of this edition.
  virtual std::optional<std::string> LegacyConfigKovo2() = 0;
  // The skin names, by the index the record stores.
  virtual std::span<const std::string_view> SkinNames() const = 0;
};

}  // namespace Kovo
