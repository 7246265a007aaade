#include "app/house_advert_loader.h"

#include <algorithm>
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

// The menu's own content loads first: a whole song decoding beside them would hold a worker.
constexpr double kDelaySeconds = 3;

Platform::Routine LoadAdvert() {
  co_await Platform::WaitUntil([] { return SongDataBase::Instance() != nullptr; });
  co_await Platform::WaitSecondsRealtime(kDelaySeconds);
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
  // The advert keeps its excerpt, which starts a third into the song, past the intro; the content system's
  // reference to the whole song goes.
  std::shared_ptr<Platform::AudioClip> excerpt =
      clip ? HouseAdvertLoader::Excerpt(*clip, clip->length() / 3, HouseAdvertLoader::kExcerptSeconds) : nullptr;
  clip.reset();
  content.Release(load);
  Platform::AdVideoOverlay::SetAdvertSource([name = track.name, style = track.style, excerpt] {
    return Platform::HouseAdvert{name, style, kCallToAction, excerpt, 0};
  });
}

}  // namespace

std::shared_ptr<Platform::AudioClip> HouseAdvertLoader::Excerpt(const Platform::AudioClip& song, double fromSeconds,
                                                                double seconds) {
  const std::int64_t frames = song.samples();
  const auto wanted = static_cast<std::int64_t>(std::max(0.0, seconds) * song.frequency());
  const std::int64_t length = std::min(frames, wanted);
  const auto asked = static_cast<std::int64_t>(std::max(0.0, fromSeconds) * song.frequency());
  const std::int64_t from = std::clamp<std::int64_t>(asked, 0, frames - length);
  std::vector<float> samples(static_cast<size_t>(length) * static_cast<size_t>(song.channels()));
  (void)song.GetData(samples, from);
  return Platform::AudioClip::Create(song.name() + " (excerpt)", std::move(samples), song.channels(), song.frequency());
}

void HouseAdvertLoader::Start() { (void)StartRoutine(LoadAdvert()); }

void HouseAdvertLoader::OnDestroy() { Platform::AdVideoOverlay::SetAdvertSource(nullptr); }

}  // namespace Kovo::App
