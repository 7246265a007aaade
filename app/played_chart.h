#pragma once
// The chart a quick play's song was played with, in the chart text format the chart loader reads, so that
// players can look at or share a chart, generated ones included: the catalogue chart of the song at the
// difficulty played, or the chart generated from the MP3 file.
#include <string>

namespace Kovo::App {

class PlayedChart {
 public:
  // Whether a chart can be written to `path`, checked before a run so that a bad path does not cost a whole
  // song: its folder exists and takes a new file, and the path is no folder. False with the reason.
  static bool CanWrite(const std::string& path, std::string* error);
  // Writes the chart of the song in SessionData at the difficulty played, whole or not at all. False with the
  // reason when no song was played, a generated chart is not complete yet, or the file cannot be written.
  static bool Write(const std::string& path, std::string* error);
};

}  // namespace Kovo::App
