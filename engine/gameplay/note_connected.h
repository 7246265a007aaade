#pragma once
// The view of a note of a connected chain. Once the spawner has both ends live it links the view to its
// parent and child views; a view with a child draws a connector stretched to it. Chain notes after the
// first show the node head.
#include <memory>
#include <optional>

#include "engine/gameplay/note_base_script.h"

namespace Kovo::Engine::VisibleObjects {

class NoteConnected : public NoteBaseScript {
 public:
  // Parts of the view; the template sets them. The connector's sprite is one unit long from its pivot at
  // the bottom.
  Platform::GameObject* connector = nullptr;
  float lineWidth = 3;
  // Head of chain notes after the first, and its scale.
  std::shared_ptr<Platform::Sprite> sprNode;
  Platform::Vector3 scaleNode{0.7f, 0.7f, 1};
  // The links are made.
  bool ConnectionSetedUp = false;

  // Links the view to its parent and child views (either may be null), once.
  void Connect(NoteConnected* noteParent, NoteConnected* noteTo);
  // The linked child and parent views, or null (also once the partner has gone back to its pool).
  NoteConnected* child() const { return _noteTo; }
  NoteConnected* parent() const { return _noteParent; }

  // Touched: only the first note of a chain shrinks away; the device vibrates and the connector blinks.
  void PlayNote() override;
  // Let go: the connector stops blinking.
  void ReleaseNote() override;
  void OnSpecialModeActivated() override;
  void OnSpecialModeEnd() override;
  void Reset() override;

  bool ConnectorBlinking() const { return _blinkAction && _blinkAction->Active(); }
  Platform::SpriteRenderer* ConnectorRenderer() const { return _connectorSpriteRender; }

 protected:
  void Awake() override;
  void Update() override;
  void RestoreDetachedParts() override;

 private:
  bool IsFirstOfChain() const { return noteInfo && !noteInfo->isNode(); }

  std::optional<Kovo::BlinkAction> _blinkAction;
  NoteConnected* _noteTo = nullptr;
  NoteConnected* _noteParent = nullptr;
  Platform::SpriteRenderer* _connectorSpriteRender = nullptr;
  Platform::Vector3 _connectorPosition, _connectorScale{1, 1, 1}, _connectorAngles;
  bool _connectorDetached = false;
};

}  // namespace Kovo::Engine::VisibleObjects
