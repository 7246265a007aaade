/*
 * Fills one song row and carries its events to the screen. SetData stores the song with its scores
 * and stars, and setDifficulty picks from those stored arrays, so a change of difficulty needs no
 * new data. Toggle changes go to the controller as a selection or an unselection. A download runs
 * from the button through the controller and comes back by two callbacks, which reach the row
 * through a shared cell that OnDestroy empties.
 */
#include "screens/song_list/song_track_script.h"

#include <cmath>
#include <cstdio>

#include "localization/localized_rich_text.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/toggle.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/star_track_bar.h"

namespace Kovo {

using Engine::SongsData::SongListTrackJson;

// Clamps to a valid index of the three-element score and star arrays: -1 gives 0 and 7 gives 2.
int SongTrackScript::SlotOf(int difficulty) { return difficulty < 0 ? 0 : (difficulty > 2 ? 2 : difficulty); }

std::string SongTrackScript::DurationText(float seconds) {
  // A damaged record must not print garbage: anything not a finite, non-negative length shows as 00:00.
  const double total = std::isfinite(seconds) && seconds > 0 ? std::floor(static_cast<double>(seconds)) : 0.0;
  // The bound keeps the cast to an integer defined for huge lengths, which show as 00:00. For 3725
  // seconds, 62 whole minutes wrap to 2 and 5 seconds remain, giving 02:05.
  const long long whole = total < 1e12 ? static_cast<long long>(total) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
  return text;
}

std::string SongTrackScript::ScoreText(int score) { return "+" + std::to_string(score); }

std::string SongTrackScript::ProgressText(float fraction) {
  const float f = std::isfinite(fraction) ? fraction : 0.0f;
  int percent = static_cast<int>(f * 100.0f);
  percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  return std::to_string(percent) + "%";
}

void SongTrackScript::SetController(SongListController* owner) {
  controller = owner;
  // The old subscription is dropped first, so a null owner leaves the row following no one.
  _difficulty = {};
  if (owner) _difficulty = owner->OnDifficultyChanged.Subscribe([this](int d) { setDifficulty(d); });
}

void SongTrackScript::SetData(const SongListTrackJson& track, const std::array<int, 3>& scores,
                              const std::array<int, 3>& stars) {
  jsonData = track;
  scoresValues = scores;
  starValues = stars;
  SetSongName(track.name);
  SetDuration(DurationText(track.duration));
  SetGenre(track.style);
  // Reads the difficulty the row already has, so a setDifficulty made before the data still
  // decides the score and stars shown.
  SetScore(ScoreText(scoresValues[static_cast<size_t>(SlotOf(currentDifficulty))]));
  if (trackStarsBar) trackStarsBar->SetStars(starValues[static_cast<size_t>(SlotOf(currentDifficulty))]);
  transform().localScale = Platform::Vector3::One();
  UpdateGraphic();
  // A song without its data cannot be picked by hand; a successful OnDownloaded lifts this.
  if (m_Toggle) m_Toggle->SetInteractable(track.DataDownloaded());
}

void SongTrackScript::setDifficulty(int d) {
  currentDifficulty = d;
  const auto slot = static_cast<size_t>(SlotOf(d));
  if (trackStarsBar) trackStarsBar->SetStars(starValues[slot]);
  SetScore(ScoreText(scoresValues[slot]));
}

void SongTrackScript::UpdateGraphic() {
  const bool playable = jsonData.DataDownloaded();
  if (m_GoDownload) m_GoDownload->SetActive(!playable);
  if (m_GoUnlocked) m_GoUnlocked->SetActive(playable);
}

void SongTrackScript::Select() {
  if (m_Toggle) m_Toggle->SetIsOn(true);
}

void SongTrackScript::onValueChanged(bool isOn) {
  if (!controller) return;
  if (isOn)
    controller->SongSelected(*this);
  else
    controller->UnselectSong();
}

void SongTrackScript::ShowProgress(float fraction) {
  const float f = std::isfinite(fraction) ? (fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction)) : 0.0f;
  // The bar moves in the same whole steps as the label: after 0.421, a call with 0.429 also gives
  // 42 and returns, leaving the fill where it was.
  const int percent = static_cast<int>(f * 100.0f);
  // Only a new whole percentage is drawn again: the label's texture is remade on every change of text.
  if (percent == _shownPercent) return;
  _shownPercent = percent;
  if (m_txtDownload) m_txtDownload->SetText(ProgressText(f));
  if (m_DownloadFill) m_DownloadFill->SetAnchorMax({f, 1});
}

void SongTrackScript::btnDownload_click() {
  if (downloading || !controller) return;
  downloading = true;
  // No percentage equals -1, so ShowProgress(0) below is sure to draw.
  _shownPercent = -1;
  // From now on the label shows the progress: its language key must not bring "Download" back when it
  // starts after this (a row built while its song's download runs from an earlier visit).
  if (m_txtDownload)
    if (auto* localized = m_txtDownload->GetComponent<LocalizedRichText>()) localized->key.clear();
  ShowProgress(0);
  // The callbacks can outlive the row, so they hold a weak reference to a cell with its address
  // instead of a bare this. A retry reuses the same cell.
  if (!_self) _self = std::make_shared<SongTrackScript*>(this);
  std::weak_ptr<SongTrackScript*> self = _self;
  controller->StartDownload(
      *this,
      [self](float p) {
        if (auto row = self.lock(); row && *row) (*row)->ShowProgress(p);
      },
      [self](bool ok, const std::string& error) {
        if (auto row = self.lock(); row && *row) (*row)->OnDownloaded(ok, error);
      });
}

void SongTrackScript::OnDownloaded(bool ok, const std::string& error) {
  // Cleared on failure too, so that the button can start another try.
  downloading = false;
  _shownPercent = -1;
  if (ok) {
    if (m_Toggle) m_Toggle->SetInteractable(true);
    if (m_DownloadFill) m_DownloadFill->SetAnchorMax({1, 1});
    // The state shown comes from asking the song data again, not from ok.
    UpdateGraphic();
  } else {
    if (m_txtDownload) m_txtDownload->SetText(controller ? controller->RetryText() : "Retry");
    if (m_DownloadFill) m_DownloadFill->SetAnchorMax({0, 1});
  }
  if (controller) controller->OnRowDownloaded(*this, ok, error);
}

void SongTrackScript::OnDestroy() {
  // Nulling comes before the release: a callback holding a lock at this moment keeps the cell
  // alive, and must then read null.
  if (_self) *_self = nullptr;
  _self.reset();
  // The difficulty handler captures a bare this, so the subscription must end with the row.
  _difficulty = {};
}

void SongTrackScriptKovo2::SetSongName(std::string_view text) {
  if (m_TxtSongName) m_TxtSongName->SetText(text);
}
void SongTrackScriptKovo2::SetGenre(std::string_view text) {
  if (m_SongGenre) m_SongGenre->SetText(text);
}
void SongTrackScriptKovo2::SetDuration(std::string_view text) {
  if (m_SongDuration) m_SongDuration->SetText(text);
}
void SongTrackScriptKovo2::SetScore(std::string_view text) {
  if (m_SongScore) m_SongScore->SetText(text);
}

}  // namespace Kovo
