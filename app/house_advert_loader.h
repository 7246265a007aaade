#pragma once
// The desktop ad network's house advert, made from our own content: once the song database is published,
// one shipped catalogue song is picked at random and its audio loaded, a few seconds after the start so that
// it does not hold up the first screens; every video then shows its title, its genre and half a minute of its
// music (looped for a longer video). Long-lived; made with the platform services.
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo::App {

class HouseAdvertLoader : public Platform::Component {
 public:
  // Seconds of music an advert keeps: the whole decoded song would stay in memory for the whole run.
  static constexpr double kExcerptSeconds = 30;
  // `seconds` of `song` from `fromSeconds` on (less at its end; from its start when `fromSeconds` is past
  // the point where a whole excerpt still fits), as a clip of its own.
  static std::shared_ptr<Platform::AudioClip> Excerpt(const Platform::AudioClip& song, double fromSeconds,
                                                      double seconds);

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Kovo::App
