/*
 * Fills an image with a texture that the content loader already holds for the current scene. It
 * starts no load of its own, so the scene's dependencies must be loaded before Awake runs;
 * otherwise it logs the reason and leaves the image as it was.
 */
#include "songs/addressable_localized_sprite.h"

#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {

void AddressableLocalizedSprite::Awake() {
  const AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (!loader) {
    Platform::Log::Error("AddressableLocalizedSprite on ", gameObject().Name(), ": no content loader for ", m_Path);
    return;
  }
  auto texture = loader->GetAddressable<Platform::Texture>(m_Path);
  // Null covers two cases: no object was recorded under the key, or the recorded object is not a
  // texture.
  if (!texture) {
    Platform::Log::Error("AddressableLocalizedSprite on ", gameObject().Name(), ": ",
                         AddressableLoaderController::GetPathFinal(m_Path), " was not loaded for this scene");
    return;
  }
  if (!m_Image) {
    Platform::Log::Warning("AddressableLocalizedSprite on ", gameObject().Name(), " has no image to fill");
    return;
  }
  m_Image->SetSprite(Platform::Sprite::FromTexture(texture, Platform::Image::kReferencePixelsPerUnit,
                                                   AddressableLoaderController::GetPathFinal(m_Path)));
}

}  // namespace Kovo
