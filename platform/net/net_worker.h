#pragma once
// Internal to platform/net: the network thread. It owns one libcurl multi handle and runs every transfer;
// the main thread only hands transfers over and reads their atomics and, once finished, their results.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/sha256.h"
#include "platform/net/web_request.h"

namespace Platform::Detail {

struct Transfer {
  // Set before the transfer is handed over; read-only afterwards.
  std::string url;
  WebRequest::Options options;

  // Touched by the network thread only, while the transfer runs.
  CURL* easy = nullptr;
  int fd = -1;
  bool bodyRouted = false;  // whether the first body bytes decided between file and memory
  bool toFile = false;
  bool hashing = false;
  Sha256 sha;
  std::string statusLine;
  std::string writeError;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // Progress: written by the network thread, read by the main thread at any time.
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::int64_t> expected{-1};
  std::atomic<bool> abortRequested{false};

  // Written by the network thread before it sets `finished` (release); read by the main thread after it
  // sees `finished` (acquire). Neither side touches them at the same time.
  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::string body;
  std::string sha256;
  std::atomic<bool> finished{false};
};

class NetWorker {
 public:
  static NetWorker& Instance();
  ~NetWorker();
  NetWorker(const NetWorker&) = delete;
  NetWorker& operator=(const NetWorker&) = delete;

  // Queues a transfer; the network thread starts it at once.
  void Start(std::shared_ptr<Transfer> transfer);
  // Asks the network thread to look at abort requests now rather than at its next wake-up.
  void Wake();

 private:
  NetWorker();
  void Run();
  void Begin(const std::shared_ptr<Transfer>& t);
  void Finish(Transfer& t, CURLcode code);
  void Drop(Transfer& t, WebRequest::Result result, std::string error);

  CURLM* _multi = nullptr;
  std::thread _thread;
  std::mutex _mutex;
  std::vector<std::shared_ptr<Transfer>> _incoming;  // guarded by _mutex
  bool _stop = false;                                // guarded by _mutex
  std::vector<std::shared_ptr<Transfer>> _running;   // network thread only
};

}  // namespace Platform::Detail
