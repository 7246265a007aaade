#pragma once
// Loads the chosen skin's pictures and colours into SessionData, where the game scene's notes, buttons and
// HUD find them. It loads when its object is created, and only when the chosen skin differs from the one
// loaded last in this run. Pictures are built-in resources in one folder per skin ("gold/note_1"); a
// picture the content set lacks is drawn as a plain stand-in in the skin's colours.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Kovo {

class SkinController : public Platform::Component {
 public:
  // The resource path of one of the skin's pictures: the skin's name, "/", the file.
  std::string GetPath(std::string_view file) const { return _skinName + "/" + std::string(file); }
  // The skin this controller loaded or found loaded.
  const std::string& SkinName() const { return _skinName; }
  // True when this controller loaded the pictures (false when the skin was loaded already).
  bool Loaded() const { return _loaded; }

  // The lane colours and the special-note colour of a skin, from the tuning; false for a number that is
  // not a skin.
  static bool SkinColors(int skin, Platform::Color (&lanes)[3], Platform::Color& special);

 protected:
  void Awake() override;

 private:
  void Load(int skin);

  std::string _skinName;
  bool _loaded = false;
};

}  // namespace Kovo
