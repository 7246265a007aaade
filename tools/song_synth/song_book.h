#pragma once
// The songs written for the game.
#include <optional>
#include <string>
#include <vector>

#include "tools/song_synth/song_score.h"

namespace Kovo::Tools {

// The game's own songs: the tutorial (taps, then holds, then chains, then Star notes, slow and easy) and
// the original songs of the default set, from a slow ballad for beginners to a speed-metal song for experts.
class SongBook {
 public:
  // The codes of every song in the book, the tutorial first.
  static std::vector<std::string> Codes();
  // The written song with `code`, or nothing.
  static std::optional<SongScore> Get(const std::string& code);
};

}  // namespace Kovo::Tools
