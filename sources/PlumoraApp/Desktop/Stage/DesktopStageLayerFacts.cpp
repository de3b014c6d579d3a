#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"

namespace plumora {

OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& f,
                                                     std::optional<DesktopStageContent::HeadCard> card)
{
    using HeadCard = DesktopStageContent::HeadCard;
    OverlayLayerSlots::StageFacts s;
    s.companionRaised = f.companionRaised;
    s.senderEmojiMotionActive = f.senderEmojiMotionActive;
    s.giftDeliveryOwnsReceiverCompanion = f.giftDeliveryOwnsReceiverCompanion;
    s.receiverEmojiDeliveryActive = f.receiverEmojiDeliveryActive;
    s.chromeSuppressed = f.chromeSuppressed;
    s.sleepingOnDesktop = f.reminderQueued && f.placementIsDesktop;
    s.motivationalNoteShown = card == HeadCard::motivationalNote;
    s.integrationOfferShown = card == HeadCard::integrationOffer;
    s.waterReminderShown = card == HeadCard::waterReminder;
    s.stretchReminderShown = card == HeadCard::stretchReminder;
    s.chatExpanded = f.chatExpanded;
    return s;
}

} // namespace plumora
