#pragma once
// The interface animations screens share. Each controller is built once and shared by every animator that
// plays it.
#include <memory>
#include <string>

namespace Platform {
class AnimationClip;
class AnimatorController;
}  // namespace Platform

namespace Kovo {

class UiAnimations {
 public:
  // A popup's body that pops in whenever it shows.
  static std::shared_ptr<const Platform::AnimatorController> PopIn();
  // A panel that grows in on the trigger "Show".
  static std::shared_ptr<const Platform::AnimatorController> GrowIn();
  // An element hidden (scale 0) until the trigger "Show" plays `show`.
  static std::shared_ptr<const Platform::AnimatorController> ShownOnTrigger(
      std::shared_ptr<const Platform::AnimationClip> show);
};

}  // namespace Kovo
