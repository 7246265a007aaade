/*
 * Lets several listeners share one download per song code through a static map. Follow joins a
 * live entry or makes one and runs the starter. The two functions handed to the starter hold a
 * shared token, and the entry's weak copy of it tells whether the download still exists.
 */
#include "screens/song_list/running_downloads.h"

#include <utility>

namespace Kovo {

std::map<std::string, RunningDownloads::Running>& RunningDownloads::All() {
  static std::map<std::string, Running> running;
  return running;
}

bool RunningDownloads::IsRunning(const std::string& code) {
  auto& all = All();
  const auto it = all.find(code);
  if (it == all.end()) return false;
  if (!it->second.alive.expired()) return true;
  all.erase(it);  // its host went without an end: nothing runs any more
  return false;
}

void RunningDownloads::Follow(const std::string& code, Progress onProgress, Done onDone, const Starter& start) {
  if (IsRunning(code)) {
    Running& running = All()[code];
    // A late listener gets the last known fraction at once instead of waiting for the next step.
    if (onProgress) onProgress(running.progress);
    running.onProgress.push_back(std::move(onProgress));
    running.onDone.push_back(std::move(onDone));
    return;
  }
  auto alive = std::make_shared<int>(0);
  Running& running = All()[code];
  running = Running{alive, 0, {std::move(onProgress)}, {std::move(onDone)}};
  // The entry is looked up again on each call: a listener may start or end other downloads meanwhile.
  start(
      [code, alive](float fraction) {
        auto it = All().find(code);
        if (it == All().end() || it->second.alive.lock() != alive) return;
        it->second.progress = fraction;
        // Copied, since a listener may add to this vector or erase the entry during the loop.
        const std::vector<Progress> listeners = it->second.onProgress;
        for (const Progress& listener : listeners)
          if (listener) listener(fraction);
      },
      [code, alive](bool ok, const std::string& error) {
        auto it = All().find(code);
        // A different token means that a newer download has taken over this code.
        if (it == All().end() || it->second.alive.lock() != alive) return;
        const std::vector<Done> listeners = std::move(it->second.onDone);
        // Erased before the listeners run, so one that calls Follow again starts afresh.
        All().erase(it);
        for (const Done& listener : listeners)
          if (listener) listener(ok, error);
      });
}

}  // namespace Kovo
