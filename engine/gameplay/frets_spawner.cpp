/*
 * Keeps a moving window of fret bars around the song clock, one for each second. The engine's
 * start event lays the opening bars, then Update adds bars ahead and returns passed ones to a
 * pool. The two second counters mark the ends of the window, so their difference equals the number
 * of live bars. The engine must have set its instance before this component awakes.
 */
#include "engine/gameplay/frets_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/gameplay/game_engine.h"
#include "engine/config/tuning.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {

void FretsSpawner::Awake() {
  GameEngine* engine = GameEngine::instance();
  _fretTemplate = Tuning().fretTemplate();
  if (!engine) {
    Platform::Log::Error("FretsSpawner: there is no GameEngine in the scene");
    return;
  }
  m_NotesContainer = engine->notesContainer;
  _gameStart = engine->OnGameStart.Subscribe([this] { StartSpawn(); });
  _gameReset = engine->OnGameReset.Subscribe([this] { Reset(); });
  // With the default offsets of 6 and 2 this is 10: eight seconds of bars and two to spare.
  const size_t expected = static_cast<size_t>(std::ceil(m_OffsetToCreate + m_OffsetToDestroy)) + 2;
  m_Pool.reserve(expected);
  m_PoolUsed.reserve(expected);
}

void FretsSpawner::StartSpawn() {
  m_IsStartGame = true;
  const int wanted = static_cast<int>(std::ceil(m_OffsetToCreate));
  while (static_cast<int>(m_PoolUsed.size()) < wanted) CreateFret();
}

void FretsSpawner::Update() {
  if (!m_IsStartGame) return;
  const GameEngine* engine = GameEngine::instance();
  if (!engine) return;
  const float t = engine->SongTime();
  // At most one bar is laid and one recycled per frame. After a Reset to time 0, the six opening
  // bars come back over six frames.
  if (t + m_OffsetToCreate > static_cast<float>(m_LastSecondCreated)) CreateFret();
  if (t > m_OffsetToDestroy + static_cast<float>(m_LastSecondPooled)) RecycleFret();
}

void FretsSpawner::CreateFret() {
  GameEngine* engine = GameEngine::instance();
  Platform::GameObject* fret = nullptr;
  if (!m_Pool.empty()) {
    fret = m_Pool.back();
    m_Pool.pop_back();
    fret->SetActive(true);
  } else {
    Platform::Transform* parent = m_NotesContainer ? &m_NotesContainer->transform() : nullptr;
    fret = Platform::GameObject::Instantiate(_fretTemplate, parent);
    if (!fret) return;
    _templateDepth = fret->transform().localPosition.z;
    _templateAngles = fret->transform().localEulerAngles;
  }
  if (m_NotesContainer && fret->transform().Parent() != &m_NotesContainer->transform())
    fret->transform().SetParent(&m_NotesContainer->transform());
  // At 5 units per second, the bar of second 3 lies at y = 15.
  const float y = engine ? engine->UnitsPerSecond() * static_cast<float>(m_LastSecondCreated) : 0.0f;
  fret->transform().localPosition = {0, y, _templateDepth};
  fret->transform().localEulerAngles = _templateAngles;
  m_PoolUsed.push_back(fret);
  ++m_LastSecondCreated;
}

void FretsSpawner::RecycleFret() {
  if (m_PoolUsed.empty()) return;
  Platform::GameObject* fret = m_PoolUsed.front();
  // Bars are laid in time order, so the front one is the oldest and belongs to second
  // m_LastSecondPooled.
  m_PoolUsed.erase(m_PoolUsed.begin());
  m_Pool.push_back(fret);
  fret->SetActive(false);
  ++m_LastSecondPooled;
}

void FretsSpawner::Reset() {
  for (Platform::GameObject* fret : m_PoolUsed) {
    fret->SetActive(false);
    m_Pool.push_back(fret);
  }
  m_PoolUsed.clear();
  m_LastSecondCreated = 0;
  m_LastSecondPooled = 0;
}

}  // namespace Kovo
