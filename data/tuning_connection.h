#pragma once
// The tuning values the player record needs, from the game configuration (which sits above the save data
// and installs itself here while it exists). Without it a first-run record keeps the record's own defaults
// and rewarded videos pay nothing.
#include <string_view>

#include "data/save_data.h"
#include "platform/core/connection.h"

namespace Kovo {

struct TuningConnection : Platform::Connection<TuningConnection> {
  static constexpr std::string_view kSubsystem = "game configuration";

  virtual ~TuningConnection() = default;
  // The values in force now.
  virtual SaveData::Tuning RecordTuning() const = 0;
};

}  // namespace Kovo
