#pragma once
// A picture with words on it, in the language of the run: at creation it fetches the texture at m_Path
// ("{lang}" standing for the language code) from what the content loader loaded for the scene, and puts a
// sprite of the whole texture, pivot at its centre, into m_Image. The scene's dependences must list the path.
#include <string>

#include "platform/core/component.h"

namespace Platform {
class Image;
}

namespace Kovo {

class AddressableLocalizedSprite : public Platform::Component {
 public:
  // Scene values: the content path of the picture (may hold "{lang}"), and the image to fill.
  std::string m_Path;
  Platform::Image* m_Image = nullptr;

 protected:
  void Awake() override;
};

}  // namespace Kovo
