#pragma once
// A registry of pools by object type, so code can return an object without knowing its pool.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/pools/pool.h"

namespace GameScripts::Utilities {

class Pools {
 public:
  // Registers the pool of T. Throws std::logic_error when T already has one.
  template <typename T> static void set(std::shared_ptr<Pool<T>> pool) {
    if (Find(typeid(T))) throw std::logic_error("Pool with type " + TypeName(typeid(T)) + " already registered.");
    Add(typeid(T), std::static_pointer_cast<void>(std::move(pool)));
  }
  // The registered pool of T, or a new one that is not registered.
  template <typename T> static std::shared_ptr<Pool<T>> get() {
    if (std::shared_ptr<void> pool = Find(typeid(T))) return std::static_pointer_cast<Pool<T>>(pool);
    return std::make_shared<Pool<T>>();
  }
  // Returns an object to its type's pool; ignored when the type has no registered pool. Throws
  // std::invalid_argument for a null object.
  template <typename T> static void free(std::unique_ptr<T> value) {
    if (!value) throw std::invalid_argument("Object cannot be null.");
    if (std::shared_ptr<void> pool = Find(typeid(T))) std::static_pointer_cast<Pool<T>>(pool)->free(std::move(value));
  }
  // Frees each object of the list. Throws std::invalid_argument for a null list.
  template <typename T> static void freeAll(std::vector<std::unique_ptr<T>>* values) {
    if (!values) throw std::invalid_argument("Cannot free null list of Objects.");
    for (auto& value : *values)
      if (value) free(std::move(value));
    values->clear();
  }
  // Forgets every registration.
  static void Clear();

 private:
  static std::shared_ptr<void> Find(const std::type_info& type);
  static void Add(const std::type_info& type, std::shared_ptr<void> pool);
  static std::string TypeName(const std::type_info& type);
};

}  // namespace GameScripts::Utilities
