#pragma once
// The special-mode charge bar: segments ("picks") stacked from the bottom, each grown in height over its
// share of the charge. It appears with the first charge and goes away when special mode ends or the last
// star note of the song has passed (never while special mode runs).
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class Animator;
class Image;
class RectTransform;
}  // namespace Platform

namespace Kovo {

class SpecialModeController;

class SpecialModeBarController : public Platform::Component {
 public:
  // The engine's special-mode controller; the HUD assigns it before the bar starts.
  SpecialModeController* Controller = nullptr;
  // The segments, bottom first: bottom-anchored rectangles grown in height, and their images.
  std::vector<Platform::RectTransform*> recPicks;
  std::vector<Platform::Image*> imgPicks;

  // A new charge, 0 to 1.
  void ProcessValueChange(float value);
  void Show();
  void Hide();
  // Hides the bar and empties it.
  void Reset();
  // Every segment empty, and the charge ranges set.
  void ResetValues();

  bool IsVisible() const { return _isVisible; }
  float OriginalHeight() const { return _originalHeight; }
  const std::vector<std::pair<float, float>>& FromTo() const { return _fromTo; }

 protected:
  void Start() override;

 private:
  void SetHeight(Platform::RectTransform& segment, float height);

  float _originalHeight = 0;
  std::vector<std::pair<float, float>> _fromTo;
  float _totalEach = 0;
  bool _isVisible = false;
  Platform::Animator* _animator = nullptr;
  Platform::Subscription _valueChange;
};

}  // namespace Kovo
