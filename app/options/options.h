#pragma once
// Command-line options of the game binary.
#include <iostream>
#include <optional>
#include <string>

namespace Kovo::App {

struct Options {
  bool headless = false;
  bool realTime = false;          // headless frames keep the wall clock's pace
  std::string scene;              // first scene to load; empty: the game's own start
  std::optional<long> frames;     // stop after this many frames
  std::optional<double> seconds;  // stop after this much real (window) or simulated (headless) time
  int fps = 60;
  std::string dataDir;            // persistent-data directory
  std::string contentDir;         // shipped content folder
  std::string songsDir;           // the player's song folders; empty: songs/ in the persistent-data directory
  std::string logFile;
  // A language code ("en", "fr", "de", "it", "pt", "ru", "es") that replaces the device language; empty: the
  // device's.
  std::string language;

  // Quick play: a classic song by code and difficulty (0 Easy .. 3 Legend; an MP3 file: 0 .. 2), the note
  // speed (the song
  // list's slider value, 0..1; the saved one when not given) and the autoplay driver.
  std::string song;
  std::optional<int> difficulty;
  std::optional<float> speed;
  bool autoplay = false;
  // The autoplay driver plays with the lane keys, through the keyboard input (--autoplay keys).
  bool autoplayKeys = false;
  // Prints the song catalogue, one JSON object per line, and ends.
  bool listSongs = false;
  // Writes a JSON report of the song played and ends the run when the results are in.
  std::string reportFile;
  // Writes the chart the quick play's song was played with, in the chart text format, when the run ends.
  std::string chartOut;
  // Replays timed input from a script file.
  std::string scriptFile;
  // Saves the frame shown at `screenshotAt` seconds (real, or simulated when headless) as a PNG.
  std::string screenshotFile;
  double screenshotAt = 0;
  // The desktop ad network's behaviour: "fill=0..1,load=seconds,video=seconds,close=seconds,
  // fail=none|load|show", over the "adNetwork" build setting.
  std::string ads;
};

// Whether a --song value names an MP3 file (it ends in ".mp3", any case) rather than a catalogue code.
bool IsSongFilePath(const std::string& song);

// Parses argv; returns the exit code to end with when parsing ends the run (--help, bad flags), after the
// help text went to `out` or the reason to `err`.
std::optional<int> ParseOptions(int argc, char** argv, Options& options, std::ostream& out = std::cout,
                                std::ostream& err = std::cerr);

}  // namespace Kovo::App
