#pragma once
// The engine's current Android activity, stood in on the desktop: a context (see android_context.h)
// that also runs work on the interface thread (runOnUiThread), a thread of its own as on a device.
// Start brings the desktop's Android side up: the activity, its interface thread, and the stand-ins of
// the Android and java.util classes in the bridge's registry. The game reaches the activity through
// Current(), as it would read the engine's current activity on a device.
#include <memory>
#include <string>

#include "platform/android/android_context.h"
#include "platform/android/task_thread.h"

namespace Platform {

class AndroidActivity final : public AndroidContext {
 public:
  static constexpr const char* kClassName = "android.app.Activity";

  struct Options {
    // Folder of the device's files; empty means "android" in the persistent-data directory.
    std::string deviceDirectory;
  };

  // Main thread. Creates the activity (replacing a previous one, which ends its interface thread first),
  // registers the Android and java.util stand-ins, and has the current world run the main-loop queue.
  static void Start(Options options);
  static void Start() { Start(Options{}); }
  // Main thread. Ends the interface thread after the work queued on it, and forgets the activity.
  static void Stop();
  // The current activity, or nullptr before Start.
  static std::shared_ptr<AndroidActivity> Current();

  // Waits until the interface thread has run everything posted so far (tests, shut-down).
  void WaitForUiThread() { _uiThread->WaitIdle(); }
  ~AndroidActivity() override;

 protected:
  // runOnUiThread(Runnable), and the context's methods.
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  explicit AndroidActivity(std::shared_ptr<AndroidDeviceState> device);
  std::unique_ptr<TaskThread> _uiThread;
};

}  // namespace Platform
