#include "screens/ingame/custom_slider.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace Kovo {

void CustomSlider::SetValue(int value) {
  if (fill) currentValue = fill->FillAmount();
  targetValue = total > 0 ? static_cast<float>(std::max(value, 0)) / total : 0;
}

void CustomSlider::Continue() {
  isUpdate = true;
  if (fill) currentValue = fill->FillAmount();
}

void CustomSlider::Update() {
  if (!isUpdate || !fill) return;
  // The bar follows the song's tempo as well as the frame time.
  const float t = std::clamp(Platform::Time::DeltaTime() * speed * Platform::Time::TimeScale(), 0.0f, 1.0f);
  currentValue += (targetValue - currentValue) * t;
  fill->SetFillAmount(currentValue);
}

}  // namespace Kovo
