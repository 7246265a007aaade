#pragma once
// The song list of both game types ("ClassicMusicSelection"): the catalogue's songs (Classic) or the player's
// own (Local) as rows, the difficulty tabs and the note-speed slider, the preview of the selected song, the
// downloads started from the rows, and the play and back actions. Rows are built once when the screen starts;
// a frame only reads the keys, and a row changes only what a difficulty change, a selection or a download's
// progress changes.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/local_song_save_data.h"
#include "songs_data/song_list_track_json.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "screens/song_list/local_song_scan.h"

namespace Platform {
class AudioClip;
class Button;
class GameObject;
class Graphic;
class RichLabel;
class ScrollView;
class Slider;
class ToggleGroup;
class Transform;
}  // namespace Platform

namespace Kovo {

class ButtonToggle;
class ButtonToggleGroup;
class MusicPlayer;
class PopupGenericMessageController;
class SongTrackScript;

// The pre-game offer popup as the list drives it (the scene builds it): Show opens it, and once it hides the
// listener hears whether its countdown ran out, that is whether the player let the video start.
struct PreGameOfferPopup {
  std::function<void(std::function<void(bool videoAccepted)> onHidden)> Show;
  std::function<bool()> IsVisible;
};

class SongListController : public Platform::Component {
 public:
  using RowTemplate = std::function<SongTrackScript&(Platform::Transform& parent, int index)>;
  using DownloadProgress = std::function<void(float)>;
  using DownloadDone = std::function<void(bool ok, const std::string& error)>;

  // The screen on show, or null.
  static SongListController* Instance() { return instance; }

  std::optional<Engine::SongsData::SongListTrackJson> lastSelected;
  int selectedDifficulty = 0;
  Platform::Event<int> OnDifficultyChanged;

  Platform::Transform* SongListTracksParent = nullptr;
  // Makes one row under the parent (the scene's row template).
  RowTemplate rowTemplate;
  Platform::ToggleGroup* rowsGroup = nullptr;
  std::array<ButtonToggle*, 3> Difficulties{};
  // The tabs' group, which switches on its default tab when it starts: the saved difficulty's.
  ButtonToggleGroup* difficultyGroup = nullptr;
  Platform::Button* btnPlay = nullptr;
  Platform::Color colorDisable{0.55f, 0.55f, 0.6f, 1};
  Platform::Slider* sliderSpeed = nullptr;
  Platform::GameObject* pnlLoadingSongs = nullptr;
  Platform::ScrollView* scrollTracks = nullptr;
  Platform::GameObject* pnlBlockUI = nullptr;
  // Shown instead of the rows when the list has no song.
  Platform::GameObject* pnlEmpty = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  // Offers a rewarded video before the game; without it the game starts at once.
  PreGameOfferPopup popupInterRewarded;
  bool _IsEnableCancelButton = false;

  // The local list: the refresh and "+" buttons (shown only there), the loading panel's text (the scan's
  // progress), the panel shown while play waits for a local song's chart and its text, the songs-lost popup,
  // and how the list reaches the device (the device bridge unless a test gives its own).
  Platform::GameObject* m_RefreshButton = nullptr;
  Platform::GameObject* m_AddButton = nullptr;
  Platform::RichLabel* lblLoadingSongs = nullptr;
  Platform::GameObject* pnlAnalyzing = nullptr;
  Platform::RichLabel* lblAnalyzing = nullptr;
  PopupGenericMessageController* popupSongsLost = nullptr;
  LocalSongsDevice localDevice;
  // Opens the device's file picker; its answer is the picker's response (see AddNewLocalSong).
  std::function<void(std::function<void(const std::string&)>)> showFileDialog;
  // From the play button until the game is asked for: the offer is being decided, and the list holds still.
  bool OfferRunning() const { return _offerRunning; }

  // The rows in list order.
  const std::vector<SongTrackScript*>& Rows() const { return _rows; }
  // Adds a row for a song at the end of the list, with the song's bests from the save (what the list's own
  // songs get; the player's song folders add theirs through it).
  SongTrackScript& AddRow(const Engine::SongsData::SongListTrackJson& track);

  // Handlers of the screen's controls.
  void SetDifficulty(int d);
  void OnSliderSpeedValueChange(float value);
  void Play();
  void GoBackButton_click();
  // The coins button: the coins screen.
  void GoToStoreButton_OnClick();
  void PlaySoundButton();
  void BtnRefresh_click();
  // The "+" button: the device's file picker, answering AddNewLocalSong.
  void AddLocalSong();
  // The picker's response "path;title;seconds;genre" (missing fields count as empty): a new song is saved,
  // selected and the list rebuilt; a path already in the list is ignored.
  void AddNewLocalSong(const std::string& response);
  // A file dropped on the window while the local list shows: added as a picked file when it holds MP3 audio
  // (its tags give title, genre and length), else the failure toast.
  void OnFileDropped(const std::string& path);
  // Builds the local rows, after a device scan when `loadFromDisk` (at once; the screen uses the Async form).
  void LoadListLocalSongs(bool loadFromDisk);
  // The same over several frames behind the block panel (and the loading panel while scanning).
  void LoadListLocalSongsAsync(bool loadFromDisk);
  // The local scan is running.
  bool IsScanning() const { return _scan != nullptr; }
  // Play waits for the selected local song's chart.
  bool IsWaitingForChart() const { return _waitingForChart; }

  void SongSelected(SongTrackScript& row);
  void UnselectSong();
  void onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                    const std::optional<Engine::SongsData::SongListTrackJson>& track, const std::string& error);

  // Runs a row's download on a host that outlives the screen, so that leaving mid-download lets it finish
  // (the content system writes the bundle whole or not at all); a row of a song whose download is still
  // running from an earlier visit follows that download instead.
  void StartDownload(SongTrackScript& row, DownloadProgress onProgress, DownloadDone onDone);
  // A row's download ended: analytics and the toast that tells the player why.
  void OnRowDownloaded(SongTrackScript& row, bool ok, const std::string& error);
  std::string RetryText() const;

  // Scrolls the list the least that shows the row whole.
  void ScrollIntoView(const SongTrackScript& row);
  // The scroll position that brings the c-th row near the top of a list of L songs (1 = top).
  static float ScrollPositionFor(int rowsBefore, int listSize);
  // Shows a short message: the device's toast when there is a device, else the screen's own.
  static void Toast(const std::string& text);

  // Hide (Classic) or show (Local) the refresh and "+" buttons.
  virtual void ClassicStart();
  virtual void LocalStart();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildClassicList();
  void BuildLocalList();
  void FinishList(SongTrackScript* selected, int rowsBefore, int listSize);
  void ContinueToPlay(std::shared_ptr<Platform::AudioClip> clip, const Engine::SongsData::SongListTrackJson& track);
  void ShowPreGameOffer();
  void PreGameOfferHidden(bool videoAccepted);
  void GoToPlay();
  void EnablePlay(bool enabled);
  void StopPreview();
  void MoveSelection(int step);
  void ScrollToRow(size_t index);
  void TellDownloadFailure(const std::string& error);
  void ClearRows();
  Platform::Routine LoadLocalSongsRoutine(bool loadFromDisk);
  void ShowSongsLostPopup();
  // Saves a picked song, selects it and rebuilds the list; false when its path is listed already.
  bool AddPickedSong(LocalSongSaveData song);
  // The selected local song's chart: its failure unselects the song; a wait for it ends in the game.
  void WatchLocalChart();
  void SetBlocked(bool blocked, bool scanning);
  static void LogEvent(const char* name, const std::string& song);

  static inline SongListController* instance = nullptr;
  std::vector<SongTrackScript*> _rows;
  std::unique_ptr<Mp3CheckCache> _checkCache;
  std::unique_ptr<LocalSongScan> _scan;
  Platform::RoutineHandle _localLoad;
  Platform::Subscription _drops;
  bool _watchChart = false;
  bool _waitingForChart = false;
  bool _offerRunning = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The variant with a rich-text title: "Classic" or "Local" in the language of the run.
class SongListControllerKovo2 : public SongListController {
 public:
  Platform::RichLabel* m_LblTitle = nullptr;

  void ClassicStart() override;
  void LocalStart() override;
};

}  // namespace Kovo
