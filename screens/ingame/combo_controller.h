#pragma once
// The combo pop-up of the HUD: the word of the hit type with the running combo, or the miss word, each
// shown by the "Show" animation; "Hide" takes it away on a restart. The word pictures come in one version
// per language.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class Animator;
class Image;
class Label;
class Sprite;
}  // namespace Platform

namespace Kovo {

class ComboController : public Platform::Component {
 public:
  // Triggers "Show" and "Hide".
  Platform::Animator* comboAnimator = nullptr;
  // The combo count.
  Platform::Label* txtComboCount = nullptr;
  // The word picture.
  Platform::Image* imgCombo = nullptr;
  // Resource paths of the hit-type words, one per hit type, with "{lang}" for the language code.
  std::vector<std::string> langCombos;
  // Resource path of the miss word.
  std::string missLangCombo;

  // A hit that keeps a combo going: the word of `comboType` and the count.
  void Show(int value, int comboType);
  // A miss: the miss word, no count.
  void ShowMiss();
  // A restart: the pop-up goes.
  void _Reset();

  const std::vector<std::shared_ptr<Platform::Sprite>>& sprComboTypes() const { return _sprComboTypes; }
  const std::shared_ptr<Platform::Sprite>& sprMiss() const { return _sprMiss; }

 protected:
  void Awake() override;

 private:
  void ShowPicture(const std::shared_ptr<Platform::Sprite>& sprite);

  std::vector<std::shared_ptr<Platform::Sprite>> _sprComboTypes;
  std::shared_ptr<Platform::Sprite> _sprMiss;
};

}  // namespace Kovo
