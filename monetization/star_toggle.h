#pragma once
// One star of the rating prompt: a picture that switches between its on and off sprites. A press on it
// switches it on and tells its row, which lights every star up to it.
#include <memory>

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace Platform {
class Image;
class Sprite;
}  // namespace Platform

namespace Kovo {

class RatePopupStars;

class StarToggle : public Platform::Component, public Platform::IPointerDownHandler {
 public:
  // Set by the scene.
  Platform::Image* image = nullptr;
  std::shared_ptr<Platform::Sprite> onImage;
  std::shared_ptr<Platform::Sprite> offImage;

  bool IsSelected() const { return isSelected; }
  int Index() const { return index; }
  void SwitchOn();
  void SwitchOff();
  // Stars change only through their row.
  void Switch() {}
  void setParent(RatePopupStars* row) { parent = row; }
  void setIndex(int value) { index = value; }

  void OnPointerDown(Platform::PointerEventData& data) override;

 private:
  void Show(const std::shared_ptr<Platform::Sprite>& sprite, bool selected);

  RatePopupStars* parent = nullptr;
  int index = 0;
  bool isSelected = false;
};

}  // namespace Kovo
