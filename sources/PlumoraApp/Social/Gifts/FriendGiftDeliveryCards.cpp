#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryCards.h"

#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

namespace plumora::FriendGiftDeliveryCards {

QString notificationMessage(const PlumoraFriendGiftDeliveryState& delivery)
{
    return PlumoraPeerText::shown(delivery.gift.senderDisplayName) + QStringLiteral("'s ") +
           PlumoraPeerText::shown(delivery.gift.senderCompanionName) + QStringLiteral(" brought you a gift!");
}

QString acceptLabel(const PlumoraFriendGiftDeliveryState& delivery)
{
    return delivery.acceptPending ? QStringLiteral("Accepting") : QStringLiteral("Accept");
}

Reveal reveal(const PlumoraFriendGiftDeliveryState& delivery)
{
    Reveal out;
    out.opened = delivery.gift.inventoryGrantedAt.has_value();
    out.tokens = delivery.rewardOutcome == PlumoraFriendGiftRewardOutcome::duplicateTokens;
    if (out.tokens) {
        out.label = QStringLiteral("Duplicate!").toUpper();
        out.title = QStringLiteral("+") + QString::number(delivery.rewardTokens) + QStringLiteral(" tokens");
        out.symbolName = QStringLiteral("circlebadge.2.fill");
    } else {
        out.label = QStringLiteral("Accessory").toUpper();
        if (delivery.rewardAccessory) {
            out.title = delivery.rewardAccessory->title();
            out.symbolName = delivery.rewardAccessory->fallbackSymbolName;
        } else {
            out.title = InventoryFeeding::displayName(delivery.gift.rewardFood);
            out.symbolName = InventoryFeeding::symbolName(delivery.gift.rewardFood);
        }
    }
    const bool completing = delivery.phase == PlumoraFriendGiftDeliveryPhase::completing;
    out.finishText = delivery.boxOpenPending ? QStringLiteral("Opening")
                     : completing            ? QStringLiteral("Closing")
                                             : QStringLiteral("Done");
    out.finishBusy = delivery.boxOpenPending || completing;
    out.finishEnabled = !completing && !delivery.boxOpenPending && out.opened;
    return out;
}

} // namespace plumora::FriendGiftDeliveryCards
