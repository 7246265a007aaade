#pragma once
// The song downloads running now, by song code. A download outlives the list that started it (the session
// hosts it), so a list built later must follow the running one (its row shows the progress and hears the
// end) instead of starting a second download of the same bundle beside it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kovo {

class RunningDownloads {
 public:
  using Progress = std::function<void(float fraction)>;
  using Done = std::function<void(bool ok, const std::string& error)>;
  // Starts a download: calls its progress and done functions, which the caller wires to the real download.
  // The download counts as running until `done` is called or both functions are destroyed (their host
  // went, which ends a download silently).
  using Starter = std::function<void(Progress progress, Done done)>;

  // Follows the running download of `code` with these listeners, or starts one with `start`.
  static void Follow(const std::string& code, Progress onProgress, Done onDone, const Starter& start);
  static bool IsRunning(const std::string& code);

 private:
  struct Running {
    std::weak_ptr<void> alive;  // held by the download's own functions
    float progress = 0;
    std::vector<Progress> onProgress;
    std::vector<Done> onDone;
  };
  static std::map<std::string, Running>& All();
};

}  // namespace Kovo
