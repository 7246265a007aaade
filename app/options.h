#pragma once
// Command-line options of the game binary.
#include <optional>
#include <string>

namespace Kovo::App {

struct Options {
  bool headless = false;
  std::string scene;              // first scene to load; empty: the game's own start scene
  std::optional<long> frames;     // stop after this many frames
  std::optional<double> seconds;  // stop after this much real (window) or simulated (headless) time
  int fps = 60;
  std::string dataDir;            // persistent-data directory
  std::string contentDir;         // shipped content folder
  std::string logFile;
};

// Parses argv; returns the exit code to end with when parsing ends the run (--help, bad flags).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace Kovo::App
