#pragma once
// The MP3 files the desktop offers the game, as a phone's media store lists its audio: the recent files
// that are MP3 files, then the MP3 files under the music folder (subfolders included, hidden ones and
// links to folders left out), each path once. Files are told by their ".mp3" ending here; whether they
// hold audio is the caller's check. Paths that could not cross the SDK's answer whole are left out: a
// path holding ";" (the answer's separator) or bytes that are not UTF-8.
#include <string>
#include <vector>

namespace Platform {

struct Mp3Search {
  std::string musicFolder = {};
  std::vector<std::string> recentFiles = {};
  // Limits that keep a huge or looping folder tree from stalling the game: folder levels searched below
  // the music folder, and files found.
  int maximumDepth = 8;
  size_t maximumFiles = 5000;
};

std::vector<std::string> FindMp3Files(const Mp3Search& search);

// True when the text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Platform
