#pragma once
// A popup that tells the player something: a title, a message and a button that closes it. Listeners of
// OnHide hear when it closes (they are dropped then: each showing has its own).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class RichLabel;
}  // namespace Platform

namespace Kovo {

class PopupGenericMessageController : public Platform::Component {
 public:
  Platform::RichLabel* lblTitle = nullptr;
  Platform::RichLabel* lblMessage = nullptr;

  void SetTitle(const std::string& text);
  void SetMessage(const std::string& text);
  void Show();
  // Closes the popup and tells the listeners of this showing.
  void Hide();
  bool IsVisible() const;
  // Runs once when the popup next closes.
  void AddHideHandler(std::function<void()> handler);

 private:
  std::vector<std::function<void()>> _onHide;
};

}  // namespace Kovo
