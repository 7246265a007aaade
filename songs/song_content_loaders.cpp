#include "songs/song_content_loaders.h"

#include <stdexcept>

#include "engine/songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_loaders.h"
#include "songs/song_data_base_reader.h"

namespace Kovo {

void RegisterSongContentLoaders() {
  using Platform::ContentFile;
  using Platform::ContentLoaders;
  using Platform::LoadedObject;
  ContentLoaders::Register("SongDataBase", [](const ContentFile& file) {
    return LoadedObject::Of(SongDataBaseReader::Read(ContentLoaders::ReadAll(file)));
  });
  ContentLoaders::Register("audio", [](const ContentFile& file) {
    std::string error;
    auto clip = Platform::AudioClip::LoadFromFile(file.path, &error);
    if (!clip) throw std::runtime_error(error.empty() ? "Couldn't decode " + file.path : error);
    return LoadedObject::Of(std::move(clip));
  });
}

}  // namespace Kovo
