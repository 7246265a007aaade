#include "screens/song_list/song_list_controller.h"

#include <algorithm>
#include <cmath>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/ads_connection.h"
#include "engine/connections/analytics_connection.h"
#include "engine/connections/device_connection.h"
#include "engine/config/remote_values.h"
#include "engine/gameplay/music_player.h"
#include "songs_data/song_data_base.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toast_overlay.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "engine/connections/menu_sounds_connection.h"
#include "engine/connections/scene_flow_connection.h"
#include "screens/song_list/song_track_script.h"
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
constexpr double kToastSeconds = 2.5;

Platform::Routine AfterOneFrame(std::function<void()> action) {
  co_await Platform::NextFrame();
  action();
}

}  // namespace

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
  if (device && device->ShowToast(text)) return;
  Platform::ToastOverlay::Show(text, kToastSeconds);
}

void SongListController::LogEvent(const char* name, const std::string& song) {
  if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogCustomEvent(name, "song", song);
}

std::string SongListController::RetryText() const { return GameTexts::Get(GameTexts::kRetry); }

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
    if (sliderSpeed) sliderSpeed->SetValueWithoutNotify(save->PlayerValues().speedSlider);
  }
  const SessionData* session = SessionData::Instance();
  if (session && session->gameType == GameTypes::Local) {
    BuildLocalList();
    LocalStart();
  } else {
    BuildClassicList();
    ClassicStart();
  }
  if (ButtonToggle* tab = Difficulties[static_cast<size_t>(selectedDifficulty)]) tab->SwitchOn(true);
  std::weak_ptr<bool> alive = _alive;
  (void)TimerExtension::StartWaitTime(*this, kCancelDelaySeconds, [this, alive] {
    if (!alive.expired()) _IsEnableCancelButton = true;
  });
}

void SongListController::OnDestroy() {
  if (instance == this) instance = nullptr;
  _alive.reset();
}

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
  if (row.m_Toggle && rowsGroup) row.m_Toggle->SetGroup(rowsGroup);
  _rows.push_back(&row);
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
      if (!selected && !selectedCode.empty() && record.code == selectedCode)
        selected = &row;
      else if (!selected)
        ++before;
    }
  } catch (const std::exception& e) {
    Platform::Log::Error("The song list could not read the catalogue: ", e.what());
  }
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
    SongTrackScript& row = AddRow(SongListTrackJson(song));
    if (!selected && !selectedCode.empty() && song.code == selectedCode)
      selected = &row;
    else if (!selected)
      ++before;
  }
  FinishList(selected, before, static_cast<int>(songs.size()));
  save->PlayerValues().localListInnited = true;
  save->Save();
}

void SongListController::FinishList(SongTrackScript* selected, int rowsBefore, int listSize) {
  if (pnlEmpty) pnlEmpty->SetActive(_rows.empty());
  if (!selected) return;
  if (scrollTracks) scrollTracks->SetVerticalNormalizedPosition(ScrollPositionFor(rowsBefore, listSize));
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
  if (!row.jsonData.DataDownloaded()) return;
  StopPreview();
  PlaySoundButton();
  SongDataBase* database = SongDataBase::Instance();
  if (!database) {
    onClipLoaded(false, nullptr, row.jsonData, "No song database");
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  database->SetTrackToUse(
      *this, row.jsonData, selectedDifficulty, [](float) {},
      [this, alive](bool ok, std::shared_ptr<Platform::AudioClip> clip, std::optional<SongListTrackJson> track,
                    const std::string& error) {
        if (!alive.expired()) onClipLoaded(ok, std::move(clip), track, error);
      });
}

void SongListController::onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                                      const std::optional<SongListTrackJson>& track, const std::string& error) {
  if (loaded && clip && track) {
    // A slower load that ends after the player chose another row is not the song to preview.
    const Platform::Toggle* on = rowsGroup ? rowsGroup->FirstActiveToggle() : nullptr;
    for (SongTrackScript* row : _rows)
      if (row->m_Toggle == on && on && row->jsonData.code != track->code) return;
    ContinueToPlay(std::move(clip), *track);
    return;
  }
  if (!error.empty()) Platform::Log::Error("Song audio could not be loaded: ", error);
  if (rowsGroup) {
    for (SongTrackScript* row : _rows)
      if (row->m_Toggle && row->m_Toggle->IsOn() && track && row->jsonData.code == track->code)
        row->m_Toggle->SetIsOnWithoutNotify(false);
  }
  UnselectSong();
  Toast(GameTexts::Get(GameTexts::kAnalyzingLocalSongFailed));
}

void SongListController::ContinueToPlay(std::shared_ptr<Platform::AudioClip> clip, const SongListTrackJson& track) {
  if (!clip) return;
  SessionData* session = SessionData::Instance();
  if (session) session->clipSongSelected = clip;
  lastSelected = track;
  if (musicPlayer) {
    musicPlayer->Stop();
    musicPlayer->Play(clip);
    musicPlayer->SetTime(std::min(kPreviewStartSeconds, std::max(0.0f, static_cast<float>(clip->length()) - 1.0f)));
  }
  if (session) session->codeSelectedSong = track.code;
  EnablePlay(true);
}

void SongListController::UnselectSong() {
  StopPreview();
  lastSelected.reset();
  EnablePlay(false);
  if (SessionData* session = SessionData::Instance()) session->codeSelectedSong.clear();
}

void SongListController::SetDifficulty(int d) {
  d = std::clamp(d, 0, 2);
  selectedDifficulty = d;
  if (lastSelected && lastSelected->isFromPhone)
    if (SongDataBase* database = SongDataBase::Instance()) database->SetDifficultySelectedToAnalyzeLocalSong(d);
  OnDifficultyChanged.Raise(d);
  if (SaveData* save = SaveData::Instance()) {
    if (save->PlayerValues().difficultySelected != d) {
      save->PlayerValues().difficultySelected = d;
      save->Save();
    }
  }
}

void SongListController::OnSliderSpeedValueChange(float value) {
  if (!std::isfinite(value)) return;
  if (SaveData* save = SaveData::Instance()) {
    save->PlayerValues().speedSlider = std::clamp(value, 0.0f, 1.0f);
    save->Save();
  }
}

void SongListController::Play() {
  if (!lastSelected || _offerRunning) return;
  if (SessionData* session = SessionData::Instance()) session->isInterRewardedEarned = false;
  AdsConnection* ads = AdsConnection::Get();
  if (!RemoteValues::GetBool(RemoteValues::rewarded_inter_pre_game) || !ads || !popupInterRewarded.Show) {
    GoToPlay();
    return;
  }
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
  if (!videoAccepted || !ads) {
    GoToPlay();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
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
  EnablePlay(false);
  SceneFlowConnection* flow = SceneFlowConnection::Get();
  // A refused change (another one under way) leaves the screen usable.
  if (!flow || !flow->ChangeScene("GameScene")) EnablePlay(lastSelected.has_value());
}

void SongListController::GoBackButton_click() {
  if (_offerRunning) return;
  PlaySoundButton();
  StopPreview();
  if (SceneFlowConnection* flow = SceneFlowConnection::Get()) (void)flow->ChangeScene("ModeSelection");
}

void SongListController::StartDownload(SongTrackScript& row, DownloadProgress onProgress, DownloadDone onDone) {
  LogEvent("TrackDownloadStart", row.jsonData.code);
  // The session lives for the whole run: a download it hosts goes on when the player leaves this screen.
  Platform::Component* host = SessionData::Instance();
  if (!host) host = this;
  SongDataBase* database = SongDataBase::Instance();
  if (!database) {
    if (onDone) onDone(false, "No song database");
    return;
  }
  database->SetTrackToUse(
      *host, row.jsonData, selectedDifficulty, std::move(onProgress),
      [onDone = std::move(onDone)](bool ok, std::shared_ptr<Platform::AudioClip>, std::optional<SongListTrackJson>,
                                   const std::string& error) {
        // The clip is not kept: the row becomes selectable, and its preview loads when it is tapped.
        if (onDone) onDone(ok, error);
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

void SongListController::TellDownloadFailure(const std::string& error) {
  DeviceConnection* device = DeviceConnection::Get();
  const int internal = device ? device->GetFreeDiskSpace(false) : -1;
  const int external = device ? device->GetFreeDiskSpace(true) : -1;
  auto low = [](int space) { return space != -1 && space < kLowDiskSpace; };
  if (low(internal) || low(external)) {
    LogEvent("TrackDownloadNoSpace", "");
    Toast(GameTexts::Get(GameTexts::kDownloadNoSpace));
    return;
  }
  const std::string message = GameTexts::Fill(GameTexts::Get(GameTexts::kDownloadError), error);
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

void SongListController::MoveSelection(int step) {
  if (_rows.empty()) return;
  int current = -1;
  for (size_t i = 0; i < _rows.size(); ++i)
    if (_rows[i]->m_Toggle && _rows[i]->m_Toggle->IsOn()) current = static_cast<int>(i);
  const int n = static_cast<int>(_rows.size());
  int i = current < 0 ? (step > 0 ? -1 : n) : current;
  // The next row that can be played; rows still to download are passed over.
  for (int tries = 0; tries < n; ++tries) {
    i += step;
    if (i < 0 || i >= n) return;
    if (_rows[static_cast<size_t>(i)]->jsonData.DataDownloaded()) break;
  }
  if (i < 0 || i >= n || !_rows[static_cast<size_t>(i)]->jsonData.DataDownloaded()) return;
  ScrollToRow(static_cast<size_t>(i));
  _rows[static_cast<size_t>(i)]->Select();
}

void SongListController::ScrollToRow(size_t index) {
  if (!scrollTracks || _rows.size() < 2) return;
  const float position = 1.0f - static_cast<float>(index) / static_cast<float>(_rows.size() - 1);
  scrollTracks->StopMovement();
  scrollTracks->SetVerticalNormalizedPosition(position);
}

void SongListController::Update() {
  const bool blocked = pnlBlockUI && pnlBlockUI->ActiveSelf();
  // While the offer is decided the popup or the video has the keys.
  if (blocked || _offerRunning) return;
  if (Platform::Input::BackKeyDown() && _IsEnableCancelButton) {
    GoBackButton_click();
    return;
  }
  if (Platform::Input::GetKeyDown(KeyCode::Down)) MoveSelection(1);
  if (Platform::Input::GetKeyDown(KeyCode::Up)) MoveSelection(-1);
  if (Platform::Input::GetKeyDown(KeyCode::Return) && lastSelected) Play();
}

void SongListControllerKovo2::ClassicStart() {
  SongListController::ClassicStart();
  if (m_LblTitle) m_LblTitle->SetText(GameTexts::Get(GameTexts::kClassic));
}

void SongListControllerKovo2::LocalStart() {
  SongListController::LocalStart();
  if (m_LblTitle) m_LblTitle->SetText(GameTexts::Get(GameTexts::kLocal));
}

}  // namespace Kovo
