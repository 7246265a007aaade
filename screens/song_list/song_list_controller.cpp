/*
 * Runs the song list screen for the Classic catalogue and for the player's local files: it builds
 * rows, previews songs, downloads them and hands the choice to the game scene. Start picks the
 * list by the session's game type, and AddRow collects the rows in _rows. A chosen row goes from
 * SongSelected through the database's load to onClipLoaded and ContinueToPlay, which sets
 * lastSelected, the song that Play works on. Play may wait for a local chart and for an ad offer
 * before GoToPlay fills the session and changes the scene. _alive tells late callbacks whether the
 * screen still exists.
 */
#include "screens/song_list/song_list_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/ads_connection.h"
#include "engine/connections/analytics_connection.h"
#include "engine/connections/device_connection.h"
#include "engine/connections/list_banner_connection.h"
#include "engine/config/remote_values.h"
#include "engine/gameplay/music_player.h"
#include "songs_data/song_data_base.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/file_drop_prompt.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toast_overlay.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "engine/connections/menu_sounds_connection.h"
#include "engine/connections/scene_flow_connection.h"
#include "screens/song_list/popup_generic_message_controller.h"
#include "screens/song_list/running_downloads.h"
#include "screens/song_list/song_track_script.h"
#include "services/native_bridge.h"
#include "songs/local/analyzer_bridge.h"
#include "songs/local/local_track_loader.h"
#include "widgets/button_toggle.h"
#include "widgets/button_toggle_group.h"
#include "widgets/timer_extension.h"

namespace Kovo {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;
using Platform::KeyCode;

namespace {

// The back key waits this long after the screen starts, so a key held from the previous screen does nothing.
constexpr float kCancelDelaySeconds = 0.5f;
// The preview starts this far into the song.
constexpr float kPreviewStartSeconds = 10.0f;
// Free space below this (in the device's unit) counts as a full disk.
constexpr int kLowDiskSpace = 10;
// For the drawn overlay only; the device's own toast is given just the text.
constexpr double kToastSeconds = 2.5;
// The device scan's share of a frame, so the loading panel keeps drawing while a large folder is checked.
constexpr double kScanSecondsPerFrame = 0.006;

// Cuts the fraction off instead of rounding, so 0.999 gives "99" and a full share gives "100".
std::string Percent(float share) {
  return std::to_string(static_cast<int>(std::clamp(share, 0.0f, 1.0f) * 100.0f));
}

// The action is taken by value, so the coroutine's frame owns it through the wait; a reference
// could dangle by the next frame.
Platform::Routine AfterOneFrame(std::function<void()> action) {
  co_await Platform::NextFrame();
  action();
}

}  // namespace

// Gives the scroll position for a selected row, where 1 is the top and 0 the bottom. In a list of
// 10, no rows before it gives 10/10 = 1, 3 rows give 4/7 or about 0.57, and 5 rows give 0. With 6
// to 9 rows the quotient is negative and the clamp makes it 0.
float SongListController::ScrollPositionFor(int rowsBefore, int listSize) {
  const float l = static_cast<float>(listSize);
  const float c = static_cast<float>(rowsBefore);
  // L - c is at least 1 while the selected row is in the list; anything else opens at the top.
  if (l - c <= 0) return 1.0f;
  const float position = (l - 2 * c) / (l - c);
  return std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 1.0f;
}

void SongListController::Toast(const std::string& text) {
  DeviceConnection* device = DeviceConnection::Get();
  // The overlay is the fallback when there is no device or the device reports that it showed
  // nothing.
  if (device && device->ShowToast(text)) return;
  Platform::ToastOverlay::Show(text, kToastSeconds);
}

void SongListController::LogEvent(const char* name, const std::string& song) {
  if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogCustomEvent(name, "song", song);
}

std::string SongListController::RetryText() const { return GameTexts::Get(GameTexts::kRetry); }

// Gives the tab group its default button ahead of Start, which reads the saved value again. The
// clamp matters because Start uses the number as an index into Difficulties.
void SongListController::Awake() {
  if (const SaveData* save = SaveData::Instance())
    selectedDifficulty = std::clamp(save->PlayerValues().difficultySelected, 0, 2);
  if (difficultyGroup) difficultyGroup->defaultButton = selectedDifficulty;
}

void SongListController::Start() {
  _rows.clear();
  instance = this;
  EnablePlay(false);
  if (pnlLoadingSongs) pnlLoadingSongs->SetActive(false);
  if (pnlBlockUI) pnlBlockUI->SetActive(false);

  if (SaveData* save = SaveData::Instance()) {
    selectedDifficulty = std::clamp(save->PlayerValues().difficultySelected, 0, 2);
    // Set without notifying, so that restoring the saved speed is not taken for a change made by
    // the player.
    if (sliderSpeed) sliderSpeed->SetValueWithoutNotify(save->PlayerValues().speedSlider);
  }
  const SessionData* session = SessionData::Instance();
  if (session && session->gameType == GameTypes::Local) {
    const SaveData* save = SaveData::Instance();
    // Until a local list has been built once, the device is scanned over several frames behind the
    // blocking panel. After that the rows come straight from the saved songs; BuildLocalList sets
    // the flag.
    if (save && save->PlayerValues().localListInnited)
      LoadListLocalSongs(false);
    else
      LoadListLocalSongsAsync(true);
    ShowSongsLostPopup();
    LocalStart();
    if (Platform::InputSystem* input = Platform::InputSystem::Current(); input && input->Sdl()) {
      // This handler uses the screen without a liveness test, so it relies on OnDestroy resetting
      // _drops.
      _drops = input->Sdl()->RawEvent.Subscribe([this](const SDL_Event& e) {
        if (e.type == SDL_DROPFILE && e.drop.file) OnFileDropped(e.drop.file);
      });
    }
  } else {
    BuildClassicList();
    ClassicStart();
  }
  if (ButtonToggle* tab = Difficulties[static_cast<size_t>(selectedDifficulty)]) tab->SwitchOn(true);
  // Callbacks hold a weak copy of _alive. OnDestroy resets the owning pointer, so an expired copy
  // tells a late callback not to touch this object. A strong copy in a callback would defeat the
  // test.
  std::weak_ptr<bool> alive = _alive;
  (void)TimerExtension::StartWaitTime(*this, kCancelDelaySeconds, [this, alive] {
    if (!alive.expired()) _IsEnableCancelButton = true;
  });
}

void SongListController::OnDestroy() {
  // Another list screen may have put itself in instance by now, and its entry must stay.
  if (instance == this) instance = nullptr;
  _alive.reset();
  _drops.Reset();
  // The scan was given a raw pointer to _checkCache, so it is released while the cache still
  // exists.
  _scan.reset();
  if (_checkCache) (void)_checkCache->Save();
}

// Needs rowTemplate and SongListTracksParent to be set, as both are used here without a test. The
// template gets the row's index counted from 0. A song without a saved record keeps the zero
// scores and stars.
SongTrackScript& SongListController::AddRow(const SongListTrackJson& track) {
  SongTrackScript& row = rowTemplate(*SongListTracksParent, static_cast<int>(_rows.size()));
  row.SetController(this);
  std::array<int, 3> scores{}, stars{};
  if (const SaveData* save = SaveData::Instance()) {
    if (const SongInfo* info = save->GetPersistedTrackInfo(track.code)) {
      scores = info->score;
      stars = info->stars;
    }
  }
  row.SetData(track, scores, stars);
  row.setDifficulty(selectedDifficulty);
  // A download started on an earlier visit is still running: the row shows it instead of "Download".
  if (!track.DataDownloaded() && RunningDownloads::IsRunning(track.code)) row.btnDownload_click();
  if (row.m_Toggle && rowsGroup) row.m_Toggle->SetGroup(rowsGroup);
  _rows.push_back(&row);
  // The house banner may follow this entry (its position counts from 1).
  if (ListBannerConnection* banner = ListBannerConnection::Get())
    banner->CreateBanner(static_cast<int>(_rows.size()), *SongListTracksParent);
  return row;
}

void SongListController::BuildClassicList() {
  SongDataBase* database = SongDataBase::Instance();
  if (!database || !rowTemplate || !SongListTracksParent) {
    if (pnlEmpty) pnlEmpty->SetActive(true);
    return;
  }
  const std::string selectedCode = SessionData::Instance() ? SessionData::Instance()->codeSelectedSong : "";
  SongTrackScript* selected = nullptr;
  int before = 0;
  int listSize = 0;
  try {
    const auto& records = database->TracksList().arrTracks;
    listSize = static_cast<int>(records.size());
    for (const SongListTrackJson& record : records) {
      if (record.IsTutorialSong()) continue;
      SongTrackScript& row = AddRow(record);
      // The first match wins and ends the counting of the rows above it. Without a match the count
      // has no effect, because FinishList returns early when nothing is selected.
      if (!selected && !selectedCode.empty() && record.code == selectedCode)
        selected = &row;
      else if (!selected)
        ++before;
    }
  } catch (const std::exception& e) {
    Platform::Log::Error("The song list could not read the catalogue: ", e.what());
  }
  // Runs after a failed read too: rows made before the exception stay, and the empty panel appears
  // only if there are none.
  FinishList(selected, before, listSize);
}

void SongListController::BuildLocalList() {
  SaveData* save = SaveData::Instance();
  if (!save || !rowTemplate || !SongListTracksParent) {
    if (pnlEmpty) pnlEmpty->SetActive(true);
    return;
  }
  const std::string selectedCode = SessionData::Instance() ? SessionData::Instance()->codeSelectedSong : "";
  SongTrackScript* selected = nullptr;
  int before = 0;
  const auto& songs = save->PlayerValues().lstLocalSongs;
  for (const auto& song : songs) {
    // A saved song is turned into the catalogue's record type, so that both lists share AddRow and
    // the selection code.
    SongTrackScript& row = AddRow(SongListTrackJson(song));
    if (!selected && !selectedCode.empty() && song.code == selectedCode)
      selected = &row;
    else if (!selected)
      ++before;
  }
  FinishList(selected, before, static_cast<int>(songs.size()));
  // Set even when no songs were found, so a device without music is not scanned again on every
  // visit; the refresh button still asks for a scan.
  save->PlayerValues().localListInnited = true;
  save->Save();
}

// Ends both list builds. The rows must all be in _rows by now, since the empty panel and the
// scroll position depend on them.
void SongListController::FinishList(SongTrackScript* selected, int rowsBefore, int listSize) {
  if (pnlEmpty) pnlEmpty->SetActive(_rows.empty());
  if (!selected) return;
  if (scrollTracks) scrollTracks->SetVerticalNormalizedPosition(ScrollPositionFor(rowsBefore, listSize));
  // The position counts songs only; a banner above the row can still push it out of sight.
  ScrollIntoView(*selected);
  selected->Select();
}

void SongListController::EnablePlay(bool enabled) {
  if (!btnPlay) return;
  btnPlay->SetInteractable(enabled);
  if (Platform::Graphic* graphic = btnPlay->TargetGraphic())
    graphic->SetColor(enabled ? Platform::Color::White() : colorDisable);
}

void SongListController::StopPreview() {
  if (musicPlayer) musicPlayer->Stop();
}

void SongListController::PlaySoundButton() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
}

void SongListController::SongSelected(SongTrackScript& row) {
  // A row still to be downloaded has nothing to preview, and the current selection and its music
  // stay as they are.
  if (!row.jsonData.DataDownloaded()) return;
  StopPreview();
  PlaySoundButton();
  SongDataBase* database = SongDataBase::Instance();
  if (!database) {
    // A missing database takes the same way as a failed load, so the row is switched off and the
    // player is told. The row's record is passed along to say which song failed.
    onClipLoaded(false, nullptr, row.jsonData, "No song database");
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // This screen hosts the preview load, unlike a download, which StartDownload gives to the
  // session so that it can go on after the player leaves.
  database->SetTrackToUse(
      *this, row.jsonData, selectedDifficulty, [](float) {},
      [this, alive](bool ok, std::shared_ptr<Platform::AudioClip> clip, std::optional<SongListTrackJson> track,
                    const std::string& error) {
        if (!alive.expired()) onClipLoaded(ok, std::move(clip), track, error);
      });
}

// Ends a preview load. Success needs the flag, a clip and a track together; anything else counts
// as a failure, which drops the selection and shows a toast.
void SongListController::onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                                      const std::optional<SongListTrackJson>& track, const std::string& error) {
  if (loaded && clip && track) {
    // A slower load that ends after the player chose another row is not the song to preview.
    const Platform::Toggle* on = rowsGroup ? rowsGroup->FirstActiveToggle() : nullptr;
    // The test of `on` keeps a row without a toggle from matching when no toggle is active, as
    // both pointers would be null.
    for (SongTrackScript* row : _rows)
      if (row->m_Toggle == on && on && row->jsonData.code != track->code) return;
    ContinueToPlay(std::move(clip), *track);
    return;
  }
  if (!error.empty()) Platform::Log::Error("Song audio could not be loaded: ", error);
  if (rowsGroup) {
    // A failed load names no track; the one asked for is the database's last request.
    const SongDataBase* database = SongDataBase::Instance();
    const std::optional<SongListTrackJson>& failed = track ? track : database ? database->TrackJsonToLoad() : track;
    // Only the failed song's row is switched off, and without notifying, because UnselectSong
    // below does the clean-up.
    for (SongTrackScript* row : _rows)
      if (row->m_Toggle && row->m_Toggle->IsOn() && failed && row->jsonData.code == failed->code)
        row->m_Toggle->SetIsOnWithoutNotify(false);
  }
  UnselectSong();
  Toast(GameTexts::Get(GameTexts::kAnalyzingLocalSongFailed));
}

// Makes the loaded song the current one. Setting lastSelected is what lets Play and the Return key
// act, and the session's code lets a later visit select the same song.
void SongListController::ContinueToPlay(std::shared_ptr<Platform::AudioClip> clip, const SongListTrackJson& track) {
  if (!clip) return;
  SessionData* session = SessionData::Instance();
  if (session) session->clipSongSelected = clip;
  lastSelected = track;
  if (musicPlayer) {
    musicPlayer->Stop();
    musicPlayer->Play(clip);
    // Short clips start earlier, one second before their end: 180 seconds gives 10, 4 seconds
    // gives 3, and half a second gives 0.
    musicPlayer->SetTime(std::min(kPreviewStartSeconds, std::max(0.0f, static_cast<float>(clip->length()) - 1.0f)));
  }
  if (session) session->codeSelectedSong = track.code;
  EnablePlay(true);
  // A local song's chart may still be in the making. Update polls it from here on, so a chart that
  // fails unselects the song even if play has not been pressed.
  _watchChart = track.isFromPhone;
}

// Takes back the choice made in ContinueToPlay. Both chart flags are cleared so that Update stops
// polling, and the session's code is cleared so that a rebuilt list selects nothing. The rows'
// toggles are left alone; the callers here switch them off themselves.
void SongListController::UnselectSong() {
  _watchChart = false;
  _waitingForChart = false;
  if (pnlAnalyzing) pnlAnalyzing->SetActive(false);
  StopPreview();
  lastSelected.reset();
  EnablePlay(false);
  if (SessionData* session = SessionData::Instance()) session->codeSelectedSong.clear();
}

void SongListController::SetDifficulty(int d) {
  d = std::clamp(d, 0, 2);
  selectedDifficulty = d;
  // WatchLocalChart drops _watchChart once a chart is complete, so a new analysis has to set it
  // again to be followed.
  if (lastSelected && lastSelected->isFromPhone) {
    // The chart is made again at the new difficulty from the loaded clip, so play always gets the chart
    // of the difficulty shown.
    if (LocalTrackLoader::AnalyzeTrack(d)) _watchChart = true;
  } else if (SongDataBase* database = SongDataBase::Instance()) {
    database->SetDifficultySelectedToAnalyzeLocalSong(d);
  }
  OnDifficultyChanged.Raise(d);
  if (SaveData* save = SaveData::Instance()) {
    // Choosing the same difficulty again raises the event above but does not write the save.
    if (save->PlayerValues().difficultySelected != d) {
      save->PlayerValues().difficultySelected = d;
      save->Save();
    }
  }
}

void SongListController::OnSliderSpeedValueChange(float value) {
  // std::clamp cannot bound a NaN, so values that are not finite are dropped before they reach the
  // save.
  if (!std::isfinite(value)) return;
  if (SaveData* save = SaveData::Instance()) {
    save->PlayerValues().speedSlider = std::clamp(value, 0.0f, 1.0f);
    save->Save();
  }
}

// Takes up to three steps: the wait for a local chart, the ad offer, then GoToPlay. A press during
// either wait is ignored. When a chart that was waited for is complete, WatchLocalChart calls this
// again and the chart step is passed.
void SongListController::Play() {
  if (!lastSelected || _offerRunning || _waitingForChart) return;
  const AnalyzerBridge* bridge = AnalyzerBridge::Instance();
  if (lastSelected->isFromPhone && bridge && !bridge->IsChartComplete()) {
    // The notes are spawned seconds ahead of the music: the game (and its offer) wait for the whole chart.
    _waitingForChart = true;
    if (pnlAnalyzing) pnlAnalyzing->SetActive(true);
    // Called at once, so the panel opens with the current percentage instead of waiting for the
    // next Update.
    WatchLocalChart();
    return;
  }
  // Cleared ahead of each offer, so a reward from an earlier game does not carry over. Only an
  // accepted video that ends in the reward callback sets it again.
  if (SessionData* session = SessionData::Instance()) session->isInterRewardedEarned = false;
  AdsConnection* ads = AdsConnection::Get();
  if (!RemoteValues::GetBool(RemoteValues::rewarded_inter_pre_game) || !ads || !popupInterRewarded.Show) {
    GoToPlay();
    return;
  }
  // Shuts out Play, the back button and the keys until GoToPlay clears it. Every outcome of the
  // offer therefore has to end in GoToPlay, or the screen would stay locked.
  _offerRunning = true;
  EnablePlay(false);
  std::weak_ptr<bool> alive = _alive;
  ads->IsRewardedInterLoaded([this, alive](bool loaded) {
    if (alive.expired()) return;
    if (!loaded) {
      GoToPlay();
      return;
    }
    // The popup opens on a frame of its own, after the click that asked for it has been handled.
    (void)StartRoutine(AfterOneFrame([this, alive] {
      if (!alive.expired()) ShowPreGameOffer();
    }));
  });
}

void SongListController::ShowPreGameOffer() {
  std::weak_ptr<bool> alive = _alive;
  popupInterRewarded.Show([this, alive](bool videoAccepted) {
    if (!alive.expired()) PreGameOfferHidden(videoAccepted);
  });
}

void SongListController::PreGameOfferHidden(bool videoAccepted) {
  AdsConnection* ads = AdsConnection::Get();
  // A declined video, or an ads connection that has gone meanwhile, starts the game without the
  // reward.
  if (!videoAccepted || !ads) {
    GoToPlay();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // The first callback marks the reward and the second does not; the game starts after either.
  ads->ShowRewardedInter(
      [this, alive] {
        if (alive.expired()) return;
        // Doubles the coins of the song about to be played.
        if (SessionData* session = SessionData::Instance()) session->isInterRewardedEarned = true;
        GoToPlay();
      },
      [this, alive] {
        if (!alive.expired()) GoToPlay();
      });
}

// Follows the chart of the selected local song. Update calls it on each frame while _watchChart or
// _waitingForChart is set, and Play calls it once when the wait begins. Without a bridge or a
// selected local song there is nothing to follow, so both flags are dropped.
void SongListController::WatchLocalChart() {
  AnalyzerBridge* bridge = AnalyzerBridge::Instance();
  if (!bridge || !lastSelected || !lastSelected->isFromPhone) {
    _watchChart = _waitingForChart = false;
    return;
  }
  if (lblAnalyzing && _waitingForChart)
    lblAnalyzing->SetText(GameTexts::Fill(GameTexts::Get(GameTexts::kPreparingSong), Percent(bridge->AnalysisProgress())));
  if (!bridge->IsChartComplete()) return;
  // Remembered before the flags are cleared. Play turns away while _waitingForChart is set, so it
  // has to be false by the call at the end, and only a player who had pressed play is taken into
  // the game.
  const bool waited = _waitingForChart;
  _watchChart = _waitingForChart = false;
  if (pnlAnalyzing) pnlAnalyzing->SetActive(false);
  // A clip that could not be analysed, or music without a beat to play, gives no game.
  if (!bridge->AnalysisError().empty() || bridge->Notes().arrNotes.empty()) {
    // Logged first, because UnselectSong resets lastSelected, whose code is needed here.
    Platform::Log::Error("No chart could be made for '", lastSelected->code, "': ",
                         bridge->AnalysisError().empty() ? std::string("no beat was found") : bridge->AnalysisError());
    for (SongTrackScript* row : _rows)
      if (row->m_Toggle && row->m_Toggle->IsOn()) row->m_Toggle->SetIsOnWithoutNotify(false);
    UnselectSong();
    Toast(GameTexts::Get(GameTexts::kAnalyzingLocalSongFailed));
    return;
  }
  if (waited) Play();
}

// The last step of each way into the game: passes song, difficulty and speed to the session, saves
// the settings and asks for the scene change.
void SongListController::GoToPlay() {
  _offerRunning = false;
  // Unselected while the offer was being decided (the song failed to load): nothing to play.
  if (!lastSelected) {
    EnablePlay(false);
    return;
  }
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButtonPlay();
  if (SessionData* session = SessionData::Instance()) {
    session->selectedDifficulty = selectedDifficulty;
    session->selectedTrack = *lastSelected;
    // Without a slider the game gets 0.5, the middle of the 0 to 1 range, while the saved speed
    // below is left as it was.
    session->SpeedSliderValue = sliderSpeed ? sliderSpeed->Value() : 0.5f;
  }
  if (SaveData* save = SaveData::Instance()) {
    save->PlayerValues().difficultySelected = selectedDifficulty;
    if (sliderSpeed) save->PlayerValues().speedSlider = sliderSpeed->Value();
    save->Save();
  }
  if (musicPlayer) {
    musicPlayer->SetTime(0);
    musicPlayer->Stop();
  }
  // Disabled before the change is asked for, so that a second press cannot ask again while the
  // scene is changing.
  EnablePlay(false);
  SceneFlowConnection* flow = SceneFlowConnection::Get();
  // A refused change (another one under way) leaves the screen usable.
  if (!flow || !flow->ChangeScene("GameScene")) EnablePlay(lastSelected.has_value());
}

void SongListController::GoBackButton_click() {
  // The offer's callbacks end in GoToPlay, which would ask for the game scene after the player had
  // gone back.
  if (_offerRunning) return;
  PlaySoundButton();
  StopPreview();
  if (SceneFlowConnection* flow = SceneFlowConnection::Get()) (void)flow->ChangeScene("ModeSelection");
}

void SongListController::GoToStoreButton_OnClick() {
  PlaySoundButton();
  StopPreview();
  if (SceneFlowConnection* flow = SceneFlowConnection::Get()) (void)flow->ChangeScene("Store");
}

void SongListController::StartDownload(SongTrackScript& row, DownloadProgress onProgress, DownloadDone onDone) {
  // A download of this song still running from an earlier visit is followed; otherwise this one starts.
  RunningDownloads::Follow(
      row.jsonData.code, std::move(onProgress), std::move(onDone),
      [this, track = row.jsonData](RunningDownloads::Progress progress, RunningDownloads::Done done) {
        LogEvent("TrackDownloadStart", track.code);
        SongDataBase* database = SongDataBase::Instance();
        if (!database) {
          // Ended through done instead of a plain return, so that the row's listener hears of the
          // failure and RunningDownloads drops its entry.
          done(false, "No song database");
          return;
        }
        // The session lives for the whole run: a download it hosts goes on when the player leaves this screen.
        Platform::Component* host = SessionData::Instance();
        // Without a session this screen has to be the host, and the download then lasts no longer
        // than the screen.
        if (!host) host = this;
        database->SetTrackToUse(*host, track, selectedDifficulty, std::move(progress),
                                [done = std::move(done)](bool ok, std::shared_ptr<Platform::AudioClip>,
                                                         std::optional<SongListTrackJson>, const std::string& error) {
                                  // The clip is not kept: the row becomes selectable, and its preview loads
                                  // when it is tapped.
                                  done(ok, error);
                                });
      });
}

void SongListController::OnRowDownloaded(SongTrackScript& row, bool ok, const std::string& error) {
  if (ok) {
    LogEvent("TrackDownloadSuccess", row.jsonData.code);
    Toast(GameTexts::Get(GameTexts::kSongDownloaded));
    return;
  }
  TellDownloadFailure(error);
  (void)row;
}

// Looks for a cause the player can act on: first a full disk, then a missing connection. The error
// text itself is shown when neither explains the failure.
void SongListController::TellDownloadFailure(const std::string& error) {
  DeviceConnection* device = DeviceConnection::Get();
  const int internal = device ? device->GetFreeDiskSpace(false) : -1;
  const int external = device ? device->GetFreeDiskSpace(true) : -1;
  // -1 stands for an unknown size, also used above when there is no device, and does not count as
  // low. A free space of 9 is low and 10 is not.
  auto low = [](int space) { return space != -1 && space < kLowDiskSpace; };
  if (low(internal) || low(external)) {
    LogEvent("TrackDownloadNoSpace", "");
    Toast(GameTexts::Get(GameTexts::kDownloadNoSpace));
    return;
  }
  const std::string message = GameTexts::Fill(GameTexts::Get(GameTexts::kDownloadError), error);
  // The probe may answer after this function has returned, even after the screen has gone. The
  // lambda therefore owns its copy of the message and captures no object, which requires LogEvent
  // and Toast to stay static.
  auto tell = [message](bool reachable) {
    if (reachable) {
      LogEvent("TrackDownloadError", "");
      Platform::Log::Error(message);
      Toast(message);
    } else {
      LogEvent("TrackDownloadNoConnection", "");
      Toast(GameTexts::Get(GameTexts::kNoConnection));
    }
  };
  // Without a device to probe with, the error itself is the most the player can be told.
  if (!device || !device->CheckInternetConnection(tell)) tell(true);
}

// Moves the choice by the arrow keys, with a step of 1 or -1. It does not wrap: running past
// either end leaves the selection as it is.
void SongListController::MoveSelection(int step) {
  if (_rows.empty()) return;
  int current = -1;
  for (size_t i = 0; i < _rows.size(); ++i)
    if (_rows[i]->m_Toggle && _rows[i]->m_Toggle->IsOn()) current = static_cast<int>(i);
  const int n = static_cast<int>(_rows.size());
  // With nothing selected the walk begins just outside the list. Down starts at -1 and first looks
  // at row 0; up starts at n and first looks at row n - 1.
  int i = current < 0 ? (step > 0 ? -1 : n) : current;
  // The next row that can be played; rows still to download are passed over.
  for (int tries = 0; tries < n; ++tries) {
    i += step;
    if (i < 0 || i >= n) return;
    if (_rows[static_cast<size_t>(i)]->jsonData.DataDownloaded()) break;
  }
  // The loop can also end without a break. With nothing selected and no song downloaded, n steps
  // down from -1 stop on the last row, which must not be selected.
  if (i < 0 || i >= n || !_rows[static_cast<size_t>(i)]->jsonData.DataDownloaded()) return;
  ScrollToRow(static_cast<size_t>(i));
  _rows[static_cast<size_t>(i)]->Select();
}

void SongListController::ScrollToRow(size_t index) {
  if (index < _rows.size()) ScrollIntoView(*_rows[index]);
}

void SongListController::ScrollIntoView(const SongTrackScript& row) {
  if (!scrollTracks) return;
  // The row's own laid-out rect: the banner, the folders' heading and the broken folders' lines between rows
  // have heights of their own.
  const auto* rect = row.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect) return;
  // Movement left over from a drag would carry the list away from the row again.
  scrollTracks->StopMovement();
  scrollTracks->ScrollIntoView(*rect);
}

void SongListController::Update() {
  // Polled ahead of the returns below, so a chart is followed even while a panel or popup holds
  // the keys. After this the keys go to one owner at a time: the blocking panel, the offer, the
  // lost songs popup, the chart wait and last the list.
  if (_watchChart || _waitingForChart) WatchLocalChart();
  const bool blocked = pnlBlockUI && pnlBlockUI->ActiveSelf();
  // While the offer is decided the popup or the video has the keys.
  if (blocked || _offerRunning) return;
  // Returns without a key press too, so the list behind the popup does not react to the arrows.
  if (popupSongsLost && popupSongsLost->IsVisible()) {
    if (Platform::Input::BackKeyDown() || Platform::Input::GetKeyDown(KeyCode::Return)) popupSongsLost->Hide();
    return;
  }
  if (_waitingForChart) {
    // The back key gives up waiting; the chart goes on being made for the next press of play.
    if (Platform::Input::BackKeyDown()) {
      _waitingForChart = false;
      _watchChart = true;
      if (pnlAnalyzing) pnlAnalyzing->SetActive(false);
    }
    return;
  }
  if (Platform::Input::BackKeyDown() && _IsEnableCancelButton) {
    GoBackButton_click();
    return;
  }
  if (Platform::Input::GetKeyDown(KeyCode::Down)) MoveSelection(1);
  if (Platform::Input::GetKeyDown(KeyCode::Up)) MoveSelection(-1);
  if (Platform::Input::GetKeyDown(KeyCode::Return) && lastSelected) Play();
}

void SongListController::ClassicStart() {
  if (m_RefreshButton) m_RefreshButton->SetActive(false);
  if (m_AddButton) m_AddButton->SetActive(false);
}

void SongListController::LocalStart() {
  if (m_RefreshButton) m_RefreshButton->SetActive(true);
  if (m_AddButton) m_AddButton->SetActive(true);
}

// The blocking panel doubles as the busy flag: refreshing, adding and dropping files are ignored
// while it is active. A rebuild from the saved songs blocks without the search panel. The label
// goes back to 0 so that a new scan does not open with the last one's percentage.
void SongListController::SetBlocked(bool blocked, bool scanning) {
  if (pnlBlockUI) pnlBlockUI->SetActive(blocked);
  if (pnlLoadingSongs) pnlLoadingSongs->SetActive(blocked && scanning);
  if (lblLoadingSongs && scanning) lblLoadingSongs->SetText(GameTexts::Fill(GameTexts::Get(GameTexts::kSearchingSongs), "0"));
}

void SongListController::ClearRows() {
  // The rows are rebuilt from the saved list; the old ones go (a hidden row would still be in the toggle
  // group and the keyboard's list).
  for (SongTrackScript* row : _rows) {
    // Switched off without notifying, so that removing the chosen row does not act like the player
    // unselecting it.
    if (row->m_Toggle) row->m_Toggle->SetIsOnWithoutNotify(false);
    Platform::GameObject::Destroy(&row->gameObject());
  }
  // Dropped together with the objects, since _rows holds plain pointers and the keyboard, the
  // preview and the chart code all walk it.
  _rows.clear();
  if (scrollTracks) scrollTracks->SetVerticalNormalizedPosition(1);
}

// Loads the local list within this one call, holding up the frame until it is done.
// LoadListLocalSongsAsync does the same work spread over frames.
void SongListController::LoadListLocalSongs(bool loadFromDisk) {
  Platform::Log::Info("Loading songs from disk: ", loadFromDisk ? "True" : "False");
  SaveData* save = SaveData::Instance();
  if (loadFromDisk && save) {
    if (!_checkCache) {
      const std::string& data = Platform::Application::PersistentDataPath();
      // Without a data folder the path stays empty; joining it anyway would name a file in the
      // root folder.
      _checkCache = std::make_unique<Mp3CheckCache>(data.empty() ? std::string() : data + "/" + Mp3CheckCache::kFileName);
    }
    // localDevice counts as supplied only when its isValidMp3 is set; otherwise the native bridge
    // does the work.
    LocalSongScan scan(localDevice.isValidMp3 ? localDevice : LocalSongsDevice::FromNativeBridge(), _checkCache.get());
    // The huge time budget, in seconds, lets a step run without a practical limit, and the loop
    // goes on until the scan reports its end.
    while (!scan.Step(*save, 1e9)) {
    }
  }
  ClearRows();
  BuildLocalList();
}

void SongListController::LoadListLocalSongsAsync(bool loadFromDisk) {
  // A load under way is stopped and its scan dropped first, as two of them would clear and fill
  // the same rows.
  _localLoad.Stop();
  _scan.reset();
  _localLoad = StartRoutine(LoadLocalSongsRoutine(loadFromDisk));
}

Platform::Routine SongListController::LoadLocalSongsRoutine(bool loadFromDisk) {
  SetBlocked(true, loadFromDisk);
  // Gives the blocking panel a frame to appear before the work starts.
  co_await Platform::NextFrame();
  ClearRows();
  if (pnlEmpty) pnlEmpty->SetActive(false);
  Platform::Log::Info("Loading songs from disk: ", loadFromDisk ? "True" : "False");
  if (loadFromDisk && SaveData::Instance()) {
    if (!_checkCache) {
      const std::string& data = Platform::Application::PersistentDataPath();
      _checkCache = std::make_unique<Mp3CheckCache>(data.empty() ? std::string() : data + "/" + Mp3CheckCache::kFileName);
    }
    _scan = std::make_unique<LocalSongScan>(localDevice.isValidMp3 ? localDevice : LocalSongsDevice::FromNativeBridge(),
                                            _checkCache.get());
    for (;;) {
      // Fetched again on each pass, because the save may have gone between frames. In that case
      // the scan ends early.
      SaveData* save = SaveData::Instance();
      // Each step gets about 6 milliseconds and then yields, so the percentage below is refreshed
      // between steps.
      if (!save || _scan->Step(*save, kScanSecondsPerFrame)) break;
      if (lblLoadingSongs)
        lblLoadingSongs->SetText(GameTexts::Fill(GameTexts::Get(GameTexts::kSearchingSongs), Percent(_scan->Progress())));
      co_await Platform::NextFrame();
    }
    if (_scan) Platform::Log::Info("Local songs: ", _scan->Found().size(), " found, ", _scan->Added(), " new");
    _scan.reset();
  }
  // The rows come from the saved songs and not from the scan's own results, so the scan must be
  // over by now. Input is let in again only once the rows are there.
  BuildLocalList();
  SetBlocked(false, false);
}

void SongListController::BtnRefresh_click() {
  if (pnlBlockUI && pnlBlockUI->ActiveSelf()) return;
  PlaySoundButton();
  for (SongTrackScript* row : _rows)
    if (row->m_Toggle && row->m_Toggle->IsOn()) row->m_Toggle->SetIsOnWithoutNotify(false);
  // This also clears the session's song code, so the rebuilt list opens without a selection.
  UnselectSong();
  LoadListLocalSongsAsync(true);
}

void SongListController::AddLocalSong() {
  if (pnlBlockUI && pnlBlockUI->ActiveSelf()) return;
  PlaySoundButton();
  std::weak_ptr<bool> alive = _alive;
  // The answer may come long after the click, so the receiver checks that the screen still exists.
  auto receiver = [this, alive](const std::string& response) {
    if (!alive.expired()) AddNewLocalSong(response);
  };
  // A dialog supplied from outside takes the place of the device's own picker.
  if (showFileDialog) {
    showFileDialog(std::move(receiver));
    return;
  }
  NativeBridge* bridge = NativeBridge::Instance();
  if (!bridge) {
    Platform::Log::Error("No device to pick a file with");
    return;
  }
  try {
    bridge->ShowFileDialog(std::move(receiver));
  } catch (const std::exception& e) {
    Platform::Log::Error("The file picker could not be opened: ", e.what());
  }
}

// Takes the picker's answer apart at its semicolons: path, name, duration, style. The last field
// keeps whatever is left, so "/a.mp3;Tune;12.5;Rock;Pop" gives the style "Rock;Pop". Fields
// missing from a shorter answer stay empty, and an empty path adds nothing.
void SongListController::AddNewLocalSong(const std::string& response) {
  std::array<std::string, 4> fields;
  size_t start = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const size_t end = i + 1 < fields.size() ? response.find(';', start) : std::string::npos;
    fields[i] = response.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::string& path = fields[0];
  float duration = 0;
  // from_chars expects a point as the decimal mark whatever the locale. An empty or unreadable
  // field, a negative number, a NaN or an infinity becomes 0, and the song is still added.
  const auto parsed = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), duration);
  if (parsed.ec != std::errc() || !std::isfinite(duration) || duration < 0) duration = 0;
  Platform::Log::Info("AddNewLocalSong uri:", path, " name:", fields[1], " duration:", duration, " style:", fields[3]);
  if (path.empty()) return;
  (void)AddPickedSong(LocalSongSaveData(path, fields[1], fields[3], duration, true));
}

// Adds a song unless its path is already saved, then rebuilds the list with it selected. Returns
// false when there is no save or the song is known, and changes nothing then.
bool SongListController::AddPickedSong(LocalSongSaveData song) {
  SaveData* save = SaveData::Instance();
  if (!save || save->GetLocalSong(song.path)) return false;
  // Copied before the song is moved into the save.
  const std::string code = song.code;
  save->AddLocalSong(std::move(song));
  save->Save();
  for (SongTrackScript* row : _rows)
    if (row->m_Toggle && row->m_Toggle->IsOn()) row->m_Toggle->SetIsOnWithoutNotify(false);
  UnselectSong();
  // Must follow UnselectSong, which clears this code. The rebuild looks for it and selects the new
  // row.
  if (SessionData* session = SessionData::Instance()) session->codeSelectedSong = code;
  // No scan is needed, as the song is already in the save.
  LoadListLocalSongsAsync(false);
  return true;
}

void SongListController::OnFileDropped(const std::string& path) {
  // The in-game file picker takes drops while it is open; a rebuild under way ignores them.
  if (path.empty() || Platform::FileDropPrompt::Instance() || (pnlBlockUI && pnlBlockUI->ActiveSelf())) return;
  const SaveData* save = SaveData::Instance();
  // A song already in the list is passed over silently, before the file is checked.
  if (save && save->GetLocalSong(path)) return;
  const LocalSongsDevice device = localDevice.isValidMp3 ? localDevice : LocalSongsDevice::FromNativeBridge();
  bool valid = false;
  try {
    // A missing check counts as not valid, and so does one that throws, since `valid` is then
    // still false.
    valid = device.isValidMp3 && device.isValidMp3(path);
  } catch (const std::exception& e) {
    Platform::Log::Warning("A dropped file could not be checked: ", e.what());
  }
  Platform::Log::Info("File dropped on the local list: ", path, valid ? "" : " (no MP3 audio)");
  if (!valid) {
    Toast(GameTexts::Get(GameTexts::kAnalyzingLocalSongFailed));
    return;
  }
  // Read from its tags, as a found file; kept as a picked one (its private copy is made when it plays).
  (void)AddPickedSong(LocalSongSaveData(path, true));
}

void SongListController::ShowSongsLostPopup() {
  if (!popupSongsLost) return;
  SaveData* save = SaveData::Instance();
  const int lost = save ? save->PlayerValues().localSongsdeletedAfterAPI29Migration : 0;
  if (lost <= 0) {
    popupSongsLost->gameObject().SetActive(false);
    return;
  }
  // The count is reset when the popup closes and not when it opens, so a player who leaves before
  // closing it is told again next time. The handler fetches the save anew and does not depend on
  // this screen.
  popupSongsLost->AddHideHandler([] {
    if (SaveData* data = SaveData::Instance()) {
      data->PlayerValues().localSongsdeletedAfterAPI29Migration = 0;
      data->Save();
    }
  });
  popupSongsLost->SetTitle(GameTexts::Get(GameTexts::kSongsLostTitle));
  popupSongsLost->SetMessage(GameTexts::Fill(GameTexts::Get(GameTexts::kSongsLostMessage), std::to_string(lost)));
  popupSongsLost->Show();
}

// Adds the title to the base step, which still has to run to hide the refresh and add buttons.
void SongListControllerKovo2::ClassicStart() {
  SongListController::ClassicStart();
  if (m_LblTitle) m_LblTitle->SetText(GameTexts::Get(GameTexts::kClassic));
}

// Here the base step shows those two buttons, and the title names the local list.
void SongListControllerKovo2::LocalStart() {
  SongListController::LocalStart();
  if (m_LblTitle) m_LblTitle->SetText(GameTexts::Get(GameTexts::kLocal));
}

}  // namespace Kovo
