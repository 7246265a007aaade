#pragma once
// The one gameplay component of the game scene. It owns the song clock as gameplay sees it (read from the
// music player), the game state machine, the conversion between song time and fretboard height, the mania
// meter (the player's life, 0 to 100), the score and combo counters, and the end of a song: a win, a
// continue offer, a coin offer or a loss. It creates and drives the note spawner and special mode, is told
// of hits, hold frames and misses by the input judge, and publishes what the HUD shows through events.
//
// Geometry: a note of time t stands at height UnitsPerSecond * t in the notes container; camToMove climbs
// at UnitsPerSecond units per second of song time, so its origin is where notes are played.
#include <memory>

#include "engine/gameplay/combo_count_container.h"
#include "engine/gameplay/notes_spawner.h"
#include "engine/gameplay/score_count_container.h"
#include "engine/gameplay/special_mode_controller.h"
#include "songs_data/chart_enums.h"
#include "songs_data/note_info.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo::Engine::SongsData {
class TrackInfo;
}  // namespace Kovo::Engine::SongsData

namespace Kovo::Engine::Config {
class BaseMastil;
}  // namespace Kovo::Engine::Config

namespace Kovo {

class GameInputChecker;
class MusicPlayer;

class GameEngine : public Platform::Component {
 public:
  enum class GameState { INIT_COUNTING = 0, PLAYING = 1, PAUSED = 2, WON = 3 };
  enum class EndGameStates { WIN = 0, LOSE = 1, CONTINUE = 2, OFFER_COINS = 3 };

  // Its update follows the song clock's and precedes every other one (FrameOrder::kGameplay).
  GameEngine();

  // The scene objects the engine works with; the scene sets them before the engine awakes.
  Engine::Config::BaseMastil* mastil = nullptr;
  Platform::GameObject* notesContainer = nullptr;
  Platform::GameObject* camToMove = nullptr;

  // The enabled engine, or null.
  static GameEngine* instance() { return _instance; }

  // Events, raised only when someone listens.
  // Every miss; once during _Reset.
  Platform::Event<> OnNoteMiss;
  // Each playing frame: the truncated percentage of the song played; 100 at the end; 0 during _Reset.
  Platform::Event<int> OnProgressChange;
  // The total score after every scoring hit or hold frame; 0 at game start and during _Reset.
  Platform::Event<int> OnScoreChange;
  // The meter after every change, at game start, on a bought continue and during _Reset.
  Platform::Event<int> OnManiaChange;
  // A hit that brought the running combo above 2: the combo and the hit type.
  Platform::Event<int, int> OnShowCombo;
  // The last step of StartGame.
  Platform::Event<> OnGameStart;
  // The last step of _Reset.
  Platform::Event<> OnGameReset;
  // A note was touched (stage effects).
  Platform::Event<const Engine::SongsData::NoteInfo&> OnEffectRequested;
  // A held note was released or its hold ended.
  Platform::Event<const Engine::SongsData::NoteInfo&> OnEffectEndRequested;
  // The song ended, or the meter emptied.
  Platform::Event<EndGameStates> OnGameEnd;

  // Called by the HUD. StartGame once, after it subscribed: loads the chart of the selected song and
  // difficulty, the clip (paused at 0) and the counters; throws when the selected song or difficulty has
  // no chart. StartPlay when the count-down ends (the same as Resume).
  void StartGame();
  void StartPlay() { Resume(); }
  void Pause();
  // Playing again; lanes lifted while the play stood still end their holds now.
  void Resume();
  // Restart of the same song from the pause menu; the chart is not reloaded.
  void _Reset();
  // The player paid for a continue: the meter refills.
  void OnContinueBuyed();

  // Called by the input judge. A note was touched in time (`noteType` is the touched view's type).
  void OnNotePlayed(int stringIndex, const Engine::SongsData::NoteInfo& noteInfo, Engine::SongsData::NoteType noteType);
  // One frame of holding a note on string `stringIndex` that lasted `time` seconds.
  void AddNoteHit(int stringIndex, const Engine::SongsData::NoteInfo* noteInfo, float time);
  // A note passed unplayed, or a press found no note.
  void NoteMissed();
  void RequestInitEffect(const Engine::SongsData::NoteInfo& noteInfo) { OnEffectRequested.Raise(noteInfo); }
  void RequestEndEffect(const Engine::SongsData::NoteInfo& noteInfo) { OnEffectEndRequested.Raise(noteInfo); }

  // Height of a song time on the fretboard, and back.
  float ConvertTimeToY(float time) const { return _unitsPerSecond * time; }
  float ConvertYToTime(float y) const { return y / _unitsPerSecond; }
  // The global time scale applied while playing.
  float GetTempo() const { return _tempo; }
  // Scroll speed, world units per second of song time.
  float UnitsPerSecond() const { return _unitsPerSecond; }
  // The song clock (the music player's), seconds; 0 without a player.
  float SongTime() const;
  // The clock presses are judged at and the fretboard is drawn at: the song clock less the player's
  // latency offset (LatencyOffset, read when the game starts), so a player who is heard and felt 40 ms late
  // by the device is on time when pressing 40 ms after the music's moment.
  float JudgementTime() const { return SongTime() - _latencyOffset; }
  float LatencyOffsetSeconds() const { return _latencyOffset; }

  // A developer shortcut to the results screen: fixed results and OnGameEnd(WIN).
  void WIN();

  GameState ActualState() const { return _actualState; }
  Engine::SongsData::Difficulties actualDifficulty = Engine::SongsData::Difficulties::Easy;
  // This play is the first-run tutorial.
  bool isPlayingTutorial = false;
  // The coin offer was made in this play; the HUD clears it after a bought continue.
  bool offerAdShowed = false;
  // The meter never changes.
  bool InfiniteLife() const { return _infiniteLife; }
  int Mania() const { return _mania; }
  int NotesMisses() const { return _notesMisses; }
  int Score() const { return _scoreCountContainer ? _scoreCountContainer->GetScore() : 0; }

  NotesSpawner& notesSpawner() { return *_notesSpawner; }
  Kovo::SpecialModeController& specialModeController() { return *_specialModeController; }
  // The counters of the current play; null before StartGame.
  const ComboCountContainer* comboCountContainer() const { return _comboCountContainer.get(); }
  const ScoreCountContainer* scoreCountContainer() const { return _scoreCountContainer.get(); }
  // The chart of the current classic play (null before StartGame and for a local song).
  const std::shared_ptr<Engine::SongsData::TrackInfo>& Track() const { return _track; }
  // The scene's input judge, found on first use.
  GameInputChecker* gameInputChecker();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetCameraHeight(float y);
  void AddMania(int amount);
  void onGameEnd(bool win);
  void CalculateWinValues();
  MusicPlayer* Music() const;

  static inline GameEngine* _instance = nullptr;

  bool _infiniteLife = false;
  std::unique_ptr<ComboCountContainer> _comboCountContainer;
  std::unique_ptr<ScoreCountContainer> _scoreCountContainer;
  int _notesMisses = 0;
  int _mania = 100;
  float _tempo = 1;
  // Seconds; see JudgementTime.
  float _latencyOffset = 0;
  float _unitsPerSecond = 1;
  std::unique_ptr<Kovo::SpecialModeController> _specialModeController;
  std::unique_ptr<NotesSpawner> _notesSpawner;
  GameState _actualState = GameState::INIT_COUNTING;
  GameInputChecker* m_GameInputChecker = nullptr;
  std::shared_ptr<Engine::SongsData::TrackInfo> _track;
  bool _gameStarted = false;
  // The end of this stretch of play was raised: further misses (the rest of the frame's miss pass, a
  // second finger on an empty lane) raise no other until play resumes, a continue is bought or the
  // song restarts. Two ends at once would open an offer and leave the scene under it.
  bool _endRaised = false;
};

}  // namespace Kovo
