#pragma once
// The mania (life) bar: a filled image that glides toward the value last set, and can be frozen.
#include "platform/core/component.h"

namespace Platform {
class Image;
}  // namespace Platform

namespace Kovo {

class CustomSlider : public Platform::Component {
 public:
  // The filled image whose fill amount (0..1) is the bar; set by the scene.
  Platform::Image* fill = nullptr;
  // The value that fills the bar completely (the mania maximum).
  float total = 100;
  // How fast the shown fill approaches the target, per second.
  float speed = 6;

  // Aims the bar at `value` (negative values aim at 0), starting from the fill shown now.
  void SetValue(int value);
  // Lets the bar move again, from what the fill shows now (a countdown may have filled it meanwhile).
  void Continue();
  // Freezes the bar.
  void Stop() { isUpdate = false; }

  bool IsUpdate() const { return isUpdate; }
  float CurrentValue() const { return currentValue; }
  float TargetValue() const { return targetValue; }

 protected:
  void Update() override;

 private:
  float currentValue = 0;
  float targetValue = 0;
  bool isUpdate = true;
};

}  // namespace Kovo
