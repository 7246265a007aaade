/*
 * Fills in and opens or closes a popup by switching its game object, and keeps a list of callbacks
 * for the next close. Hide takes the callbacks out of that list before it runs them, so those
 * added meanwhile wait for the next closing.
 */
#include "screens/song_list/popup_generic_message_controller.h"

#include "platform/core/game_object.h"
#include "platform/ui/rich_label.h"

namespace Kovo {

void PopupGenericMessageController::SetTitle(const std::string& text) {
  if (lblTitle) lblTitle->SetText(text);
}

void PopupGenericMessageController::SetMessage(const std::string& text) {
  if (lblMessage) lblMessage->SetText(text);
}

void PopupGenericMessageController::Show() { gameObject().SetActive(true); }

bool PopupGenericMessageController::IsVisible() const { return gameObject().ActiveInHierarchy(); }

void PopupGenericMessageController::AddHideHandler(std::function<void()> handler) {
  if (handler) _onHide.push_back(std::move(handler));
}

void PopupGenericMessageController::Hide() {
  gameObject().SetActive(false);
  // A handler may show the popup again with handlers of its own.
  auto handlers = std::move(_onHide);
  // A moved-from vector is valid but its contents are unspecified, hence the explicit clear.
  _onHide.clear();
  for (auto& handler : handlers) handler();
}

}  // namespace Kovo
