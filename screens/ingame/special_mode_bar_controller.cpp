#include "screens/ingame/special_mode_bar_controller.h"

#include "data/session_data.h"
#include "engine/gameplay/special_mode_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Kovo {

void SpecialModeBarController::Start() {
  if (const SessionData* session = SessionData::Instance())
    for (Platform::Image* image : imgPicks)
      if (image && session->sprSpecialModeBarPick) image->SetSprite(session->sprSpecialModeBarPick);
  _animator = GetComponent<Platform::Animator>();
  if (Controller) _valueChange = Controller->OnValueChange.Subscribe([this](float v) { ProcessValueChange(v); });
  _fromTo.assign(recPicks.size(), {0.0f, 0.0f});
  // Read before ResetValues sets the heights to 0; the first segment's height serves as the full
  // height of them all.
  _originalHeight = recPicks.empty() || !recPicks[0] ? 0 : recPicks[0]->Size().y;
  _totalEach = recPicks.empty() ? 0 : 1.0f / static_cast<float>(recPicks.size());
  ResetValues();
}

void SpecialModeBarController::SetHeight(Platform::RectTransform& segment, float height) {
  segment.SetSizeWithCurrentAnchors(1, height);
}

void SpecialModeBarController::ResetValues() {
  for (size_t i = 0; i < recPicks.size(); ++i) {
    if (recPicks[i]) SetHeight(*recPicks[i], 0);
    if (i < _fromTo.size())
      _fromTo[i] = {static_cast<float>(i) * _totalEach, static_cast<float>(i + 1) * _totalEach};
  }
}

void SpecialModeBarController::ProcessValueChange(float value) {
  if (value > 0 && !_isVisible) Show();
  for (size_t i = 0; i < recPicks.size() && i < _fromTo.size(); ++i) {
    if (!recPicks[i]) continue;
    const auto [from, to] = _fromTo[i];
    float height;
    // With four segments and a charge of 0.6, the first two are full, the third covers 0.5 to 0.75
    // and gets 0.4 of the height, and the fourth stays empty.
    if (value < from) height = 0;
    else if (value <= to) height = (value - from) / (to - from) * _originalHeight;
    else height = _originalHeight;
    SetHeight(*recPicks[i], height);
  }
}

// A trigger stays set until the animator uses it, and the animator takes one transition per frame. Show and
// Hide can both come within one frame (the last star note's time passes, then that note is hit and starts
// special mode), so a pending opposite trigger is withdrawn instead of queueing both: the bar then stays as
// it is drawn, rather than playing the second animation a frame after the first.
void SpecialModeBarController::Show() {
  if (_isVisible) return;
  if (_animator) {
    if (_animator->IsTriggerSet("Hide")) _animator->ResetTrigger("Hide");
    else _animator->SetTrigger("Show");
  }
  _isVisible = true;
}

void SpecialModeBarController::Hide() {
  if (!_isVisible || (Controller && Controller->InSpecialMode())) return;
  if (_animator) {
    if (_animator->IsTriggerSet("Show")) _animator->ResetTrigger("Show");
    else _animator->SetTrigger("Hide");
  }
  _isVisible = false;
}

void SpecialModeBarController::Reset() {
  // Hide does nothing during special mode; the segments are emptied either way.
  Hide();
  ResetValues();
}

}  // namespace Kovo
