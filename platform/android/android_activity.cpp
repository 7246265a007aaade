/*
 * Holds the one current activity behind a mutex and gives it a thread for posted runnables. Start
 * replaces the activity and Stop drains its thread.
 */
#include "platform/android/android_activity.h"

#include <mutex>

#include "platform/android/android_toast.h"
#include "platform/android/java_util.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"

namespace Platform {
namespace {

// The activity may be read from any thread (the SDK's threads ask for it too).
std::mutex currentMutex;
std::shared_ptr<AndroidActivity> current;

}  // namespace

AndroidActivity::AndroidActivity(std::shared_ptr<AndroidDeviceState> device)
    : AndroidContext(kClassName, std::move(device)), _uiThread(std::make_unique<TaskThread>("android-ui")) {}

AndroidActivity::~AndroidActivity() = default;

void AndroidActivity::Start(Options options) {
  Stop();
  std::string directory = options.deviceDirectory.empty() ? Application::PersistentDataPath() + "/android"
                                                          : options.deviceDirectory;
  auto activity = std::shared_ptr<AndroidActivity>(new AndroidActivity(std::make_shared<AndroidDeviceState>(directory)));
  RegisterJavaUtilClasses();
  RegisterToastClass();
  MainLoopQueue::EnsureInstalled();
  std::lock_guard lock(currentMutex);
  // Published last, once the classes and the main-loop queue are in place, so a thread that gets
  // the activity finds them ready.
  current = std::move(activity);
}

void AndroidActivity::Stop() {
  std::shared_ptr<AndroidActivity> old;
  {
    std::lock_guard lock(currentMutex);
    // Taken out under the lock but waited for outside it: a runnable still queued may call
    // Current(), which needs the same mutex and would otherwise deadlock with this wait.
    old = std::move(current);
  }
  if (old) old->WaitForUiThread();
}

std::shared_ptr<AndroidActivity> AndroidActivity::Current() {
  std::lock_guard lock(currentMutex);
  return current;
}

JavaValue AndroidActivity::Invoke(std::string_view method, JavaArgs args) {
  if (method == "runOnUiThread") {
    RequireArgumentCount(kClassName, method, args, 1);
    std::shared_ptr<JavaObject> runnable = args[0].AsObject();
    // Checked before posting, so the exception reaches the caller and not the interface thread.
    if (!runnable) throw JavaException("java.lang.NullPointerException", "runOnUiThread(null)");
    // The captured shared pointer keeps the runnable alive until it has run.
    _uiThread->Post([runnable] { runnable->Call("run"); });
    return {};
  }
  return AndroidContext::Invoke(method, args);
}

}  // namespace Platform
