/*
 * Drops lines below a minimum level and sends the rest to stderr, the log file and a listener, in
 * that order. These targets sit in one shared state, and Write holds its mutex across all three,
 * so lines from several threads do not mix.
 */
#include "platform/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Platform {
namespace {

struct LogState {
  std::FILE* file = nullptr;
#ifdef KOVO_DEVELOPMENT
  LogLevel minimum = LogLevel::Debug;
#else
  LogLevel minimum = LogLevel::Info;
#endif
  bool echo = true;
  Log::Listener listener;
  // Worker threads (decoders, content loads) log too: one line at a time, listener included.
  std::mutex mutex;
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
  // The old file is closed first, so a failed open leaves no log file, not the previous one.
  if (s.file) { std::fclose(s.file); s.file = nullptr; }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetListener(Listener listener) { State().listener = std::move(listener); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  // Levels compare by their order in the enum: with a minimum of Info (1), Debug (0) is dropped
  // and Warning (2) passes.
  if (level < s.minimum) return;
  std::lock_guard lock(s.mutex);
  // A string_view need not end in a zero byte, so its length is given as the precision.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(line.size()), line.data());
    // Flushed after each line, so lines already logged are not lost in the stdio buffer if the
    // process crashes.
    std::fflush(s.file);
  }
  // Runs with the mutex still held, and std::mutex is not recursive, so a listener must not log.
  if (s.listener) s.listener(level, line);
}

}  // namespace Platform
