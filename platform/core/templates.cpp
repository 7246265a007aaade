/*
 * Keeps builders by key in one process-wide map and runs the matching one on request.
 */
#include "platform/core/templates.h"

#include <map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {
// Created on first use, so registrations made during static initialisation work in whatever order
// files initialise. The transparent std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> registry;
  return registry;
}
}  // namespace

void Templates::Register(std::string key, Builder builder) { Registry()[std::move(key)] = std::move(builder); }

bool Templates::Has(std::string_view key) { return Registry().find(key) != Registry().end(); }

GameObject* Templates::Instantiate(std::string_view key, Transform* parent) {
  auto it = Registry().find(key);
  if (it == Registry().end()) {
    Log::Error("No template registered under '", key, "'");
    return nullptr;
  }
  // Closes after the builder returns; inside an outer scope, awakening waits for that one.
  World::ConstructionScope scope(World::Current());
  return &it->second(parent);
}

}  // namespace Platform
