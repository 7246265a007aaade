#pragma once
// The desktop ad network's house advert, made from our own content: once the song database is published,
// one shipped catalogue song is picked at random and its audio loaded; every video then shows its title,
// its genre and its music. Long-lived; made with the platform services.
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo::App {

class HouseAdvertLoader : public Platform::Component {
 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Kovo::App
