#pragma once
// The two kinds of game: songs of the catalogue, or the player's own MP3 files.

namespace Kovo {

enum class GameTypes : int {
  Classic = 0,
  Local = 1,
};

}  // namespace Kovo
