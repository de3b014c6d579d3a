#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookSurfaceVisibility.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/ContinuousListeningSwitch.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageContent.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace plumora {

// The moves between the desktop and the notch, and a move asked while one runs (which does
// nothing); the journeys turn it on.
Q_LOGGING_CATEGORY(lcPlacementMoves, "com.plumora.app.placement", QtWarningMsg)

namespace {

constexpr double kScaleChangeHoldSeconds = 1.6;
// Above this the companion counts as bigger than its default size.
constexpr double kDefaultSizeCeiling = 1.55;

double packDisplayFactor(const CompanionPack* pack)
{
    return pack && pack->display() ? pack->display()->desktopSizeFactor() : 1.0;
}

} // namespace

PlacementModel::PlacementModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomyRequests(parts.autonomyRequests), m_scene(parts.scene),
      m_playback(&parts.playback), m_status(parts.status), m_defaults(parts.defaults), m_random(parts.random),
      m_resolution(parts.resolution), m_animation(parts.animation), m_landing(parts.landing),
      m_responses(parts.responses), m_chat(parts.chat), m_nook(parts.nook), m_screens(parts.screens),
      m_speechControl(parts.speechControl), m_registration(parts.registration), m_settling(parts.settling),
      m_listening(parts.listening), m_rest(parts.rest), m_progression(parts.progression),
      m_gifts(parts.giftDeliveries), m_notchPresence(parts.notchPresence),
      m_ambient(
          std::make_unique<NotchAmbientBeats>(NotchAmbientBeats::Parts{.clock = parts.stage.clock(),
                                                                       .placement = *this,
                                                                       .presence = parts.notchPresence,
                                                                       .scene = parts.scene,
                                                                       .playback = parts.playback,
                                                                       .random = parts.random,
                                                                       .animation = parts.animation,
                                                                       .talkativeness = parts.talkativeness,
                                                                       .speech = parts.speech,
                                                                       .settings = parts.settings})),
      m_bannerDismissTask(parts.stage.clock(), this, QStringLiteral("activation banner dismissal"))
{
    if (m_screens)
        connect(m_screens, &ScreenProvider::screensChanged, this, &PlacementModel::notchBandAvailableChanged);
}

PlacementModel::~PlacementModel() = default;

void PlacementModel::setPlacementTransition(const std::optional<CompanionPlacementTransition>& transition)
{
    if (!published::assignValue(m_transition, transition))
        return;
    if (transition)
        qCDebug(lcPlacementMoves).noquote()
            << "a move begins:"
            << (transition->direction == CompanionPlacementTransitionDirection::toNotch ? "to the notch"
                                                                                        : "from the notch");
    else
        qCDebug(lcPlacementMoves) << "the move ended";
    Q_EMIT placementTransitionChanged();
}

void PlacementModel::beginPlacementTransition(CompanionPlacementTransitionDirection direction,
                                              double duration, const QDateTime& startedAt)
{
    Q_EMIT placementTransitionBeginning();
    // The stage's render clock follows the transition through the overlay feed, so it goes live
    // as soon as this publishes.
    setPlacementTransition(CompanionPlacementTransition{direction, startedAt, duration});
}

void PlacementModel::clearPlacementTransition(std::optional<CompanionPlacementTransitionDirection> direction)
{
    if (direction && (!m_transition || m_transition->direction != *direction))
        return;
    setPlacementTransition(std::nullopt);
    setNotchPortalSnapshot(std::nullopt);
}

void PlacementModel::recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection direction)
{
    if (!m_transition || m_transition->direction != direction)
        return;
    clearPlacementTransition(direction);
    m_stage.setDesktopIsAirborne(false);
    m_nook.setPendingNookEditEntry(false);
    rebuildOverlay();
}

void PlacementModel::setNotchPortalSnapshot(const std::optional<NotchPortalSnapshot>& snapshot)
{
    // A snapshot holds a scene and a picture, which have no value equality: every change counts.
    if (!snapshot && !m_portalSnapshot)
        return;
    m_portalSnapshot = snapshot;
    Q_EMIT notchPortalSnapshotChanged();
}

std::optional<ScreenInfo> PlacementModel::currentStageScreen() const
{
    if (!m_screens)
        return std::nullopt;
    const QList<ScreenInfo> screens = m_screens->screens();
    if (const auto& name = m_stage.desktopCurrentDisplay())
        for (const ScreenInfo& screen : screens)
            if (screen.name == *name)
                return screen;
    return ScreenGeometry::preferredScreen(screens);
}

bool PlacementModel::notchBandAvailable() const
{
    const auto screen = currentStageScreen();
    return screen && ScreenGeometry::notchRect(*screen).height() > 0;
}

bool PlacementModel::companionPlacedInNotch() const
{
    return m_scene.activePlacement() == CompanionPlacement::notch;
}

bool PlacementModel::shouldRenderActiveNookSurface() const
{
    const AppSettingsModel* settings = m_stage.settings();
    return settings && plumora::shouldRenderActiveNookSurface(
                           settings->featureFlags().nooks, m_scene.activePlacement(),
                           m_transition ? std::optional(m_transition->direction) : std::nullopt);
}

bool PlacementModel::placementToggleAvailable() const
{
    return !m_transition && (companionPlacedInNotch() || notchBandAvailable());
}

void PlacementModel::rebuildOverlay()
{
    m_stage.overlayHost().rebuildOverlay();
}

void PlacementModel::setCompanionActivationBanner(const std::optional<CompanionActivationBannerState>& banner)
{
    if (published::assignValue(m_banner, banner))
        Q_EMIT companionActivationBannerChanged();
}

QString PlacementModel::companionName() const
{
    return m_chat.companionName();
}

void PlacementModel::presentCompanionActivationBanner(const QString& message)
{
    m_bannerDismissTask.cancel();
    const CompanionActivationBannerState banner{QUuid::createUuid(), message, m_scene.activePlacement()};
    setCompanionActivationBanner(banner);
    m_stage.overlayHost().rebuildOverlay();

    const QUuid bannerID = banner.id;
    m_bannerDismissTask.start([this, bannerID](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(seconds(bannerSeconds));
        // A banner another part put up (or took down) meanwhile is not this task's to clear.
        if (!m_banner || m_banner->id != bannerID)
            co_return;
        setCompanionActivationBanner(std::nullopt);
        m_stage.overlayHost().rebuildOverlay();
    });
}

void PlacementModel::togglePlacement()
{
    if (m_transition) {
        qCDebug(lcPlacementMoves) << "a move was asked while one runs: nothing changes";
        return;
    }
    qCDebug(lcPlacementMoves) << "a move was asked";
    const QString name = companionName();
    if (!m_stage.companionFeaturesUnlocked()) {
        m_registration.presentRegistrationSheet(QStringLiteral("Create an account to move ") + name +
                                                QStringLiteral(" between the desktop and the notch."));
        return;
    }
    const bool onDesktop = m_scene.activePlacement() == CompanionPlacement::desktop;
    if (onDesktop && m_gifts.friendGiftDeliveryPresented()) {
        m_status.setStatusMessage(QStringLiteral("Finish the gift delivery before moving ") + name +
                                  QStringLiteral(" to the nook."));
        m_stage.overlayHost().focusOverlayForDesktopInteraction();
        return;
    }
    if (!onDesktop) {
        revealDesktopFromNotch();
        return;
    }
    // Without a band under the top of the screen there is nowhere to settle: stay on the stage.
    if (!notchBandAvailable()) {
        m_status.setStatusMessage(QStringLiteral("There's no top panel for ") + name +
                                  QStringLiteral(" to settle into"));
        return;
    }
    if (m_progression)
        m_progression->recordMissionEvent(
            PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::companionSentToNotch));
    sendDesktopCompanionToNotch();
}

void PlacementModel::revealDesktopFromNotch()
{
    if (m_scene.activePlacement() != CompanionPlacement::notch || m_transition)
        return;

    m_nook.tearDownNookHover();
    m_nook.collapseNookAndPendingEntry();
    const QDateTime now = m_stage.clock().now();
    captureNotchPortalSnapshot(now);
    m_speechControl.invalidateNotchSpeech();
    if (m_speechControl.notchSpeechPlaying())
        m_speechControl.stopCompanionSpeechPlayback(false);
    beginPlacementTransition(CompanionPlacementTransitionDirection::fromNotch, revealDuration, now);
    m_stage.overlayHost().rebuildOverlay();
    m_ambient->clearNotchAmbientRetreatState();
    m_autonomyRequests.showNotchPresenceCrown();
    m_scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    m_defaults.setString(QString::fromLatin1(activePlacementKey), rawValue(CompanionPlacement::desktop));
    m_status.setStatusMessage(companionName() + QStringLiteral(" floated down from the notch"));
    launchDesktopDropFromNotch(revealDuration);
}

bool PlacementModel::interruptReminderSleepIfNeeded(bool wakeIfReady)
{
    if (!m_scene.state().queuedReminder)
        return false;
    m_settling.holdDesktopPosition();
    m_listening.disableContinuousSpeechListening();
    m_stage.setDesktopActionMenuVisible(false);
    m_chat.setDesktopChatExpanded(false);
    m_stage.clearCursorAttention();
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_rest.cancelDesktopSleepTransition();
    m_stage.setDesktopPendingWakeFullBodyIdleRecovery(false);

    if (wakeIfReady) {
        m_rest.wakeFromQueuedReminder();
        return true;
    }
    returnToReminderRest();
    return true;
}

void PlacementModel::returnToReminderRest()
{
    Clock& clock = m_stage.clock();
    m_scene.updateState([&clock](CompanionRuntimeState& state) {
        state.lastEmote = QStringLiteral("sleep");
        state.emotion = CompanionEmotionState::neutral(clock);
    });
    if (m_playback)
        m_playback->applyCompanionPlayback(m_rest.scheduledRestPlayback(), true);
    if (m_scene.activePlacement() == CompanionPlacement::desktop) {
        m_autonomyRequests.applyDesktopSleepCommentaryCycle();
    } else {
        m_stage.setDesktopPresenceMessage(std::nullopt);
        m_autonomyRequests.applyNotchSleepPresence(false);
    }
    m_status.setStatusMessage(QStringLiteral("Tap ") + companionName() + QStringLiteral(" to wake them."));
    m_stage.setDesktopInteractionHoldUntil(clock.now().addMSecs(qint64(reminderRestHoldSeconds * 1000)));
}

NotchPresenceState PlacementModel::notchPresenceState() const
{
    return m_notchPresence.notchPresenceState();
}

NotchShoulder PlacementModel::notchInteractionShoulder() const
{
    return m_notchPresence.notchInteractionShoulder();
}

QDateTime PlacementModel::notchPresenceTransitionStartedAt() const
{
    return m_notchPresence.notchPresenceTransitionStartedAt();
}

std::optional<QString> PlacementModel::notchPresenceMessage() const
{
    return m_notchPresence.notchPresenceMessage();
}

std::optional<NotchAmbientRetreatSnapshot>
PlacementModel::activeNotchAmbientRetreat(const QDateTime& at) const
{
    return m_ambient->activeNotchAmbientRetreat(at);
}

void PlacementModel::armNotchGreetingAfterCompanionSwitch()
{
    m_ambient->setNotchGreetingPending(!shouldRenderActiveNookSurface());
}

double PlacementModel::effectiveDesktopCompanionScale() const
{
    return m_stage.desktopCompanionScale() * packDisplayFactor(m_scene.selectedPack());
}

QSizeF PlacementModel::desktopAvatarSize(const CompanionPack* pack) const
{
    return DesktopStageContent::avatarSize(m_stage.desktopCompanionScale(), packDisplayFactor(pack));
}

void PlacementModel::setDesktopScale(double scale, bool keepDesktopControlsVisible)
{
    const QString name = companionName();
    if (!m_stage.companionFeaturesUnlocked()) {
        m_registration.presentRegistrationSheet(QStringLiteral("Create an account to resize ") + name +
                                                QStringLiteral("."));
        return;
    }
    if (interruptReminderSleepIfNeeded(false))
        return;
    const double clamped = std::clamp(scale, minimumDesktopScale, maximumDesktopScale);
    const double previous = m_stage.desktopCompanionScale();
    if (std::abs(clamped - previous) <= scaleChangeThreshold)
        return;

    // The stored value changes at once; the views follow it with the scale spring.
    m_stage.setDesktopCompanionScale(clamped);
    m_status.setStatusMessage(name + (clamped > kDefaultSizeCeiling
                                          ? QStringLiteral(" is taking up more space")
                                          : QStringLiteral(" is back to the default size")));
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    m_settling.restoreDesktopIdlePose(false, false);
    m_stage.setDesktopPresenceMessage(clamped > previous ? QStringLiteral("A little bigger.")
                                                         : QStringLiteral("A little smaller."));
    m_stage.setDesktopInteractionHoldUntil(
        m_stage.clock().now().addMSecs(qint64(kScaleChangeHoldSeconds * 1000)));
    if (keepDesktopControlsVisible) {
        m_stage.setDesktopActionMenuVisible(true);
        m_chat.setDesktopChatExpanded(false);
    }
}

} // namespace plumora
