/*
 * Maps three content type names to functions that each turn a content file into a loaded object.
 * The song database is parsed from the file's whole bytes, while audio and textures are loaded by
 * path. The last two turn a null result into an exception, so a failed load doesn't pass on as an
 * empty object.
 */
#include "songs/game_content_loaders.h"

#include <stdexcept>

#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_loaders.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "songs_data/song_data_base_reader.h"

namespace Kovo {

void RegisterGameContentLoaders() {
  using Platform::ContentFile;
  using Platform::ContentLoaders;
  using Platform::LoadedObject;
  ContentLoaders::Register("SongDataBase", [](const ContentFile& file) {
    return LoadedObject::Of(SongDataBaseReader::Read(ContentLoaders::ReadAll(file)));
  });
  ContentLoaders::Register("audio", [](const ContentFile& file) {
    std::string error;
    auto clip = Platform::AudioClip::LoadFromFile(file.path, &error);
    // The fallback covers a decoder that gives no reason, so the exception still names the file.
    if (!clip) throw std::runtime_error(error.empty() ? "Couldn't decode " + file.path : error);
    return LoadedObject::Of(std::move(clip));
  });
  ContentLoaders::Register("texture", [](const ContentFile& file) {
    std::string error;
    // Through the cache: the scene's picture loader then shares what this decodes off the main thread.
    auto texture = Platform::TextureCache::Load(file.path, &error);
    if (!texture) throw std::runtime_error(error.empty() ? "Couldn't read the picture " + file.path : error);
    return LoadedObject::Of(std::move(texture));
  });
}

}  // namespace Kovo
