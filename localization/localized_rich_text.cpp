/*
 * Sets the label's text and then its font once, at start; without a rich label on the object it
 * logs a warning and stops.
 */
#include "localization/localized_rich_text.h"

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/ui/rich_label.h"

namespace Kovo {

void LocalizedRichText::Start() {
  auto* label = GetComponent<Platform::RichLabel>();
  if (!label) {
    Platform::Log::Warning("LocalizedRichText on ", gameObject().Name(), " has no rich label for the key \"", key, "\"");
    return;
  }
  if (!key.empty()) label->SetText(GameTexts::Get(key));
  // Runs for an empty key too; without a manager the label keeps its font.
  if (const LocalizationManager* manager = LocalizationManager::Instance()) manager->SetFont(*label);
}

}  // namespace Kovo
