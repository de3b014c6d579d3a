#pragma once

#include "PlumoraApp/Gags/GagRun.h"
#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionSceneModel;
class DesktopLocomotionController;
class DesktopOverlayModel;
class PlumoraDiagnosticsStore;
class SpineEventAudioPlayer;

// The meme companion's arrival: when it becomes the companion, as soon as it is on the desktop
// stage its "doru_doru_doru" sound plays and a fire explosion flashes over the whole stage for
// 3.4 s. It moves nothing. Main thread.
class DoruArrivalSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The fire shows while true, from `fireVideo`.
    Q_PROPERTY(bool performing READ performing NOTIFY phaseChanged)
    // The pack's fire video, empty when there is none (or motion is reduced).
    Q_PROPERTY(QUrl fireVideo READ fireVideo NOTIFY phaseChanged)

public:
    enum class Phase { idle, awaitingStage, performing };

    // All outlive the session; `journal`, `accessibility` and `eventAudio` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* journal;
        const CompanionSceneModel& scene;
        const DesktopLocomotionController& locomotion;
        const DesktopOverlayModel& overlay;
        const AccessibilitySettings* accessibility;
        SpineEventAudioPlayer* eventAudio;
    };

    static constexpr double rearmSeconds = 6;
    static constexpr double longestStageWait = 15;
    static constexpr double stagePoll = 0.1;
    static constexpr double fanfareSeconds = 3.4;

    explicit DoruArrivalSession(const Parts& parts, QObject* parent = nullptr);
    ~DoruArrivalSession() override;

    Phase phase() const { return m_phase; }
    bool performing() const { return m_phase == Phase::performing; }
    QUrl fireVideo() const { return m_fireVideo; }

    // Every selection of a companion (none: no companion): the meme companion's arms the fanfare,
    // any other ends it.
    void noteCompanionActivated(const std::optional<QString>& packID);
    // Ends any fanfare: cancel-all's step.
    void cancelIfActive();
    // The pack's fire video: "art/fire_explosion.mov", else an ".mp4" or ".webm" beside it.
    static std::optional<QString> fireVideoPath(const QString& packRoot);

public Q_SLOTS:
    // While an onboarding runs, a selection arms nothing.
    void noteOnboardingInProgress(bool inProgress) { m_onboardingInProgress = inProgress; }

Q_SIGNALS:
    void phaseChanged();
    void performingChanged(bool performing);

private:
    void prepareFire();
    bool stageCanBeSeen() const;
    QCoro::Task<> awaitStage(TaskContext context, GagRun::Generation generation);
    void beginFanfare(GagRun::Generation generation);
    void settleIdle();
    void setPhase(Phase phase);

    Parts m_parts;
    Phase m_phase = Phase::idle;
    QUrl m_fireVideo;
    std::optional<Duration> m_lastArmedAt;
    bool m_onboardingInProgress = false;
    GagRun m_run;
};

} // namespace plumora
