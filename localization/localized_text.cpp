/*
 * Looks the key up once, at start, so a key changed later has no effect; a missing label is logged
 * and nothing is written.
 */
#include "localization/localized_text.h"

#include "localization/game_texts.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

namespace Kovo {

void LocalizedText::Start() {
  auto* label = GetComponent<Platform::Label>();
  if (!label) {
    Platform::Log::Warning("LocalizedText on ", gameObject().Name(), " has no label for the key \"", key, "\"");
    return;
  }
  label->SetText(GameTexts::Get(key));
}

}  // namespace Kovo
