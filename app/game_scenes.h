#pragma once
// Every scene the game ships, registered with the scene manager as a run of the binary has them: the game,
// the results, the song list and the shell's screens, with the splash that makes the long-lived components.
// The binary and the whole-run tests share it, so a test plays the same scene graph a player does.
#include <string>

namespace Kovo::App {

// Registers the shipped scenes; `language` (a code, or empty for the desktop's) is the one the splash's
// long-lived localization manager is forced to; `maxFps` is the frame rate the splash's
// ChangeTargetFrameRate sets (the run's --fps).
void RegisterShippedScenes(const std::string& language, int maxFps = 60);

}  // namespace Kovo::App
