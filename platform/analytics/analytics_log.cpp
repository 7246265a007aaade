#include "platform/analytics/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

struct Pending {
  std::chrono::system_clock::time_point time;
  std::string source;
  std::string name;
  nlohmann::json params;
};

struct Writer {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable written;
  std::vector<Pending> queue;    // guarded by mutex
  std::uint64_t queued = 0;      // events ever queued; guarded by mutex
  std::uint64_t done = 0;        // events written or dropped; guarded by mutex
  bool stop = false;             // guarded by mutex
  int fd = -1;                   // guarded by mutex while the writer is stopped; the writer's own otherwise
  std::string path;              // guarded by mutex
  long long failed = 0;          // guarded by mutex
  std::thread thread;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

std::string IsoTime(std::chrono::system_clock::time_point time) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis % 1000));
  return text;
}

std::string Line(const Pending& event) {
  // In the order a reader looks for them: when, from whom, what.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = IsoTime(event.time);
  line["source"] = event.source;
  line["name"] = event.name;
  line["params"] = event.params.is_object() ? nlohmann::ordered_json(event.params) : nlohmann::ordered_json::object();
  // Replacing bad bytes keeps one broken text from losing its whole event.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const std::string& data, std::string& error) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void Run(Writer& w) {
  std::vector<Pending> batch;
  std::string text;
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&w] { return w.stop || !w.queue.empty(); });
    if (w.queue.empty() && w.stop) break;
    batch.swap(w.queue);
    const int fd = w.fd;
    lock.unlock();
    text.clear();
    for (const auto& event : batch) text += Line(event);
    std::string error;
    const bool ok = WriteAll(fd, text, error);
    if (!ok) Log::Error("Analytics: ", batch.size(), " events couldn't be written: ", error);
    lock.lock();
    if (!ok) w.failed += static_cast<long long>(batch.size());
    w.done += batch.size();
    batch.clear();
    w.written.notify_all();
  }
}

// A run killed while it wrote may have left part of a line at the end (a write is not atomic against a
// kill): cut it off, so the file holds whole lines only and the next line starts on its own.
void DropTornTail(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return;
  off_t end = st.st_size;
  char buffer[4096];
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
    if (n <= 0) return;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (buffer[i] != '\n') continue;
      const off_t keep = start + i + 1;
      if (keep != st.st_size) {
        Log::Warning("Analytics: ", path, " ended in a torn line, removed");
        if (::ftruncate(fd, keep) != 0) Log::Warning("Analytics: the torn line couldn't be removed");
      }
      return;
    }
    end = start;
  }
  Log::Warning("Analytics: ", path, " held no whole line and starts again");
  if (::ftruncate(fd, 0) != 0) Log::Warning("Analytics: the torn line couldn't be removed");
}

}  // namespace

void AnalyticsLog::Open(const std::string& requested) {
  Close();
  const std::string path = requested.empty() ? Application::PersistentDataPath() + "/" + kFileName : requested;
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > static_cast<std::uintmax_t>(kRotateBytes) && !ec)
    std::filesystem::rename(path, path + ".1", ec);
  // Read access too: opening looks at the end of the file an earlier run left.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Analytics: ", path, " couldn't be opened: ", std::strerror(errno), "; events are not kept");
    return;
  }
  DropTornTail(fd, path);
  Writer& w = TheWriter();
  std::lock_guard lock(w.mutex);
  w.fd = fd;
  w.path = path;
  w.stop = false;
  w.thread = std::thread([&w] { Run(w); });
}

void AnalyticsLog::Close() {
  Writer& w = TheWriter();
  {
    std::lock_guard lock(w.mutex);
    if (!w.thread.joinable()) return;
    w.stop = true;
  }
  w.wake.notify_all();
  w.thread.join();
  std::lock_guard lock(w.mutex);
  ::close(w.fd);
  w.fd = -1;
  w.path.clear();
}

bool AnalyticsLog::IsOpen() {
  Writer& w = TheWriter();
  std::lock_guard lock(w.mutex);
  return w.fd >= 0;
}

std::string AnalyticsLog::Path() {
  Writer& w = TheWriter();
  std::lock_guard lock(w.mutex);
  return w.path;
}

void AnalyticsLog::Write(std::string_view source, std::string_view name, nlohmann::json params) {
  Pending event{std::chrono::system_clock::now(), std::string(source), std::string(name), std::move(params)};
  Writer& w = TheWriter();
  {
    std::lock_guard lock(w.mutex);
    // Without a file (never opened, or closed) events wait for one, but not without end.
    if (!w.thread.joinable() && w.queue.size() >= kMaximumWaiting) {
      ++w.failed;
      return;
    }
    w.queue.push_back(std::move(event));
    ++w.queued;
  }
  w.wake.notify_one();
}

void AnalyticsLog::Flush() {
  Writer& w = TheWriter();
  std::unique_lock lock(w.mutex);
  if (!w.thread.joinable()) return;
  const std::uint64_t target = w.queued;
  w.written.wait(lock, [&w, target] { return w.done >= target; });
}

long long AnalyticsLog::FailedLines() {
  Writer& w = TheWriter();
  std::lock_guard lock(w.mutex);
  return w.failed;
}

}  // namespace Platform
