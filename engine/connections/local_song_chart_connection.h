#pragma once
// The chart generator of local songs, as gameplay reads it while a local song plays: the chart grows from
// the beats the detector reports. The generator installs itself here while it exists.
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo::Engine::SongsData {
class DifficultyNotes;
}  // namespace Kovo::Engine::SongsData

namespace Kovo {

struct LocalSongChartConnection : Platform::Connection<LocalSongChartConnection> {
  static constexpr std::string_view kSubsystem = "chart generator of local songs";

  virtual ~LocalSongChartConnection() = default;
  // The growing list of generated notes, in time order.
  virtual Engine::SongsData::DifficultyNotes* GeneratedNotes() = 0;
  // The number of star notes it expects over the song.
  virtual int ExpectedStarNotes() = 0;
};

}  // namespace Kovo
