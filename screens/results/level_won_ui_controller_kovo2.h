#pragma once
// The won-song screen of this edition: rich-text labels, and the next-song button, which plays the next
// downloaded song of the list after the one just won (the catalogue's, then the player's song folders'; never
// the tutorial song), or returns to the song list when there is none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "songs_data/song_data_base.h"
#include "songs_data/song_list_track_json.h"
#include "platform/ui/rich_label.h"
#include "screens/results/level_won_ui_controller.h"

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo {

class LevelWonUIControllerKovo2 : public LevelWonUIController {
 public:
  // The labels (scene references).
  Platform::RichLabel* m_ComboPerfectText = nullptr;
  Platform::RichLabel* m_ComboGoodText = nullptr;
  Platform::RichLabel* m_ComboBadText = nullptr;
  Platform::RichLabel* m_ComboMissText = nullptr;
  Platform::RichLabel* m_MaxComboText = nullptr;
  Platform::RichLabel* m_HitRateText = nullptr;
  Platform::RichLabel* m_SongTitleText = nullptr;

  // Handler of the next-song button.
  void PlayNextSongOnClick();

  // The song chosen as next song, once one was.
  const std::optional<Engine::SongsData::SongListTrackJson>& SongTrackScript() const { return m_SongTrackScript; }
  // The next song's audio is being made ready.
  bool LoadingNextSong() const { return _loadingNextSong; }

  // The first song of `tracks` after `currentCode` that is downloaded and is not the tutorial song; nothing
  // when there is none, or when `currentCode` is not in `tracks`.
  static std::optional<Engine::SongsData::SongListTrackJson> FindNextSong(
      const std::vector<Engine::SongsData::SongListTrackJson>& tracks, const std::string& currentCode);
  // The Classic list's songs in its order: the catalogue's, then the player's song folders' that play.
  static std::vector<Engine::SongsData::SongListTrackJson> ClassicListSongs(
      Engine::SongsData::SongDataBase& database);

 protected:
  void SetComboPerfectText(const std::string& text) override;
  void SetComboGoodText(const std::string& text) override;
  void SetComboBadText(const std::string& text) override;
  void SetComboMissText(const std::string& text) override;
  void SetMaxComboText(const std::string& text) override;
  void SetHitRateText(const std::string& text) override;
  void SetSongTitleText(const std::string& text) override;

 private:
  void onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip);
  void ShowPreGameVideoPopup();
  void PreGameVideoPopupHidden();
  void GoToPlay();

  std::optional<Engine::SongsData::SongListTrackJson> m_SongTrackScript;
  bool _loadingNextSong = false;
};

}  // namespace Kovo
