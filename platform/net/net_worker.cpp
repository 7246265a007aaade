/*
 * Runs transfers on one thread around a curl multi handle. Start puts a transfer in _incoming
 * under the mutex and wakes the thread; Run moves it through Begin into _running, where curl's
 * callbacks fill it with header, body and progress. It ends in Finish when curl reports a result,
 * or in Drop when it is aborted or can't start. Both release the curl handle, close the file and
 * store `finished` last, which hands the results to the main thread.
 */
#include "platform/net/net_worker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/net/http_status_line.h"

namespace Platform::Detail {
namespace {

// With `keep` false the file is removed too, but only if this transfer routed its body there, so a
// file already at that path survives an error page. A second call finds fd at -1 and skips the
// close.
void CloseFile(Transfer& t, bool keep) {
  if (t.fd >= 0) {
    // An earlier write error is kept, as it names the first cause.
    if (::close(t.fd) != 0 && keep && t.writeError.empty())
      t.writeError = "Couldn't write " + t.options.saveToFile + ": " + std::strerror(errno);
    t.fd = -1;
  }
  if (!keep && t.toFile) ::unlink(t.options.saveToFile.c_str());
}

bool OpenFile(Transfer& t) {
  t.fd = ::open(t.options.saveToFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (t.fd < 0) {
    t.writeError = "Couldn't create " + t.options.saveToFile + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteAll(Transfer& t, const char* data, size_t size) {
  // write may take only part of the data, so the rest is offered again until nothing is left.
  while (size > 0) {
    ssize_t n = ::write(t.fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      t.writeError = "Couldn't write " + t.options.saveToFile + ": " + std::strerror(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The first body bytes decide where the body goes: an HTTP error page stays in memory as the error's
// text, anything else goes to the file when one was asked for.
void RouteBody(Transfer& t) {
  t.bodyRouted = true;
  long code = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
  bool httpError = code >= 400;
  t.toFile = !t.options.saveToFile.empty() && !httpError;
  t.hashing = t.options.computeSha256 && !httpError;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (!t.bodyRouted) {
    RouteBody(t);
    // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR;
    // Finish then reports writeError as the reason.
    if (t.toFile && !OpenFile(t)) return 0;
  }
  if (t.hashing) t.sha.Update(data, bytes);
  if (t.toFile) {
    if (!WriteAll(t, data, bytes)) return 0;
  } else {
    // An answer kept in memory has a bound: a broken or hostile server could otherwise fill it.
    const size_t limit = t.options.maxBodyBytes;
    // Subtracting instead of adding the sizes avoids overflow. With a limit of 1000 and 900 bytes
    // held, a piece of 100 fits and one of 101 fails.
    if (limit > 0 && (t.body.size() > limit || bytes > limit - t.body.size())) {
      t.writeError = "The answer is larger than " + std::to_string(limit) + " bytes";
      t.body.clear();
      return 0;
    }
    t.body.append(data, bytes);
  }
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // Each response (a redirect, then the final one) starts with a status line; the last one counts.
  if (auto status = HttpStatusLine(line)) t.statusLine = std::move(*status);
  return size * count;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  // curl passes 0 until it knows the size, so `expected` stays at -1 for unknown.
  if (total > 0) t.expected.store(total, std::memory_order_relaxed);
  t.received.store(static_cast<std::uint64_t>(now), std::memory_order_relaxed);
  // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Finish turns into
  // Aborted.
  return t.abortRequested.load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

NetWorker& NetWorker::Instance() {
  static NetWorker worker;
  return worker;
}

NetWorker::NetWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  _multi = curl_multi_init();
  // Started last, since Run uses _multi at once.
  _thread = std::thread([this] { Run(); });
}

NetWorker::~NetWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  curl_multi_wakeup(_multi);
  // The thread must be gone before the handle it works on is cleaned up. The wake-up above spares
  // the wait for its poll to time out.
  _thread.join();
  curl_multi_cleanup(_multi);
  curl_global_cleanup();
}

void NetWorker::Start(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(_mutex);
    _incoming.push_back(std::move(transfer));
  }
  // A wake-up sent while the thread is not polling makes its next poll return at once, so a
  // transfer queued in between isn't left waiting.
  curl_multi_wakeup(_multi);
}

void NetWorker::Wake() { curl_multi_wakeup(_multi); }

void NetWorker::Begin(const std::shared_ptr<Transfer>& tp) {
  Transfer& t = *tp;
  if (t.abortRequested.load()) return Drop(t, WebRequest::Result::Aborted, "Request aborted");
  t.easy = curl_easy_init();
  if (!t.easy) return Drop(t, WebRequest::Result::ConnectionError, "Couldn't create a transfer");
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // Lets Run get from curl's finished message back to the transfer. The pointer is raw; the entry
  // in _running keeps the transfer alive.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  // Keeps curl from using signals for timeouts, which doesn't work well with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Only web and local file addresses; a server may redirect to another web address but never to a file.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  // Rounded up so that a tiny limit doesn't become 0, which curl reads as no limit of ours: 0.0004
  // s gives 1 ms.
  if (t.options.timeoutSeconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(t.options.timeoutSeconds * 1000)));
  // Less than 1 byte per second for this long counts as a stall. The speed limit takes whole
  // seconds, so 2.5 becomes 3, while the connect limit is 2500 ms.
  if (t.options.stallSeconds > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(t.options.stallSeconds)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(t.options.stallSeconds * 1000)));
  }
  if (curl_multi_add_handle(_multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    // Cleared so that Drop doesn't clean up the same handle again.
    t.easy = nullptr;
    return Drop(t, WebRequest::Result::ConnectionError, "Couldn't start the transfer");
  }
  _running.push_back(tp);
}

void NetWorker::Finish(Transfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.responseCode = status;
  if (!t.bodyRouted && code == CURLE_OK) {
    // An empty body: the file still has to exist.
    RouteBody(t);
    if (t.toFile && !OpenFile(t)) code = CURLE_WRITE_ERROR;
  }
  bool ok = code == CURLE_OK && status < 400;
  CloseFile(t, ok);
  if (ok && !t.writeError.empty()) {
    // A close that failed (a full disk reports late): the file is incomplete.
    ok = false;
    code = CURLE_WRITE_ERROR;
    // The descriptor is already gone, so this call only removes the file.
    CloseFile(t, false);
  }
  if (ok) {
    t.result = WebRequest::Result::Success;
    if (t.hashing) t.sha256 = t.sha.FinishHex();
  } else if (code == CURLE_OK) {
    // curl itself was content, so the failure is the status: 404 ends here with the server's
    // status line as the error.
    t.result = WebRequest::Result::ProtocolError;
    t.error = t.statusLine.empty() ? "HTTP error " + std::to_string(status) : t.statusLine;
  } else if (code == CURLE_ABORTED_BY_CALLBACK && t.abortRequested.load()) {
    t.result = WebRequest::Result::Aborted;
    t.error = "Request aborted";
  } else if (code == CURLE_WRITE_ERROR && !t.writeError.empty()) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.writeError;
  } else {
    t.result = WebRequest::Result::ConnectionError;
    t.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  }
  // From here on curl's message for this handle is invalid, which is why the result code came in
  // by value.
  curl_multi_remove_handle(_multi, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  // Must stay last: the main thread may read and move the results as soon as it sees this.
  t.finished.store(true, std::memory_order_release);
}

void NetWorker::Drop(Transfer& t, WebRequest::Result result, std::string error) {
  if (t.easy) {
    curl_multi_remove_handle(_multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  CloseFile(t, false);
  t.result = result;
  t.error = std::move(error);
  t.finished.store(true, std::memory_order_release);
}

void NetWorker::Run() {
  std::vector<std::shared_ptr<Transfer>> incoming;
  for (;;) {
    {
      std::lock_guard lock(_mutex);
      if (_stop) break;
      // Swapping keeps the lock short, so Start never waits while transfers are being set up.
      incoming.swap(_incoming);
    }
    for (auto& t : incoming) Begin(t);
    incoming.clear();
    // An abort takes effect at once, even while a stalled server sends nothing that would call back.
    for (auto& t : _running)
      if (t->abortRequested.load() && t->easy) Drop(*t, WebRequest::Result::Aborted, "Request aborted");
    // Dropped transfers leave the list only after the loop over it. Relaxed order is enough, as
    // this thread set the flag itself.
    std::erase_if(_running, [](const auto& t) { return t->finished.load(std::memory_order_relaxed); });

    int stillRunning = 0;
    curl_multi_perform(_multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      if (t) Finish(*t, message->data.result);
    }
    std::erase_if(_running, [](const auto& t) { return t->finished.load(std::memory_order_relaxed); });
    // Sleeps until there is network activity, a wake-up or 250 ms have passed.
    curl_multi_poll(_multi, nullptr, 0, 250, nullptr);
  }
  // On shutdown, unfinished transfers end as aborted, so whoever still holds one sees it finished.
  for (auto& t : _running)
    if (!t->finished.load()) Drop(*t, WebRequest::Result::Aborted, "Request aborted");
  _running.clear();
  std::lock_guard lock(_mutex);
  for (auto& t : _incoming) Drop(*t, WebRequest::Result::Aborted, "Request aborted");
  _incoming.clear();
}

}  // namespace Platform::Detail
