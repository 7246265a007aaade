#pragma once
// Asynchronous content operations: they complete during a later frame (never inside the call that started
// them) with a status, the failure's message, and their result. Routines can `co_await` them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/content/loaded_object.h"
#include "platform/core/async_operation.h"

namespace Platform {

class ContentSystem;

class ContentOperation : public AsyncOperation {
 public:
  enum class Status { None, Succeeded, Failed };

  explicit ContentOperation(std::string key) : _key(std::move(key)) {}
  // The key the operation is about.
  const std::string& Key() const { return _key; }
  // None while running.
  Status GetStatus() const { return _status; }
  bool Succeeded() const { return _status == Status::Succeeded; }
  // Why it failed; empty unless failed.
  const std::string& Error() const { return _error; }

 protected:
  friend class ContentSystem;
  void Succeed() {
    _status = Status::Succeeded;
    Complete();
  }
  void Fail(std::string error) {
    _status = Status::Failed;
    _error = std::move(error);
    Complete();
  }
  void Report(float progress) { SetProgress(progress); }

 private:
  std::string _key;
  Status _status = Status::None;
  std::string _error;
};

// Loading the object behind a key. It holds one reference to the object until released.
class ContentLoadOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  // The loaded object; empty unless succeeded.
  const LoadedObject& Result() const { return _result; }
  template <typename T> std::shared_ptr<T> ResultAs() const { return _result.Get<T>(); }

 private:
  friend class ContentSystem;
  LoadedObject _result;
  const void* _expectedType = nullptr;  // typed loads: the type the object must have
  std::string _expectedTypeName;
  bool _released = false;
};

// How many bytes are still to be downloaded for a key: 0 when everything is local or already cached.
class ContentSizeOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  std::int64_t Size() const { return _size; }

 private:
  friend class ContentSystem;
  std::int64_t _size = 0;
};

// Fetching the bundle behind a key into the cache. Kept until released.
class ContentDownloadOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;

 private:
  friend class ContentSystem;
  bool _released = false;
};

}  // namespace Platform
