#pragma once
// Plain-line log to stderr and, once a file is set, to a log file. Every failure the game absorbs ends up here.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  // Opens (appending) the log file; an empty path closes it. Returns false when the file cannot be opened.
  static bool SetFile(const std::string& path);
  // Lines below this level are dropped (Debug lines only show in development builds by default).
  static void SetMinimumLevel(LogLevel level);
  // Silences stderr (tests keep their output readable); the file and listeners still get every line.
  static void SetEchoToStderr(bool echo);
  // One listener that sees every line, for tests and the on-screen console. Pass nullptr to remove it.
  static void SetListener(Listener listener);

  static void Write(LogLevel level, std::string_view line);

  template <typename... Args> static void Debug(const Args&... args) { Write(LogLevel::Debug, Join(args...)); }
  template <typename... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
  template <typename... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
  template <typename... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

 private:
  template <typename... Args> static std::string Join(const Args&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string_view> && ...)) {
      return std::string(std::string_view(args...));
    } else {
      std::ostringstream out;
      (out << ... << args);
      return out.str();
    }
  }
};

}  // namespace Platform
