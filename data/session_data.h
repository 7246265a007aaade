#pragma once
// What one scene hands to the next during a run and never saves: the chosen song and difficulty, the
// results of the song just won, the loaded skin's sprites and colours, and the video-offer flags. A
// long-lived component: the first instance is published and survives scene changes; a later one removes
// its own object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "songs_data/song_list_track_json.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

// Held by shared pointer only, so the session needs neither the audio nor the render module.
namespace Platform {
class AudioClip;
class Sprite;
}  // namespace Platform

namespace Kovo {

class SessionData : public Platform::Component {
 public:
  using SpritePtr = std::shared_ptr<Platform::Sprite>;

  // The live instance, or nullptr before the first one wakes and after it is destroyed.
  static SessionData* Instance() { return instance; }

  // Song being played or just played (catalogue record or a local song's record); empty until chosen.
  Engine::SongsData::SongListTrackJson selectedTrack;
  // Its loaded audio.
  std::shared_ptr<Platform::AudioClip> clipSongSelected;
  // A Difficulties value.
  int selectedDifficulty = 0;
  // Results of the last won song.
  int MaxCombo = 0;
  // Integral percentage.
  float Hitrate = 0;
  // Counts of perfect, good and bad hits, then the misses.
  std::array<int, 4> ComboStats{};
  int songWinStars = 0;
  int songWinCoins = 0;
  int songWinScore = 0;
  // Skin the sprites below come from; -1 until one is loaded.
  int lastSkinLoaded = -1;
  std::vector<SpritePtr> sprNotes;
  SpritePtr sprNoteSpecial;
  SpritePtr sprNoteStar;
  std::vector<SpritePtr> sprBtnStrings;
  SpritePtr sprBtnStringSpecial;
  SpritePtr sprGameHud;
  SpritePtr sprManiaBar;
  SpritePtr sprSpecialModeBarPick;
  std::array<Platform::Color, 3> colorParticlesInButtons{Platform::Color::Clear(), Platform::Color::Clear(),
                                                         Platform::Color::Clear()};
  Platform::Color colorParticleSpecialNote = Platform::Color::Clear();
  // Scene the loading screen goes to next.
  std::string SceneToLoad;
  // Speed setting of the song being started.
  float SpeedSliderValue = 0;
  // Code of the selected song; empty when none is selected.
  std::string codeSelectedSong;
  // Offline earnings were evaluated in this run.
  bool collectCoinsShowed = false;
  // A pre-game rewarded video was watched for the song being started.
  bool isInterRewardedEarned = false;
  // The results screen offers the post-game rewarded video.
  bool showRewardedInterPostGameRandom = false;
  GameTypes gameType = GameTypes::Classic;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline SessionData* instance = nullptr;
};

}  // namespace Kovo
