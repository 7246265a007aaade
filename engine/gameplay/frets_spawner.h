#pragma once
// Lays one fret bar per second of song along the fretboard, from a little behind the clock to a few
// seconds ahead of it, recycling the bars that have passed.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace Kovo {

class FretsSpawner : public Platform::Component {
 public:
  // Seconds ahead of the clock up to which frets exist, and behind it after which one is recycled. The
  // scene sets them before the spawner awakes.
  float m_OffsetToCreate = 6;
  float m_OffsetToDestroy = 2;

  // The engine's game start: frets are laid from second 0.
  void StartSpawn();
  // A restart: every fret is recycled and laying starts again from second 0.
  void Reset();

  // Live frets, oldest first, and free ones.
  const std::vector<Platform::GameObject*>& LiveFrets() const { return m_PoolUsed; }
  size_t FreeFrets() const { return m_Pool.size(); }
  // Next second to lay a fret at, and next second to recycle.
  int LastSecondCreated() const { return m_LastSecondCreated; }
  int LastSecondPooled() const { return m_LastSecondPooled; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CreateFret();
  void RecycleFret();

  int m_LastSecondCreated = 0;
  int m_LastSecondPooled = 0;
  bool m_IsStartGame = false;
  Platform::GameObject* m_NotesContainer = nullptr;
  std::string _fretTemplate;
  // The template's depth and rotation, given to every fret laid.
  float _templateDepth = 0;
  Platform::Vector3 _templateAngles;
  std::vector<Platform::GameObject*> m_Pool;
  std::vector<Platform::GameObject*> m_PoolUsed;
  Platform::Subscription _gameStart, _gameReset;
};

}  // namespace Kovo
