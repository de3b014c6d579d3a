#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"

namespace plumora {

OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& f,
                                                     std::optional<DesktopStageContent::HeadCard> card,
                                                     bool voicePillFixed, bool voiceTrumpetVisible)
{
    using HeadCard = DesktopStageContent::HeadCard;
    OverlayLayerSlots::StageFacts s;
    s.companionRaised = f.companionRaised;
    s.companionCarriedOff = f.companionCarriedOff.held();
    s.floatsHeld = f.headBubbleAndFloatsHeld.held();
    s.chromeSuppressed = f.chromeSuppressed;
    s.sleepZsFloat = f.sleepZsFloat;
    s.motivationalNoteShown = card == HeadCard::motivationalNote;
    s.integrationOfferShown = card == HeadCard::integrationOffer;
    s.waterReminderShown = card == HeadCard::waterReminder;
    s.stretchReminderShown = card == HeadCard::stretchReminder;
    s.chatExpanded = f.chatExpanded;
    s.voicePillFixed = voicePillFixed;
    s.voiceTrumpetVisible = voiceTrumpetVisible;
    s.voiceSessionActive = f.realtimeVoiceSessionActive || f.speechCaptureVoiceSessionActive;
    return s;
}

} // namespace plumora
