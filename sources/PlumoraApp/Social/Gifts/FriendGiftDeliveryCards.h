#pragma once

#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <QString>

namespace plumora {

// What the notification and reveal cards say for a delivery: pure over its state, so the views
// bind to finished text. Peer names stay plain text all the way to the screen.
namespace FriendGiftDeliveryCards {

// "<sender>'s <companion> brought you a gift!"
QString notificationMessage(const PlumoraFriendGiftDeliveryState& delivery);
QString acceptLabel(const PlumoraFriendGiftDeliveryState& delivery);

struct Reveal
{
    // The box was opened: the reward is known and shown.
    bool opened = false;
    // Upper-cased: "DUPLICATE!" or "ACCESSORY".
    QString label;
    // "+25 tokens", the accessory's (or its variation's) name, or the food's.
    QString title;
    // Drawn when there is no icon picture.
    QString symbolName;
    bool tokens = false;
    // "Opening", "Closing" or "Done", with a spinner beside the first two.
    QString finishText;
    bool finishBusy = false;
    bool finishEnabled = false;
};
Reveal reveal(const PlumoraFriendGiftDeliveryState& delivery);

} // namespace FriendGiftDeliveryCards

} // namespace plumora
