#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"

namespace plumora {

OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& f, bool voicePillFixed,
                                                     bool voiceTrumpetVisible)
{
    OverlayLayerSlots::StageFacts s;
    s.companionRaised = f.companionRaised;
    s.senderEmojiMotionActive = f.senderEmojiMotionActive;
    s.giftDeliveryOwnsReceiverCompanion = f.giftDeliveryOwnsReceiverCompanion;
    s.receiverEmojiDeliveryActive = f.receiverEmojiDeliveryActive;
    s.chromeSuppressed = f.chromeSuppressed;
    s.sleepingOnDesktop = f.reminderQueued && f.placementIsDesktop;
    s.chatExpanded = f.chatExpanded;
    s.voicePillFixed = voicePillFixed;
    s.voiceTrumpetVisible = voiceTrumpetVisible;
    s.voiceSessionActive = f.realtimeVoiceSessionActive || f.speechCaptureVoiceSessionActive;
    return s;
}

} // namespace plumora
