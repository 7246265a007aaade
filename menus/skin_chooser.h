#pragma once
// The skin chooser of the settings screen: left and right buttons step through the four skins (wrapping
// round), the view shows the chosen skin's preview and its name, and every step is saved at once.
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class Button;
class Image;
class RichLabel;
class Sprite;
}  // namespace Platform

namespace Kovo {

class SkinChooser : public Platform::Component {
 public:
  Platform::Button* leftButton = nullptr;
  Platform::Button* rightButton = nullptr;
  Platform::Image* skinView = nullptr;
  // One preview per skin, in Skins::Names order.
  std::vector<std::shared_ptr<Platform::Sprite>> skinPreviews;
  // The chosen skin's name, in the language of the run.
  Platform::RichLabel* skinName = nullptr;

  void onLeftButtonClick();
  void onRightButtonClick();

  // The language-table key of a skin's name.
  static std::string_view NameKey(int skin);

 protected:
  void Start() override;

 private:
  void Show();
  void Select(int skin);
};

}  // namespace Kovo
