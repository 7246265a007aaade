/*
 * Holds one process-wide map from object type to a type-erased pool; the header's templates cast
 * each entry back to the pool type it was stored under.
 */
#include "engine/pools/pools.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace GameScripts::Utilities {
namespace {

std::map<std::type_index, std::shared_ptr<void>>& Registry() {
  static std::map<std::type_index, std::shared_ptr<void>> registry;
  return registry;
}

}  // namespace

void Pools::Clear() { Registry().clear(); }

std::shared_ptr<void> Pools::Find(const std::type_info& type) {
  auto it = Registry().find(std::type_index(type));
  return it == Registry().end() ? nullptr : it->second;
}

void Pools::Add(const std::type_info& type, std::shared_ptr<void> pool) { Registry()[std::type_index(type)] = std::move(pool); }

std::string Pools::TypeName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangler allocates its result with malloc, so it is released with free, which accepts the
  // null of a failed call.
  std::free(readable);
  return name;
}

}  // namespace GameScripts::Utilities
