#pragma once
// What the gameplay benchmarks share: a chart text written from a list of notes, and the gameplay stage
// of one song played headless by the autoplay driver (music clock, engine, spawner, note views, judge,
// buttons, offline audio), as the game scene holds it without its HUD.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "scenes/gameplay_stage.h"

namespace Kovo::Engine::SongsData {
class SongDataBase;
}  // namespace Kovo::Engine::SongsData

namespace KovoBench {

// One note of a benchmark chart.
struct ChartNote {
  int id = 0;
  int lane = 0;
  double time = 0;
  const char* type = "Normal";
  double duration = 0;
  int noteIdTo = 0;
};

// The chart file text of one difficulty ("Easy", "Medium", ...) holding `notes`, one block per string.
std::string ChartText(const std::vector<ChartNote>& notes, const std::string& difficulty);

// A song of `songSeconds` of silence whose chart is `chart`, played at `difficulty` (the Difficulties
// value) by the autoplay driver: the stage is built, the game started and the count-down skipped.
class SongStage {
 public:
  SongStage(const std::string& chart, float songSeconds, int difficulty);
  ~SongStage();
  SongStage(const SongStage&) = delete;
  SongStage& operator=(const SongStage&) = delete;

  // One frame of the whole frame loop.
  void RunFrame() { world.RunFrame(kFrameSeconds); }
  // True once the song has reached its end.
  bool Finished() const;

  static constexpr double kFrameSeconds = 1.0 / 60;

  Platform::World world;
  std::unique_ptr<Kovo::Engine::SongsData::SongDataBase> database;
  Kovo::GameplayStage stage;
};

}  // namespace KovoBench
