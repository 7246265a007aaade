/*
 * Links requests on the main thread to transfers on the network thread. Get shares a Transfer with
 * the worker and lists the request in Active; PollAll, run in the world's Network phase, copies
 * progress over and, once `finished` is seen, takes the results and completes the request.
 */
#include "platform/net/web_request.h"

#include <cmath>
#include <vector>

#include "platform/net/net_worker.h"
#include "platform/net/world_system_slot.h"

namespace Platform {
namespace {

// Requests started and not yet completed, in start order. They stay alive until they complete, so a
// caller may start one and only listen to Completed.
std::vector<std::shared_ptr<WebRequest>>& Active() {
  static std::vector<std::shared_ptr<WebRequest>> active;
  return active;
}

WorldSystemSlot& PollSlot() {
  static WorldSystemSlot slot(World::Phase::Network, [] { WebRequest::PollAll(); });
  return slot;
}

}  // namespace

WebRequest::WebRequest(std::string url) : _url(std::move(url)) {}

WebRequest::~WebRequest() {
  // Only an unfinished transfer needs the worker; a completed request has already let go of its
  // transfer.
  if (_transfer && !_transfer->finished.load(std::memory_order_acquire)) {
    _transfer->abortRequested.store(true);
    Detail::NetWorker::Instance().Wake();
  }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
  std::shared_ptr<WebRequest> request(new WebRequest(url));
  auto transfer = std::make_shared<Detail::Transfer>();
  transfer->url = std::move(url);
  transfer->options = std::move(options);
  request->_transfer = transfer;
  if (Active().empty()) Active().reserve(16);
  Active().push_back(request);
  PollSlot().EnsureInstalled();
  // Comes last, as the network thread may begin at once and the url and options must not change
  // after that.
  Detail::NetWorker::Instance().Start(std::move(transfer));
  return request;
}

void WebRequest::Abort() {
  if (IsDone() || !_transfer) return;
  _transfer->abortRequested.store(true);
  Detail::NetWorker::Instance().Wake();
}

void WebRequest::Poll(bool finished) {
  Detail::Transfer& t = *_transfer;
  _downloaded = t.received.load(std::memory_order_relaxed);
  _expected = t.expected.load(std::memory_order_relaxed);
  if (!finished) {
    if (_expected > 0) {
      // Never 1 before the request is done: 1 means complete.
      float fraction = static_cast<float>(static_cast<double>(_downloaded) / static_cast<double>(_expected));
      // Caps at the largest float below 1, in case all bytes are in but the transfer isn't
      // finished.
      SetProgress(std::fmin(fraction, std::nextafter(1.0f, 0.0f)));
    }
    return;
  }
  // The acquire load in PollAll comes before this, so the worker's writes are visible and the
  // strings can be moved out.
  _result = t.result;
  _error = std::move(t.error);
  _responseCode = t.responseCode;
  _body = std::move(t.body);
  _sha256 = std::move(t.sha256);
  // The server announced no size, so the received count stands in for it.
  if (_result == Result::Success && _expected < 0) _expected = static_cast<std::int64_t>(_downloaded);
  _transfer.reset();
  Complete();
}

void WebRequest::PollAll() {
  auto& active = Active();
  if (active.empty()) return;
  bool removed = false;
  // By index: a Completed listener may start new requests, which are appended and polled next frame.
  const size_t count = active.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<WebRequest>& slot = active[i];
    if (!slot->_transfer->finished.load(std::memory_order_acquire)) {
      slot->Poll(false);
      continue;
    }
    // The local pointer keeps the request alive while listeners run. `slot` must not be used after
    // Poll(true), since a listener's Get may grow the vector and move its elements.
    std::shared_ptr<WebRequest> request = std::move(slot);
    removed = true;
    request->Poll(true);
  }
  // Emptied slots are removed only now, so the indexes stay valid during the loop.
  if (removed) std::erase_if(active, [](const auto& r) { return r == nullptr; });
}

size_t WebRequest::ActiveCount() { return Active().size(); }

}  // namespace Platform
