#pragma once
// A pool of plain objects of one type: free objects wait on a stack and are handed out again instead of
// being made anew. T needs a default constructor and Reset().
#include <memory>
#include <stdexcept>
#include <vector>

namespace GameScripts::Utilities {

template <typename T>
class Pool {
 public:
  static constexpr int startingSize = 32;

  // Makes `size` objects now.
  explicit Pool(int size = startingSize) {
    _free.reserve(static_cast<size_t>(size > 0 ? size : 0));
    for (int i = 0; i < size; ++i) _free.push_back(std::make_unique<T>());
  }

  // A free object, or a new one when none is free.
  std::unique_ptr<T> obtain() {
    if (_free.empty()) return std::make_unique<T>();
    std::unique_ptr<T> object = std::move(_free.back());
    _free.pop_back();
    return object;
  }
  std::unique_ptr<T> get() { return obtain(); }
  // Resets an object and keeps it for the next obtain. Throws std::invalid_argument for a null object.
  void free(std::unique_ptr<T> object) {
    if (!object) throw std::invalid_argument("Object cannot be null.");
    object->Reset();
    _free.push_back(std::move(object));
  }
  size_t FreeCount() const { return _free.size(); }

 private:
  std::vector<std::unique_ptr<T>> _free;
};

}  // namespace GameScripts::Utilities
