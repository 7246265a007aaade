#pragma once
// Short notices ("toasts") drawn above every scene: a dark box with the text near the bottom of the
// canvas, shown for its duration and then faded out, one at a time in the order asked, as a phone shows
// them. The overlay lives in the persistent scene of the current world and is made on first use.
#include <deque>
#include <string>

#include "platform/core/component.h"

namespace Platform {

class CanvasGroup;
class Label;
class RectTransform;

class ToastOverlay : public Component {
 public:
  // Drawn over every canvas of the game.
  static constexpr int kSortingOrder = 30000;
  // Name of the overlay's object in the persistent scene.
  static constexpr const char* kObjectName = "ToastOverlay";
  // Widest box, in canvas units of the 1080-wide reference, and the text size.
  static constexpr float kMaximumTextWidth = 860;
  static constexpr float kFontSize = 46;
  // Seconds of the fade at each end of a toast's time.
  static constexpr double kFadeSeconds = 0.25;

  // Main thread. Queues a toast shown for `seconds` of real time (at least the two fades) once those
  // before it have gone; it begins at the overlay's next update.
  static void Show(std::string text, double seconds);
  // The overlay of the current world, or nullptr before the first toast.
  static ToastOverlay* Instance();

  // The text on screen now; empty when no toast shows.
  const std::string& CurrentText() const { return _current; }
  bool Showing() const { return _showing; }
  // Toasts waiting to be shown (each begins in the frame after the one before it has gone).
  size_t QueuedCount() const { return _queue.size(); }
  // The box of the toast on screen (for layout checks).
  RectTransform& Box() const { return *_box; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Pending {
    std::string text;
    double seconds;
  };
  void Enqueue(std::string text, double seconds);
  void Begin(Pending toast);
  void Hide();

  std::deque<Pending> _queue;
  std::string _current;
  double _elapsed = 0;
  double _duration = 0;
  bool _showing = false;
  RectTransform* _box = nullptr;
  CanvasGroup* _group = nullptr;
  Label* _label = nullptr;
};

}  // namespace Platform
