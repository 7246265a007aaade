/*
 * Shows the word picture, the count and the animation for a hit or a miss. Awake loads the
 * pictures from the paths set on the component, so the paths must be in place before it runs. Show
 * and ShowMiss then only swap the loaded pictures.
 */
#include "screens/ingame/combo_controller.h"

#include <string>

#include "localization/localization_manager.h"
#include "platform/render/animator.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Kovo {
namespace {

// The word's picture for the current language, whole, pivot at its centre; null (reported) when there is none.
std::shared_ptr<Platform::Sprite> LoadWord(const std::string& pathTemplate) {
  Platform::PictureCut cut;
  cut.pixelsPerUnit = Platform::Image::kReferencePixelsPerUnit;
  return Platform::Pictures::Load(LocalizationManager::Format(pathTemplate), cut);
}

}  // namespace

void ComboController::Awake() {
  _sprComboTypes.clear();
  // A word that fails to load still takes its place as null, so an index here keeps matching the
  // same index in langCombos.
  for (const std::string& path : langCombos) _sprComboTypes.push_back(LoadWord(path));
  _sprMiss = missLangCombo.empty() ? nullptr : LoadWord(missLangCombo);
}

void ComboController::ShowPicture(const std::shared_ptr<Platform::Sprite>& sprite) {
  if (!imgCombo) return;
  imgCombo->SetSprite(sprite);
  // With a null sprite the image keeps its last size.
  if (sprite) imgCombo->SetNativeSize();
}

void ComboController::Show(int value, int comboType) {
  // A type outside the list leaves the previous picture; the animation and the count still go
  // ahead.
  if (comboType >= 0 && static_cast<size_t>(comboType) < _sprComboTypes.size())
    ShowPicture(_sprComboTypes[static_cast<size_t>(comboType)]);
  if (comboAnimator) comboAnimator->SetTrigger("Show");
  if (txtComboCount) txtComboCount->SetText(std::to_string(value));
}

void ComboController::ShowMiss() {
  ShowPicture(_sprMiss);
  if (comboAnimator) comboAnimator->SetTrigger("Show");
  // Clears the count left by the last hit.
  if (txtComboCount) txtComboCount->SetText("");
}

void ComboController::_Reset() {
  if (comboAnimator) comboAnimator->SetTrigger("Hide");
}

}  // namespace Kovo
