/*
 * Runs one play of a song, from choosing the scroll speed to storing the results. Awake fixes the
 * speed and builds the note spawner, StartGame loads the song and its notes, and Resume sets the
 * play going. Update then moves notes, camera and progress by the music's clock until the song is
 * won. Judged notes and misses come in through OnNotePlayed, AddNoteHit and NoteMissed, which
 * change score, combo and mania and tell listeners through events. _actualState decides what a
 * frame does, and _endRaised keeps further misses from raising a second loss.
 */
#include "engine/gameplay/game_engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/ads_connection.h"
#include "engine/connections/analytics_connection.h"
#include "engine/gameplay/base_mastil.h"
#include "engine/gameplay/frame_order.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/latency_offset.h"
#include "engine/connections/local_song_chart_connection.h"
#include "engine/gameplay/music_player.h"
#include "engine/config/remote_values.h"
#include "songs_data/song_data_base.h"
#include "songs_data/track_info.h"
#include "engine/config/tuning.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace Kovo {

using Engine::SongsData::Difficulties;
using Engine::SongsData::NoteInfo;
using Engine::SongsData::NoteType;

namespace {

constexpr int kFullMania = 100;
// Screens this wide get a wider field of view, so the whole fretboard fits.
constexpr int kWideScreenWidths[] = {1242, 1125};
constexpr float kWideScreenFieldOfView = 79.6f;
// The analytics preference counting the songs won on this device.
constexpr const char* kSongsFinishedKey = "SongsFinished";

}  // namespace

// Runs after the song clock and before components of default order, so presses are judged against
// notes already spawned for this frame.
GameEngine::GameEngine() { SetUpdateOrder(FrameOrder::kGameplay); }

void GameEngine::Awake() {
  if (Platform::Camera* camera = Platform::Camera::Main()) {
    const int width = camera->PixelWidth();
    if (std::find(std::begin(kWideScreenWidths), std::end(kWideScreenWidths), width) != std::end(kWideScreenWidths))
      camera->fieldOfView = kWideScreenFieldOfView;
  }
  // Set early in Awake, because components that wake later, such as the fret spawner, look the
  // engine up through it.
  _instance = this;
  _specialModeController = std::make_unique<Kovo::SpecialModeController>();

  // Tutorial or a normal play decides the scroll speed before any view is made.
  const SaveData* save = SaveData::Instance();
  const bool firstRun = save ? save->PlayerValues().firstRun : true;  // without a record the player is new
  // The result also picks the difficulty in StartGame, so both the speed and the chart follow this
  // one decision.
  isPlayingTutorial = firstRun && Platform::Prefs::GetInt(kSongsFinishedKey, 0) == 0 &&
                      RemoteValues::GetBool("go_direct_to_tutorial");
  const auto& tuning = Tuning();
  if (isPlayingTutorial) {
    _unitsPerSecond = static_cast<float>(RemoteValues::GetLong("tutorial_speed"));
    _infiniteLife = RemoteValues::GetBool("tutorial_infinite_life");
  } else {
    const SessionData* session = SessionData::Instance();
    const float slider = session ? session->SpeedSliderValue : tuning.speedDefault();
    _unitsPerSecond = tuning.CurveSpeed().Evaluate(slider);
    _infiniteLife = tuning.InfiniteLife();
  }
  // Written as a negated comparison so that a NaN from the curve is caught along with zero and
  // negative speeds.
  if (!(_unitsPerSecond > 0)) {
    Platform::Log::Error("GameEngine: the scroll speed ", _unitsPerSecond, " is not usable; 1 unit per second is used");
    _unitsPerSecond = 1;
  }

  _notesSpawner = std::make_unique<NotesSpawner>(tuning.noteNormalTemplate(), tuning.noteLargeTemplate(),
                                                 tuning.noteConnectedTemplate(),
                                                 notesContainer ? &notesContainer->transform() : nullptr);
  if (AdsConnection* ads = AdsConnection::Get()) ads->PreloadRewardedVideos();
}

void GameEngine::OnEnable() {
  // Takes the instance back after OnDisable cleared it, but leaves another engine's registration
  // alone.
  if (!_instance) _instance = this;
}

void GameEngine::OnDisable() {
  if (_instance == this) _instance = nullptr;
}

void GameEngine::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  if (MusicPlayer* music = Music()) music->Stop();
  // The time scale is global and outlives this engine, so a tempo set by Resume must not carry
  // over into the next scene.
  Platform::Time::SetTimeScale(1);
}

MusicPlayer* GameEngine::Music() const { return MusicPlayer::Instance(); }

float GameEngine::SongTime() const {
  const MusicPlayer* music = Music();
  return music ? music->time() : 0.0f;
}

// Looked up on first use and again while it is still missing, so the judge may wake after the
// engine.
GameInputChecker* GameEngine::gameInputChecker() {
  if (!m_GameInputChecker) m_GameInputChecker = GameInputChecker::Instance();
  return m_GameInputChecker;
}

// Throws when there is no session, no such difficulty or no song database. Listeners hear of the
// start last, once the notes, counters and state are in place.
void GameEngine::StartGame() {
  if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogStartLevel();
  if (SaveData* save = SaveData::Instance()) {
    save->PlayerValues().playCounter += 1;
    save->Save();
  }
  SessionData* session = SessionData::Instance();
  if (!session) throw std::logic_error("GameEngine.StartGame: there is no SessionData with the selected song");

  const long long difficulty = isPlayingTutorial ? RemoteValues::GetLong("tutorial_difficulty")
                                                 : static_cast<long long>(session->selectedDifficulty);
  // Checked before the cast, because the tutorial's difficulty comes from a remote value and may
  // be any number.
  if (difficulty < 0 || difficulty > static_cast<long long>(Difficulties::Legend))
    throw std::out_of_range("GameEngine.StartGame: there is no difficulty " + std::to_string(difficulty));
  actualDifficulty = static_cast<Difficulties>(difficulty);
  _latencyOffset = LatencyOffset::GetSeconds();

  // Playing and pausing at once gives the player its clip while the clock waits for Resume. It
  // comes before InitLocalSong, which needs the length of this song.
  if (MusicPlayer* music = Music()) {
    music->Stop();
    music->Play(session->clipSongSelected);
    music->Pause();
  }

  // A local song gets no notes here; only its special mode is prepared, from the song's length and
  // the expected number of star notes.
  if (session->gameType == GameTypes::Local) {
    LocalSongChartConnection* generator = LocalSongChartConnection::Get();
    const int starNotes = generator ? generator->ExpectedStarNotes() : 0;
    if (!generator) Platform::Log::Error("GameEngine: a local song needs the chart generator, which is not there");
    _specialModeController->InitLocalSong(Music() ? Music()->Length() : 0.0f, starNotes);
  } else {
    auto* database = Engine::SongsData::SongDataBase::Instance();
    if (!database) throw std::logic_error("GameEngine.StartGame: the song database is not loaded");
    _track = database->GetTrackJson(session->codeSelectedSong);
    Engine::SongsData::DifficultyNotes& notes = _track->GetDifficulty(actualDifficulty);
    _specialModeController->Init(*_track, actualDifficulty);
    _notesSpawner->SetNotesInfo(notes);
  }

  _mania = kFullMania;
  OnManiaChange.Raise(_mania);
  OnScoreChange.Raise(0);

  _comboCountContainer = std::make_unique<ComboCountContainer>();
  _scoreCountContainer = std::make_unique<ScoreCountContainer>();
  _notesMisses = 0;
  _actualState = GameState::INIT_COUNTING;
  _gameStarted = true;
  _endRaised = false;
  OnGameStart.Raise();
}

void GameEngine::SetCameraHeight(float y) {
  if (camToMove) camToMove->transform().localPosition.y = y;
}

void GameEngine::Update() {
  if (!_gameStarted) return;
  switch (_actualState) {
    case GameState::INIT_COUNTING:
      // Time 0 brings up the opening notes while the count runs.
      _notesSpawner->Update(0);
      SetCameraHeight(0);
      break;
    case GameState::PLAYING: {
      MusicPlayer* music = Music();
      // Leaves the case as soon as the music stands still, so the win below has to be noticed
      // while it still plays.
      if (!music || !music->IsPlaying()) break;
      const float t = music->time();
      // A negative offset judges ahead of the music: the views are woken by the later of the two clocks.
      _notesSpawner->Update(std::max(t, t - _latencyOffset));
      // With an offset of 0.1 s at t = 10, the camera stands at the height of 9.9 s while views
      // are woken for 10 s. With -0.1 s, both use 10.1 s.
      SetCameraHeight(ConvertTimeToY(t - _latencyOffset));
      // If the calls above changed the state, this frame reports no progress and no win.
      if (_actualState != GameState::PLAYING) break;
      const float length = music->Length();
      // At 45 s of a 180 s song this reports 25; the cast drops any fraction.
      OnProgressChange.Raise(length > 0 ? static_cast<int>(t / length * 100.0f) : 0);
      if (t >= length - 0.1f) {
        // Set before the event goes out, so listeners see a finished play and the next frame does
        // not raise the win again.
        _actualState = GameState::WON;
        OnProgressChange.Raise(100);
        onGameEnd(true);
      }
      _specialModeController->Update(t);
      break;
    }
    case GameState::PAUSED:
    case GameState::WON:
      break;
  }
}

void GameEngine::Pause() {
  _actualState = GameState::PAUSED;
  if (MusicPlayer* music = Music()) music->Pause();
  Platform::Time::SetTimeScale(1);
}

// Starts the play from any state, the opening count as well as a pause, and allows a new loss to
// be raised.
void GameEngine::Resume() {
  _actualState = GameState::PLAYING;
  _endRaised = false;
  if (MusicPlayer* music = Music()) music->Resume();
  Platform::Time::SetTimeScale(_tempo);
  // Lanes lifted while the play stood still end their holds now.
  if (GameInputChecker* checker = gameInputChecker()) checker->ReleaseLiftedLanes();
}

void GameEngine::AddMania(int amount) {
  // With infinite life the mania neither moves nor raises its event, so misses cannot empty it.
  if (_infiniteLife) return;
  _mania = std::clamp(_mania + amount, 0, kFullMania);
  OnManiaChange.Raise(_mania);
}

void GameEngine::OnNotePlayed(int /*stringIndex*/, const NoteInfo& noteInfo, NoteType noteType) {
  if (!_comboCountContainer) return;  // nothing is judged before the game starts
  // Early and late hits count alike: a note at 12.00 judged at 12.06 or 11.94 is 0.06 s away.
  const int hitType = _comboCountContainer->Add(std::fabs(noteInfo.time - JudgementTime()));
  // Scored before NoteStarHitted, so whatever that star note sets off applies only to later notes.
  const int total = _scoreCountContainer->Add(hitType, _specialModeController->InSpecialMode(), noteType);
  if (noteInfo.isStarNote()) _specialModeController->NoteStarHitted();
  OnScoreChange.Raise(total);
  const int combo = _comboCountContainer->GetCurrentCombo();
  // The combo is shown from the third hit in a row.
  if (combo > 2) OnShowCombo.Raise(combo, hitType);
  AddMania(Tuning().NoteHitManiaIncrement());
}

// Adds points and mania for a given time without touching the combo or the hit counts, so it does
// not alter the timing statistics.
void GameEngine::AddNoteHit(int stringIndex, const NoteInfo* /*noteInfo*/, float time) {
  if (!_scoreCountContainer) return;
  const int total = _scoreCountContainer->Add(stringIndex, time, _specialModeController->InSpecialMode());
  OnScoreChange.Raise(total);
  AddMania(Tuning().NoteHitManiaIncrement());
}

void GameEngine::NoteMissed() {
  if (_comboCountContainer) _comboCountContainer->ResetCurrentCombo();
  ++_notesMisses;
  OnNoteMiss.Raise();
  AddMania(-Tuning().NoteMissManiaLoss());
  // The state stays as it is on a loss, so _endRaised is what stops the next miss from raising it
  // again.
  if (_mania <= 0 && !_endRaised) onGameEnd(false);
}

void GameEngine::onGameEnd(bool win) {
  _endRaised = true;
  if (win) {
    // Comes before the event, so listeners find the results already in the session.
    CalculateWinValues();
    OnGameEnd.Raise(EndGameStates::WIN);
    return;
  }
  const SaveData* save = SaveData::Instance();
  const int coins = save ? save->GetCoins() : 0;
  // With a price of 100, a player with 120 coins gets CONTINUE. One with 40 gets OFFER_COINS the
  // first time and LOSE after that, as _Reset does not clear offerAdShowed.
  if (coins >= Tuning().CoinsToBuyContinue()) {
    OnGameEnd.Raise(EndGameStates::CONTINUE);
  } else if (!offerAdShowed) {
    offerAdShowed = true;
    OnGameEnd.Raise(EndGameStates::OFFER_COINS);
  } else {
    OnGameEnd.Raise(EndGameStates::LOSE);
  }
}

void GameEngine::CalculateWinValues() {
  MusicPlayer* music = Music();
  if (music && music->IsPlaying()) music->Stop();
  SessionData* session = SessionData::Instance();
  if (!session) {
    Platform::Log::Error("GameEngine: the results of the win have no SessionData to go to");
    return;
  }
  const auto& tuning = Tuning();
  const int score = Score();
  session->songWinScore = score;
  // Only whole coins are paid: at 1000 points a coin, a score of 2550 earns 2.
  session->songWinCoins =
      static_cast<int>(std::trunc(static_cast<float>(score) / static_cast<float>(tuning.ScoreToEarnOneCoin())));
  session->MaxCombo = _comboCountContainer ? _comboCountContainer->GetBestCombo() : 0;

  int countable = 0;
  if (const Engine::SongsData::DifficultyNotes* notes = _notesSpawner->Notes())
    for (const auto& note : notes->arrNotes)
      if (note->IsCountableNote()) ++countable;
  // Presses on empty lanes count as misses too, so misses may outnumber the notes; and a song without
  // countable notes has nothing to miss. Either way the rate stays a percentage.
  float hitRate;
  // With 200 countable notes and 13 misses the rate is 93.5.
  if (countable > 0) hitRate = static_cast<float>(countable - _notesMisses) / static_cast<float>(countable) * 100.0f;
  else hitRate = _notesMisses == 0 ? 100.0f : 0.0f;
  hitRate = std::clamp(hitRate, 0.0f, 100.0f);
  // The session gets the rate without its fraction, 93 for 93.5, while the stars below are judged
  // by the full value.
  session->Hitrate = std::trunc(hitRate);

  const std::vector<int>& thresholds = tuning.HitRateToEarnStars();
  int stars = 3;
  // With thresholds 70 and 90, a rate of 69.9 earns one star, 70 earns two and 90 earns three.
  // Fewer than two thresholds leave three stars.
  if (thresholds.size() >= 2) {
    if (hitRate < static_cast<float>(thresholds[0])) stars = 1;
    else if (hitRate < static_cast<float>(thresholds[1])) stars = 2;
  }
  session->songWinStars = stars;

  session->ComboStats.fill(0);
  if (_comboCountContainer) {
    const std::vector<int>& hits = _comboCountContainer->GetNoteHits();
    // The last slot of ComboStats is kept for the misses, so at most one entry fewer than its size
    // is copied. Slots without a hit type stay 0.
    const size_t kinds = std::min(hits.size(), session->ComboStats.size() - 1);
    std::copy_n(hits.begin(), kinds, session->ComboStats.begin());
  }
  session->ComboStats.back() = _notesMisses;
}

// Refills the mania and lets a later loss be raised again. It does not restart the music or change
// the state; that is left to Resume.
void GameEngine::OnContinueBuyed() {
  _endRaised = false;
  _mania = kFullMania;
  OnManiaChange.Raise(_mania);
}

// Returns the play to the opening count with the same song and notes. The views, judge, music and
// counters are put back first and the events come last, so listeners that read the engine see the
// new values.
void GameEngine::_Reset() {
  Platform::Time::SetTimeScale(1);
  _actualState = GameState::INIT_COUNTING;
  SetCameraHeight(ConvertTimeToY(-Tuning().SecondsToStartPlay()));
  _notesSpawner->_Reset();
  // Every view went back to its pool, so nothing is followed any more (a hold in progress would otherwise
  // keep scoring on a freed view).
  if (GameInputChecker* checker = gameInputChecker()) checker->ClearNotesToCheck();
  _specialModeController->Reset();
  if (MusicPlayer* music = Music()) {
    music->Pause();
    music->SetTime(0);
  }
  _notesMisses = 0;
  _mania = kFullMania;
  _endRaised = false;
  if (_comboCountContainer) _comboCountContainer->Reset();
  if (_scoreCountContainer) _scoreCountContainer->Reset();
  // Raised with the count already at 0, so it stands for no miss but lets listeners read the
  // cleared value.
  OnNoteMiss.Raise();
  OnManiaChange.Raise(_mania);
  OnProgressChange.Raise(0);
  OnScoreChange.Raise(Score());
  OnGameReset.Raise();
}

// Ends the play with fixed results, bypassing CalculateWinValues and onGameEnd, so the state, the
// music and ComboStats stay as they were.
void GameEngine::WIN() {
  if (SessionData* session = SessionData::Instance()) {
    session->Hitrate = 100;
    session->songWinScore = 10000;
    session->songWinStars = 3;
    session->songWinCoins = 6;
    session->MaxCombo = 123;
  }
  OnGameEnd.Raise(EndGameStates::WIN);
}

}  // namespace Kovo
