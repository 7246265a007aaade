/*
 * Asks the loader once, in Awake, for its template, so the scene's content must be loaded by then.
 * Without a loader or template it logs a warning and creates nothing.
 */
#include "songs/addressable_go_creator.h"

#include "platform/content/template_asset.h"
#include "platform/core/log.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {

void AddressableGoCreator::Awake() {
  auto* loader = AddressableLoaderController::Instance();
  auto asset = loader ? loader->GetAddressable<Platform::TemplateAsset>(m_Path + ".prefab") : nullptr;
  if (!asset) {
    Platform::Log::Warning("No object template loaded for ", m_Path, ".prefab; ", Name(), " stays empty");
    return;
  }
  _created = asset->Instantiate(&transform());
}

}  // namespace Kovo
