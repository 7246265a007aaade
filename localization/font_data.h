#pragma once
// Font replacements per language: a rich label designed with `fontOriginal` (and a material of a listed
// name) shows in `fontReplaced` (and that material's replacement) in the language `lang`. Fonts and
// materials are matched by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/font_material.h"

namespace Kovo {

struct MaterialSetting {
  Platform::FontMaterial materialOriginal;
  Platform::FontMaterial materialReplaced;
};

struct FontSetting {
  std::shared_ptr<Platform::Font> fontOriginal;
  std::shared_ptr<Platform::Font> fontReplaced;
  std::vector<MaterialSetting> materials;
};

struct FontData {
  std::string lang;
  std::vector<FontSetting> fontSettings;
};

}  // namespace Kovo
