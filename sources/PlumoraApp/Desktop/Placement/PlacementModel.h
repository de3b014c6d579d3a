#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageSceneValues.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/ShellHosts/CompanionPlacementToggle.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionActivationBannerState.h"
#include "PlumoraCore/Models/CompanionPlacementTransition.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

class DesktopAutonomyRequests;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechControl;
class CompanionSpeechController;
class CompanionRestTransitions;
class ContinuousListeningSwitch;
class ProgressionModel;
class DesktopChatModel;
class DesktopLandingController;
class DesktopResponseController;
class DesktopSettling;
class DesktopStageModel;
class NookPresentationModel;
class NotchAmbientBeats;
class RandomSource;
class ScreenProvider;
class SettingsAccessGate;
class TalkativenessModel;
class UserDefaults;
struct NotchFlightClips;

// Where the companion lives and its moves between the desktop and the notch: the toggle the
// user reaches from several places, the descent from the notch, the running move, the banner
// that announces a newly active companion, and the way a reminder's rest is interrupted. It is
// the notch dashboard's source for the presence and the portal, and arms the greeting a
// switched-in companion owes at the notch.
class PlacementModel : public QObject,
                       public CompanionPlacementToggle,
                       public CompanionRestInterruption,
                       public NotchDashboardFacts,
                       public CompanionSpeechPlacement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A move between the desktop and the notch is running.
    Q_PROPERTY(
        bool placementTransitionRunning READ placementTransitionRunning NOTIFY placementTransitionChanged)
    // The banner announcing a newly active companion is shown.
    Q_PROPERTY(
        bool activationBannerVisible READ activationBannerVisible NOTIFY companionActivationBannerChanged)
    // Its text; empty while no banner shows.
    Q_PROPERTY(
        QString activationBannerMessage READ activationBannerMessage NOTIFY companionActivationBannerChanged)
    // The screen the companion is on has a band under its top edge to settle into.
    Q_PROPERTY(bool notchBandAvailable READ notchBandAvailable NOTIFY notchBandAvailableChanged)

public:
    static constexpr auto activePlacementKey = "plumora.activePlacement";
    static constexpr double revealDuration = 0.86;
    static constexpr double bannerSeconds = 4.0;
    static constexpr double reminderRestHoldSeconds = 3.2;
    static constexpr double minimumDesktopScale = 1.5;
    static constexpr double maximumDesktopScale = 4.8;
    // Scale changes this small or smaller are ignored.
    static constexpr double scaleChangeThreshold = 0.005;
    // The spring the figure's size follows (response, damping fraction).
    static constexpr double scaleSpringResponse = 0.26;
    static constexpr double scaleSpringDampingFraction = 0.82;

    // The parts the moves use; all outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        AppStatusModel& status;
        UserDefaults& defaults;
        RandomSource& random;
        CompanionAnimationResolution& resolution;
        CompanionAnimationParts& animation;
        DesktopLandingController& landing;
        DesktopResponseController& responses;
        const TalkativenessModel& talkativeness;
        DesktopChatModel& chat;
        NookPresentationModel& nook;
        // The notch speaks with a voice when the pack has one and voice replies are on.
        const CompanionSpeechController& speech;
        // Stops the companion's speech and makes pending notch phrases stale on a move.
        CompanionSpeechControl& speechControl;
        // The sign-in sheet a user who may not use the companion features meets instead.
        SettingsAccessGate& registration;
        // Holds the figure for a move and restores its idle pose after a resize.
        DesktopSettling& settling;
        const AppSettingsModel& settings;
        // A move stops hands-free listening.
        ContinuousListeningSwitch& listening;
        // A move cuts a sleep transition short; waking for a queued reminder.
        CompanionRestTransitions& rest;
        // The notch crown and the sleep presence a move asks autonomy for.
        DesktopAutonomyRequests& autonomyRequests;
        // The notch presence loop autonomy runs (NotchPresenceControlRelay, joined by autonomy);
        // while it is absent a move asks autonomy for the crown instead.
        NotchPresenceControlRelay& notchPresence;
        // A friend's gift delivery on the desktop keeps the companion there
        // (PlacementGiftDeliveriesRelay, joined by the gifts).
        const PlacementGiftDeliveries& giftDeliveries;
        // Absent on a platform without a screen list.
        const ScreenProvider* screens = nullptr;
        // Sending the companion to the notch counts for the day's missions; the placement tests
        // build the part without the progression (nothing is counted then).
        ProgressionModel* progression = nullptr;
    };

    explicit PlacementModel(const Parts& parts, QObject* parent = nullptr);
    ~PlacementModel() override;

    const ProgressionModel* progression() const { return m_progression; }
    const PlacementGiftDeliveries& giftDeliveries() const { return m_gifts; }
    // The notch's ambient beats and retreat, owned here.
    NotchAmbientBeats& notchAmbient() { return *m_ambient; }
    const NotchAmbientBeats& notchAmbient() const { return *m_ambient; }

    const std::optional<CompanionPlacementTransition>& placementTransition() const { return m_transition; }
    bool placementTransitionActive() const override { return m_transition.has_value(); }
    // The nook feature is not off and the companion sits in the notch or is moving into it.
    bool shouldRenderActiveNookSurface() const override;
    void setPlacementTransition(const std::optional<CompanionPlacementTransition>& transition);
    // Starts a move: ends desktop gags and wakes the render clock.
    void beginPlacementTransition(CompanionPlacementTransitionDirection direction, double duration,
                                  const QDateTime& startedAt);
    // Ends the running move and its portal snapshot; with a direction only a move that way.
    void clearPlacementTransition(std::optional<CompanionPlacementTransitionDirection> direction);
    // A move that way was cut short: clears it and lets the figure come to rest where it is.
    void recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection direction);
    bool placementTransitionRunning() const { return m_transition.has_value(); }

    // The frozen notch figure while the companion leaves the notch.
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override { return m_portalSnapshot; }
    void setNotchPortalSnapshot(const std::optional<NotchPortalSnapshot>& snapshot);

    // The user's scale times the selected pack's display factor.
    double effectiveDesktopCompanionScale() const;
    // The figure's size on the desktop for `pack` (null: no pack) at the user's scale.
    QSizeF desktopAvatarSize(const CompanionPack* pack) const;
    // Changes the figure's size within 1.5...4.8, saying so, for a user who may.
    Q_INVOKABLE void setDesktopScale(double scale, bool keepDesktopControlsVisible);

    bool notchBandAvailable() const;
    // The screen the stage is on, else the preferred one; none without screens.
    std::optional<ScreenInfo> currentStageScreen() const;

    const std::optional<CompanionActivationBannerState>& companionActivationBanner() const
    {
        return m_banner;
    }
    void setCompanionActivationBanner(const std::optional<CompanionActivationBannerState>& banner);
    bool activationBannerVisible() const { return m_banner.has_value(); }
    QString activationBannerMessage() const { return m_banner ? m_banner->message : QString(); }
    // Shows a banner for 4 s, replacing any banner shown before (whose dismissal then never runs).
    Q_INVOKABLE void presentCompanionActivationBanner(const QString& message);

    // Sends the companion from the desktop into the notch, or brings it down, once the user may
    // and nothing holds it on the desktop. Ignored while a move runs.
    Q_INVOKABLE void togglePlacement() override;
    bool companionPlacedInNotch() const override;
    bool placementToggleAvailable() const override;
    // Brings the companion down from the notch onto the desktop; ignored unless it sits in the
    // notch with no move running.
    void revealDesktopFromNotch();
    // With a reminder queued, wakes the companion to deliver it, or puts it back to rest with a
    // hint; answers whether a reminder was queued (nothing changes otherwise).
    bool interruptReminderSleepIfNeeded(bool wakeIfReady) override;

    // The flight from the desktop up into the notch; returns at once, the figure flies on.
    void sendDesktopCompanionToNotch();
    // Freezes the notch figure as it is at `at` for the portal the notch draws while it leaves.
    void captureNotchPortalSnapshot(const QDateTime& at);
    // The fall out of the notch onto the desktop floor over `duration` seconds,
    // its landing and the hand-over to the desktop.
    void launchDesktopDropFromNotch(double duration);
    // How high the figure rises on `screen` (none: a 38-point notch) before it is gone.
    double notchPortalLift(const std::optional<ScreenInfo>& screen, const QSizeF& stageSize,
                           const QSizeF& avatarSize) const;

    // The name the companion goes by for the current user.
    QString companionName() const;

    // The notch dashboard's facts: the presence as the notch presence loop shows it (the crown
    // on the left shoulder, no message, while there is none), the retreat and the portal.
    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime& at) const override;

    void armNotchGreetingAfterCompanionSwitch();

Q_SIGNALS:
    void placementTransitionChanged();
    // A move is about to begin: every gag running on the desktop ends first.
    void placementTransitionBeginning();
    // The companion is summoned into the notch: a perch it holds ends, and the flight takes the
    // figure from where the perch leaves it.
    void summonedOffThePerch();
    // The companion arrived in the notch with the nook's editor asked for.
    void nookEditEntryArrived();
    void companionActivationBannerChanged();
    void notchPortalSnapshotChanged();
    void notchBandAvailableChanged();

private:
    struct FlightPlan
    {
        double duration = 0;
        double liftDelay = 0;
        double startProgress = 0;
        double startLift = 0;
        double portalLift = 0;
    };
    struct DropPlan
    {
        double duration = 0;
        double startLift = 0;
        std::optional<QString> landing;
    };

    void returnToReminderRest();
    void quietDesktopForNotchFlight(const QDateTime& now);
    void playNotchFlightClips(const NotchFlightClips& clips, double liftDelay);
    QCoro::Task<> flyToNotch(TaskContext context, FlightPlan plan);
    void arriveInNotch();
    void prepareDesktopForDrop(const QDateTime& now, double portalLift);
    QCoro::Task<> dropFromNotch(TaskContext context, DropPlan plan);
    void handOverAfterDrop();
    // Frame writes: the views do not animate between them.
    void withoutAnimation(const std::function<void()>& body);
    void startPhysics(TaskBody body);
    void cancelPhysics();
    void rebuildOverlay();
    double portalLiftNow() const;

    DesktopStageModel& m_stage;
    DesktopAutonomyRequests& m_autonomyRequests;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel* const m_playback;
    AppStatusModel& m_status;
    UserDefaults& m_defaults;
    RandomSource& m_random;
    CompanionAnimationResolution& m_resolution;
    CompanionAnimationParts& m_animation;
    DesktopLandingController& m_landing;
    DesktopResponseController& m_responses;
    DesktopChatModel& m_chat;
    NookPresentationModel& m_nook;
    const ScreenProvider* const m_screens;
    CompanionSpeechControl& m_speechControl;
    SettingsAccessGate& m_registration;
    DesktopSettling& m_settling;
    ContinuousListeningSwitch& m_listening;
    CompanionRestTransitions& m_rest;
    ProgressionModel* const m_progression;
    const PlacementGiftDeliveries& m_gifts;
    NotchPresenceControlRelay& m_notchPresence;

    std::optional<CompanionPlacementTransition> m_transition;
    std::optional<NotchPortalSnapshot> m_portalSnapshot;
    std::optional<CompanionActivationBannerState> m_banner;
    std::unique_ptr<NotchAmbientBeats> m_ambient;
    // Declared last: destroyed first, so a pending dismissal never sees a dead member.
    SerialTask m_bannerDismissTask;
};

} // namespace plumora
