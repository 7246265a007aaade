#include "screens/ingame/combo_controller.h"

#include <string>

#include "localization/localization_manager.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Kovo {
namespace {

// The whole picture at a resource path, pivot at its centre; null (logged) when there is none.
std::shared_ptr<Platform::Sprite> LoadWord(const std::string& pathTemplate) {
  const std::string path = LocalizationManager::Format(pathTemplate);
  const std::string file = Platform::Resources::Resolve(path, "texture");
  auto texture = file.empty() ? nullptr : Platform::TextureCache::Load(file);
  if (!texture) {
    Platform::Log::Error("ComboController: no picture at ", path);
    return nullptr;
  }
  return Platform::Sprite::FromTexture(texture, Platform::Image::kReferencePixelsPerUnit, path);
}

}  // namespace

void ComboController::Awake() {
  _sprComboTypes.clear();
  for (const std::string& path : langCombos) _sprComboTypes.push_back(LoadWord(path));
  _sprMiss = missLangCombo.empty() ? nullptr : LoadWord(missLangCombo);
}

void ComboController::ShowPicture(const std::shared_ptr<Platform::Sprite>& sprite) {
  if (!imgCombo) return;
  imgCombo->SetSprite(sprite);
  if (sprite) imgCombo->SetNativeSize();
}

void ComboController::Show(int value, int comboType) {
  if (comboType >= 0 && static_cast<size_t>(comboType) < _sprComboTypes.size())
    ShowPicture(_sprComboTypes[static_cast<size_t>(comboType)]);
  if (comboAnimator) comboAnimator->SetTrigger("Show");
  if (txtComboCount) txtComboCount->SetText(std::to_string(value));
}

void ComboController::ShowMiss() {
  ShowPicture(_sprMiss);
  if (comboAnimator) comboAnimator->SetTrigger("Show");
  if (txtComboCount) txtComboCount->SetText("");
}

void ComboController::_Reset() {
  if (comboAnimator) comboAnimator->SetTrigger("Hide");
}

}  // namespace Kovo
