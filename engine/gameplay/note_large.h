#pragma once
// The view of a hold: a head and a hold line as long as the hold, with a glow at its top and a marker at
// its end. The line blinks while held and fades when released.
#include <optional>

#include "engine/gameplay/note_base_script.h"

namespace Kovo::Engine::VisibleObjects {

class NoteLarge : public NoteBaseScript {
 public:
  // Parts of the view; the template sets them. The glow and the end marker are children of the line,
  // whose sprite is one unit long from its pivot at the bottom.
  Platform::GameObject* line = nullptr;
  Platform::GameObject* TopOutterGlow = nullptr;
  Platform::GameObject* endLineIndicator = nullptr;

  // Touched: the head shrinks away, the device vibrates and the line blinks.
  void PlayNote() override;
  // Let go: the line stops blinking and fades.
  void ReleaseNote() override;
  // Also tints the line and glow and lays the line out along the hold.
  void UpdateUI() override;
  void OnSpecialModeActivated() override;
  void OnSpecialModeEnd() override;
  void Reset() override;

  // Width of the hold line (the tuning's LineLargeWidth).
  float LineWidth() const { return _lineWidth; }
  bool LineBlinking() const { return _blinkAction && _blinkAction->Active(); }
  bool LineFading() const { return _fadeOutLine && _fadeOutLine->Active(); }
  Platform::SpriteRenderer* LineRenderer() const { return _sprLine; }

 protected:
  void Awake() override;
  void Update() override;
  void RestoreDetachedParts() override;

 private:
  void TintLine(Platform::Color color);

  Platform::SpriteRenderer* _sprLine = nullptr;
  Platform::SpriteRenderer* _sprTopOutterGlow = nullptr;
  std::optional<Kovo::BlinkAction> _blinkAction;
  std::optional<Kovo::FadeOutAlpha> _fadeOutLine;
  float _lineWidth = 3;
  // The line's and glow's own transforms, restored when the line comes back under the view.
  Platform::Vector3 _linePosition, _lineScale{1, 1, 1}, _glowScale{1, 1, 1}, _endScale{1, 1, 1};
  bool _lineDetached = false;
};

}  // namespace Kovo::Engine::VisibleObjects
