#pragma once
// Builds the more-coins popup under a HUD canvas: a dimmer that closes it when tapped, a panel with its
// title, the offer's message, a coin, and the watch and no-thanks buttons. Hidden until shown.
#include "engine/connections/ads_connection.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo {

class MoreCoinsPopupController;

// The popup's controller is the root object's; the link is how the HUD drives it.
MoreCoinsPopupLink BuildMoreCoinsPopup(Platform::Transform& canvas, MoreCoinsPopupController** built = nullptr);

}  // namespace Kovo
