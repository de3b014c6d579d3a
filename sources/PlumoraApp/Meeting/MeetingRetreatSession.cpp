#include "PlumoraApp/Meeting/MeetingRetreatSession.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"
#include "PlumoraApp/Meeting/AudioProcessProbe.h"
#include "PlumoraApp/Meeting/MeetingEvidence.h"
#include "PlumoraApp/Meeting/MeetingLogging.h"
#include "PlumoraApp/Meeting/MeetingPlatformMatcher.h"
#include "PlumoraApp/Meeting/MeetingPresenceCoordinator.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

namespace {

const QString meetingCategory = QStringLiteral("meeting");

} // namespace

MeetingRetreatSession::MeetingRetreatSession(const Needs& needs, QObject* parent)
    : QObject(parent), m_needs(needs)
{
}

MeetingRetreatSession::~MeetingRetreatSession()
{
    // The coordinator goes before the monitor and the readers it was handed.
    m_coordinator.reset();
}

void MeetingRetreatSession::start()
{
    if (m_coordinator)
        return;
    m_matcher = std::make_unique<MeetingPlatformMatcher>();
    m_monitor = std::make_unique<AudioProcessActivityMonitor>(m_needs.audioProcesses);
    m_probe = std::make_unique<AudioProcessProbe>(m_needs.audioProcesses);
    m_evidence =
        std::make_unique<MeetingEvidence>(MeetingEvidence::Sources{.applications = m_needs.applications,
                                                                   .windows = m_needs.windows,
                                                                   .matcher = *m_matcher,
                                                                   .accessibility = m_needs.accessibility});
    m_coordinator = std::make_unique<MeetingPresenceCoordinator>(
        MeetingPresenceCoordinator::Inputs{.clock = m_needs.clock,
                                           .contextProvider = m_needs.contextProvider,
                                           .audioMonitor = *m_monitor,
                                           .evidence = *m_evidence,
                                           .probe = *m_probe,
                                           .applications = m_needs.applications,
                                           .sleep = m_needs.sleep,
                                           .processTermination = m_needs.processTermination,
                                           .owner = *this});
    m_coordinator->start();
}

void MeetingRetreatSession::stop()
{
    if (!m_coordinator)
        return;
    m_coordinator->stop();
    m_coordinator.reset();
}

MeetingRetreatConditions MeetingRetreatSession::conditions() const
{
    MeetingRetreatConditions conditions;
    conditions.isOnDesktop = m_needs.scene.activePlacement() == CompanionPlacement::desktop;
    conditions.noPlacementTransition = !m_needs.placement.placementTransitionActive();
    conditions.featuresUnlocked = m_needs.access.companionFeaturesUnlocked();
    // The gifts, voice and onboarding, built above this session, publish what they show on the
    // overlay root's and the stage's facts; the camera tells the overlay.
    const DesktopStageFacts& facts = m_needs.stageState.facts();
    conditions.noGiftDelivery = !m_needs.overlayRoot.facts().giftDeliveryPresented;
    conditions.noVoiceSession = !facts.liveConversationHoldsCompanion;
    conditions.noConversationPending = !m_needs.chat.desktopConversationPending();
    conditions.notDragging = !m_needs.stage.desktopIsDragging();
    const DesktopOverlayInteractionState camera = m_needs.overlay.overlayInteractionState();
    conditions.cameraIdle =
        !camera.cameraCapturePresented && !camera.cameraRecording && !camera.cameraReviewOpen;
    conditions.onboardingIdle = !facts.companionAttentionHeld && !m_needs.desktopContext.preAuthIntroActive();
    conditions.noQueuedReminder = !m_needs.scene.state().queuedReminder.has_value();
    conditions.noCompanionSwap = !m_needs.companionSwap.companionSwapRunning();
    conditions.browserAllowed = m_needs.desktopContext.browserAwarenessOutcome().isAllow();
    return conditions;
}

bool MeetingRetreatSession::enterMeeting(MeetingPlatform platform, const QDateTime& startedAt)
{
    Q_UNUSED(startedAt);
    if (const std::optional<QString> reason = conditions().blockReason()) {
        record(QStringLiteral("meeting_retreat_skipped"),
               DiagnosticsMetadata{{QStringLiteral("platform"), rawValue(platform)},
                                   {QStringLiteral("reason"), *reason}});
        return false;
    }
    m_needs.placement.sendDesktopCompanionToNotch();
    record(QStringLiteral("meeting_retreat_fired"),
           DiagnosticsMetadata{{QStringLiteral("platform"), rawValue(platform)}});
    return true;
}

void MeetingRetreatSession::leaveMeeting()
{
    record(QStringLiteral("meeting_ended"), std::nullopt);
}

CompanionPlacement MeetingRetreatSession::currentPlacement() const
{
    return m_needs.scene.activePlacement();
}

void MeetingRetreatSession::restorePlacement(CompanionPlacement placement)
{
    if (placement == CompanionPlacement::desktop)
        m_needs.placement.revealDesktopFromNotch();
    else
        m_needs.placement.sendDesktopCompanionToNotch();
    record(QStringLiteral("meeting_retreat_restored"),
           DiagnosticsMetadata{{QStringLiteral("placement"), placement == CompanionPlacement::desktop
                                                                 ? QStringLiteral("desktop")
                                                                 : QStringLiteral("notch")}});
}

void MeetingRetreatSession::record(const QString& message, const std::optional<DiagnosticsMetadata>& metadata)
{
    qCInfo(lcMeeting, "%s", qUtf8Printable(message));
    // The store hands the event to error reporting first, which leaves "reason" out.
    if (m_needs.diagnostics)
        m_needs.diagnostics->record(PlumoraDiagnosticsLogLevel::info, meetingCategory, message, metadata);
}

} // namespace plumora
