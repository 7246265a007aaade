#pragma once
// Starts a classic song at once, as the song list's play button does: waits for the song database the
// content loader loads at start-up, makes the song's audio ready through the song database (from the
// shipped bundles or after a download), fills SessionData and changes the scene to "GameScene".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "songs_data/song_list_track_json.h"

namespace Kovo::App {

class QuickPlay : public Platform::Component {
 public:
  struct Request {
    // Catalogue code of the song, or the path of an MP3 file (see IsSongFile); empty for the tutorial song.
    std::string code;
    // A Difficulties value; nothing for the tutorial's own difficulty.
    std::optional<int> difficulty;
    // The song list's note-speed value, 0..1; nothing for the player's saved setting.
    std::optional<float> speed;
    bool autoplay = false;
    // With autoplay: play with the lane keys through the keyboard input instead of the buttons' handlers.
    bool autoplayKeys = false;
    // Called once: with true when the change to the game scene was asked for, with false and the reason
    // when the song cannot be started.
    std::function<void(bool started, const std::string& error)> onFinished;
  };
  enum class Status { Waiting, LoadingAudio, Started, Failed };

  explicit QuickPlay(Request request) : _request(std::move(request)) {}

  Status status() const { return _status; }
  // Why the song could not be started (Failed only).
  const std::string& Error() const { return _error; }

  // A song asked for by the path of its file rather than by a code: it ends in ".mp3" (any case).
  static bool IsSongFile(const std::string& song);

  // The code of the tutorial song (the remote configuration's, else its default).
  static std::string TutorialSongCode();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSongDataBase(bool loaded, const std::string& why);
  // Waits for the import of the player's song folders, then looks the song up again.
  Platform::Routine AfterSongFolders();
  void Fail(const std::string& why);
  // The record of the MP3 file `path` as a picked local song, added to the saved list when it is not there
  // yet; nothing (and the run failed) when the file is not readable MP3 audio.
  std::optional<Engine::SongsData::SongListTrackJson> PickLocalSong(const std::string& path);
  // Makes the song's audio ready through the song database, then starts the game scene.
  void Play(const Engine::SongsData::SongListTrackJson& record, int difficulty);

  Request _request;
  Status _status = Status::Waiting;
  std::string _error;
  // The record of a song asked for by its file, which the song database does not hold.
  Engine::SongsData::SongListTrackJson _localRecord;
  Platform::Subscription _databaseLoaded;
  // Guards the audio callback, which may come after this component is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Kovo::App
