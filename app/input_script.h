#pragma once
// Timed input for whole flows driven from the command line and tests: a script file replayed through the
// input system's scripted source, and the locator that lets a script click objects named by their path.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace Platform {
class ScriptedInputSource;
}  // namespace Platform

namespace Kovo::App {

class InputScript {
 public:
  // Reads a script file (see ScriptedInputSource::LoadScript for its lines) into the source; false with
  // the reason when the file cannot be read or a line is malformed (nothing is queued then).
  static bool Load(const std::string& path, Platform::ScriptedInputSource& source, std::string* error);
  // Where a click on an object lands: the middle of its interface rect (canvas units), or of its sprite as
  // the main camera shows it; nothing when no active object has that path.
  static std::optional<Platform::Vector2> Locate(std::string_view path);
  // Makes scripts' clicks find their objects with Locate.
  static void InstallObjectLocator();
};

}  // namespace Kovo::App
