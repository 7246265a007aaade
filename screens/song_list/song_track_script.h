#pragma once
// One row of the song list: the song's name, genre, duration, best score and stars at the difficulty shown,
// the selection toggle, and, while the song's audio still has to be downloaded, the download button with its
// progress. The labels are the variant's; the row keeps what it last showed so a repeated value costs nothing.
#include <array>
#include <string>
#include <string_view>

#include "songs_data/song_list_track_json.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class GameObject;
class RectTransform;
class RichLabel;
class Toggle;
}  // namespace Platform

namespace Kovo {

class SongListController;
class StarTrackBar;

class SongTrackScript : public Platform::Component {
 public:
  StarTrackBar* trackStarsBar = nullptr;
  Platform::GameObject* m_GoUnlocked = nullptr;
  Platform::GameObject* m_GoDownload = nullptr;
  Platform::Toggle* m_Toggle = nullptr;
  Platform::RichLabel* m_txtDownload = nullptr;
  // The download's progress bar: its fill grows from the left edge with the fraction downloaded.
  Platform::RectTransform* m_DownloadFill = nullptr;
  std::array<int, 3> scoresValues{};
  std::array<int, 3> starValues{};
  int currentDifficulty = 0;
  SongListController* controller = nullptr;
  Engine::SongsData::SongListTrackJson jsonData;
  bool downloading = false;

  // Remembers the screen and follows its difficulty.
  void SetController(SongListController* owner);
  void SetData(const Engine::SongsData::SongListTrackJson& track, const std::array<int, 3>& scores,
               const std::array<int, 3>& stars);
  void setDifficulty(int d);
  // Shows the download button or the playable state.
  void UpdateGraphic();
  // Switches the row's toggle on (selecting the song).
  void Select();
  // The toggle's handler.
  void onValueChanged(bool isOn);
  // The download button's handler.
  void btnDownload_click();
  // Shows a download fraction (0..1) on the label as a whole percentage and on the bar.
  void ShowProgress(float fraction);

  // "mm:ss" of a length in seconds; the minutes wrap at the hour as the list has always shown them.
  static std::string DurationText(float seconds);
  // "+" and the score.
  static std::string ScoreText(int score);
  // "{0}%" of a fraction, truncated toward zero and kept within 0..100.
  static std::string ProgressText(float fraction);

  virtual void SetSongName(std::string_view text) = 0;
  virtual void SetGenre(std::string_view text) = 0;
  virtual void SetDuration(std::string_view text) = 0;
  virtual void SetScore(std::string_view text) = 0;

 protected:
  void OnDestroy() override;

 private:
  void OnDownloaded(bool ok, const std::string& error);
  static int SlotOf(int difficulty);

  Platform::Subscription _difficulty;
  int _shownPercent = -1;
  // Cleared when the row goes: a download's last callbacks must not reach a destroyed row.
  std::shared_ptr<SongTrackScript*> _self;
};

// The variant with rich-text labels.
class SongTrackScriptKovo2 : public SongTrackScript {
 public:
  Platform::RichLabel* m_TxtSongName = nullptr;
  Platform::RichLabel* m_SongGenre = nullptr;
  Platform::RichLabel* m_SongDuration = nullptr;
  Platform::RichLabel* m_SongScore = nullptr;

  void SetSongName(std::string_view text) override;
  void SetGenre(std::string_view text) override;
  void SetDuration(std::string_view text) override;
  void SetScore(std::string_view text) override;
};

}  // namespace Kovo
