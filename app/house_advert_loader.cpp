#include "app/house_advert_loader.h"

#include <random>
#include <vector>

#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_system.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/vessa/ad_video_overlay.h"

namespace Kovo::App {
namespace {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

// Until the language files carry it, the advert's call to action is English, as the SDK's creatives are.
constexpr const char* kCallToAction = "Play it now in Kovo";

// The catalogue songs whose audio ships with the game: an advert never waits for a download.
std::vector<SongListTrackJson> ShippedSongs(SongDataBase& database) {
  std::vector<SongListTrackJson> songs;
  try {
    for (const SongListTrackJson& track : database.TracksList().arrTracks)
      if (!track.IsDeleted() && !track.IsTutorialSong() && !track.toDownload && track.jsonDowloaded) songs.push_back(track);
  } catch (const std::exception& e) {
    Platform::Log::Warning("House advert: the catalogue cannot be read: ", e.what());
  }
  return songs;
}

Platform::Routine LoadAdvert() {
  co_await Platform::WaitUntil([] { return SongDataBase::Instance() != nullptr; });
  std::vector<SongListTrackJson> songs = ShippedSongs(*SongDataBase::Instance());
  if (songs.empty()) {
    Platform::Log::Warning("House advert: no shipped song to show");
    co_return;
  }
  std::mt19937 random{std::random_device{}()};
  const SongListTrackJson track = songs[std::uniform_int_distribution<size_t>(0, songs.size() - 1)(random)];
  // The words at once: a video shown while the music still decodes is the advert, silent, not an empty frame.
  Platform::AdVideoOverlay::SetAdvertSource([name = track.name, style = track.style] {
    return Platform::HouseAdvert{name, style, kCallToAction};
  });
  auto& content = Platform::ContentSystem::Instance();
  auto load = content.LoadAssetAsync<Platform::AudioClip>(track.GetFileSystemPath());
  co_await load;
  std::shared_ptr<Platform::AudioClip> clip = load->Succeeded() ? load->ResultAs<Platform::AudioClip>() : nullptr;
  if (!clip) Platform::Log::Warning("House advert: the music of ", track.code, " did not load: ", load->Error());
  // The advert keeps the clip; the content system's reference goes.
  content.Release(load);
  // The excerpt starts a third into the song, past the intro.
  const float start = clip ? static_cast<float>(clip->length() / 3) : 0;
  Platform::AdVideoOverlay::SetAdvertSource([name = track.name, style = track.style, clip, start] {
    return Platform::HouseAdvert{name, style, kCallToAction, clip, start};
  });
}

}  // namespace

void HouseAdvertLoader::Start() { (void)StartRoutine(LoadAdvert()); }

void HouseAdvertLoader::OnDestroy() { Platform::AdVideoOverlay::SetAdvertSource(nullptr); }

}  // namespace Kovo::App
