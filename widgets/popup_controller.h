#pragma once
// A popup: an object shown and hidden as a whole, with one show and one hide callback, that the back key
// (Escape) closes unless it is told to block it.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"

namespace Kovo {

class PopupController : public Platform::Component {
 public:
  // Called after the popup shows, and after it hides; either may be empty.
  std::function<void()> onShow;
  std::function<void()> onHide;

  // While set the back key does not close the popup.
  bool BlockBackButton() const { return _blockBackButton; }
  void SetBlockBackButton(bool block) { _blockBackButton = block; }
  // The popup's object is active in the scene.
  bool IsVisible() const;

  // Activates the popup's object, then calls onShow.
  void Show();
  // Deactivates the popup's object, then calls onHide.
  void Hide();

 protected:
  // Runs when the popup has been activated by Show, before onShow.
  virtual void OnShown() {}
  // Closes the popup when the back key went down this frame (subclasses call it from their Update).
  void Update() override;

 private:
  bool _blockBackButton = false;
  std::uint64_t _shownFrame = 0;
};

}  // namespace Kovo
