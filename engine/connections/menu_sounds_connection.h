#pragma once
// The interface sounds and the menu music source (MenuSoundsController), which install themselves here
// while they exist. Without them the buttons are silent.
#include <memory>
#include <string_view>

#include "platform/core/connection.h"

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo {

struct MenuSoundsConnection : Platform::Connection<MenuSoundsConnection> {
  static constexpr std::string_view kSubsystem = "menu sound controller";

  virtual ~MenuSoundsConnection() = default;
  // The interface button sound, and the "play" button sound.
  virtual void PlaySoundButton() = 0;
  virtual void PlaySoundButtonPlay() = 0;
  // Plays the clip once on the menu music source.
  virtual void PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) = 0;
};

}  // namespace Kovo
