#pragma once
// Registers the loaders of the game's content types with the content system: the song database
// ("SongDataBase", read from its stored form) and audio clips ("audio", decoded whole), both on the content
// system's background threads. Safe to call more than once.
namespace Kovo {

void RegisterSongContentLoaders();

}  // namespace Kovo
