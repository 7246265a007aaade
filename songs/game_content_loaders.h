#pragma once
// Registers the loaders of the game's content types with the content system: the song database
// ("SongDataBase", read from its stored form), audio clips ("audio", decoded whole) and pictures ("texture",
// pixels read into memory, uploaded when first drawn), all on the content system's background threads. Safe
// to call more than once.
namespace Kovo {

void RegisterGameContentLoaders();

}  // namespace Kovo
