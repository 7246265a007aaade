/*
 * Takes a request through a chain of steps: get the song database, turn the code or path into a
 * song record, load the audio, then fill the session and change scene. The steps after Start run
 * from callbacks or a routine, so status() tells how far the chain has come. OnSongDataBase can
 * run twice for one request, the second time after the player's song folders are imported. Every
 * step that cannot go on calls Fail and must return at once, which keeps onFinished to a single
 * call.
 */
#include "app/quick_play.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "app/options/options.h"
#include "data/local_song_save_data.h"
#include "data/save_data.h"
#include "platform/audio/mp3_file_info.h"
#include "data/session_data.h"
#include "engine/config/remote_values.h"
#include "songs_data/chart_enums.h"
#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "scene_flow/custom_scene_manager.h"
#include "scenes/game_scene.h"
#include "songs/addressable_loader_controller.h"
#include "songs/folders/player_song_folders.h"

namespace Kovo::App {

using Engine::SongsData::Difficulties;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

bool QuickPlay::IsSongFile(const std::string& song) { return IsSongFilePath(song); }

// Makes the path absolute and normal before looking it up: from /home/p, "x/../a.mp3" becomes
// "/home/p/a.mp3". Only the text is normalised, so a symbolic link to the same file counts as
// another song. Fail has already been called when nothing is returned, so the caller only has to
// leave.
std::optional<SongListTrackJson> QuickPlay::PickLocalSong(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(path, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    Fail("there is no file \"" + path + "\"");
    return std::nullopt;
  }
  // The saved list keeps one entry per path: the same file named another way is still the same song.
  const std::string full = file.lexically_normal().string();
  if (!Platform::IsValidMp3File(full)) {
    Fail("\"" + path + "\" is not a readable MP3 file");
    return std::nullopt;
  }
  SaveData* save = SaveData::Instance();
  if (!save) {
    Fail("there is no SaveData to add the song to");
    return std::nullopt;
  }
  // A song already in the list is neither added nor saved again, so its entry stays as it was.
  if (!save->GetLocalSong(full)) {
    // Kept as a song the player picked; its tags give the title and genre.
    save->AddLocalSong(LocalSongSaveData(full, true));
    save->Save();
    Platform::Log::Info("Quick play: added ", full, " to the local songs");
  }
  // Read back from the list, so a song added just now and one saved earlier give their record the
  // same way.
  return SongListTrackJson(*save->GetLocalSong(full));
}

std::string QuickPlay::TutorialSongCode() { return RemoteValues::GetString("tutorial_song"); }

void QuickPlay::OnDestroy() { *_alive = false; }

void QuickPlay::Start() {
  // With the database already there, the request goes on within this call, and may even fail in
  // it.
  if (SongDataBase::Instance()) {
    OnSongDataBase(true, "");
    return;
  }
  AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (!loader) {
    Fail("there is no content loader to load the song database");
    return;
  }
  // The subscription is held in a member so that it outlasts Start, and given up at the first
  // report so that one request starts one song.
  _databaseLoaded = loader->OnSongDataBaseLoaded.Subscribe([this](bool loaded, const std::string& why) {
    _databaseLoaded = {};
    OnSongDataBase(loaded, why);
  });
}

// The instance is fetched anew each frame because it may go away during the wait. The loop then
// ends too, and the second look-up reports the song as unknown. The database was loaded before
// this wait began, hence the fixed true.
Platform::Routine QuickPlay::AfterSongFolders() {
  while (PlayerSongFolders::Instance() && !PlayerSongFolders::Instance()->Done()) co_await Platform::NextFrame();
  OnSongDataBase(true, "");
}

// Status and error are set before the callback, so it can already read them. This does not stop
// the caller.
void QuickPlay::Fail(const std::string& why) {
  _status = Status::Failed;
  _error = why;
  Platform::Log::Error("Quick play: ", why);
  if (_request.onFinished) _request.onFinished(false, why);
}

void QuickPlay::OnSongDataBase(bool loaded, const std::string& why) {
  if (!loaded) {
    Fail("the song database couldn't be loaded: " + why);
    return;
  }
  SongDataBase& database = *SongDataBase::Instance();
  if (IsSongFile(_request.code)) {
    const auto local = PickLocalSong(_request.code);
    if (!local) return;
    // The copy in the member stays valid while the audio loads, unlike the local one, which ends
    // with this block. No chart is looked up for a file, as its notes are generated from the
    // audio; without a requested difficulty it plays at 0.
    _localRecord = *local;
    Play(_localRecord, _request.difficulty.value_or(0));
    return;
  }
  const bool tutorial = _request.code.empty();
  const std::string code = tutorial ? TutorialSongCode() : _request.code;
  const SongListTrackJson* record = nullptr;
  try {
    record = database.GetSongListTrackJson(code);
  } catch (const std::exception& e) {
    Fail(std::string("the song catalogue couldn't be read: ") + e.what());
    return;
  }
  // A song of the player's own folders is known once their import is done.
  PlayerSongFolders* folders = PlayerSongFolders::Instance();
  // The catalogue is asked first, so a folder song is only looked for when the catalogue has no
  // record of that code.
  if (!record && folders && code.starts_with(PlayerSongFolders::kCodePrefix)) {
    // Not a failure yet: the routine waits for the import and then runs this method again from the
    // top.
    if (!folders->Done()) {
      (void)StartRoutine(AfterSongFolders());
      return;
    }
    if (const PlayerSongFolder* folder = folders->Find(code)) {
      // Has to come before the chart check below, which asks the database for folder songs as
      // well.
      folders->PublishChart(*folder);
      record = &folder->record;
    }
  }
  if (!record) {
    Fail("there is no song with the code \"" + code + "\" (see --list-songs)");
    return;
  }
  // A requested difficulty wins, 0 included, even for the tutorial song. Without one, the
  // tutorial's difficulty applies to whichever song was asked for.
  const int difficulty = _request.difficulty
                             ? *_request.difficulty
                             : static_cast<int>(RemoteValues::GetLong("tutorial_difficulty"));
  const auto name = Engine::SongsData::ToString(static_cast<Difficulties>(difficulty));
  // Checked before the audio is requested, so a song without this difficulty fails without waiting
  // for a download. A chart with no notes counts as missing.
  try {
    const auto chart = database.GetTrackJson(code);
    const auto* notes = chart->FindDifficulty(name);
    if (!notes || notes->arrNotes.empty()) {
      Fail("the song \"" + code + "\" has no " + std::string(name) + " chart");
      return;
    }
  } catch (const std::exception& e) {
    Fail("the chart of \"" + code + "\" couldn't be read: " + e.what());
    return;
  }

  Platform::Log::Info("Quick play: loading ", code, " (", name, ")");
  Play(*record, difficulty);
}

void QuickPlay::Play(const SongListTrackJson& record, int difficulty) {
  _status = Status::LoadingAudio;
  std::weak_ptr<bool> alive = _alive;
  SongDataBase::Instance()->SetTrackToUse(*this, record, difficulty, nullptr,
                         [this, alive, difficulty](bool ok, std::shared_ptr<Platform::AudioClip> clip,
                                                   std::optional<SongListTrackJson> track, const std::string& error) {
                           if (alive.expired()) return;
                           // All three are needed: a success report without a clip or a track is
                           // treated as a failure.
                           if (!ok || !clip || !track) {
                             Fail("the song's audio couldn't be loaded: " + error);
                             return;
                           }
                           SessionData* session = SessionData::Instance();
                           if (!session) {
                             Fail("there is no SessionData to start the song with");
                             return;
                           }
                           // What the song list's play button hands to the game.
                           session->isInterRewardedEarned = false;
                           // A local song plays the chart generated from its audio.
                           session->gameType = track->isFromPhone ? GameTypes::Local : GameTypes::Classic;
                           // The session gets the track handed back by the database, not the
                           // record Play was called with.
                           session->selectedTrack = *track;
                           session->codeSelectedSong = track->code;
                           session->clipSongSelected = std::move(clip);
                           session->selectedDifficulty = difficulty;
                           const SaveData* save = SaveData::Instance();
                           // The requested speed comes first, and 0 is a real request since the
                           // optional is tested, not its value. Next comes the saved slider, and
                           // 0.5, the middle of the range, when there is no save data.
                           session->SpeedSliderValue =
                               _request.speed ? *_request.speed : (save ? save->PlayerValues().speedSlider : 0.5f);
                           // These options are shared by the whole scene class, so both are set on
                           // each start; otherwise autoplay from an earlier song would carry over.
                           GameScene::Options().autoplay = _request.autoplay;
                           GameScene::Options().autoplayInput =
                               _request.autoplayKeys ? AutoplayInput::Keys : AutoplayInput::Touch;
                           CustomSceneManager* scenes = CustomSceneManager::Instance();
                           // Comes after the session and options are filled, since the game scene
                           // takes its song from them.
                           if (!scenes || !scenes->ChangeScene(GameScene::kName)) {
                             Fail("the game scene couldn't be loaded");
                             return;
                           }
                           // Set before the callback, so whoever is told of the start also reads
                           // Started from status().
                           _status = Status::Started;
                           if (_request.onFinished) _request.onFinished(true, "");
                         });
}

}  // namespace Kovo::App
