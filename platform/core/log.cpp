#include "platform/core/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

namespace Platform {
namespace {

struct LogState {
  std::FILE* file = nullptr;
#ifdef KOVO_DEVELOPMENT
  std::atomic<LogLevel> minimum{LogLevel::Debug};
#else
  std::atomic<LogLevel> minimum{LogLevel::Info};
#endif
  // Worker threads (decoders, content loads, the service SDK's threads) log too: one line at a time,
  // listener included, and the settings below change only under the same lock.
  std::mutex mutex;
  bool echo = true;
  Log::Listener listener;
  ~LogState() { if (file) std::fclose(file); }
};

LogState& State() {
  // Built on first use, so code that logs during static initialization finds it ready.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum.
  return "info";
}

}  // namespace

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) { std::fclose(s.file); s.file = nullptr; }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum.store(level, std::memory_order_relaxed); }

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetListener(Listener listener) {
  LogState& s = State();
  Listener old;
  {
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.listener, std::move(listener));
  }
  // What the old listener holds goes outside the lock: its destructor may log.
}

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  if (level < s.minimum.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  if (s.listener) s.listener(level, line);
}

}  // namespace Platform
