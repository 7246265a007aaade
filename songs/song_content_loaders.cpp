/*
 * Ties two content type names to functions that build loaded objects, reading the database text
 * whole for FromStoredJson and decoding audio from the file's path.
 */
#include "songs/song_content_loaders.h"

#include <stdexcept>

#include "engine/songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_loaders.h"
#include "platform/core/file_util.h"

namespace Kovo {

void RegisterSongContentLoaders() {
  using Platform::ContentFile;
  using Platform::ContentLoaders;
  using Platform::LoadedObject;
  ContentLoaders::Register("SongDataBase", [](const ContentFile& file) {
    auto text = Platform::ReadFile(file.path);
    // An unreadable file yields no text, and throwing here keeps the dereference below from
    // running on an empty result.
    if (!text) throw std::runtime_error("Couldn't read " + file.path);
    return LoadedObject::Of(Engine::SongsData::SongDataBase::FromStoredJson(*text));
  });
  ContentLoaders::Register("audio", [](const ContentFile& file) {
    std::string error;
    auto clip = Platform::AudioClip::LoadFromFile(file.path, &error);
    if (!clip) throw std::runtime_error(error.empty() ? "Couldn't decode " + file.path : error);
    return LoadedObject::Of(std::move(clip));
  });
}

}  // namespace Kovo
