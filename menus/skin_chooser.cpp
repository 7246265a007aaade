/*
 * Steps through the skins and keeps the choice in the save record, which is the only place it is
 * held. A button works out the neighbouring index from the record, Select writes it back, and Show
 * reads it again to draw the preview and the name.
 */
#include "menus/skin_chooser.h"

#include <array>

#include "data/save_data.h"
#include "localization/game_texts.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"
#include "menus/menu_sounds_controller.h"
#include "skins/skins.h"

namespace Kovo {
namespace {

constexpr int kSkinCount = static_cast<int>(Skins::Names.size());

int Selected() {
  const SaveData* save = SaveData::Instance();
  return save ? save->PlayerValues().skynSelected : 0;
}

}  // namespace

std::string_view SkinChooser::NameKey(int skin) {
  static constexpr std::array<std::string_view, 4> kKeys = {GameTexts::kSkinClassic, GameTexts::kSkinEvolution,
                                                            GameTexts::kSkinGold, GameTexts::kSkinPowerful};
  // A skin added to the names without a key here stops the build instead of letting NameKey read
  // past the table.
  static_assert(kKeys.size() == Skins::Names.size());
  return skin >= 0 && skin < kSkinCount ? kKeys[static_cast<size_t>(skin)] : GameTexts::kSkinClassic;
}

void SkinChooser::Start() {
  if (leftButton) leftButton->AddListener([this] { onLeftButtonClick(); });
  if (rightButton) rightButton->AddListener([this] { onRightButtonClick(); });
  Show();
}

void SkinChooser::onRightButtonClick() { Select((Selected() + 1) % kSkinCount); }

void SkinChooser::onLeftButtonClick() {
  // From skin 0 this gives -1, which becomes 3. A remainder would not wrap it, since -1 % 4 is -1
  // in C++.
  const int previous = Selected() - 1;
  Select(previous < 0 ? kSkinCount - 1 : previous);
}

void SkinChooser::Select(int skin) {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
  SaveData* save = SaveData::Instance();
  if (!save) return;
  // Written before Show, which reads the record and would otherwise draw the old skin.
  save->PlayerValues().skynSelected = skin;
  Show();
  (void)save->Save();
}

void SkinChooser::Show() {
  // A record from elsewhere may hold any number: it shows the first skin until the player picks one.
  int skin = Selected();
  if (skin < 0 || skin >= kSkinCount) skin = 0;
  // With fewer previews than skins the old picture stays, while the name still changes.
  if (skinView && static_cast<size_t>(skin) < skinPreviews.size()) skinView->SetSprite(skinPreviews[static_cast<size_t>(skin)]);
  if (skinName) skinName->SetText(GameTexts::Get(NameKey(skin)));
}

}  // namespace Kovo
