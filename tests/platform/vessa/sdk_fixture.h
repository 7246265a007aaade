#pragma once
// A desktop device with the service SDK started in a test's own folder, a world whose frames carry the
// main loop's work, and a listener proxy that records what the SDK calls and on which thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_log.h"
#include "platform/android/android_activity.h"
#include "platform/android/files/java_object.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/vessa/vessa_sdk.h"
#include "tests/common/fresh_test_dir.h"
#include "tests/common/run_until.h"

namespace KovoTest {

// Implements any SDK listener interface: every call is recorded as "method(arg, ...)".
class RecordingListener final : public Platform::JavaProxy {
 public:
  explicit RecordingListener(std::string interfaceName) : JavaProxy(std::move(interfaceName)) {}
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  // True when every call came on a thread other than the one that made the listener.
  bool AllOffTheMainThread() const {
    std::lock_guard lock(_mutex);
    for (auto id : _threads)
      if (id == _main) return false;
    return true;
  }

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override {
    std::string call = std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i].ToString();
    call += ")";
    std::lock_guard lock(_mutex);
    _calls.push_back(call);
    _threads.push_back(std::this_thread::get_id());
    return {};
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
  std::vector<std::thread::id> _threads;
  std::thread::id _main = std::this_thread::get_id();
};

class SdkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = KovoTesting::FreshTestDir("vessa");
    Platform::Log::SetEchoToStderr(false);
    world = std::make_unique<Platform::World>();
    input = Platform::InputSystem::Install(*world, false);
    Platform::AndroidActivity::Start({.deviceDirectory = (dir / "android").string()});
    Platform::AnalyticsLog::Open((dir / "analytics.jsonl").string());
  }
  void TearDown() override {
    Platform::VessaSdk::Stop();
    Platform::AndroidActivity::Stop();
    Platform::AnalyticsLog::Close();
    Platform::MainLoopQueue::Clear();
    world.reset();
    Platform::Application::SetOpenURLHandler(nullptr);
  }
  void StartSdk(Platform::VessaSdk::Options options) {
    if (options.dataDirectory.empty()) options.dataDirectory = (dir / "sdk").string();
    Platform::VessaSdk::Start(std::move(options));
  }
  // Runs frames until the condition holds (the SDK's thread and the network keep real time).
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    return KovoTesting::RunFramesUntil(done, [this] { Frame(); }, limitSeconds);
  }
  void Frame() {
    Platform::VessaSdk::WaitIdle();
    world->RunFrame(1.0 / 60);
  }
  // Runs frames until the SDK and the main loop have nothing left to do.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  std::shared_ptr<Platform::JavaObject> Activity() const { return Platform::AndroidActivity::Current(); }

  std::filesystem::path dir;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
};

}  // namespace KovoTest
