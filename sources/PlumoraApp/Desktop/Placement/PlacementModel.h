#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionActivationBannerState.h"
#include "PlumoraCore/Models/CompanionPlacementTransition.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopStageModel;
class UserDefaults;

// Where the companion lives and its moves between the desktop and the notch: the toggle the
// user reaches from several places, the descent from the notch, the running move, the banner
// that announces a newly active companion, and the way a reminder's rest is interrupted.
class PlacementModel : public QObject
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

public:
    static constexpr auto activePlacementKey = "plumora.activePlacement";
    static constexpr double revealDuration = 0.86;
    static constexpr double bannerSeconds = 4.0;
    static constexpr double reminderRestHoldSeconds = 3.2;

    // Everything given outlives the part; `playback` may be null.
    PlacementModel(DesktopStageModel& stage, CompanionSceneModel& scene, CompanionPlaybackModel* playback,
                   AppStatusModel& status, UserDefaults& defaults, QObject* parent = nullptr);
    ~PlacementModel() override;

    const std::optional<CompanionPlacementTransition>& placementTransition() const { return m_transition; }
    void setPlacementTransition(const std::optional<CompanionPlacementTransition>& transition);
    void beginPlacementTransition(CompanionPlacementTransitionDirection direction, double duration,
                                  const QDateTime& startedAt);
    bool placementTransitionRunning() const { return m_transition.has_value(); }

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
    Q_INVOKABLE void togglePlacement();
    // Brings the companion down from the notch onto the desktop; ignored unless it sits in the
    // notch with no move running.
    void revealDesktopFromNotch();
    // With a reminder queued, wakes the companion to deliver it, or puts it back to rest with a
    // hint; answers whether a reminder was queued (nothing changes otherwise).
    bool interruptReminderSleepIfNeeded(bool wakeIfReady);

    // The name the companion goes by for the current user.
    QString companionName() const;

Q_SIGNALS:
    void placementTransitionChanged();
    void companionActivationBannerChanged();

private:
    void returnToReminderRest();

    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel* const m_playback;
    AppStatusModel& m_status;
    UserDefaults& m_defaults;

    std::optional<CompanionPlacementTransition> m_transition;
    std::optional<CompanionActivationBannerState> m_banner;
    // Declared last: destroyed first, so a pending dismissal never sees a dead member.
    SerialTask m_bannerDismissTask;
};

} // namespace plumora
