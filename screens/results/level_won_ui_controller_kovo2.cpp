/*
 * Fills the result labels of the won-song screen and carries the player on to another song. A
 * click looks up the following song, asks the database for its audio, and onClipLoaded then stores
 * song and clip in the session. From there the path leads to the game scene, either directly or
 * through a countdown popup and a rewarded video. Where no song can be played, the player is sent
 * to the song list instead. Each asynchronous answer first checks a lifetime token, because the
 * screen may be gone by then.
 */
#include "screens/results/level_won_ui_controller_kovo2.h"

#include <exception>

#include "data/session_data.h"
#include "engine/connections/ads_connection.h"
#include "engine/config/remote_values.h"
#include "songs_data/song_data_base.h"
#include "platform/core/log.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "songs/folders/player_song_folders.h"

namespace Kovo {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

namespace {

// A label left null in the layout is passed over, so the setters below work with any subset of
// labels.
void SetRich(Platform::RichLabel* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

void LevelWonUIControllerKovo2::SetComboPerfectText(const std::string& text) { SetRich(m_ComboPerfectText, text); }
void LevelWonUIControllerKovo2::SetComboGoodText(const std::string& text) { SetRich(m_ComboGoodText, text); }
void LevelWonUIControllerKovo2::SetComboBadText(const std::string& text) { SetRich(m_ComboBadText, text); }
void LevelWonUIControllerKovo2::SetComboMissText(const std::string& text) { SetRich(m_ComboMissText, text); }
void LevelWonUIControllerKovo2::SetMaxComboText(const std::string& text) { SetRich(m_MaxComboText, text); }
void LevelWonUIControllerKovo2::SetHitRateText(const std::string& text) { SetRich(m_HitRateText, text); }
void LevelWonUIControllerKovo2::SetSongTitleText(const std::string& text) { SetRich(m_SongTitleText, text); }

// Walks the list once without wrapping round. With tracks A, B, C, where A is current and B isn't
// downloaded, the loop marks A, passes B and returns C; with C as current it returns nothing.
std::optional<SongListTrackJson> LevelWonUIControllerKovo2::FindNextSong(const std::vector<SongListTrackJson>& tracks,
                                                                         const std::string& currentCode) {
  bool afterCurrent = false;
  for (const SongListTrackJson& track : tracks) {
    if (!afterCurrent) {
      afterCurrent = track.code == currentCode;
      continue;
    }
    if (track.DataDownloaded() && !track.IsTutorialSong()) return track;
  }
  return std::nullopt;
}

std::vector<SongListTrackJson> LevelWonUIControllerKovo2::ClassicListSongs(SongDataBase& database) {
  // The result is a vector of its own, so the folder songs appended below don't enter the
  // catalogue.
  std::vector<SongListTrackJson> songs = database.TracksList().arrTracks;
  // The folders' songs follow the catalogue's in the list, once their import has ended.
  if (const PlayerSongFolders* folders = PlayerSongFolders::Instance(); folders && folders->Done())
    for (const PlayerSongFolder& folder : folders->Folders())
      if (folder.error.empty()) songs.push_back(folder.record);
  return songs;
}

void LevelWonUIControllerKovo2::PlayNextSongOnClick() {
  // A second click during a load is dropped, so only one load runs at a time.
  if (Leaving() || _loadingNextSong) return;
  SessionData* session = SessionData::Instance();
  if (!session) {
    Leave(kClassicMusicSelection);
    return;
  }
  // Cleared before any way out of this method, so a reward from an earlier video doesn't carry
  // over into the next run.
  session->isInterRewardedEarned = false;
  if (session->gameType == GameTypes::Local) {
    Leave(kClassicMusicSelection);
    return;
  }
  SongDataBase* database = SongDataBase::Instance();
  std::optional<SongListTrackJson> next;
  try {
    if (database) next = FindNextSong(ClassicListSongs(*database), session->selectedTrack.code);
  } catch (const std::exception& e) {
    Platform::Log::Error("The next song couldn't be looked up: ", e.what());
  }
  // Also covers a null database and a lookup that threw: both leave next empty, so the database
  // pointer is known to be set below this point.
  if (!next) {
    Leave(kClassicMusicSelection);
    return;
  }
  m_SongTrackScript = next;
  _loadingNextSong = true;
  // The load may answer after this screen is destroyed; the token is tested before anything
  // reached through `this` is used.
  std::weak_ptr<char> alive = Lifetime();
  database->SetTrackToUse(
      *this, *next, session->selectedDifficulty, [](float) {},
      [this, alive](bool loaded, std::shared_ptr<Platform::AudioClip> clip, std::optional<SongListTrackJson>,
                    const std::string& error) {
        if (alive.expired()) return;
        if (!loaded) Platform::Log::Warning("The next song couldn't be loaded: ", error);
        onClipLoaded(loaded, std::move(clip));
      });
}

void LevelWonUIControllerKovo2::onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip) {
  // Reset before the early returns, so the loading state ends on failure too.
  _loadingNextSong = false;
  // The player left by another button while the song loaded.
  if (Leaving()) return;
  SessionData* session = SessionData::Instance();
  if (!loaded || !clip || !session || !m_SongTrackScript) {
    Leave(kClassicMusicSelection);
    return;
  }
  // The session is filled before the advert steps, since each of them can end in GoToPlay.
  session->codeSelectedSong = m_SongTrackScript->code;
  session->selectedTrack = *m_SongTrackScript;
  session->clipSongSelected = std::move(clip);
  if (!RemoteValues::GetBool(kRewardedInterPreGame)) {
    GoToPlay();
    return;
  }
  AdsConnection* ads = AdsConnection::Get();
  if (!ads) {
    GoToPlay();
    return;
  }
  std::weak_ptr<char> alive = Lifetime();
  ads->IsRewardedInterLoaded([this, alive](bool interLoaded) {
    if (alive.expired()) return;
    if (interLoaded)
      NextFrame([this] { ShowPreGameVideoPopup(); });
    else
      GoToPlay();
  });
}

// Without a popup in the layout the game starts straight away, with no video offered.
void LevelWonUIControllerKovo2::ShowPreGameVideoPopup() {
  if (!m_PopupRewardedInter) {
    GoToPlay();
    return;
  }
  // Both fields are set before Show: the popup reads CantCoins as it opens, and 0 selects its
  // "double" wording instead of a number.
  m_PopupRewardedInter->CantCoins = 0;
  m_PopupRewardedInter->onHide = [this] { PreGameVideoPopupHidden(); };
  m_PopupRewardedInter->Show();
}

// Runs from the popup's own onHide, so the popup pointer is set here. Closing the popup before its
// countdown ends leaves ShowInterRewarded false, and play starts without a video.
void LevelWonUIControllerKovo2::PreGameVideoPopupHidden() {
  AdsConnection* ads = AdsConnection::Get();
  if (!m_PopupRewardedInter->ShowInterRewarded() || !ads) {
    GoToPlay();
    return;
  }
  std::weak_ptr<char> alive = Lifetime();
  // Both callbacks lead to the game scene; only the first marks the reward as earned, and does so
  // before leaving.
  ads->ShowRewardedInter(
      [this, alive] {
        if (alive.expired()) return;
        if (SessionData* session = SessionData::Instance()) session->isInterRewardedEarned = true;
        GoToPlay();
      },
      [this, alive] {
        if (!alive.expired()) GoToPlay();
      });
}

void LevelWonUIControllerKovo2::GoToPlay() { Leave(kGameScene); }

}  // namespace Kovo
