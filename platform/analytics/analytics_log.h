#pragma once
// The desktop's analytics back end: every event, from the engine's analytics service or the service
// SDK's, becomes one JSON line (time, source, name, parameters) of one file in the persistent-data
// directory. The caller's thread only stamps the time and queues the event; a thread of the log's own
// formats and writes it at once, so a crash of the game loses no event already written. A process
// killed in the middle of a write may leave the last line torn; the next Open removes that part line,
// so the file holds whole lines only.
//
//   {"time":"2024-05-01T18:30:02.125Z","source":"sdk","name":"LogLevelStart","params":{"level":0}}
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Platform {

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // A file that has grown past this many bytes is moved aside to "<file>.1" when the log opens.
  static constexpr long long kRotateBytes = 8 << 20;
  // Events kept while no file is open; later ones are dropped and counted as failed.
  static constexpr size_t kMaximumWaiting = 4096;

  // Opens the file for appending (kFileName in the persistent-data directory when `path` is empty),
  // removes a torn last line, and starts the writer. Events queued before Open wait for it. Opening again closes the previous file first.
  static void Open(const std::string& path = "");
  // Writes what is queued, then closes the file and ends the writer.
  static void Close();
  static bool IsOpen();
  // The open file's path; empty when closed.
  static std::string Path();

  // Any thread. Queues one event; its parameters are a JSON object (numbers, strings, booleans). Texts
  // that are not valid UTF-8 are written with the bad bytes replaced.
  static void Write(std::string_view source, std::string_view name, nlohmann::json params = nlohmann::json::object());
  // Waits until every event queued so far is in the file.
  static void Flush();
  // Number of events that could not be written (a full disk, or too many waiting without a file).
  static long long FailedLines();
};

}  // namespace Platform
