#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLayerNames.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

namespace plumora {

namespace {

using HeadCard = DesktopStageContent::HeadCard;

OverlayLayerSlots::StageFacts stageLayerFacts(const DesktopStageFacts& f, std::optional<HeadCard> card,
                                              bool voicePillFixed, bool voiceTrumpetVisible, bool coachmark)
{
    OverlayLayerSlots::StageFacts s;
    s.onboardingCloudsVisible = f.onboardingCloudsVisible;
    s.autumnLeafFalling = f.autumnLeafFalling;
    s.narratorSubtitlePresent = f.narratorSubtitle.has_value();
    s.senderEmojiMotionActive = f.senderEmojiMotionActive;
    s.giftDeliveryOwnsReceiverCompanion = f.giftDeliveryOwnsReceiverCompanion;
    s.receiverEmojiDeliveryActive = f.receiverEmojiDeliveryActive;
    s.cameraChromeSuppressed = f.cameraChromeSuppressed;
    s.cameraCapturePresented = f.cameraCapturePresented;
    s.cameraRecordingPresent = f.cameraRecordingPresent;
    s.cameraReviewPresent = f.cameraReviewPresent;
    s.windowVacuumFlying = f.windowVacuumFlying;
    s.doomscrollSwarming = f.doomscrollSwarming;
    s.partyLightsPerforming = f.partyLightsPerforming;
    s.sleepingOnDesktop = f.reminderQueued && f.placementIsDesktop;
    s.motivationalNoteShown = card == HeadCard::motivationalNote;
    s.integrationOfferShown = card == HeadCard::integrationOffer;
    s.waterReminderShown = card == HeadCard::waterReminder;
    s.stretchReminderShown = card == HeadCard::stretchReminder;
    s.browserAgentActive = f.browserAgentActive;
    s.chatExpanded = f.chatExpanded;
    s.voicePillFixed = voicePillFixed;
    s.voiceTrumpetVisible = voiceTrumpetVisible;
    s.voiceSessionActive = f.realtimeVoiceSessionActive || f.speechCaptureVoiceSessionActive;
    s.coachmarkPointPresent = coachmark;
    return s;
}

} // namespace

DesktopCompanionStageState::Evaluation DesktopCompanionStageState::computeEvaluation() const
{
    const DesktopStageFacts& f = m_facts;
    const QDateTime now = m_clock.now();
    Evaluation e;
    e.viewport =
        DesktopStageContent::stageViewport(m_containerSize, f.placementTransition.has_value(), m_screen);
    const QSizeF stage = e.viewport.size();
    const double scale = m_stage.desktopCompanionScale();
    e.avatarSize = DesktopStageContent::avatarSize(scale, m_packSizeFactor);
    e.shadowSize = DesktopStageContent::shadowSize(scale);
    e.layout = DesktopStageLayout::make(m_stage.currentDesktopProgress(now), m_stage.desktopCompanionLift(),
                                        stage, e.avatarSize, 22, m_packID,
                                        m_stage.figureFloorOffset(m_packID, e.avatarSize));
    e.controls = DesktopStageAnchorGeometry::controlPositions(stage, e.avatarSize, e.layout.headAnchor.x(),
                                                              e.layout.actionAnchor.y());
    e.radial = DesktopCompanionRadialMenuLayout::layout(e.layout.actionAnchor, e.layout.footAnchorY, stage,
                                                        e.avatarSize);
    const DesktopCompanionRadialControlPositions& radial = e.radial;
    const bool giftPastNotification =
        f.presentedGiftPhase && *f.presentedGiftPhase != QLatin1String("notification");
    e.radialSuppressed = f.cameraChromeSuppressed || f.senderEmojiMotionActive || f.cameraCapturePresented ||
                         f.cameraReviewPresent || giftPastNotification;
    e.bubbleAvoidBottomY = DesktopStageAnchorGeometry::bubbleAvoidBottomY(
        radial, {.onboardingRuns = f.onboardingRuns,
                 .actionMenuVisible = m_stage.desktopActionMenuVisible(),
                 .menuPresented = f.menuPresented,
                 .chatExpanded = f.chatExpanded});
    const DesktopCornerChatLayout corner =
        DesktopCornerChatLayout::layout(stage, DesktopCornerChatLayout::composerWidth, f.chatDragOffset);
    e.composerPosition = corner.composerPosition;
    e.presenceBubble = DesktopPresenceBubblePlacement::stageLayout(
        stage, e.avatarSize, e.layout.headAnchor, e.bubbleAvoidBottomY, m_stage.desktopPresenceMessage(),
        f.onboardingRuns, sizing());
    e.bubbleMaximumWidth = DesktopPresenceBubblePlacement::stageMaximumWidth(stage.width(), f.onboardingRuns);

    const std::optional<DesktopStageContent::HeadBubbleContent> head =
        DesktopStageContent::headBubbleContent({.senderEmojiMotionActive = f.senderEmojiMotionActive,
                                                .receiverEmojiDeliveryActive = f.receiverEmojiDeliveryActive,
                                                .chatExpanded = f.chatExpanded,
                                                .chatToolActivity = f.chatToolActivity,
                                                .replyPreview = f.replyPreview,
                                                .conversationPending = f.conversationPending,
                                                .showedToolActivityThisTurn = m_showedToolActivityThisTurn,
                                                .presenceMessage = m_stage.desktopPresenceMessage()});
    if (head)
        e.headBubbleText = head->text;
    if (!f.senderEmojiMotionActive && !f.cameraChromeSuppressed)
        e.bubbleText = e.headBubbleText;
    e.bubbleShowsWorkingDots = head && head->showsWorkingDots;
    if (m_emotion && !m_emotion->isNeutral(now))
        e.bubbleEmotionMood = m_emotion->mood;
    e.knockBubbleShown = f.questKnockLine && e.headBubbleText == f.questKnockLine;
    e.usesReducedMotionEntrance = e.knockBubbleShown || (f.tryOnEntranceUntil && *f.tryOnEntranceUntil > now);

    e.companionLook = DesktopStageContent::companionLayerLook(
        {.onboardingCloudsVisible = f.onboardingCloudsVisible,
         .arrivalCompanionVisible = f.arrivalCompanionVisible,
         .arrivalCompanionOpacity = f.arrivalCompanionOpacity,
         .mainFigureHidden = f.mainFigureHidden,
         .cameraReviewPresent = f.cameraReviewPresent,
         .cameraCapturePresented = f.cameraCapturePresented,
         .cameraRecordingPresent = f.cameraRecordingPresent,
         .placementTransitionPresent = f.placementTransition.has_value()});
    e.suspended = m_stage.desktopIsDragging() || m_stage.desktopIsAirborne() || m_stage.desktopIsTurning() ||
                  f.reminderQueued;

    e.headCard = DesktopStageContent::shownHeadCard(
        {.integrationOfferActive = f.integrationOfferActive,
         .waterReminderActive = f.waterReminderActive,
         .stretchReminderActive = f.stretchReminderActive,
         .motivationalNoteText = f.motivationalNoteText,
         .headBubbleText = e.headBubbleText,
         .companionAway = f.senderEmojiMotionActive || f.giftDeliveryOwnsReceiverCompanion});
    e.headCardPlacement = DesktopStageContent::headCardPlacement(stage, e.presenceBubble);
    e.browserDot = DesktopStageContent::browserActivityDotPosition(e.layout, e.avatarSize, stage);
    e.xpAnchor = DesktopStageContent::xpGainFloatAnchor(e.layout, e.avatarSize, e.controls.side);
    e.subtitleWidth = DesktopStageContent::narratorSubtitleMaximumWidth(stage.width());

    e.voicePillFixed = f.realtimeVoiceSessionActive && f.packUsesVoiceTrumpet;
    if (e.voicePillFixed)
        e.voiceTrumpetAnchor = DesktopStageAnchorGeometry::voiceTrumpetBubbleAnchor(stage);
    e.voicePillSpawn = DesktopStageAnchorGeometry::voicePillSpawnPlacement(e.layout, e.avatarSize, stage);
    e.coachmark = DesktopStageAnchorGeometry::onboardingCoachmarkPosition(
        e.layout, radial, corner.composerPosition, stage, f.onboardingRuns, f.onboardingInstruction,
        f.highlightTarget);

    const OverlayLayerSlots::StageFacts layerFacts =
        stageLayerFacts(f, e.headCard, e.voicePillFixed, m_voiceTrumpetVisible, e.coachmark.has_value());
    e.voicePillMounted = layerFacts.voiceSessionActive && !e.voicePillFixed;
    e.companionLook.zIndex = OverlayLayerSlots::companionZIndex(layerFacts);
    for (DesktopStageLayerSlot slot : OverlayLayerSlots::mountedStageLayers(layerFacts))
        e.mountedLayers << DesktopStageLayerNames::name(slot);
    return e;
}

} // namespace plumora
