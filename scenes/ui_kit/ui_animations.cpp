/*
 * Makes the scale animations that screens attach to their animators. The two ready-made
 * controllers are function-local statics, built on the first call and shared afterwards; the
 * growing panel is the trigger-driven controller given its own clip.
 */
#include "scenes/ui_kit/ui_animations.h"

#include "platform/render/animation_clip.h"
#include "platform/render/animator_controller.h"

namespace Kovo {

using Platform::AnimationClip;
using Platform::AnimatorController;

std::shared_ptr<const AnimatorController> UiAnimations::PopIn() {
  static const auto controller = [] {
    // Overshoots to 1.04 at 0.15 s before it settles at 1, which gives the pop.
    auto pop = AnimationClip::Builder("PopupPop", 0.25f)
                   .Scale(0, {0.7f, 0.7f, 1})
                   .Scale(0.15f, {1.04f, 1.04f, 1})
                   .Scale(0.25f, {1, 1, 1})
                   .Build();
    return AnimatorController::Builder().State("Pop", pop).Build();
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::GrowIn() {
  static const auto controller = ShownOnTrigger(AnimationClip::Builder("PanelShow", 0.35f)
                                                    .Scale(0, {0.2f, 0.2f, 1})
                                                    .Scale(0.2f, {1.06f, 1.06f, 1})
                                                    .Scale(0.35f, {1, 1, 1})
                                                    .Build());
  return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::ShownOnTrigger(std::shared_ptr<const AnimationClip> show) {
  auto hidden = AnimationClip::Builder("Hidden", 0.1f).Scale(0, {0, 0, 1}).Build();
  // The one transition goes from Hidden to Show, so an element once shown is not hidden again by
  // this controller.
  return AnimatorController::Builder()
      .State("Hidden", hidden)
      .State("Show", std::move(show))
      .Transition("Hidden", "Show")
      .Trigger("Show")
      .Build();
}

}  // namespace Kovo
