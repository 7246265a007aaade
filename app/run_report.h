#pragma once
// The report of a headless run that plays a song: it follows the run frame by frame, ends it when the
// results are in (the won-song screen has finished its sequence, or the lost-song screen shows; when this
// build has no such screen, when the game scene asks to change to it), and writes what happened as JSON:
// the end state, the results, the coins around the song, the game scene's frame durations, and for a song
// played from an MP3 file the time its chart's analysis took.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/event.h"

namespace Kovo::App {

class RunReport {
 public:
  RunReport();

  // After every frame, with the wall time the frame took.
  void OnFrame(double frameSeconds);
  // The results are in: the run can end.
  bool Finished() const { return _finished; }
  // The song of the game scene could not be started: the run ends and the report says "not started".
  bool SongNotStarted() const { return _state == "not started"; }
  // The run was stopped by a signal before the results were in: the report says "interrupted".
  void MarkInterrupted();
  // The report as it stands ("incomplete" when the results are not in).
  nlohmann::ordered_json ToJson() const;
  // Writes the report; false (and `error` filled) when the file cannot be written.
  bool Write(const std::string& path, std::string* error = nullptr) const;

 private:
  // What the game scene showed when it was left (or at the last frame it was seen).
  struct Play {
    std::string song;
    int difficulty = 0;
    int score = 0;
    int maxCombo = 0;
    std::vector<int> comboStats;
  };
  void WatchGameScene();
  void Finish(const std::string& state);

  Platform::SubscriptionBag _subscriptions;
  std::string _state = "incomplete";
  bool _finished = false;
  bool _resultsScreen = false;
  std::optional<Play> _play;
  std::optional<int> _coinsBefore;
  int _coinsPaid = 0;
  std::int64_t _frames = 0;
  double _wallSeconds = 0;
  std::vector<float> _gameFrameMs;
};

}  // namespace Kovo::App
