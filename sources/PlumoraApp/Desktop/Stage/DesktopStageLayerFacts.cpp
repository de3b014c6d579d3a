#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"

namespace plumora {

OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& f)
{
    OverlayLayerSlots::StageFacts s;
    s.companionRaised = f.companionRaised;
    s.senderEmojiMotionActive = f.senderEmojiMotionActive;
    s.giftDeliveryOwnsReceiverCompanion = f.giftDeliveryOwnsReceiverCompanion;
    s.receiverEmojiDeliveryActive = f.receiverEmojiDeliveryActive;
    s.chromeSuppressed = f.chromeSuppressed;
    s.sleepingOnDesktop = f.reminderQueued && f.placementIsDesktop;
    s.chatExpanded = f.chatExpanded;
    return s;
}

} // namespace plumora
