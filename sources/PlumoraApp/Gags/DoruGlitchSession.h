#pragma once

#include "PlumoraApp/Gags/GagRun.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class Clock;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopTravelPlanner;
class PlumoraDiagnosticsStore;

// The glitch: the figure breaks up in its glitch clip, is parked just beyond the nearer stage
// edge for a moment, runs back in and plays its come-back clip. It vanishes by being moved, never
// by being hidden, so a cancel brings a figure left beyond an edge back onto the stage.
// Main thread.
class DoruGlitchSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // A glitch runs.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    struct Phase
    {
        enum class Kind { glitching, returning, recovering, idle };
        Kind kind = Kind::idle;
        std::uint64_t sequenceID = 0;
        bool operator==(const Phase&) const = default;
    };

    // All outlive the session; `journal` and `accessibility` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* journal;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        CompanionPlaybackModel& playback;
        DesktopGagBracket& bracket;
        DesktopLocomotionController& locomotion;
        DesktopFigureSettling& settling;
        const DesktopTravelPlanner& planner;
        const AccessibilitySettings* accessibility;
    };

    // Where the figure waits beyond the left and right edges, and where it runs back to.
    static constexpr double parkLeft = -0.12;
    static constexpr double parkRight = 1.12;
    static constexpr double returnLeft = 0.28;
    static constexpr double returnRight = 0.72;
    static constexpr double glitchHoldWithoutDuration = 3.0;
    static constexpr double offstagePause = 1.1;
    static constexpr double comeBackHoldWithoutDuration = 2.0;

    explicit DoruGlitchSession(const Parts& parts, QObject* parent = nullptr);
    ~DoruGlitchSession() override;

    const Phase& phase() const { return m_phase; }
    bool active() const { return m_phase.kind != Phase::Kind::idle; }

    void begin(bool isDev);
    // Ends any run and, on the desktop, brings a figure beyond an edge back in the idle pose.
    void cancelIfActive();

    // A progress below 0.5 vanishes on the left.
    static bool vanishesLeft(double progress) { return progress < 0.5; }

Q_SIGNALS:
    void activeChanged();

private:
    std::optional<QString> skipReason() const;
    std::optional<QString> resolvedGlitchClip() const;
    std::optional<QString> resolvedComeBackClip() const;
    // Plays `clip` once and answers how long to hold it.
    double playForHold(const QString& clip, double holdWithoutDuration);
    QCoro::Task<> run(TaskContext context, double glitchHold, GagRun::Generation generation,
                      std::uint64_t sequenceID);
    void parkOffstage(bool fromLeft);
    void restoreVisibleOnStage();
    void finish(std::uint64_t sequenceID);
    void setPhase(const Phase& phase);
    double progressNow() const;

    Parts m_parts;
    Phase m_phase;
    GagRun m_run;
};

} // namespace plumora
